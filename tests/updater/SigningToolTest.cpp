// The operators' signing tool makes signatures the updater accepts, and keeps its key private.
#include "UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode;
    QByteArray out;
};

// A tool that cannot be started or runs longer than 30 seconds gives exit code -1, which matches
// none of the codes expected below.
ToolRun tool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(SIGNUPDATE_TOOL), arguments);
    if (!process.waitForFinished(30000))
        return {-1, {}};
    return {process.exitCode(), process.readAllStandardOutput()};
}

updsig::Bytes bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace

TEST(SigningTool, SignsFilesTheUpdaterAccepts)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString keyFile = d.filePath(QStringLiteral("operator.key"));
    const QString file = d.filePath(QStringLiteral("morvada.exe"));

    const ToolRun keygen = tool({QStringLiteral("keygen"), keyFile});
    ASSERT_EQ(keygen.exitCode, 0);
    // keygen writes the public key to standard output, in the text form that the updater's own
    // parser reads.
    const auto publicKey = updsig::ParsePublicKey(keygen.out.toStdString());
    ASSERT_TRUE(publicKey);
    // The mask keeps three permission bits, and all must be off: reading by the group, and reading
    // or writing by others.
    EXPECT_EQ(QFile::permissions(keyFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_NE(tool({QStringLiteral("keygen"), keyFile}).exitCode, 0)
        << "an existing key is never overwritten";
    // This runs after the refused second keygen, so equal output also shows that the file still
    // holds the first key.
    EXPECT_EQ(tool({QStringLiteral("pubkey"), keyFile}).out, keygen.out);

    // The length is given because the text contains a NUL: 11 + 1 + 10 = 22 bytes. Without it the
    // array would stop after the first 11.
    const QByteArray data("new program\0with a NUL", 22);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    // Closing writes out the buffer before the tool, a separate process, reads the file.
    out.close();
    ASSERT_EQ(tool({QStringLiteral("sign"), keyFile, file}).exitCode, 0);

    QFile sigFile(file + QStringLiteral(".sig"));
    ASSERT_TRUE(sigFile.open(QIODevice::ReadOnly));
    const QByteArray sig = sigFile.readAll();
    EXPECT_EQ(updsig::CheckDownload(bytesOf(data), data.size(), bytesOf(sig), publicKey),
              updsig::Verdict::Accepted);
    EXPECT_EQ(tool({QStringLiteral("verify"), QString::fromLatin1(keygen.out.trimmed()), file}).exitCode, 0);

    // The same signature as raw bytes is accepted too; one changed byte is not.
    const QByteArray raw = QByteArray::fromHex(sig.trimmed());
    EXPECT_EQ(updsig::CheckDownload(bytesOf(data), data.size(), bytesOf(raw), publicKey),
              updsig::Verdict::Accepted);
    // The size stays 22, so the size check passes and the verdict comes from the signature.
    QByteArray changed = data;
    changed[0] = 'N';
    EXPECT_EQ(updsig::CheckDownload(bytesOf(changed), changed.size(), bytesOf(sig), publicKey),
              updsig::Verdict::BadSignature);
    // Without a key even a good signature is not accepted, and the verdict differs from that of a
    // bad one.
    EXPECT_EQ(updsig::CheckDownload(bytesOf(data), data.size(), bytesOf(sig), std::nullopt),
              updsig::Verdict::NoKey);

    // Exit code 1 stands for a command that failed, 2 for an unknown command.
    EXPECT_EQ(tool({QStringLiteral("sign"), d.filePath(QStringLiteral("missing.key")), file}).exitCode, 1);
    EXPECT_EQ(tool({QStringLiteral("bogus")}).exitCode, 2);
}
