/*
 * Fills the updater's hooks with real desktop actions. The lambdas capture nothing, so the
 * returned struct can be copied and kept freely. Both message boxes block their caller until the
 * user answers.
 */
#include "UpdaterHooks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>

UpdaterHooks DesktopHooks()
{
    UpdaterHooks hooks;
    hooks.showFailure = [](const QString& text) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText); // may hold a server's error text
        box.exec();
    };
    hooks.askRetry = [](const QString& text, const QString& title) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Retry | QMessageBox::Cancel);
        box.setTextFormat(Qt::PlainText);
        // Closing the box without choosing counts as Cancel and gives false.
        return box.exec() == QMessageBox::Retry;
    };
    hooks.openPage = [](const QUrl& page) { QDesktopServices::openUrl(page); };
    hooks.startProgram = [](const QString& program, const QString& folder) {
        return QProcess::startDetached(program, QStringList(), folder);
    };
    hooks.endProgram = [] {
        // Queued, so the caller finishes its own work first and the quit runs from the event loop,
        // even when requested before that loop has started.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    };
    return hooks;
}
