# Two builds of one commit give the same bytes.
#
# The one date a build carries: SOURCE_DATE_EPOCH when the caller sets it, else the
# time of the last commit. It dates the manual page and the changelog and stamps
# every file in the packages (cmake/Packaging.cmake hands it on to cpack).
# Outside a git checkout and without the variable there is no fixed date: the
# build still works, it is only not reproducible.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ROVNICE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE ROVNICE_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    # A new commit (or checkout) appends to this log: configure again, for its date.
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE git_dir
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    if(EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
endif()

if(ROVNICE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # string(TIMESTAMP) reads the variable from the environment.
  set(ENV{SOURCE_DATE_EPOCH} "${ROVNICE_SOURCE_DATE_EPOCH}")
else()
  message(STATUS "No commit date and no SOURCE_DATE_EPOCH: the packages carry today's date")
  unset(ROVNICE_SOURCE_DATE_EPOCH)
endif()

string(TIMESTAMP ROVNICE_RELEASE_DATE "%Y-%m-%d" UTC)
# The form a Debian changelog wants (RFC 5322).
string(TIMESTAMP ROVNICE_RELEASE_DATE_RFC5322 "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The Windows linker writes the time of the link into the program unless told not to.
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
