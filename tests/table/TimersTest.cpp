// The program's end stops every timer of the table, whichever part owns it: a tick after the
// end would run on a table whose windows are going.
#include "TableFixture.h"

#include <utility>
#include <vector>

TEST_F(TableFixture, TheProgramsEndStopsEveryTimerOfEveryPart)
{
    join(10, 500);
    TableGame& t = table();
    const std::vector<std::pair<const char*, QTimer*>> timers = {
        {"TimerWait", &t.round.TimerWait},
        {"Timer_DrawCard", &t.round.Timer_DrawCard},
        {"TimerCek", &t.round.TimerCek},
        {"Timer_Temp", &t.round.Timer_Temp},
        {"TimerRedraw", &t.round.TimerRedraw},
        {"TimerCek2", &t.credit.TimerCek2},
        {"TimerTransfer", &t.transfer.TimerTransfer},
        {"TimerDemo", &t.attract.TimerDemo},
        {"TimerBlink", &t.attract.TimerBlink},
        {"TimerMuter", &t.announcements.TimerMuter},
        {"TimerLagu", &t.music.TimerLagu},
    };
    for (const auto& [name, timer] : timers)
        timer->start(60000);

    ctx.endProgram();

    for (const auto& [name, timer] : timers)
        EXPECT_FALSE(timer->isActive()) << name;
}
