#pragma once
// The public verification pages on a thread of their own, with their own database connection
// and event loop: recomputing a round costs as much as a result, and nothing a visitor asks
// for may delay a game answer.

#include <QString>
#include <QThread>

#include <memory>
#include <string>

namespace app {

struct Options;

class VerifyService : public QThread
{
  public:
    VerifyService(std::string dbAddress, QString address);
    ~VerifyService() override; // stops the thread's loop and waits for it

    // Starts the thread and waits until it listens: the port, or 0 (then why()).
    quint16 begin();
    QString why() const { return why_; }

  protected:
    void run() override;

  private:
    const std::string dbAddress_;
    const QString address_;
    quint16 port_ = 0;
    QString why_;
    bool ready_ = false;
};

// Null when the options say "off" or the pages cannot be served (reported; the game goes on).
std::unique_ptr<VerifyService> startVerify(const Options& options);

} // namespace app
