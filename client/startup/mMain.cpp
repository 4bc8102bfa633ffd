#include "startup/mMain.h"

#include "context/ClientContext.h"
#include "net/ServerAddress.h"
#include "platform/RawPicture.h"
#include "proto/VeskEncrypt.h"
#include "startup/LoginInput.h"
#include "startup/frmLogin.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fatalStop(const m_VeskEncrypt::FatalStop& stop)
{
    QMessageBox box(stop.icon == m_VeskEncrypt::FatalStop::Critical ? QMessageBox::Critical
                                                                    : QMessageBox::NoIcon,
                    QStringLiteral("Kelvira"), QString::fromLatin1(stop.what()));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    std::exit(1);
}

// The password of a command-line login is blanked in the process's own argument memory once
// it has been read, so the process list does not keep showing it.
void blankPassword(int argc, char** argv)
{
    bool afterMark = false;
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        if (afterMark) {
            std::memset(arg, 'x', std::strlen(arg));
            continue;
        }
        if (char* mark = std::strstr(arg, "{}")) {
            std::memset(mark + 2, 'x', std::strlen(mark + 2));
            afterMark = true;
        }
    }
}

} // namespace

namespace mMain {

int Main(int argc, char** argv, const std::function<std::unique_ptr<ClientContext>()>& makeContext,
         const std::function<void(ClientContext&, frmLogin&)>& wireLogin)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvira"));
    QApplication::setQuitOnLastWindowClosed(false); // the program ends through its own stops
    // Stored decoded by the build, else read as the PNG it is: an icon made from the file name
    // would first try every image format plug-in on it, loading them and their libraries.
    const QString iconName = QStringLiteral(":/art/icon.png");
    QImage iconPixels = platform::rawPicture(iconName);
    const QIcon icon(iconPixels.isNull() ? QPixmap(iconName, "PNG")
                                         : QPixmap::fromImage(std::move(iconPixels)));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    m_VeskEncrypt::SetFatalHandler(&fatalStop);

    std::string error;
    const std::optional<ServerAddress> address =
        configuredServerAddress(std::getenv("KELVIRA_SERVER"), error);
    if (!address) {
        std::fprintf(stderr, "kelvira: %s\n", error.c_str());
        return 2;
    }

    // The whole command line as the player typed it (Qt's own options taken out).
    const QString commandLine = LoginInput::commandLineOf(QApplication::arguments());
    if (LoginInput::parseAutoLogin(commandLine))
        blankPassword(argc, argv);

    const std::unique_ptr<ClientContext> context = makeContext();
    ClientContext& ctx = *context;
    ctx.g.ServerHost = address->host;
    ctx.g.ServerPort = address->port;
    ctx.quitHook = [] { QCoreApplication::exit(0); };

    // The system's common controls need no set-up here: Qt's widgets are ready.
    auto* login = new frmLogin(ctx, commandLine);
    ctx.adoptWindow(login);
    if (wireLogin)
        wireLogin(ctx, *login);
    login->Form_Load();
    if (ctx.programEnded())
        return 0; // a second instance, or a command-line login that ended at once
    login->show();
    return QApplication::exec();
}

} // namespace mMain
