// kelvupd: started by the client with "download address;expected size;fallback page".
#include "CommandLine.h"
#include "SingleInstance.h"
#include "UpdateSignature.h"
#include "UpdaterHooks.h"
#include "frmAutoUpdate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#ifndef KELVIRA_UPDATE_PUBKEY
#define KELVIRA_UPDATE_PUBKEY ""
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvupd"));

    SingleInstance instance(SingleInstance::defaultLockPath());
    if (!instance.acquire())
        return 0;

    UpdaterSettings settings;
    settings.installFolder = QCoreApplication::applicationDirPath();
    settings.publicKey = updsig::ParsePublicKey(KELVIRA_UPDATE_PUBKEY);

    frmAutoUpdate form(settings, DesktopHooks());
    if (!form.Load(CommandLineOf(QCoreApplication::arguments())))
        return 0;
    if (!form.ended()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = form.frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            form.move(place.topLeft());
        }
        form.show();
    }
    return app.exec();
}
