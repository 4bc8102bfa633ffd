// The public verification pages of the real program and kelvira-verify: rounds played over the
// protocol are recomputed from the published values alone, the chain checks down to its
// anchor, and a changed value is caught.
#include "HttpGet.h"
#include "ServerProgram.h"
#include "bot/SyncClient.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <string>

namespace {

using servertest::exchange;
using servertest::get;
using servertest::Reply;

class VerifyProcess : public servertest::ServerProgram
{
  protected:
    VerifyProcess() : verifyPort_(freePort())
    {
        configure("console=off\nmetrics=off\nverify=127.0.0.1:" + QByteArray::number(verifyPort_) + "\n");
    }

    // Runs kelvira-verify on a file holding text; its exit code and output.
    int verify(const QString& what, const QByteArray& text, QString* output)
    {
        const QString path = server_.filePath(what + ".txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        QProcess p;
        p.start(KELVIRA_VERIFY_BIN, {what, path});
        p.waitForFinished(120000);
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    quint16 verifyPort_;
};

TEST_F(VerifyProcess, AThousandPlayedRoundsRecomputeFromWhatIsPublished)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "5000000"}), 0);
    start();
    const Reply front = get(verifyPort_, "/");
    ASSERT_EQ(front.status, 200);
    EXPECT_TRUE(front.body.contains("<td><a href=\"/table?no=481\">481</a></td>")); // published before play

    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or("").substr(0, 2), "i:");
    ASSERT_EQ(ani.ask("b:481;ani", "b").value_or(""), "b:1");
    constexpr int Rounds = 1000;
    for (int i = 0; i < Rounds; ++i) {
        ASSERT_TRUE(ani.ask("v:", "h")) << i; // a hundred credits more each round: never short
        ASSERT_TRUE(ani.ask("n:" + std::to_string(i % 13 + 1), "d")) << i;
        ASSERT_TRUE(ani.ask(i % 3 ? "d:2" : "e:2", i % 3 ? "d" : "e")) << i; // some open early
        if (i % 3) {
            ASSERT_TRUE(ani.ask("d:3", "d")) << i;
            ASSERT_TRUE(ani.ask("d:4", "e")) << i;
        }
    }

    const Reply lines = get(verifyPort_, "/rounds.txt?table=481&limit=5000");
    ASSERT_EQ(lines.status, 200);
    EXPECT_EQ(lines.body.count("round "), Rounds);
    QString out;
    EXPECT_EQ(verify("rounds", lines.body, &out), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains("1000 rounds recomputed as dealt, 0 not")) << qPrintable(out.right(300));

    // One value changed: a card, or the seed's last digit.
    QByteArray first = lines.body.left(lines.body.indexOf('\n') + 1);
    QByteArray changedCard = first;
    const qsizetype lastBar = changedCard.lastIndexOf('|');
    changedCard.replace(lastBar + 1, changedCard.size() - lastBar - 2,
                        changedCard.at(lastBar + 1) == '9' ? "8" : "9");
    EXPECT_EQ(verify("rounds", changedCard, &out), 1) << qPrintable(out);
    QList<QByteArray> words = first.trimmed().split(' ');
    words[7][63] = words[7][63] == '0' ? '1' : '0';
    EXPECT_EQ(verify("rounds", words.join(' ') + "\n", &out), 1) << qPrintable(out);

    // A round's own page, and the chain from its anchor.
    const QByteArray id = first.split(' ')[2], chain = first.split(' ')[4];
    const Reply page = get(verifyPort_, "/round?id=" + id);
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("the seed hashes to the published hash and gives the cards dealt"));
    const Reply seeds = get(verifyPort_, "/chain.txt?id=" + chain);
    ASSERT_EQ(seeds.status, 200);
    EXPECT_EQ(verify("chain", seeds.body, &out), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains("1000 seeds all hash down to the anchor")) << qPrintable(out.right(300));

    for (const auto& [path, status] : std::initializer_list<std::pair<QByteArray, int>>{
             {"/round?id=999999", 404}, {"/round?id=abc", 404}, {"/nothing", 404}, {"/table?no=481", 200}})
        EXPECT_EQ(get(verifyPort_, path).status, status) << path.constData();
    EXPECT_EQ(exchange(verifyPort_, "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n").status, 405);
}

} // namespace
