# Libraries the engine layer stands on (Debian packages; see tools/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(box2d REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

# The list serves the cold-start benchmark's anchor too, which links the same shared libraries.
set(ENGINE_DEPENDENCIES nlohmann_json::nlohmann_json pugixml::pugixml box2d::box2d PkgConfig::FRIBIDI)
target_link_libraries(engine PUBLIC ${ENGINE_DEPENDENCIES} ${CMAKE_DL_LIBS})

# libcurl is opened with the first web request (engine/platform/curl_library.cpp), not linked:
# the engine takes its headers and the name its loader asks for (the library's major version).
target_include_directories(engine PRIVATE ${CURL_INCLUDE_DIRS})
set(ENGINE_CURL_SONAME libcurl.so.4)
list(GET CURL_LIBRARIES 0 _curl_library)
if(EXISTS "${_curl_library}")
  file(REAL_PATH "${_curl_library}" _curl_real)
  get_filename_component(_curl_name "${_curl_real}" NAME)
  if(_curl_name MATCHES "^(libcurl[^.]*\\.so\\.[0-9]+)")
    set(ENGINE_CURL_SONAME "${CMAKE_MATCH_1}")
  endif()
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/curl_library.cpp PROPERTIES
                            COMPILE_DEFINITIONS ENGINE_CURL_LIBRARY="${ENGINE_CURL_SONAME}")
