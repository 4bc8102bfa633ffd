#pragma once
// The application context: owns the program-wide state, the connection and the windows.
// Subsystems see it through the interfaces it implements (ClientContext, TableContext);
// a test builds a fresh one.

#include "table/TableContext.h"

#include <QObject>

#include <memory>
#include <random>
#include <vector>

class frmPlay;
class frmTemp;
class TableGame;

class AppContext : public QObject, public TableContext
{
    Q_OBJECT
  public:
    explicit AppContext(QObject* parent = nullptr);
    ~AppContext() override;

    TableGame& table() override;
    bool hasTable() const override { return table_ != nullptr; }

    // The hidden form with the socket, the connection poll and the heartbeat; created on first use.
    frmTemp& temp() override;
    bool hasTemp() const override { return temp_ != nullptr; }

    // Uniform random number in [0, 1).
    double rnd() override;
    void seedRandom(uint64_t seed) override { rng_.seed(seed); }

    void adoptWindow(QWidget* window) override;
    QObject* helpers() override { return this; }

    // Ends the program: timers and socket stop, the quit hook runs once.
    void endProgram() override;
    bool programEnded() const override { return ended_; }

    // What the connection asks of its owner.
    void dispatch(const std::string& text) override;
    void reportTrouble(ConnectionTrouble trouble) override;
    bool loginWindowShown() const override;
    bool tableWindowShown() const override;
    void enableTableWindow() override;

  private:
    std::unique_ptr<frmTemp> temp_;
    std::unique_ptr<TableGame> table_;
    std::vector<QPointer<QWidget>> windows_;
    std::mt19937_64 rng_;
    bool ended_ = false;
};
