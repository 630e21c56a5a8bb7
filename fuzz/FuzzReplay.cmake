# SPDX-License-Identifier: GPL-3.0-or-later
# subconv_add_fuzz_replay(NAME fuzz_name SOURCES a.cpp ... LIBS lib ...)
# Builds a fuzz target's sources with ReplayMain.cpp instead of libFuzzer and
# registers a ctest that runs it over the saved inputs in fuzz/corpus/<name>/.
function(subconv_add_fuzz_replay)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  subconv_target_options(${ARG_NAME}_replay)
  target_link_libraries(${ARG_NAME}_replay PRIVATE ${ARG_LIBS})
  add_test(NAME ${ARG_NAME}.corpus COMMAND ${ARG_NAME}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${ARG_NAME})
  set_tests_properties(${ARG_NAME}.corpus PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")
endfunction()
