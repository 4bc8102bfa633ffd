// Entry of the kelvira client.
#include "app/AppContext.h"
#include "net/ServerAddress.h"
#include "net/VeskEncrypt.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

void fatalStop(const m_VeskEncrypt::FatalStop& stop)
{
    QMessageBox box(stop.icon == m_VeskEncrypt::FatalStop::Critical ? QMessageBox::Critical
                                                                    : QMessageBox::NoIcon,
                    QStringLiteral("Kelvira"), QString::fromLatin1(stop.what()));
    box.exec();
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvira"));
    m_VeskEncrypt::SetFatalHandler(&fatalStop);

    std::string error;
    const std::optional<ServerAddress> address =
        ConfiguredServerAddress(std::getenv("KELVIRA_SERVER"), error);
    if (!address) {
        std::fprintf(stderr, "kelvira: %s\n", error.c_str());
        return 2;
    }

    AppContext ctx;
    ctx.g.ServerHost = address->host;
    ctx.g.ServerPort = address->port;
    ctx.quitHook = [] { QCoreApplication::exit(0); };
    m_VeskEncrypt::InitTables();
    return 0;
}
