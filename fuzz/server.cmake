# The game server's request handling under libFuzzer. The server's own libraries are built
# with coverage for the fuzzer, so it can find its way into the rounds and the double-up.
target_compile_options(kelvira_server_store PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(kelvira_server_game_archive PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(kelvira_hand PRIVATE -fsanitize=fuzzer-no-link)
kelvira_fuzz(fuzz_server_requests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_requests.cpp LIBS kelvira_server_game)
