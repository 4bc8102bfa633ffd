# Server benchmarks: hand evaluation throughput, and the bot load run against a live server.
kelvira_bench(bench_server_hand SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_hand.cpp LIBS kelvira_hand)
# Its reference, OMPEval's seven-card rank, from a source tree given at configure time (not part of
# this tree: https://github.com/zekyll/OMPEval, ISC licence); compiled only into the benchmark,
# its own warnings off.
set(KELVIRA_OMPEVAL_DIR "" CACHE PATH "An OMPEval source tree: the reference of bench_server_hand")
if(KELVIRA_OMPEVAL_DIR)
    add_library(bench_ompeval STATIC ${KELVIRA_OMPEVAL_DIR}/omp/HandEvaluator.cpp)
    target_include_directories(bench_ompeval SYSTEM PUBLIC ${KELVIRA_OMPEVAL_DIR})
    target_compile_options(bench_ompeval PRIVATE -w)
    target_link_libraries(bench_server_hand PRIVATE bench_ompeval)
    target_compile_definitions(bench_server_hand PRIVATE KELVIRA_OMPEVAL=1)
endif()

# 500 bot players against a kelvira-server process on loopback.
kelvira_bench(bench_server_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_load.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_process_main.cpp LIBS kelvira_bot kelvira_server_game)
target_compile_definitions(bench_server_load PRIVATE KELVIRA_SERVER_BIN="$<TARGET_FILE:kelvira-server>")
add_dependencies(bench_server_load kelvira-server)

# The game's request handling without sockets (requests per second on one core).
kelvira_bench(bench_server_game SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_game.cpp LIBS kelvira_server_game)

# A logged-in player's heartbeat on a quiet server and during a one-connection login flood.
kelvira_bench(bench_server_login_flood SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_login_flood.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_process_main.cpp
    LIBS kelvira_bot kelvira_server_game)
target_compile_definitions(bench_server_login_flood PRIVATE KELVIRA_SERVER_BIN="$<TARGET_FILE:kelvira-server>")
add_dependencies(bench_server_login_flood kelvira-server)
# A round's result under the return-to-player cap: the deal and the tilted unseen cards.
kelvira_bench(bench_server_unseen SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_unseen.cpp LIBS kelvira_server_game)

# A bare echo server on the same framing: the baseline of the heartbeat figures of bench_server_load.
add_executable(bench_echo_server ${CMAKE_CURRENT_LIST_DIR}/echo_server.cpp)
target_link_libraries(bench_echo_server PRIVATE kelvira_proto Qt6::Network kelvira_warnings)
target_compile_definitions(bench_server_load PRIVATE KELVIRA_ECHO_BIN="$<TARGET_FILE:bench_echo_server>")
add_dependencies(bench_server_load bench_echo_server)

# A logged-in player's heartbeat while strangers attack the operator console.
kelvira_bench(bench_server_console_attack SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_console_attack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_process_main.cpp
    LIBS kelvira_bot kelvira_server_game)
target_compile_definitions(bench_server_console_attack PRIVATE KELVIRA_SERVER_BIN="$<TARGET_FILE:kelvira-server>")
add_dependencies(bench_server_console_attack kelvira-server)

# The operator's books over a month of 500 players (about 10 million rounds): each report's time.
kelvira_bench(bench_server_books SOURCES ${CMAKE_CURRENT_LIST_DIR}/server_books.cpp LIBS kelvira_server_game)

# The floor of the heartbeat figures: a bare epoll echo server on the same framing, without the
# cipher or Qt, and the epoll heartbeat generator that bench_server_load measures servers with.
add_executable(bench_epoll_echo ${CMAKE_CURRENT_LIST_DIR}/epoll_echo.cpp)
target_link_libraries(bench_epoll_echo PRIVATE kelvira_warnings)
target_sources(bench_server_load PRIVATE ${CMAKE_CURRENT_LIST_DIR}/epoll_beats.cpp)
target_compile_definitions(bench_server_load PRIVATE KELVIRA_EPOLL_ECHO_BIN="$<TARGET_FILE:bench_epoll_echo>")
add_dependencies(bench_server_load bench_epoll_echo)
