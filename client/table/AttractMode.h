#pragma once
// Attract mode (the demo hand between rounds without credit), play mode, and the blink of the
// winning row with the jackpot highlight run (TimerDemo, TimerBlink).

#include <QObject>
#include <QTimer>

class TableContext;
class TableGame;

class AttractMode : public QObject
{
    Q_OBJECT
  public:
    AttractMode(TableContext& ctx, TableGame& table);

    QTimer TimerDemo;  // 500 ms: attract cycle
    QTimer TimerBlink; // 300 ms: the winning row blinks

    // What the other parts of the table do with these timers.
    void startBlink() { TimerBlink.start(); }
    void stopBlink() { TimerBlink.stop(); }
    void stopDemo() { TimerDemo.stop(); }
    bool demoRunning() const { return TimerDemo.isActive(); }
    // Both timers stop (the program's end).
    void stop()
    {
        TimerDemo.stop();
        TimerBlink.stop();
    }

    int DemoPhase = 0;
    int DemoHold = 0;
    bool BlinkOn = false;
    bool HighlightLapDone = false; // the jackpot highlight has run once round the rows

    void enableDemo();
    // Play mode: the attract cycle stops and the round fields start afresh.
    void disableDemo();
    void TimerDemo_Timer();
    void TimerBlink_Timer();
    void DrawJPHighLite();

  private:
    TableContext& ctx_;
    TableGame& table_;
};
