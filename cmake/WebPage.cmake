# The two WebAssembly programs (cmake/toolchains/wasm32-emscripten.cmake):
# - build-wasm/rovnice.js for Node.js, on the process's real standard handles
#   (node build-wasm/rovnice.js), the program the end-to-end cases run;
# - build-wasm/web/, static files for any web server: the page, its style, and
#   rovnice.js and rovnice.wasm, the program compiled for it; the page and
#   rovnice.js also hold the page's own scripts (web/*.js).
if(NOT EMSCRIPTEN)
  return()
endif()

target_link_libraries(rovnice PRIVATE rovnice_node_program)
set_property(TARGET rovnice APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/web/NodeStandardStreams.js
  ${PROJECT_SOURCE_DIR}/src/platform/web/NodePoll.js)

# A script of the page without its comment lines and indentation, which are for the
# reader of web/.
function(read_page_script file out)
  file(READ ${PROJECT_SOURCE_DIR}/web/${file} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
  string(REGEX REPLACE "\n[ ]*//[^\n]*" "" text "\n${text}")
  string(REGEX REPLACE "[ ]+//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n[ \n]+" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The page's scripts that need the program (the byte panels and the runs) go into
# rovnice.js after emscripten's loader: the browser fetches and runs them with it in
# one request and one task, and the program starts as they run. They keep strict
# mode in a function of their own.
set(page_script "")
foreach(file bytes-panel.js main.js)
  read_page_script(${file} part)
  string(APPEND page_script "${part}")
endforeach()
string(REGEX REPLACE "\n'use strict';" "" page_script "${page_script}")
set(page_scripts ${PROJECT_BINARY_DIR}/page-scripts.js)
file(WRITE ${page_scripts}.new "(() => {\n'use strict';${page_script}})();\n")
file(COPY_FILE ${page_scripts}.new ${page_scripts} ONLY_IF_DIFFERENT)

# The page: a module the page instantiates for every run; reading suspends the
# program until the user's line comes (Asyncify).
add_executable(rovnice_page src/app/main.cpp)
target_link_libraries(rovnice_page PRIVATE rovnice_app rovnice_devices_page rovnice_warnings)
set_target_properties(rovnice_page PROPERTIES
  OUTPUT_NAME rovnice
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web
  LINK_DEPENDS ${page_scripts})
target_link_options(rovnice_page PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createRovnice
  -sASYNCIFY=1 -sEXIT_RUNTIME=1 -sFILESYSTEM=0
  "SHELL:--extern-post-js ${page_scripts}")

# The style sheet goes into the page itself: a script waits for every style sheet
# before it, so a sheet of its own would hold the program's start back by one more
# request. So do the scripts the page names, but rovnice.js: the request for the
# program and the keys kept while the page loads in the head, the console where it
# stands, so that keys typed while the program loads are echoed at once. The page's
# comments, like the scripts', are for the reader of web/.
file(READ ${PROJECT_SOURCE_DIR}/web/index.html page_html)
string(REGEX REPLACE "[ ]*<!--[^>]*-->\n" "" page_html "${page_html}")
file(READ ${PROJECT_SOURCE_DIR}/web/page.css page_style)
set(page_style_link "<link rel=\"stylesheet\" href=\"page.css\">")
string(FIND "${page_html}" "${page_style_link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "web/index.html has no ${page_style_link} to put web/page.css in")
endif()
string(REPLACE "${page_style_link}" "<style>\n${page_style}</style>" page_html "${page_html}")
string(REGEX MATCHALL "<script src=\"[a-z-]+\\.js\"></script>" page_script_tags "${page_html}")
foreach(tag ${page_script_tags})
  string(REGEX REPLACE "<script src=\"(.*)\"></script>" "\\1" file "${tag}")
  if(NOT file STREQUAL "rovnice.js")
    read_page_script(${file} text)
    if(text MATCHES "</script|<!--")
      message(FATAL_ERROR "web/${file} holds text that would end its script in the page")
    endif()
    string(REPLACE "${tag}" "<script>${text}</script>" page_html "${page_html}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.css)
file(WRITE ${PROJECT_BINARY_DIR}/web/index.html.new "${page_html}")
file(COPY_FILE ${PROJECT_BINARY_DIR}/web/index.html.new ${PROJECT_BINARY_DIR}/web/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${PROJECT_BINARY_DIR}/web/index.html.new ${PROJECT_BINARY_DIR}/web/page.css)
