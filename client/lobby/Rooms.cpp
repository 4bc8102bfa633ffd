/*
 * Searches the fixed room table both ways: from a room value to its tab index, and from the end of
 * a caption to the whole room entry.
 */
#include "lobby/Rooms.h"

namespace lobby {

int tabOfRoom(int roomValue)
{
    for (size_t i = 0; i < Rooms.size(); ++i)
        if (Rooms[i].value == roomValue)
            return static_cast<int>(i);
    return 0;
}

std::optional<Room> roomOfCaption(std::string_view caption)
{
    const size_t first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    caption = caption.substr(first, caption.find_last_not_of(' ') - first + 1);
    if (caption.size() < 3)
        return std::nullopt;
    const std::string_view tail = caption.substr(caption.size() - 3);
    for (const Room& room : Rooms) {
        // Table captions need at least three characters, or own.size() - 3 wraps round and substr
        // throws.
        const std::string_view own(room.caption);
        if (own.substr(own.size() - 3) == tail)
            return room;
    }
    return std::nullopt;
}

} // namespace lobby
