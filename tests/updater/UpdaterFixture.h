#pragma once
// An updater window over a temporary install folder, with recorded desktop calls, a test
// signing key and a local HTTP server.

#include "HttpTestServer.h"
#include "UpdateSignature.h"
#include "frmAutoUpdate.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

struct DesktopCalls
{
    QStringList failures;
    QList<QUrl> pages;
    QStringList retryBoxes; // "title: text"
    QStringList started;
    int ends = 0;
    std::function<bool()> retryAnswer = [] { return false; };
};

class UpdaterFixture : public ::testing::Test
{
  protected:
    static constexpr char ManualPage[] = "https://example.invalid/manual";

    void SetUp() override;

    std::unique_ptr<frmAutoUpdate> makeForm(std::optional<updsig::PublicKey> key, int stallMs = 20000);
    std::unique_ptr<frmAutoUpdate> makeForm() { return makeForm(publicKey); }

    // "address;size;page" for a path on the local server.
    QString commandFor(const QString& path, qint64 size) const;
    // Serves the data at the path and its signature (by the test key) at path + ".sig".
    void publishSigned(const QString& path, const QByteArray& data);
    QByteArray signatureHex(const QByteArray& data, const updsig::SecretKey& key) const;

    // Runs the event loop until the window has ended the program.
    bool waitForEnd(const frmAutoUpdate& form, int ms = 15000) const;

    // Every entry of the install folder: files with their content, folders as "<dir>".
    QMap<QString, QByteArray> folderContents() const;
    QString folderPath(const QString& name) const;

    static QByteArray payload(qsizetype size);

    QTemporaryDir folder;
    HttpTestServer server;
    DesktopCalls calls;
    updsig::PublicKey publicKey{};
    updsig::SecretKey secretKey{};
};
