# bench_client_start: the client's start-up against a Qt Widgets hello-world built here, under a
# private Xvfb (see client_start.cpp). Needs the X protocol library's headers; without them the
# benchmark is left out.
find_path(KELVIRA_XCB_INCLUDE xcb/xcb.h)
find_library(KELVIRA_XCB_LIBRARY xcb)
if(TARGET kelvira AND KELVIRA_XCB_INCLUDE AND KELVIRA_XCB_LIBRARY)
    add_executable(bench_client_start_hello ${CMAKE_CURRENT_SOURCE_DIR}/client_start_hello.cpp)
    target_link_libraries(bench_client_start_hello PRIVATE Qt6::Widgets kelvira_warnings)

    add_executable(bench_client_start ${CMAKE_CURRENT_SOURCE_DIR}/client_start.cpp)
    target_include_directories(bench_client_start PRIVATE ${KELVIRA_XCB_INCLUDE})
    target_link_libraries(bench_client_start PRIVATE ${KELVIRA_XCB_LIBRARY} kelvira_warnings)
    set_target_properties(bench_client_start PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    # The programs it starts are built with it.
    add_dependencies(bench_client_start bench_client_start_hello kelvira)
endif()
