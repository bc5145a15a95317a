# rovnice.exe carries its version (from the project's version) and its manifest
# as resources; resources/windows holds their templates.
if(NOT WIN32)
  return()
endif()

# The manifest names the processor the program is built for; Windows refuses to
# start a program whose manifest names another.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ROVNICE_MANIFEST_ARCHITECTURE amd64)
else()
  set(ROVNICE_MANIFEST_ARCHITECTURE x86)
endif()
set(ROVNICE_MANIFEST ${PROJECT_BINARY_DIR}/resources/rovnice.manifest)
configure_file(resources/windows/rovnice.manifest.in ${ROVNICE_MANIFEST} @ONLY)
configure_file(resources/windows/rovnice.rc.in ${PROJECT_BINARY_DIR}/resources/rovnice.rc @ONLY)
target_sources(rovnice PRIVATE ${PROJECT_BINARY_DIR}/resources/rovnice.rc)
# windres reads the manifest while it compiles the script.
set_source_files_properties(${PROJECT_BINARY_DIR}/resources/rovnice.rc
  PROPERTIES OBJECT_DEPENDS ${ROVNICE_MANIFEST})
