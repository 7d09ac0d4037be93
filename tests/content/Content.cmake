# Included by tests/CMakeLists.txt: the content tests read atlases, charts and OGG files directly and
# run the generator's core for the determinism check.
target_link_libraries(brev_tests PRIVATE contentgen_core pugixml::pugixml PkgConfig::LUAJIT)
