target_link_libraries(bench_frame PRIVATE PkgConfig::SDL2)
