// Where the updater installs: its own folder when writable, else the player's folder with
// links to the installed updater and songs.
#include "InstallPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(InstallPlace, TheProgramFolderWhenWritableElseTheUserFolderElseNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    writeFile(r.filePath("plain-file"), "x");
    ASSERT_TRUE(r.mkpath("program"));
    // A folder below a plain file can be neither written nor made (whoever runs the test).
    const QString unusable = r.filePath("plain-file/program");

    const struct
    {
        const char* what;
        QString program, user, expected;
    } cases[] = {
        {"writable program folder", r.filePath("program"), r.filePath("user"), r.filePath("program")},
        {"installed program", unusable, r.filePath("data/kelvira"), r.filePath("data/kelvira")},
        {"no place at all", unusable, r.filePath("plain-file/kelvira"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(installplace::Choose(c.program, c.user), c.expected);
    }
    EXPECT_FALSE(QFileInfo::exists(r.filePath("user"))) << "the user folder is made only when needed";
    EXPECT_TRUE(QFileInfo(r.filePath("data/kelvira")).isDir());
}

TEST(InstallPlace, LinksTheUpdaterAndSongsIntoTheUserFolderAndKeepsWhatThePlayerHas)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    ASSERT_TRUE(r.mkpath("program") && r.mkpath("user"));
    const QDir program(r.filePath("program")), user(r.filePath("user"));
    for (const char* name :
         {"kelvupd", "kelvira", "art@2x.rcc", "libfile10.mp3", "libfile41.mp3", "setting.dat", "notes.txt"})
        writeFile(program.filePath(QString::fromLatin1(name)), QByteArray("installed ") + name);
    writeFile(user.filePath("libfile41.mp3"), "the player's own song");
    // A link left by an earlier update whose target is gone.
    ASSERT_TRUE(QFile::link(r.filePath("old/kelvupd"), user.filePath("kelvupd")));

    ASSERT_TRUE(installplace::LinkCompanions(program.path(), user.path()));

    for (const char* name : {"kelvupd", "art@2x.rcc", "libfile10.mp3"}) {
        const QFileInfo link(user.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(link.isSymLink()) << name;
        EXPECT_EQ(link.symLinkTarget(), program.absoluteFilePath(QString::fromLatin1(name))) << name;
    }
    QFile own(user.filePath("libfile41.mp3"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the player's own song"));
    for (const char* name : {"kelvira", "setting.dat", "notes.txt"})
        EXPECT_FALSE(QFileInfo::exists(user.filePath(QString::fromLatin1(name)))) << name;

    // A second update finds everything in place.
    EXPECT_TRUE(installplace::LinkCompanions(program.path(), user.path()));
    // The program folder itself needs no links.
    EXPECT_TRUE(installplace::LinkCompanions(program.path(), program.path()));
    EXPECT_FALSE(QFileInfo(program.filePath("kelvupd")).isSymLink());
}
