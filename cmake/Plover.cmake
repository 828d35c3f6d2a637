# SPDX-License-Identifier: MIT
# Helpers shared by every folder: warnings, one static library per folder, tests and
# resources compiled into the program.

set(PLOVER_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlapping copies inside libstdc++'s string concatenation at -O2 and
  # above where there are none (a known false positive of -Wrestrict).
  list(APPEND PLOVER_WARNINGS -Wno-restrict)
endif()

# The program's own sources hold more: no name that hides another (-Wshadow), no C-style
# cast that could mean any of four C++ casts (-Wold-style-cast), nothing outside standard
# C++ (-pedantic). Tests, benchmarks and the fuzz build (clang) keep the set above.
set(PLOVER_SOURCE_WARNINGS ${PLOVER_WARNINGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PLOVER_SOURCE_WARNINGS -Wshadow -Wold-style-cast -pedantic)
endif()

# plover_check_headers(<folder> LINK ...)
# Every header of src/<folder>/ compiled on its own, twice in one file: a header that
# leans on what its includer happened to include before it, or that lacks its guard,
# fails here instead of in the next file that uses it. The target plover_headers_alone
# builds them all (tools/check does); LINK names the libraries whose include folders and
# settings the headers need.
add_custom_target(plover_headers_alone)
function(plover_check_headers name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} id)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/headers_alone/${id}.cpp)
    file(CONFIGURE OUTPUT ${out} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND sources ${out})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(plover_${name}_headers OBJECT EXCLUDE_FROM_ALL ${sources})
  target_compile_options(plover_${name}_headers PRIVATE ${PLOVER_SOURCE_WARNINGS})
  target_link_libraries(plover_${name}_headers PRIVATE ${ARG_LINK})
  set_target_properties(plover_${name}_headers PROPERTIES AUTOMOC OFF)
  add_dependencies(plover_headers_alone plover_${name}_headers)
endfunction()

# plover_library(<folder> SOURCES ... DEPENDS ...)
# Makes the static library plover_<folder>; its headers are included as "<folder>/Name.h".
function(plover_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(plover_${name} STATIC ${ARG_SOURCES})
  target_include_directories(plover_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(plover_${name} PRIVATE ${PLOVER_SOURCE_WARNINGS})
  target_link_libraries(plover_${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  plover_check_headers(${name} LINK plover_${name} ${ARG_PRIVATE_DEPENDS})
endfunction()

# plover_test(<folder> SOURCES ... DEPENDS ...)
# One GoogleTest executable per folder, each test registered with CTest.
function(plover_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  target_compile_options(test_${name} PRIVATE ${PLOVER_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Fixture folder of the test folder, as an absolute path: __FILE__ may be relative when
  # ccache rewrites paths, and tests run from the build tree.
  target_compile_definitions(test_${name} PRIVATE PLOVER_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/")
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} plover_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name} TIMEOUT 120 ENVIRONMENT "PLOVER_KEYRING=off")
endfunction()

# plover_embed(<target> FILES ...)
# Compiles files into a generated source: each file becomes a byte array that the
# program can write out at start-up. The generated source lists them by file name.
function(plover_embed target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} "-DFILES=${ARG_FILES}"
            -P ${PROJECT_SOURCE_DIR}/cmake/Embed.cmake
    DEPENDS ${ARG_FILES} ${PROJECT_SOURCE_DIR}/cmake/Embed.cmake
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# plover_fuzz(<name> SOURCES ... DEPENDS ...)
# A libFuzzer target fuzz_<name>. Its seed corpus is tests/fuzz/corpus/<name>/; the smoke
# test that CI runs feeds it the corpus and a short burst of generated inputs.
function(plover_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE ${PLOVER_WARNINGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
endfunction()
