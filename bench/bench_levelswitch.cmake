# bench_levelswitch: the game's level switch through the clean-up scene against plain libpng decoding.
pkg_check_modules(BENCH_SWITCH_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(bench_levelswitch PRIVATE game_scenes game_play game_flow game_audio PkgConfig::BENCH_SWITCH_PNG)
