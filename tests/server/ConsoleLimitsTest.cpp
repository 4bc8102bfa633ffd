// What the console's gate counts before the HTTP server reads a request, and what it remembers
// of failed logins per address.
#include "console/LoginGuard.h"
#include "console/RequestMeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::RequestMeter;
using Verdict = RequestMeter::Verdict;

// The limits are tiny so that short literals can reach each one, and the cases below are written
// around these numbers: lineBytes matches line40, and a body of 10 is the largest that bodyBytes
// lets through. Change a value here and the matching cases must move with it.
console::Limits small()
{
    console::Limits l;
    l.lineBytes = 40;
    l.headBytes = 100;
    l.headers = 3;
    l.bodyBytes = 10;
    return l;
}

// One connection's input, cut as it would arrive, with what the meter should report after the last
// piece.
struct MeterCase
{
    const char* what;
    std::vector<std::string> pieces; // as they arrive
    Verdict verdict;                 // of the last piece (the earlier ones are fine)
    // This and inRequest are compared only when the verdict is Fine; in a refusal case neither is
    // read.
    int64_t completed;
    bool inRequest;
};

// Every case gets its own meter and is fed piece by piece, so the same rules are tried on input
// that breaks in the middle of a line end.
TEST(RequestMeter, CountsRequestsAndRefusesEachLimitFromTheBytesThatBreakIt)
{
    // 5 bytes of "GET /", 26 letters and 9 bytes of " HTTP/1.1" make 40. The CRLF is not part of
    // the length: this line passes at lineBytes 40, and one more letter breaks it.
    const std::string line40 = "GET /" + std::string(26, 'a') + " HTTP/1.1"; // 40 bytes
    ASSERT_EQ(line40.size(), 40u);
    // Each refusal case stays inside the other limits, so its verdict has one cause. The head over
    // its total has lines of 14, 28, 28 and 32 bytes, none above 40, and just three headers, yet
    // 102 bytes even without line ends, above 100. The case with one header too many is far below
    // 100 bytes but has four headers.
    const std::vector<MeterCase> cases = {
        {"a GET", {"GET / HTTP/1.1\r\nHost: x\r\n\r\n"}, Verdict::Fine, 1, false},
        {"a GET in single bytes",
         {"GET / HTTP/1.1\r", "\n", "Host: x\r\n", "\r", "\n"},
         Verdict::Fine,
         1,
         false},
        {"a head not yet ended", {"GET / HTTP/1.1\r\nHost: x\r\n"}, Verdict::Fine, 0, true},
        {"a body still coming",
         {"POST /login HTTP/1.1\r\nContent-Length: 10\r\n\r\n", "12345"},
         Verdict::Fine,
         0,
         true},
        {"a body whole, then a second request under way",
         {"POST / HTTP/1.1\r\ncontent-length:  3 \r\n\r\nabcGET / HTTP/1.1\r\n"},
         Verdict::Fine,
         1,
         true},
        {"two requests in one piece",
         {"GET / HTTP/1.1\r\n\r\nGET /a HTTP/1.1\r\n\r\n"},
         Verdict::Fine,
         2,
         false},
        {"empty lines between requests are no request", {"\r\n\r\n"}, Verdict::Fine, 0, false},
        {"a line of exactly the limit", {line40 + "\r\n\r\n"}, Verdict::Fine, 1, false},
        {"a request line one byte over", {line40 + "b\r\n"}, Verdict::LineTooLong, 0, true},
        {"a header line that never ends",
         {"GET / HTTP/1.1\r\nX: ", std::string(50, 'x')},
         Verdict::LineTooLong,
         0,
         true},
        {"a head over its total",
         {"GET / HTTP/1.1\r\nA: 1234567890123456789012345\r\nB: 1234567890123456789012345\r\nC: "
          "12345678901234567890123456789\r\n"},
         Verdict::HeadTooLarge,
         0,
         true},
        {"one header too many",
         {"GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n"},
         Verdict::HeadTooLarge,
         0,
         true},
        {"a body over the limit, refused before it comes",
         {"POST / HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n"},
         Verdict::BodyTooLarge,
         0,
         false},
        {"a length no number holds",
         {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n"},
         Verdict::BodyTooLarge,
         0,
         false},
        {"a chunked body",
         {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"},
         Verdict::LengthRequired,
         0,
         false},
        {"a length that is no number",
         {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
         Verdict::BadRequest,
         0,
         false},
        {"two lengths that differ",
         {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n"},
         Verdict::BadRequest,
         0,
         false},
    };
    for (const MeterCase& c : cases) {
        RequestMeter meter(small());
        Verdict last = Verdict::Fine;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            last = meter.feed(c.pieces[i]);
            // Only the last piece may bring a refusal; an earlier one would mean the meter refused
            // before the limit was broken.
            if (i + 1 < c.pieces.size()) {
                EXPECT_EQ(last, Verdict::Fine) << c.what << ", piece " << i;
            }
        }
        EXPECT_EQ(last, c.verdict) << c.what;
        if (c.verdict == Verdict::Fine) {
            EXPECT_EQ(meter.completed(), c.completed) << c.what;
            EXPECT_EQ(meter.inRequest(), c.inRequest) << c.what;
        } else {
            // Nothing after a refusal is counted or refused again.
            EXPECT_EQ(meter.feed("GET / HTTP/1.1\r\n\r\n"), Verdict::Fine) << c.what;
            // Still 0 because every refusal case breaks on its first request, and the complete GET
            // fed after it is not counted.
            EXPECT_EQ(meter.completed(), 0) << c.what;
        }
    }
}

// The refusal is sent as raw bytes, so the test checks the status line, the closing header and
// that the stated length fits the body.
TEST(RequestMeter, ARefusalIsAWholeHttpAnswerThatClosesTheConnection)
{
    // Both head verdicts share status 431; the other three have one of their own.
    for (const auto& [verdict, status] :
         std::vector<std::pair<Verdict, QByteArray>>{{Verdict::LineTooLong, "431"},
                                                     {Verdict::HeadTooLarge, "431"},
                                                     {Verdict::BodyTooLarge, "413"},
                                                     {Verdict::LengthRequired, "411"},
                                                     {Verdict::BadRequest, "400"}}) {
        const QByteArray answer = RequestMeter::refusal(verdict);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + status + " ")) << answer.constData();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.constData();
        // The first blank line ends the head. If it is missing, the index is -1 and the length
        // below means nothing, hence the ASSERT.
        const qsizetype end = answer.indexOf("\r\n\r\n");
        ASSERT_GT(end, 0);
        // The body is what follows the four bytes of the blank line, so its size is the whole
        // answer minus end minus 4.
        EXPECT_TRUE(
            answer.contains("Content-Length: " + QByteArray::number(answer.size() - end - 4) + "\r\n"))
            << answer.constData();
    }
}

TEST(LoginGuard, AnAddressPastItsFailuresIsRefusedUntilTheyAgeOut)
{
    // Three failures are allowed within 600 seconds; the 60 is the audit interval, which the next
    // test exercises.
    console::LoginGuard guard({3, 600, 60});
    // The guard is asked before each failure is recorded, so even the third attempt, with two
    // failures behind it, is let through.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(guard.refused("10.0.0.1", 1000 + i));
        guard.failed("10.0.0.1", 1000 + i);
    }
    EXPECT_TRUE(guard.refused("10.0.0.1", 1003));
    EXPECT_FALSE(guard.refused("10.0.0.2", 1003)) << "another address is not refused";
    // The failures are at 1000, 1001 and 1002. At 1599 all three still count; at 1600 the first is
    // exactly 600 seconds old and drops out, leaving two, which is under the limit.
    EXPECT_TRUE(guard.refused("10.0.0.1", 1000 + 599));
    EXPECT_FALSE(guard.refused("10.0.0.1", 1000 + 600)) << "the first failure left the window";
}

TEST(LoginGuard, FailuresReachTheAuditOnceAMinuteWithTheCountInBetween)
{
    // A limit of 1000 failures keeps refusals out of this test.
    console::LoginGuard guard({1000, 600, 60});
    // A returned number means that this failure is to be audited, and it counts the failures left
    // out since the last one that was. An optional holding 0 is still true, so EXPECT_FALSE below
    // matches only an empty one.
    EXPECT_EQ(guard.failed("10.0.0.1", 1000), std::optional<int64_t>(0));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(guard.failed("10.0.0.1", 1000 + i));
    EXPECT_EQ(guard.failed("10.0.0.2", 1010), std::optional<int64_t>(0)) << "each address on its own";
    // 60 seconds after the record at 1000 the next one is due, and it carries the five failures
    // from 1001 to 1005.
    EXPECT_EQ(guard.failed("10.0.0.1", 1060), std::optional<int64_t>(5));
    EXPECT_FALSE(guard.failed("10.0.0.1", 1061));
    // Long after, the one unrecorded failure is still told.
    EXPECT_EQ(guard.failed("10.0.0.1", 5000), std::optional<int64_t>(1));
}

} // namespace
