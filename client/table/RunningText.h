#pragma once
// The running text of the announcements across the strip at the top of the table window, or
// through its caption (TimerMuter), and the list of texts to run once more.

#include <QObject>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

class TableContext;
class TableGame;

class RunningText : public QObject
{
    Q_OBJECT
  public:
    RunningText(TableContext& ctx, TableGame& table);

    QTimer TimerMuter; // 170 ms: the running text moves one character

    void start() { TimerMuter.start(); }
    void stop() { TimerMuter.stop(); }

    // Entry 0 is unused and entry 1 stays empty; texts are added from entry 2 and
    // AnnouncementCount is the last entry in use (1 when the list is idle).
    struct AnnouncementEntry
    {
        std::string text;
        int timesLeft = 0;
    };
    std::string ScrollText;
    std::vector<AnnouncementEntry> Announcements{2};
    int AnnouncementCount = 1;
    std::array<int, 4> ScrollLead{}; // (1..3): blanks before a new text, by display mode 2, 3, 4

    void TimerMuter_Timer();

  private:
    TableContext& ctx_;
    TableGame& table_;
};
