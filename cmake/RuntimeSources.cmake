# The static program carries code of the C library and of GCC's runtime; the
# copyright file names the source packages that code comes from, so that their
# sources can be found. Asked of dpkg for the very archives this compiler links;
# where dpkg does not know them, the file says so.
set(ROVNICE_RUNTIME_SOURCES "the sources of the C library and of GCC of the build machine")
find_program(ROVNICE_DPKG_QUERY dpkg-query)
# emscripten's runtime comes from its own cache, not from an archive dpkg knows.
if(NOT ROVNICE_DPKG_QUERY OR EMSCRIPTEN)
  return()
endif()

set(sources)
foreach(archive libc.a libstdc++.a libgcc.a libgcc_eh.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND ${ROVNICE_DPKG_QUERY} --search "${path}"
                  OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT owner MATCHES "^([^:,]+)")
    continue()
  endif()
  execute_process(COMMAND ${ROVNICE_DPKG_QUERY} --show
                          "--showformat=\${source:Package} \${source:Version}"
                          ${CMAKE_MATCH_1}
                  OUTPUT_VARIABLE source RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND source)
    list(APPEND sources "${source}")
  endif()
endforeach()
if(sources)
  list(REMOVE_DUPLICATES sources)
  # One to a line of the copyright file's comment.
  list(JOIN sources ",\n " sources)
  set(ROVNICE_RUNTIME_SOURCES "the Debian source packages\n ${sources}")
endif()
