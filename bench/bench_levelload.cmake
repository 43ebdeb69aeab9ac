# bench_levelload: the game's level loader on a baked level against plain libpng decoding of its atlas.
pkg_check_modules(BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(bench_levelload PRIVATE game_level levelbake_lib diffgame_built_levels PkgConfig::BENCH_PNG)
target_compile_definitions(bench_levelload PRIVATE DIFFGAME_ASSETS_DIR="${DIFFGAME_ASSETS_DIR}")
