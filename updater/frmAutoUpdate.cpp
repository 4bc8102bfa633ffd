/*
 * Fetches an update and its signature side by side, then either checks and installs it or sends
 * the user to a manual page. Load starts both transfers; from there Downloader1's signals and
 * Timer1 drive the work, and whichever completion delivers the second part runs the check and the
 * install. A running Timer1 means the outcome is still open, while ended_ makes late signals
 * return at once. Success, failure and closing the window all finish in endProgram.
 */
#include "frmAutoUpdate.h"

#include "CommandLine.h"
#include "Installer.h"
#include "proto/MessageText.h"

#include <QCloseEvent>
#include <QFont>
#include <QLoggingCategory>
#include <QPoint>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcUpdater, "kelvira.updater")

const QColor ProgressBack(51, 102, 153);
// A bar reported far beyond its expected size still gets a sane widget.
constexpr int BarWidthLimit = 32767;

updsig::Bytes bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace

frmAutoUpdate::frmAutoUpdate(UpdaterSettings settings, UpdaterHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), settings_(std::move(settings)),
      hooks_(std::move(hooks))
{
    setFixedSize(FormWidth, FormHeight);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Picture1 = new PictureBox(QStringLiteral(":/art/updater_background.png"), Qt::black, this);
    Picture1->setGeometry(0, 0, FormWidth, FormHeight);

    // Picture1 is the parent of the text and the bar, so both are drawn over the background and
    // placed relative to it.
    lblProgress = new PrintBox(Picture1);
    lblProgress->setGeometry(16, 40, 57, 25);
    lblProgress->setForeColor(Qt::yellow);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(14.25);
    lblProgress->setPrintFont(tahoma);

    Image1 = new PictureBox(QStringLiteral(":/art/updater_bar.png"), QColor(255, 204, 0), Picture1);
    Image1->setGeometry(16, 72, BarFullWidth, 31);

    Timer1.setInterval(settings_.stallInterval);
    connect(&Timer1, &QTimer::timeout, this, &frmAutoUpdate::Timer1_Timer);
    connect(&Downloader1, &Downloader::Progress, this, &frmAutoUpdate::Downloader1_Progress);
    connect(&Downloader1, &Downloader::Complete, this, &frmAutoUpdate::Downloader1_Complete);
    connect(&Downloader1, &Downloader::Failed, this, &frmAutoUpdate::gagalManing);
}

// Returns true even when the request was refused and fail() has already ended the program, so the
// caller has to ask ended() before showing the window.
bool frmAutoUpdate::Load(const QString& commandLine)
{
    const auto command = ParseUpdateCommand(commandLine);
    if (!command)
        return false;

    Image1->resize(1, Image1->height());
    lblProgress->setBackColor(ProgressBack);

    DownloadUrl = command->DownloadUrl;
    ExpectedSize = command->ExpectedSize;
    ManualPageUrl = command->ManualPageUrl;
    signatureUrl_ = DownloadUrl + QStringLiteral(".sig");

    // Requests that can never be installed go to the failure path before any transfer.
    if (!settings_.publicKey) {
        qCWarning(lcUpdater, "%s", updsig::VerdictText(updsig::Verdict::NoKey));
        // Calls fail() directly because gagalManing() does nothing until Timer1 runs.
        fail();
    } else if (!IsWebAddress(DownloadUrl) || ExpectedSize <= 0) {
        fail();
    } else {
        startDL();
    }
    return true;
}

void frmAutoUpdate::startDL()
{
    Downloader1.Start(DownloadUrl);
    Downloader1.Start(signatureUrl_);
    Timer1.start();
    // The mark must differ from LastSeenMark, or the first tick would already count as a stall.
    // With LastSeenMark 0 it becomes -1: the first tick stores -1, and only a second tick without
    // progress fails, 40 seconds in at the default interval.
    ProgressMark = LastSeenMark == 0 ? -1 : 0;
}

