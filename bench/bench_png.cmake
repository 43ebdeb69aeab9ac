target_link_libraries(bench_png PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
