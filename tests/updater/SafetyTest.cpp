// What the updater refuses: downloads that are not exactly the announced size or not signed
// with the operator's key, failed transfers, unusable command lines, a second instance.
#include "UpdaterFixture.h"

#include "CommandLine.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

TEST_F(UpdaterFixture, RefusedDownloadsTakeTheFailurePathAndLeaveTheFolderAsItWas)
{
    const QByteArray data = payload(3000);
    updsig::PublicKey otherPublic{};
    updsig::SecretKey otherSecret{};
    // The second pair gives a well-formed signature that fails only because the form holds another
    // public key.
    ASSERT_TRUE(updsig::GenerateKeyPair(otherPublic, otherSecret));
    const auto sigOf = [this](const QByteArray& d, const updsig::SecretKey& k) { return signatureHex(d, k); };

    struct Case
    {
        const char* name;
        HttpTestServer::Answer file;
        HttpTestServer::Answer sig;
        qsizetype announced;
    };
    QByteArray tampered = data;
    // One flipped bit leaves the size at 3000, so only the signature can give this file away.
    tampered[1234] = static_cast<char>(tampered[1234] ^ 1);
    // Each row spoils one thing and keeps the rest right. In the first two the signature fits the
    // 3000 bytes served, so the announced 3001 or 2999 is the sole reason to refuse.
    const Case cases[] = {
        {"size one short of the announcement", {200, data}, {200, sigOf(data, secretKey)}, 3001},
        {"size one over the announcement", {200, data}, {200, sigOf(data, secretKey)}, 2999},
        {"no signature file", {200, data}, {404, "missing"}, 3000},
        {"signature of other data", {200, tampered}, {200, sigOf(data, secretKey)}, 3000},
        {"signature by another key", {200, data}, {200, sigOf(data, otherSecret)}, 3000},
        {"signature file of garbage", {200, data}, {200, "not a signature"}, 3000},
        {"transfer cut short",
         {200, data, HttpTestServer::Mode::CutShort},
         {200, sigOf(data, secretKey)},
         3000},
        {"server error", {500, data}, {200, sigOf(data, secretKey)}, 3000},
    };

    QFile old(folderPath(QStringLiteral("morvada.exe")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old version");
    old.close();
    // The snapshot holds names and contents, hidden entries included, so a leftover temporary file
    // or a touched old program shows up as a difference.
    const auto before = folderContents();

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = {};
        // Each case has its own address (/r0.bin, /r1.bin and so on), so no answer of an earlier
        // case can be served again.
        const QString path = QStringLiteral("/r%1.bin").arg(n++);
        server.serve(path, c.file);
        server.serve(path + QStringLiteral(".sig"), c.sig);

        auto form = makeForm();
        // Load accepts these command lines because their form is right; the refusal comes later,
        // while the event loop runs.
        ASSERT_TRUE(form->Load(commandFor(path, c.announced)));
        ASSERT_TRUE(waitForEnd(*form));
        EXPECT_EQ(calls.failures.size(), 1);
        EXPECT_EQ(calls.pages, QList<QUrl>{QUrl(QString::fromLatin1(ManualPage))});
        EXPECT_TRUE(calls.started.isEmpty());
        EXPECT_EQ(calls.ends, 1);
        EXPECT_EQ(folderContents(), before);
    }
}

TEST_F(UpdaterFixture, RequestsThatCanNeverBeInstalledFailBeforeAnyTransfer)
{
    // This file is served with a valid signature and its true size of 10, so the first case can
    // fail only for want of a key.
    publishSigned(QStringLiteral("/ok.bin"), payload(10));
    const QString ok = server.url(QStringLiteral("/ok.bin"));
    struct Case
    {
        const char* name;
        bool withKey;
        QString commandLine;
        bool pageOpened;
    };
    // In the last two rows the missing key makes the failure certain, which leaves the page
    // address as the thing under test: the failure is shown, but the page is not opened.
    const Case cases[] = {
        {"no public key built in", false, ok + QStringLiteral(";10;https://example.invalid/manual"), true},
        {"size zero", true, ok + QStringLiteral(";abc;https://example.invalid/manual"), true},
        {"negative size", true, ok + QStringLiteral(";-5;https://example.invalid/manual"), true},
        {"not a web address", true, QStringLiteral("file:///etc/passwd;10;https://example.invalid/manual"),
         true},
        {"manual page not a web address", false, ok + QStringLiteral(";10;calc.exe /c del"), false},
        {"manual page of another scheme", false, ok + QStringLiteral(";10;file:///etc/passwd"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = {};
        auto form = c.withKey ? makeForm() : makeForm(std::nullopt);
        ASSERT_TRUE(form->Load(c.commandLine));
        // The event loop has not run since Load, so the form must have ended inside that call.
        EXPECT_TRUE(form->ended());
        EXPECT_EQ(calls.failures.size(), 1);
        EXPECT_EQ(calls.pages.size(), c.pageOpened ? 1 : 0);
        EXPECT_EQ(calls.ends, 1);
    }
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_TRUE(folderContents().isEmpty());
}

// A wrong number of parts is told to the caller by the return value alone: no failure text, no
// page and no call of the end hook. The line of three semicolons counts as four empty parts.
TEST_F(UpdaterFixture, ACommandLineOfOtherThanThreePartsEndsSilently)
{
    for (const char* line : {"", "http://127.0.0.1/a;10", "a;b;c;d", "http://127.0.0.1/a", ";;;"}) {
        SCOPED_TRACE(line);
        auto form = makeForm();
        EXPECT_FALSE(form->Load(QString::fromLatin1(line)));
        // A running timer would later report a stall for a download that never began.
        EXPECT_FALSE(form->Timer1.isActive());
    }
    EXPECT_TRUE(calls.failures.isEmpty());
    EXPECT_EQ(calls.ends, 0);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST(UpdateCommandLine, ReadsTheSizeLenientlyAndJoinsArguments)
{
    // The leading blank and the trailing word are skipped. 3000000.5 lies halfway between two
    // whole numbers and goes to the even one, 3000000; rounding up to 3000001 would change the
    // name the file is installed under.
    const auto command = ParseUpdateCommand(QStringLiteral("http://h/a.exe; 3000000.5 bytes;http://h/m"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->DownloadUrl, QStringLiteral("http://h/a.exe"));
    EXPECT_EQ(command->ExpectedSize, 3000000); // rounded half to even
    EXPECT_EQ(command->ManualPageUrl, QStringLiteral("http://h/m"));
    // The first argument is the program's own name and is left out, so a start without arguments
    // gives an empty line.
    EXPECT_EQ(CommandLineOf({QStringLiteral("kelvupd"), QStringLiteral("a;1;b")}), QStringLiteral("a;1;b"));
    EXPECT_EQ(CommandLineOf({QStringLiteral("kelvupd")}), QString());
}

TEST(UpdaterSingleInstance, ASecondInstanceIsRefusedAndACrashedOnesLockIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kelvupd.lock"));
    {
        // Both instances go out of scope at the end of this block, which frees the path before the
        // child tries for it.
        SingleInstance first(path);
        ASSERT_TRUE(first.acquire());
        SingleInstance second(path);
        EXPECT_FALSE(second.acquire());
    }
    // A child takes the lock and dies without releasing it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips destructors, so the QLockFile never removes its file, just as in a crash.
        // The exit code tells the parent whether the lock was really held.
        QLockFile lock(path);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child. As a zombie its process id would still count as running, and
    // the lock would not look stale.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The file left behind proves that the lock was not released in the normal way.
    ASSERT_TRUE(QFile::exists(path));
    SingleInstance next(path);
    EXPECT_TRUE(next.acquire());
}
