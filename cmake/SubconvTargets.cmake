# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and sanitizer flags for the project's own targets only (SUBCONV_WERROR makes the
# warnings errors here, never in the libraries we depend on).
function(subconv_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(SUBCONV_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
      # GCC 12's optimiser reports std::string concatenations ("=" + text) as overlapping copies
      # (GCC bug 105329, mended in 13): kept as a warning there, so an optimised build still builds.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=restrict)
      endif()
    endif()
  endif()
  if(SUBCONV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(SUBCONV_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# subconv_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [ENV VAR=value ...])
# Builds one GoogleTest executable, with the shared tests/support, and registers its cases with ctest.
function(subconv_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  subconv_target_options(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} subconv::test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE SUBCONV_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;${ARG_ENV}")
endfunction()
