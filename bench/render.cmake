# Board drawing from the glyph strips against QPainter text and two memcpy floors; the
# brightness pass against a memcpy of the holder's pixels. --pairs=N runs each measure as N
# interleaved pairs with its reference.
kelvira_bench(bench_render
    SOURCES render_main.cpp render_board.cpp render_brightness.cpp render_fixture.h
    LIBS kelvira_client)
kelvira_link_art(bench_render)
