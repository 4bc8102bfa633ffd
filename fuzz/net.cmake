kelvira_fuzz(fuzz_client_frames SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net_client_frames.cpp LIBS kelvira_client)
