#pragma once
// The chat's rules without the window: what goes into the transcript for a line sent or
// received, the outgoing request, the count of lines waiting for an answer and the lock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chat {

// Each kind has its own colour in the transcript; every piece is bold.
enum class PieceKind
{
    PlayerHeading,   // line break, the player's name, "> " (dark green)
    PlayerLine,      // the line as typed (black)
    OperatorHeading, // line break, the sender's name, "> " (red)
    OperatorText,    // the rest of the sender's line (blue)
    Notice,          // line break, a line without a sender (grey)
    Waiting,         // the notice that sending waits for an answer (blue)
};

// A line break in a piece is "\n".
struct Piece
{
    PieceKind kind;
    std::string text;
    bool operator==(const Piece&) const = default;
};

// Lines without an answer after which sending stops.
inline constexpr int UnansweredLimit = 10;

// The pieces of a line from the server: "name>text" (split at the first ">", later ones kept in
// the text) or a notice without ">".
std::vector<Piece> incomingPieces(std::string_view line);

class ChatSession
{
  public:
    // What a send produced: the request for the server and the pieces for the transcript.
    struct Sent
    {
        std::string command;
        std::vector<Piece> pieces;
    };

    // Sends a line when sending is allowed, an operator is known and the line is not blank;
    // the line goes out unchanged (";" included). The tenth unanswered line stops sending and
    // adds the waiting notice.
    std::optional<Sent> send(std::string_view userName, std::string_view operatorName, std::string_view line);

    // A line from the server: the count starts again and sending is allowed.
    std::vector<Piece> receive(std::string_view line);

    // The lock message: "1" allows sending, "0" stops it, anything else changes nothing.
    void lock(std::string_view value);

    bool sendEnabled() const { return sendEnabled_; }
    int ChatUnanswered() const { return unanswered_; }

  private:
    int unanswered_ = 0;
    bool sendEnabled_ = true;
};

} // namespace chat
