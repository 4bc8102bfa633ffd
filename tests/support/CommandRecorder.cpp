/*
 * Takes the place of the socket as the context's command sink. Sent texts are checked against the
 * rules; matching ones trigger queued answers, and the rest wait in pending_ for drain().
 */
#include "support/CommandRecorder.h"

#include "net/ConnectionContext.h"
#include "support/Wait.h"

CommandRecorder::CommandRecorder(ConnectionContext& ctx) : ctx_(ctx)
{
    ctx_.commandSink = this;
}

CommandRecorder::~CommandRecorder()
{
    // A later recorder may have taken the place, which must then stay.
    if (ctx_.commandSink == this)
        ctx_.commandSink = nullptr;
}

void CommandRecorder::sendCommand(const std::string& text)
{
    all_.push_back(text);
    for (const Rule& r : rules_) {
        if (text.rfind(r.prefix, 0) == 0) {
            for (const std::string& a : r.answers)
                send(a);
            // The first matching rule wins, so order of respond() calls matters.
            return;
        }
    }
    pending_.push_back(text);
}

void CommandRecorder::respond(const std::string& requestPrefix, std::vector<std::string> answers)
{
    rules_.push_back({requestPrefix, std::move(answers)});
}

// Queued, so an answer is handled after the sending code has returned.
void CommandRecorder::send(const std::string& text)
{
    // Like the connection: nothing is handled once the program has ended.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (!ctx_.programEnded())
                ctx_.dispatch(text);
        },
        Qt::QueuedConnection);
}

std::vector<std::string> CommandRecorder::drain(int ms)
{
    support::waitFor([] { return false; }, ms);
    std::vector<std::string> out(pending_.begin(), pending_.end());
    pending_.clear();
    return out;
}
