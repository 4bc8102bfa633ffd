/*
 * Answers verification requests on a separate thread and tells the starting thread whether that
 * worked. startVerify() builds the service and calls begin(), which starts the thread and sleeps
 * until run() has reported a port or a reason. run() opens the database, listens, reports through
 * the shared mutex and condition, then stays in its event loop until the destructor ends it.
 */
#include "app/VerifyService.h"

#include "app/AppLog.h"
#include "app/GetServer.h"
#include "app/Options.h"
#include "app/VerifyPages.h"
#include "console/HttpFront.h"
#include "store/Db.h"

#include <QMutex>
#include <QWaitCondition>

namespace app {

namespace {

QMutex startMutex;
QWaitCondition listening;

} // namespace

VerifyService::VerifyService(std::string dbAddress, QString address)
    : dbAddress_(std::move(dbAddress)), address_(std::move(address))
{}

VerifyService::~VerifyService()
{
    quit();
    wait();
}

quint16 VerifyService::begin()
{
    QMutexLocker lock(&startMutex);
    start();
    // Waiting releases the mutex so that run() can report; testing ready_ in a loop covers an
    // early report and a spurious wakeup.
    while (!ready_)
        listening.wait(&startMutex);
    return port_;
}

void VerifyService::run()
{
    const auto say = [this](quint16 port, const QString& why) {
        QMutexLocker lock(&startMutex);
        port_ = port;
        why_ = why;
        ready_ = true;
        listening.wakeAll();
    };
    std::unique_ptr<store::Db> db;
    try {
        db = std::make_unique<store::Db>(dbAddress_);
    } catch (const std::exception& e) {
        say(0, QString::fromUtf8(e.what()));
        return;
    }
    // Declared after db because its handler refers to db, so it is destroyed first.
    GetServer server([&db](std::string_view path, std::string_view query) {
        // A database failure costs the visitor a 503; the exception must not escape into the event
        // loop.
        try {
            return verifyPage(*db, path, query);
        } catch (const std::exception&) {
            return plainResponse("503 Service Unavailable", "the database does not answer\n");
        }
    });
    const auto at = console::parseAddress(address_);
    if (!at || !server.listen(at->first, at->second)) {
        say(0, at ? server.errorString() : QString("bad address"));
        return;
    }
    say(server.port(), {});
    exec();
}

std::unique_ptr<VerifyService> startVerify(const Options& options)
{
    if (options.verify == "off")
        return nullptr;
    auto service = std::make_unique<VerifyService>(options.db.toStdString(), options.verify);
    if (!service->begin()) {
        qCWarning(lcServerNet, "no verification pages at %s: %s", qPrintable(options.verify),
                  qPrintable(service->why()));
        return nullptr;
    }
    qCInfo(lcServerNet, "round verification at http://%s/", qPrintable(options.verify));
    return service;
}

} // namespace app
