# bench_idle: the game's CPU use on a still level in a window (under Xvfb when no display is set).
add_dependencies(bench_idle diffgame)
target_compile_definitions(bench_idle PRIVATE DIFFGAME_GAME="$<TARGET_FILE:diffgame>")
