# Installation and the packages: a .deb on Linux, a flat .zip on Windows.
#   cmake --install build --prefix /usr/local   the program (stripped in Release),
#                                               its manual page and documents;
#                                               rovnice-conform, its page and the cases
#   (cd build && cpack)                          the package, with its .sha256
# The paths are those of GNUInstallDirs; a Windows install is flat, as the zip is.
include(GNUInstallDirs)

# A release install is stripped without --strip; a debug install keeps its symbols.
# strip writes the time into a Windows program unless SOURCE_DATE_EPOCH names one.
install(CODE "
  if(NOT DEFINED CMAKE_INSTALL_DO_STRIP AND CMAKE_INSTALL_CONFIG_NAME MATCHES \"^(Release|MinSizeRel)$\")
    set(CMAKE_INSTALL_DO_STRIP TRUE)
  endif()
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT \"${ROVNICE_SOURCE_DATE_EPOCH}\" STREQUAL \"\")
    set(ENV{SOURCE_DATE_EPOCH} \"${ROVNICE_SOURCE_DATE_EPOCH}\")
  endif()
")

set(ROVNICE_GENERATED ${PROJECT_BINARY_DIR}/packaging)

# rovnice_compress(FILE RESULT): FILE.gz made with gzip -9n (no name and no time
# in the header, so the bytes repeat), as Debian wants manual pages and
# changelogs; FILE itself where there is no gzip.
find_program(ROVNICE_GZIP gzip)
function(rovnice_compress document result)
  if(ROVNICE_GZIP)
    execute_process(COMMAND ${ROVNICE_GZIP} -9nc ${document}
                    OUTPUT_FILE ${document}.gz COMMAND_ERROR_IS_FATAL ANY)
    set(${result} ${document}.gz PARENT_SCOPE)
  else()
    set(${result} ${document} PARENT_SCOPE)
  endif()
endfunction()

if(WIN32)
  install(TARGETS rovnice RUNTIME DESTINATION .)

  # The texts a Windows user opens, with the line ends of Windows.
  configure_file(docs/README-windows.txt.in ${ROVNICE_GENERATED}/README.txt @ONLY NEWLINE_STYLE CRLF)
  file(READ docs/windows-runtime-notices.txt ROVNICE_RUNTIME_NOTICES)
  string(REPLACE "\n" "\r\n" ROVNICE_LICENSE_AND_NOTICES "${ROVNICE_LICENSE_TEXT}${ROVNICE_RUNTIME_NOTICES}")
  file(WRITE ${ROVNICE_GENERATED}/LICENSE.txt "${ROVNICE_LICENSE_AND_NOTICES}")
  install(FILES ${ROVNICE_GENERATED}/README.txt ${ROVNICE_GENERATED}/LICENSE.txt DESTINATION .)
else()
  install(TARGETS rovnice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual page and the changelog go compressed, as Debian has them.
  configure_file(docs/rovnice.1.in ${PROJECT_BINARY_DIR}/rovnice.1 @ONLY)
  configure_file(docs/changelog.in ${ROVNICE_GENERATED}/changelog @ONLY)
  rovnice_compress(${PROJECT_BINARY_DIR}/rovnice.1 ROVNICE_MANUAL_PAGE)
  rovnice_compress(${ROVNICE_GENERATED}/changelog ROVNICE_CHANGELOG)
  install(FILES ${ROVNICE_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${ROVNICE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # rovnice-conform, with the case files it finds at ../share/rovnice/cases from
  # itself and its manual page.
  if(TARGET rovnice-conform)
    install(TARGETS rovnice-conform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${ROVNICE_CASE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/rovnice/cases)
    configure_file(docs/rovnice-conform.1.in ${PROJECT_BINARY_DIR}/rovnice-conform.1 @ONLY)
    rovnice_compress(${PROJECT_BINARY_DIR}/rovnice-conform.1 ROVNICE_CONFORM_MANUAL_PAGE)
    install(FILES ${ROVNICE_CONFORM_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  # The licence, in the machine-readable form Debian reads, with the licences
  # of the runtimes that the static program carries.
  include(${CMAKE_CURRENT_LIST_DIR}/RuntimeSources.cmake)
  string(REGEX REPLACE "\n$" "" ROVNICE_LICENSE_DEP5 "${ROVNICE_LICENSE_TEXT}")
  string(REGEX REPLACE "\n\n" "\n.\n" ROVNICE_LICENSE_DEP5 "${ROVNICE_LICENSE_DEP5}")
  string(REPLACE "\n" "\n " ROVNICE_LICENSE_DEP5 " ${ROVNICE_LICENSE_DEP5}")
  configure_file(docs/copyright.in ${ROVNICE_GENERATED}/copyright @ONLY)
  install(FILES ${ROVNICE_GENERATED}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # Only the .deb carries the lintian overrides (see CPACK_INSTALL_CMAKE_PROJECTS).
  install(FILES docs/lintian-overrides RENAME rovnice
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME rovnice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the rovnice authors")
set(CPACK_PACKAGE_CONTACT "${ROVNICE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solve the linear equation a*x + b = 0")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# cpack runs later, in a process of its own: this file hands it the build's date,
# which the archive writers use for every file (SOURCE_DATE_EPOCH). The rights of
# the directories and of the .deb's own members come from the umask: the same
# bytes need the same umask (022, the usual one).
if(DEFINED ROVNICE_SOURCE_DATE_EPOCH)
  file(CONFIGURE OUTPUT ${ROVNICE_GENERATED}/CPackDate.cmake
       CONTENT "set(ENV{SOURCE_DATE_EPOCH} @ROVNICE_SOURCE_DATE_EPOCH@)\n" @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${ROVNICE_GENERATED}/CPackDate.cmake)
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  endif()
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME}")
  # The files at the top of the zip, not in a folder of its name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  # The architecture of the target, not of the build machine (cross builds).
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROVNICE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  # rovnice-conform --sandbox runs each check inside bubblewrap.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS bubblewrap)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The extended description, in lines of at most 80 characters; cpack puts the
  # summary before it as the synopsis.
  string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rovnice asks for the coefficient a and the constant b of the equation"
    "a*x + b = 0, reads them from standard input and writes the root"
    "x = -b/a with 3 decimals, or says that no x or every x solves it."
    "The arithmetic is 80-bit extended precision done in software, so the"
    "bytes written are the same on every platform.")
  # The program and the package's documents; the lintian overrides besides.
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
      "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
  set(CPACK_SET_DESTDIR OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # A dynamic program names the libraries it needs.
  if(NOT ROVNICE_STATIC OR ROVNICE_SANITIZE)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
