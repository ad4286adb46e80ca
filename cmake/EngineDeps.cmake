# Libraries the engine layer stands on (Debian packages; see tools/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(box2d REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

# The list serves the cold-start benchmark's anchor too, which links the same shared libraries.
set(ENGINE_DEPENDENCIES nlohmann_json::nlohmann_json pugixml::pugixml box2d::box2d CURL::libcurl PkgConfig::FRIBIDI)
target_link_libraries(engine PUBLIC ${ENGINE_DEPENDENCIES})
