# bench_startup: the game's start to its first frame against a minimal SDL2 program doing the same.
add_executable(bench_startup_baseline StartupBaseline.cpp)
target_link_libraries(bench_startup_baseline PRIVATE PkgConfig::SDL2)
add_dependencies(bench_startup diffgame bench_startup_baseline)
target_compile_definitions(bench_startup PRIVATE DIFFGAME_GAME="$<TARGET_FILE:diffgame>"
                           DIFFGAME_STARTUP_BASELINE="$<TARGET_FILE:bench_startup_baseline>")
