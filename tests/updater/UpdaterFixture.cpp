/*
 * Builds the updater window with hooks that write into calls instead of touching the desktop, and
 * publishes signed files on the local server for it to fetch. A test publishes a path, makes a
 * form, loads a command line and waits for the end, then compares calls and the folder contents.
 * Server and form share the test's event loop, so nothing moves until waitForEnd runs it.
 */
#include "UpdaterFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void UpdaterFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(updsig::GenerateKeyPair(publicKey, secretKey));
}

// The hooks capture this fixture, so a form must not outlive it.
std::unique_ptr<frmAutoUpdate> UpdaterFixture::makeForm(std::optional<updsig::PublicKey> key, int stallMs)
{
    UpdaterHooks hooks;
    hooks.showFailure = [this](const QString& text) { calls.failures << text; };
    hooks.askRetry = [this](const QString& text, const QString& title) {
        // The box is recorded before the answer is asked for, so retryAnswer can count the boxes,
        // the current one included.
        calls.retryBoxes << title + QStringLiteral(": ") + text;
        return calls.retryAnswer();
    };
    hooks.openPage = [this](const QUrl& page) { calls.pages << page; };
    hooks.startProgram = [this](const QString& program, const QString& workingFolder) {
        calls.started << program;
        // The start counts as successful only when the program is given the install folder as its
        // working folder.
        return workingFolder == folder.path();
    };
    hooks.endProgram = [this] { ++calls.ends; };
    return std::make_unique<frmAutoUpdate>(UpdaterSettings{folder.path(), key, stallMs}, hooks);
}

QString UpdaterFixture::commandFor(const QString& path, qint64 size) const
{
    return server.url(path) + QLatin1Char(';') + QString::number(size) + QLatin1Char(';') +
           QString::fromLatin1(ManualPage);
}

QByteArray UpdaterFixture::signatureHex(const QByteArray& data, const updsig::SecretKey& key) const
{
    const updsig::Bytes bytes(reinterpret_cast<const unsigned char*>(data.constData()),
                              static_cast<std::size_t>(data.size()));
    return QByteArray::fromStdString(updsig::ToHex(updsig::Sign(bytes, key)) + "\n");
}

void UpdaterFixture::publishSigned(const QString& path, const QByteArray& data)
{
    server.serve(path, {200, data});
    server.serve(path + QStringLiteral(".sig"), {200, signatureHex(data, secretKey)});
}

bool UpdaterFixture::waitForEnd(const frmAutoUpdate& form, int ms) const
{
    // qWaitFor handles events while it waits and gives false when the time runs out first.
    return QTest::qWaitFor([&form] { return form.ended(); }, ms);
}

QMap<QString, QByteArray> UpdaterFixture::folderContents() const
{
    QMap<QString, QByteArray> contents;
    const QDir dir(folder.path());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            contents.insert(entry.fileName(), "<dir>");
            continue;
        }
        QFile file(entry.filePath());
        contents.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return contents;
}

QString UpdaterFixture::folderPath(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

// The bytes come from a xorshift generator with a fixed seed, so equal sizes give equal data in
// each run. The seed must not be zero, since the state would then stay zero.
QByteArray UpdaterFixture::payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = static_cast<char>(x);
    }
    return data;
}
