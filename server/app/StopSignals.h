#pragma once
// SIGINT and SIGTERM become a Qt signal on the event loop (a self-pipe), for a graceful stop.

#include <QObject>

class QSocketNotifier;

namespace app {

class StopSignals : public QObject
{
    Q_OBJECT
  public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

  signals:
    void stopRequested();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace app
