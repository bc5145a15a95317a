# Installation of the manual page, and the packages: a .deb on Linux, a .zip on
# Windows. `cmake --install` puts the program in bin and the page in
# share/man/man1; `cpack` in the build directory makes the package.
install(FILES ${PROJECT_SOURCE_DIR}/docs/rovnice.1 DESTINATION share/man/man1)

set(CPACK_PACKAGE_NAME rovnice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "rovnice")
set(CPACK_PACKAGE_CONTACT "rovnice maintainers <rovnice@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solves the linear equation a*x + b = 0")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Asks for a and b, reads them from standard input and writes the root of a*x + b = 0 "
       "with 3 decimals, computed in 80-bit extended precision done in software.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME}")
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
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The program is linked statically and needs no library; a dynamic build would
  # name its libraries here.
  if(NOT ROVNICE_STATIC OR ROVNICE_SANITIZE)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  set(CPACK_SET_DESTDIR OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
