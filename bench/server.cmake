# Server benchmarks: hand evaluation throughput, and the bot load run against a live server.
kelvira_bench(bench_server_hand SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_hand.cpp LIBS kelvira_hand)
