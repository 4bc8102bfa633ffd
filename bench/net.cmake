kelvira_bench(bench_frames SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net_frames.cpp LIBS kelvira_proto)
