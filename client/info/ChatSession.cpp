/*
 * Turns chat lines into transcript pieces and decides when the player may send. An accepted send
 * raises a counter and a received line clears it, so the limit counts lines since the last answer.
 * The request and the pieces are only handed back to the caller.
 */
#include "info/ChatSession.h"

#include "proto/Messages.h"

#include <initializer_list>

namespace chat {

namespace {

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

} // namespace

std::vector<Piece> incomingPieces(std::string_view line)
{
    // "op>a>b" has its mark at 2, giving the heading "\nop> " and the text "a>b".
    const size_t mark = line.find('>');
    if (mark == std::string_view::npos)
        return {{PieceKind::Notice, joined({"\n", line})}};
    return {{PieceKind::OperatorHeading, joined({"\n", line.substr(0, mark), "> "})},
            {PieceKind::OperatorText, std::string(line.substr(mark + 1))}};
}

std::optional<ChatSession::Sent> ChatSession::send(std::string_view userName, std::string_view operatorName,
                                                   std::string_view line)
{
    // A refused line returns before the counter moves, so blank lines use up nothing.
    if (!sendEnabled_ || operatorName.empty() || line.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return std::nullopt;
    Sent sent;
    sent.command = msg::compose(msg::ChatSend{
        .user = std::string(userName), .operatorName = std::string(operatorName), .line = std::string(line)});
    sent.pieces = {{PieceKind::PlayerHeading, joined({"\n", msg::ToLower(userName), "> "})},
                   {PieceKind::PlayerLine, std::string(line)}};
    // lock("1") allows sending without clearing the count, so >= stops it again after one more
    // line.
    if (++unanswered_ >= UnansweredLimit) {
        sendEnabled_ = false;
        sent.pieces.push_back(
            {PieceKind::Waiting, joined({"\n\nTunggu balasan chat dari ", operatorName, "\n"})});
    }
    return sent;
}

std::vector<Piece> ChatSession::receive(std::string_view line)
{
    // A notice without a sender also clears the count and lifts a "0" lock.
    unanswered_ = 0;
    sendEnabled_ = true;
    return incomingPieces(line);
}

void ChatSession::lock(std::string_view value)
{
    if (value == "1")
        sendEnabled_ = true;
    else if (value == "0")
        sendEnabled_ = false;
}

} // namespace chat
