target_link_libraries(${_name} PRIVATE game_services engine_sdk)
