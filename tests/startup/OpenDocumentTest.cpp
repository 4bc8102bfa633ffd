/*
 * Checks which targets Global::OpenDocument passes on to the desktop: http and https addresses
 * with a host, and files that exist. Global::documentAddress turns a target into the address to
 * open, or into nothing. UrlRecorder takes over the desktop's handlers, so that the tests see what
 * would be opened while nothing really is.
 */
#include "startup/OpenDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the addresses the desktop would be asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
  public:
    // Schemes that must not be opened are taken over as well, so that a wrong call is recorded and
    // not carried out. Qt finds "open" by its name, which is why it has to be a slot.
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are shared by the process and point at this object, so they must go before it
    // does. The list has to match the one in the constructor.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace

TEST(OpenDocument, OpensWebAddressesAndExistingFilesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("catatan.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isi");
    }

    struct Case
    {
        QString target;
        bool opens;
    };
    // Spaces around an address and capitals in its scheme do not matter, and a file may be given
    // as a path or as a file address.
    const std::vector<Case> cases = {
        {QStringLiteral("http://kelvira.example/promosi/orbitapoin"), true},
        {QStringLiteral("  HTTPS://kelvira.example/unduh  "), true},
        {file, true},
        {QUrl::fromLocalFile(file).toString(), true},
        {dir.filePath(QStringLiteral("tidak-ada.txt")), false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("tidak-ada.txt"))).toString(), false},
        {dir.path(), false}, // a folder is not a document
        {QStringLiteral("http://"), false},
        {QStringLiteral("ftp://kelvira.example/berkas"), false},
        {QStringLiteral("mailto:cs@kelvira.example"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("rm -rf ~"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // A new recorder per case starts the count at nought.
        UrlRecorder recorder;
        Global::OpenDocument(c.target);
        EXPECT_EQ(recorder.opened.size(), c.opens ? 1u : 0u) << c.target.toStdString();
        if (c.opens && !recorder.opened.empty()) {
            // Reached just when something was opened.
            EXPECT_EQ(recorder.opened.front(), *Global::documentAddress(c.target)) << c.target.toStdString();
        }
    }
}

TEST(OpenDocument, LocalFileIsHandedOverAsAbsoluteFileAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString old = QDir::currentPath();
    // A bare file name is resolved against the current folder, so the address must be made while
    // that folder is set.
    QDir::setCurrent(dir.path());
    const auto address = Global::documentAddress(QStringLiteral("a.txt"));
    // The folder is put back before the checks, so a failing one cannot leave the process
    // elsewhere.
    QDir::setCurrent(old);
    ASSERT_TRUE(address.has_value());
    EXPECT_TRUE(address->isLocalFile());
    // Canonical paths on both sides, since the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(address->toLocalFile()).canonicalFilePath(), QFileInfo(f).canonicalFilePath());
}

#include "OpenDocumentTest.moc"
