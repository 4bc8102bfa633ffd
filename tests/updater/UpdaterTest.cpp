// The updater's main road: download, install by size, start; progress display; stall check;
// the Retry/Cancel box when the old file cannot be replaced.
#include "UpdaterFixture.h"

#include "Downloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The address at the end repeats ManualPage of the fixture; the two must be changed together.
const QString FailureText = QStringLiteral(
    "Update otomatis gagal!\nHarap lakukan update secara manual melalui: https://example.invalid/manual");
// Title and text are joined as the askRetry hook of the fixture records them.
const QString RetryBox = QStringLiteral("Informasi: Tutup semua aplikasi morvada untuk melakukan update!");

} // namespace

TEST_F(UpdaterFixture, InstallsTheDownloadUnderTheNameItsSizeGivesAndStartsIt)
{
    struct Case
    {
        qsizetype size;
        const char* installedAs;
    };
    // 3000000 and 3000001 stand on either side of the limit that decides the name, and 1 is the
    // smallest size that can be installed.
    for (const Case c :
         {Case{3000000, "morvada.exe"}, Case{3000001, "morvset.exe"}, Case{1, "morvada.exe"}}) {
        SCOPED_TRACE(c.size);
        calls = {};
        // The old files are written anew for each case, because the case before has replaced one
        // of them. A leftover update.tmp is among them to show that it does not get in the way.
        for (const char* name : {"morvada.exe", "morvset.exe", "update.tmp"}) {
            QFile old(folderPath(QString::fromLatin1(name)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old version");
        }
        const QByteArray data = payload(c.size);
        // The name in the address, kelvira.bin, differs from both installed names, so it can't be
        // where they come from.
        const QString path = QStringLiteral("/files/%1/kelvira.bin").arg(c.size);
        publishSigned(path, data);

        auto form = makeForm();
        ASSERT_TRUE(form->Load(commandFor(path, c.size)));
        ASSERT_TRUE(waitForEnd(*form));

        const QString installed = folderPath(QString::fromLatin1(c.installedAs));
        EXPECT_TRUE(calls.failures.isEmpty());
        EXPECT_EQ(calls.started, QStringList{installed});
        EXPECT_EQ(calls.ends, 1);
        const auto contents = folderContents();
        EXPECT_EQ(contents.value(QString::fromLatin1(c.installedAs)), data);
        EXPECT_FALSE(contents.contains(QStringLiteral("update.tmp")));
        // Three files were put in place and update.tmp is gone, which leaves the two program
        // names.
        EXPECT_EQ(contents.size(), 2) << "the other program file stays as it was";
        // HTTP carries no file permissions, so the updater has to make the file executable itself.
        EXPECT_TRUE(QFileInfo(installed).isExecutable());
        EXPECT_FALSE(form->Timer1.isActive());
    }
}

TEST_F(UpdaterFixture, AProgressReportAfterCompletionDoesNothing)
{
    const QByteArray data = payload(1000);
    publishSigned(QStringLiteral("/a.bin"), data);
    auto form = makeForm();
    ASSERT_TRUE(form->Load(commandFor(QStringLiteral("/a.bin"), 1000)));
    ASSERT_TRUE(waitForEnd(*form));
    ASSERT_EQ(calls.started.size(), 1);

    const QString url = server.url(QStringLiteral("/a.bin"));
    // Before the end this status would take the failure path. The two timer checks after it would
    // likewise count as a stall if the form were still at work.
    form->Downloader1_Progress(url, url, 10, 1000, Downloader::StatusFailed);
    form->Timer1_Timer();
    form->Timer1_Timer();
    EXPECT_TRUE(calls.failures.isEmpty());
    EXPECT_TRUE(calls.pages.isEmpty());
    EXPECT_EQ(calls.ends, 1);
}

// A server that never answers keeps real progress reports out of the way.
class ProgressFixture : public UpdaterFixture
{
  protected:
    void SetUp() override
    {
        // The base must run first: it makes the key pair that makeForm passes on.
        UpdaterFixture::SetUp();
        server.serve(QStringLiteral("/slow.bin"), {200, {}, HttpTestServer::Mode::Silent});
        server.serve(QStringLiteral("/slow.bin.sig"), {200, {}, HttpTestServer::Mode::Silent});
        // The form keeps the default stall time of 20000 ms, so the tests below call the timer
        // method by hand instead of waiting for it.
        form = makeForm();
        ASSERT_TRUE(form->Load(commandFor(QStringLiteral("/slow.bin"), 1000)));
        url = server.url(QStringLiteral("/slow.bin"));
    }

    // Members of this class are destroyed before those of the base, so the form goes while the
    // server and calls that it uses still exist.
    std::unique_ptr<frmAutoUpdate> form;
    QString url;
};

TEST_F(ProgressFixture, ShowsThePercentageAndBarWidthRoundedHalfToEven)
{
    EXPECT_EQ(form->Image1->width(), 1);
    EXPECT_EQ(form->lblProgress->backColor(), QColor(51, 102, 153));
    struct Case
    {
        qint64 bytes;
        const char* label; // "" while nothing above 0 % has been shown
        int barWidth;
    };
    // The bar is 325 px wide at 100 % and follows the rounded percentage, not the bytes: 35 of
    // 1000 becomes 4 % and 13 px, where 3.5 % would give 11. The rows share one form and run in
    // order, so a label stays until a later report changes it.
    const Case cases[] = {
        {0, "", 1},          {5, "", 1}, // 0.5 % rounds to 0: nothing shown yet
        {15, "2%", 6},                   // 1.5 % rounds to 2; 6.5 px to 6
        {25, "2%", 6},                   // 2.5 % rounds to 2
        {35, "4%", 13},                  // 3.5 % rounds to 4
        {333, "33%", 107},               // 107.25 px
        {1000, "100%", 325},             //
        {1500, "150%", 488},             // more than announced: above 100 %, 487.5 px to 488
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The fourth argument repeats the byte count. A percentage taken from it would be 100 in
        // each row above zero, so the expected values show that the 1000 of the command line is
        // the measure.
        form->Downloader1_Progress(url, url, c.bytes, c.bytes, Downloader::StatusReceiving);
        EXPECT_EQ(form->lblProgress->printed(), QString::fromLatin1(c.label));
        EXPECT_EQ(form->Image1->width(), c.barWidth);
    }
    EXPECT_TRUE(calls.failures.isEmpty());
    EXPECT_FALSE(form->ended());
}

TEST_F(ProgressFixture, AHugeReportedSizeIsHarmless)
{
    // 2^40 bytes against the announced 1000 make about 110 thousand million percent, far beyond an
    // int, so the label stops at the largest int, 2147483647.
    form->Downloader1_Progress(url, url, qint64(1) << 40, -1, Downloader::StatusReceiving);
    EXPECT_EQ(form->lblProgress->printed(), QStringLiteral("2147483647%"));
    EXPECT_GT(form->Image1->width(), frmAutoUpdate::BarFullWidth);
    EXPECT_FALSE(form->ended());
}

TEST_F(ProgressFixture, TwoStallChecksWithoutProgressTakeTheFailurePath)
{
    form->Timer1_Timer(); // the first check after the start never fails
    // This report moves the mark after the first check, so the two checks that follow are the
    // first pair to see the same one.
    form->Downloader1_Progress(url, url, 100, 1000, Downloader::StatusReceiving);
    form->Timer1_Timer();
    form->Timer1_Timer(); // same mark seen twice
    EXPECT_TRUE(form->ended());
    EXPECT_EQ(calls.failures, QStringList{FailureText});
    EXPECT_EQ(calls.pages, QList<QUrl>{QUrl(QString::fromLatin1(ManualPage))});
    EXPECT_EQ(calls.ends, 1);

    form->Timer1_Timer(); // nothing after the end
    // Even a direct call of the failure path is ignored once the form has ended, so the player
    // sees one message.
    form->gagalManing();
    EXPECT_EQ(calls.failures.size(), 1);
}

TEST_F(ProgressFixture, AFailedStatusTakesTheFailurePathOnce)
{
    form->Downloader1_Progress(url, url, 10, 1000, Downloader::StatusFailed);
    form->Downloader1_Progress(url, url, 10, 1000, Downloader::StatusFailed);
    EXPECT_EQ(calls.failures.size(), 1);
    EXPECT_EQ(calls.ends, 1);
}

TEST_F(UpdaterFixture, AStalledTransferFailsAfterTwoChecks)
{
    const QByteArray data = payload(200000);
    server.serve(QStringLiteral("/stall.bin"), {200, data, HttpTestServer::Mode::Stall});
    // The signature is served whole and fits the data, so the missing half of the file is all that
    // holds the update up.
    server.serve(QStringLiteral("/stall.bin.sig"), {200, signatureHex(data, secretKey)});
    const auto before = folderContents();

    // With 150 ms between checks the stall is found long before the 15 seconds of waitForEnd are
    // over.
    auto form = makeForm(publicKey, 150);
    ASSERT_TRUE(form->Load(commandFor(QStringLiteral("/stall.bin"), data.size())));
    ASSERT_TRUE(waitForEnd(*form));
    EXPECT_EQ(calls.failures, QStringList{FailureText});
    EXPECT_EQ(calls.pages.size(), 1);
    EXPECT_TRUE(calls.started.isEmpty());
    // The half that did arrive must not remain in the folder.
    EXPECT_EQ(folderContents(), before);
}

class FileInUseFixture : public UpdaterFixture
{
  protected:
    void SetUp() override
    {
        UpdaterFixture::SetUp();
        // A folder in place of the old program cannot be replaced, even by root.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("morvada.exe/running")));
        // A size of 5000 is installed as morvada.exe, the very name that the folder above
        // occupies.
        data = payload(5000);
        publishSigned(QStringLiteral("/m.bin"), data);
        // Load is left to the tests, so that they can set retryAnswer or take a snapshot first.
        form = makeForm();
    }

    QByteArray data;
    std::unique_ptr<frmAutoUpdate> form;
};

TEST_F(FileInUseFixture, RetryAfterTheProgramIsClosedCompletesTheUpdate)
{
    calls.retryAnswer = [this] {
        // While the player is being asked, no temporary file may lie in the folder.
        EXPECT_FALSE(QFileInfo::exists(folderPath(QStringLiteral("update.tmp"))));
        // The obstacle goes only at the second box. The first Retry must therefore fail and ask
        // again, and the second one succeeds.
        if (calls.retryBoxes.size() == 2)
            QDir(folderPath(QStringLiteral("morvada.exe"))).removeRecursively();
        return true;
    };
    ASSERT_TRUE(form->Load(commandFor(QStringLiteral("/m.bin"), data.size())));
    ASSERT_TRUE(waitForEnd(*form));
    EXPECT_EQ(calls.retryBoxes, QStringList({RetryBox, RetryBox}));
    EXPECT_EQ(folderContents().value(QStringLiteral("morvada.exe")), data);
    EXPECT_EQ(calls.started.size(), 1);
    EXPECT_TRUE(calls.failures.isEmpty());
}

TEST_F(FileInUseFixture, CancelEndsWithoutInstalling)
{
    const auto before = folderContents();
    // retryAnswer keeps its default, which gives false and so stands for Cancel.
    ASSERT_TRUE(form->Load(commandFor(QStringLiteral("/m.bin"), data.size())));
    ASSERT_TRUE(waitForEnd(*form));
    EXPECT_EQ(calls.retryBoxes, QStringList{RetryBox});
    EXPECT_TRUE(calls.started.isEmpty());
    // Cancelling is the player's choice and not a failure: no failure text is shown, and the
    // program ends once.
    EXPECT_TRUE(calls.failures.isEmpty());
    EXPECT_EQ(calls.ends, 1);
    EXPECT_EQ(folderContents(), before);
}