void frmAutoUpdate::Downloader1_Progress(const QString&, const QString& key, qint64 bytesRead, qint64,
                                         int statusCode)
{
    if (ended_)
        return;
    if (key != DownloadUrl) {
        // The signature: only its failure matters here.
        if (key == signatureUrl_ && statusCode == Downloader::StatusFailed)
            gagalManing();
        return;
    }
    // Only the main download moves the mark, so a signature that is still pending after it
    // finishes can run into the stall check.
    ProgressMark = bytesRead;
    if (statusCode == Downloader::StatusFailed) {
        gagalManing();
        return;
    }
    if (ExpectedSize <= 0)
        return;
    const int percentage = msg::RoundToInt(static_cast<double>(bytesRead) / ExpectedSize * 100.0);
    if (percentage > 0) {
        lblProgress->clear();
        lblProgress->print(QPoint(1, 1), QString::number(percentage) + QLatin1Char('%'));
        // With 500000 of 2000000 bytes read, percentage is 25 and the bar gets 81 of its 325
        // pixels.
        const int width = msg::RoundToInt(percentage / 100.0 * BarFullWidth);
        Image1->resize(std::clamp(width, 1, BarWidthLimit), Image1->height());
    }
}

void frmAutoUpdate::Timer1_Timer()
{
    if (ended_)
        return;
    if (ProgressMark == LastSeenMark) {
        gagalManing();
        return;
    }
    LastSeenMark = ProgressMark;
}

void frmAutoUpdate::gagalManing()
{
    if (ended_ || !Timer1.isActive())
        return;
    // Stopping the timer first closes the guard above, so a second failure signal cannot show the
    // notice again.
    Timer1.stop();
    Downloader1.CancelAll();
    fail();
}

void frmAutoUpdate::fail()
{
    hooks_.showFailure(
        QStringLiteral("Update otomatis gagal!\nHarap lakukan update secara manual melalui: ") +
        ManualPageUrl);
    if (IsWebAddress(ManualPageUrl))
        hooks_.openPage(QUrl(ManualPageUrl));
    endProgram();
}

void frmAutoUpdate::Downloader1_Complete(const QString&, const QByteArray& received, const QString& key)
{
    if (ended_)
        return;
    if (key == DownloadUrl)
        download_ = received;
    else if (key == signatureUrl_)
        signature_ = received;
    else
        return;
    // Both parts are needed; a failure handled meanwhile stopped the stall check.
    if (!download_ || !signature_ || !Timer1.isActive())
        return;

    // The check runs while Timer1 is still active, since gagalManing() would ignore a refusal
    // otherwise.
    const updsig::Verdict verdict =
        updsig::CheckDownload(bytesOf(*download_), ExpectedSize, bytesOf(*signature_), settings_.publicKey);
    if (verdict != updsig::Verdict::Accepted) {
        qCWarning(lcUpdater, "update refused: %s", updsig::VerdictText(verdict));
        gagalManing();
        return;
    }
    // Stopped before installing, so that no tick can take the failure path while the retry
    // question is open.
    Timer1.stop();
    replace();
}

// Repeats the install from the bytes in memory until it succeeds or the user declines; nothing is
// downloaded again. A failed program start is only logged.
void frmAutoUpdate::replace()
{
    for (;;) {
        setCursor(Qt::ForbiddenCursor);
        const installer::Result result = installer::Install(settings_.installFolder, *download_);
        unsetCursor();
        if (result.outcome == installer::Outcome::Installed) {
            if (!hooks_.startProgram(result.path, settings_.installFolder))
                qCWarning(lcUpdater, "the installed program could not be started");
            endProgram();
            return;
        }
        if (!hooks_.askRetry(QStringLiteral("Tutup semua aplikasi morvada untuk melakukan update!"),
                             QStringLiteral("Informasi"))) {
            endProgram();
            return;
        }
    }
}

void frmAutoUpdate::endProgram()
{
    if (ended_)
        return;
    // Set before the cancel, the hide and the hook, so anything they trigger finds the work ended
    // and a repeated call does nothing.
    ended_ = true;
    Timer1.stop();
    Downloader1.CancelAll();
    hide();
    hooks_.endProgram();
}

void frmAutoUpdate::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram();
}
