# Build time: the common headers precompiled, the units compiled in batches, and lld as the
# linker where it is installed.
option(ESCAPE_ROOM_PCH "Precompile the common headers" ON)
option(ESCAPE_ROOM_UNITY "Compile the units of the libraries and test executables in batches" ON)
set(ESCAPE_ROOM_UNITY_BATCH 6 CACHE STRING "Test units per batch")

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" ER_HAVE_LLD)
if(ER_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The standard headers and engine/core headers most units include.
set(ER_PCH_HEADERS
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
    <unordered_map> <utility> <vector>
    ${CMAKE_SOURCE_DIR}/engine/core/registration.h ${CMAKE_SOURCE_DIR}/engine/core/registry.h
    ${CMAKE_SOURCE_DIR}/engine/core/component.h ${CMAKE_SOURCE_DIR}/engine/core/object.h
    ${CMAKE_SOURCE_DIR}/engine/core/scene_object.h ${CMAKE_SOURCE_DIR}/engine/core/log.h
    ${CMAKE_SOURCE_DIR}/engine/core/math.h ${CMAKE_SOURCE_DIR}/engine/core/time.h
    ${CMAKE_SOURCE_DIR}/engine/core/engine.h ${CMAKE_SOURCE_DIR}/engine/core/routine.h)
# The tests' on top: GoogleTest and the shared fixture.
set(ER_TEST_PCH_HEADERS ${ER_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>
    ${CMAKE_SOURCE_DIR}/engine/testing/engine_fixture.h)

# er_precompile(<target> [TESTS] [FROM <target>]): the common headers (TESTS: with the tests'),
# precompiled for <target> or taken from <target FROM>, whose compile flags must match.
function(er_precompile target)
  cmake_parse_arguments(ARG "TESTS" "FROM" "" ${ARGN})
  if(NOT ESCAPE_ROOM_PCH)
    return()
  endif()
  if(ARG_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  elseif(ARG_TESTS)
    target_precompile_headers(${target} PRIVATE ${ER_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${target} PRIVATE ${ER_PCH_HEADERS})
  endif()
endfunction()

# er_unity(<target> [<batch>]): <target>'s units compiled <batch> (default
# ESCAPE_ROOM_UNITY_BATCH) at a time.
function(er_unity target)
  set(batch ${ESCAPE_ROOM_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(batch ${ARGV1})
  endif()
  if(ESCAPE_ROOM_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # GCC takes a batched unit for a header and would flag its file-local types in coroutine
    # frames; the warning is meant for headers shared by several units.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Units whose file-local names another unit of their library uses too: compiled alone.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/core/registry.cpp ${CMAKE_SOURCE_DIR}/shell/loading_panel.cpp
                            ${CMAKE_SOURCE_DIR}/guidance/kv_tutorial_dialog.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
