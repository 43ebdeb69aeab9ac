# bench_levelload: the game's level loader on a baked level against plain libpng decoding of its atlas.
pkg_check_modules(BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(bench_levelload PRIVATE game_level levelbake_lib PkgConfig::BENCH_PNG)
