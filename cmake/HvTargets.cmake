# Shared compile settings and the helpers that turn a source folder into a library
# with its one GoogleTest binary.

add_library(hv_options INTERFACE)
target_compile_options(hv_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# g++ 12 warns falsely on the standard library's own string and vector copies once it
# inlines them (-O2 and up): overlapping or overflowing copies of 2^63 bytes. Those two
# warnings are off for optimised builds with it, so that every configuration builds
# with -Werror; Debug keeps them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hv_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow>)
endif()
if(HV_WERROR)
  target_compile_options(hv_options INTERFACE -Werror)
endif()
# A batch's sources are one unit to the compiler, which then takes their unnamed
# namespaces for a header's.
if(HV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(hv_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
# Null and alignment checks are left out: a null access already stops the process in
# AddressSanitizer's fault handler, misaligned loads are no fault on this machine's CPU,
# and the two run at every member access: about a quarter of each sanitized unit's
# compile time. The fuzz build (clang) keeps the whole set for the parsers.
set(HV_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize=null,alignment -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
if(HV_SANITIZE)
  target_compile_options(hv_options INTERFACE ${HV_SANITIZE_FLAGS})
  # AddressSanitizer's guard of globals gives every string literal of every unit a
  # descriptor that no link merges: half of each object and three quarters of each test
  # binary's size. Out-of-range indexes into static tables are still caught by the
  # bounds check of -fsanitize=undefined, and the fuzz build (clang) keeps the guard.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(hv_options INTERFACE --param=asan-globals=0)
  endif()
  target_link_options(hv_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' descriptors of what remains still run to millions of pointers: in a
  # position-independent executable each process relocates (and so privately copies)
  # them, while a fixed-address one shares the file's pages.
  target_link_options(hv_options INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Splits files into sources (${out}_SOURCES: every .cpp but tests) and tests
# (${out}_TESTS: *Test.cpp), each list appended to.
function(hv_split_sources out)
  set(srcs ${${out}_SOURCES})
  set(tests ${${out}_TESTS})
  foreach(f IN LISTS ARGN)
    if(f MATCHES "Test\\.cpp$")
      list(APPEND tests ${f})
    elseif(f MATCHES "\\.cpp$")
      list(APPEND srcs ${f})
    endif()
  endforeach()
  set(${out}_SOURCES ${srcs} PARENT_SCOPE)
  set(${out}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# Sources of a folder tree: every .cpp except tests (*Test.cpp) and benchmarks.
function(hv_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out}_SOURCES)
  set(${out}_TESTS)
  hv_split_sources(${out} ${all})
  set(${out}_SOURCES ${${out}_SOURCES} PARENT_SCOPE)
  set(${out}_TESTS ${${out}_TESTS} PARENT_SCOPE)
endfunction()

# Gives `target` an include root of its own in the build tree: a folder holding one
# link, `name` -> `dir`, so that "name/..." includes resolve and no other folder of the
# source tree is reachable through it. Targets that link `target` get the root too.
function(hv_add_include_root target name dir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Each folder may carry a module.cmake that adds its dependencies to the library
# (find_package + target_link_libraries on the variable HV_TARGET).
function(hv_include_modules target dir)
  file(GLOB_RECURSE mods CONFIGURE_DEPENDS ${dir}/module.cmake)
  list(SORT mods)
  set(HV_TARGET ${target})
  foreach(m IN LISTS mods)
    include(${m})
  endforeach()
endfunction()

function(hv_add_test_binary name)
  # ARGN: test sources; libraries follow LIBS
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT HV_BUILD_TESTS OR NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  # hv_test_main: GoogleTest's main inside a private data root (engine/Storage/TestDataRoot.h).
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock hv_test_main hv_options)
  # Tests find their fixture files from the source tree's root.
  target_compile_definitions(${name} PRIVATE HV_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
  # Outside SVG documents are drawn by a program of their own.
  if(TARGET hv-svg-draw)
    add_dependencies(${name} hv-svg-draw)
  endif()
endfunction()

# A ctest test that runs `target`'s tests matching `filter` as on a clean machine and
# fails when they leave anything in HOME or TMPDIR (cmake/CheckTestIsolation.cmake).
function(hv_add_isolation_check name target filter)
  if(NOT HV_BUILD_TESTS OR NOT TARGET ${target})
    return()
  endif()
  add_test(NAME TestIsolation.${name}
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DFILTER=${filter}
                   -DWORK=${CMAKE_BINARY_DIR}/test-isolation/${name} -P ${CMAKE_SOURCE_DIR}/cmake/CheckTestIsolation.cmake)
  set_tests_properties(TestIsolation.${name} PROPERTIES TIMEOUT 300)
endfunction()
