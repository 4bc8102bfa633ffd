// The "au" notice: the updater starts from the client's folder with the one-argument command
// line and the client ends; without the updater the player is sent to the manual page.
#include "support/ClientHarness.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"
#include "net/HandlerRegistry.h"
#include "startup/MsgBoxKu.h"
#include "update/StartUpdater.h"
#include "update/UpdateTrigger.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Records what the desktop is asked to open instead of opening it.
class UrlRecorder : public QObject
{
    Q_OBJECT

  public:
    // Qt keeps these handlers for the whole process, one per scheme, and calls the slot by its
    // name, so "open" must match the slot below. "file" is registered too, so that a local address
    // handed to the desktop by mistake is recorded and not launched.
    UrlRecorder()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // Removes each registration before the object dies; otherwise a later openUrl in the same test
    // program would still be routed to it.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened << url; }
};

msg::UpdateOffer au(const std::string& text)
{
    auto m = msg::read<msg::UpdateOffer>(text);
    EXPECT_TRUE(m);
    return m ? *m : msg::UpdateOffer{};
}

class UpdateTriggerTest : public ::testing::Test
{
  protected:
    ClientHarness h;
    UrlRecorder desktop;
    QTemporaryDir folder;
};

} // namespace

TEST_F(UpdateTriggerTest, TheCatalogueRoutesAuToOnUpdate)
{
    const auto* entry = MessageHandler::findServerMessage("au");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->handler, &MessageHandler::on<&MessageHandler::OnUpdate>);
}

TEST_F(UpdateTriggerTest, WithoutTheUpdaterThePlayerGetsTheManualPageAndTheClientEnds)
{
    struct Case
    {
        const char* page;
        bool opened;
    };
    // The first two pages are web addresses and are opened. The other three are still quoted in
    // the box, but nothing reaches the desktop.
    for (const Case c : {Case{"https://example.invalid/unduh", true}, Case{"http://example.invalid/u", true},
                         Case{"calc.exe", false}, Case{"file:///etc/passwd", false}, Case{"", false}}) {
        SCOPED_TRACE(c.page);
        // Boxes, quit count and ended state belong to the harness, so each case needs a new one.
        // The recorder is shared by the cases and is cleared instead.
        ClientHarness run;
        desktop.opened.clear();
        // The temporary folder is empty here, so there is no updater to start and the manual path
        // is taken.
        update::startUpdate(run.ctx, au(std::string("au:http://h/m.exe;3000000;") + c.page), folder.path());

        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].text,
                  std::string("Proses update gagal.\r\nLakukan update melalui download: ") + c.page);
        EXPECT_EQ(run.boxes[0].style, MsgBoxKu::Exclamation);
        EXPECT_EQ(run.boxes[0].title, "Kelvira");
        EXPECT_EQ(desktop.opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(desktop.opened.value(0), QUrl(QString::fromLatin1(c.page)));
        }
        EXPECT_TRUE(run.ctx.programEnded());
        EXPECT_EQ(run.quitCount, 1);
    }
}

TEST_F(UpdateTriggerTest, TheUpdaterGetsTheFieldsAsOneArgumentAndTheClientEndsSilently)
{
    // A stand-in updater that writes down how it was started.
    const QString record = QDir(folder.path()).filePath(QStringLiteral("started.txt"));
    const QString program = QDir(folder.path()).filePath(update::updaterProgramName());
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script notes its argument count, first argument and working folder. It writes to
        // another name and renames at the end, so the test can't read a half-written record.
        script.write("#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$(pwd)\" > started.tmp\nmv started.tmp "
                     "started.txt\n");
        // The file must be closed before it is run: the text may still be buffered, and Linux
        // refuses to execute a file that is open for writing.
        script.close();
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Fields with spaces, quotes and shell syntax reach the updater unchanged.
    const std::string fields = "http://h/a b.exe;3000001;https://h/m?x='1' $(touch pwned) & echo";
    update::startUpdate(h.ctx, au("au:" + fields), folder.path());

    EXPECT_TRUE(h.boxes.empty());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(h.ctx.programEnded());
    // The updater is a separate process that may still be running after startUpdate returns, hence
    // the wait.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return QFile::exists(record); }));
    QFile out(record);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The leading 1 shows that spaces and semicolons did not split the fields. The canonical path
    // is used because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(out.readAll().toStdString(),
              "1|" + fields + "|" + QDir(folder.path()).canonicalPath().toStdString());
    // Had a shell expanded the fields, the touch would have left this file in the working folder.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("pwned"))));
}

#include "UpdateTriggerTest.moc"
