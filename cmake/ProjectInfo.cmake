# What the manual page, the packages and the Windows resources say about the
# project, each fact taken from its one place: the version from project(), the
# copyright line from LICENSE, the maintainer from this cache entry.
set(ROVNICE_MAINTAINER "rovnice maintainers <maintainers@users.noreply.c-seed-3444747f.example>"
    CACHE STRING "Who answers for the packages and receives problem reports (Name <address>)")
string(REGEX REPLACE "^.*<(.*)>.*$" "\\1" ROVNICE_MAINTAINER_MAIL "${ROVNICE_MAINTAINER}")

file(READ ${PROJECT_SOURCE_DIR}/LICENSE ROVNICE_LICENSE_TEXT)
if(NOT ROVNICE_LICENSE_TEXT MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(ROVNICE_COPYRIGHT "${CMAKE_MATCH_1}")  # year and holders
