# The libFuzzer targets (the `fuzz` preset: clang, -fsanitize=fuzzer-no-link,address,undefined on
# everything, -fsanitize=fuzzer on the targets' link). One executable per outside input:
# fuzz/<name>_fuzz.cpp -> fuzz_<name>, its seed corpus in fuzz/corpus/<name>/ (tools/fuzz runs
# one). The fuzz build holds the libraries and these targets only.
# The preset leaves out -fsanitize=function: clang 14 cannot assemble its check with the coverage
# counters in a coroutine ("Cannot represent a difference across sections").
file(GLOB FUZZ_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
list(FILTER FUZZ_SUPPORT_SOURCES EXCLUDE REGEX "_fuzz\\.cpp$")
add_library(fuzz_support STATIC ${FUZZ_SUPPORT_SOURCES})
target_link_libraries(fuzz_support PUBLIC ${WHOLE_GAME} ${WHOLE_ENGINE} engine_testing)
target_compile_definitions(fuzz_support PRIVATE ESCAPE_ROOM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(src ${FUZZ_TARGET_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  add_executable(fuzz_${name} ${src})
  target_link_libraries(fuzz_${name} PRIVATE fuzz_support)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
