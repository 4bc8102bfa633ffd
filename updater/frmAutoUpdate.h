#pragma once
// The updater's only window: shows the download's progress, refuses a download that is not
// exactly the announced size or not signed with the operator's key, installs and starts it.

#include "Downloader.h"
#include "PictureBoxes.h"
#include "UpdateSignature.h"
#include "UpdaterHooks.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

struct UpdaterSettings
{
    QString installFolder;                      // where the files go: the updater's own folder
    std::optional<updsig::PublicKey> publicKey; // none: every download is refused
    int stallInterval = 20000;                  // ms between two stall checks
};

class frmAutoUpdate : public QWidget
{
    Q_OBJECT

  public:
    // Sizes and places in pixels.
    static constexpr int FormWidth = 354;
    static constexpr int FormHeight = 184;
    static constexpr int BarFullWidth = 325;

    frmAutoUpdate(UpdaterSettings settings, UpdaterHooks hooks, QWidget* parent = nullptr);

    // The window's load once the single-instance check passed. False for a command line that
    // is not exactly three parts: the program then ends silently. Otherwise the download runs
    // (or the failure path has already run when the request cannot be served at all).
    bool Load(const QString& commandLine);

    // Starts the download with its signature and the stall check.
    void startDL();
    // The failure path: once, while the stall check runs: notice, manual page, end.
    void gagalManing();
    // The stall check.
    void Timer1_Timer();

    void Downloader1_Progress(const QString& url, const QString& key, qint64 bytesRead, qint64 bytesExpected,
                              int statusCode);
    void Downloader1_Complete(const QString& url, const QByteArray& data, const QString& key);

    bool ended() const { return ended_; }
    const QString& signatureUrl() const { return signatureUrl_; }

    PictureBox* Picture1;
    PrintBox* lblProgress;
    PictureBox* Image1;
    Downloader Downloader1;
    QTimer Timer1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void fail();
    void replace();
    void endProgram();

    UpdaterSettings settings_;
    UpdaterHooks hooks_;

    QString DownloadUrl;
    std::int32_t ExpectedSize = 0;
    QString ManualPageUrl;
    qint64 ProgressMark = 0;
    qint64 LastSeenMark = 0;

    QString signatureUrl_;
    std::optional<QByteArray> download_;
    std::optional<QByteArray> signature_;
    bool ended_ = false;
};
