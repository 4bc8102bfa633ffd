// kelvupd: started by the client with "download address;expected size;fallback page".
#include "CommandLine.h"
#include "InstallPlace.h"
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
    // An installed program's folder is not the player's to write: the new program then goes
    // into the player's data folder, beside links to the updater and songs it expects there.
    const QString programFolder = QCoreApplication::applicationDirPath();
    settings.installFolder = installplace::Choose(programFolder, installplace::UserProgramFolder());
    if (!settings.installFolder.isEmpty() &&
        !installplace::LinkCompanions(programFolder, settings.installFolder))
        qWarning("kelvupd: the updater and songs could not all be linked into %s",
                 qPrintable(settings.installFolder));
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
