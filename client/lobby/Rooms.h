#pragma once
// The six stake rooms of the lobby, in tab order.

#include <array>
#include <optional>
#include <string_view>

namespace lobby {

struct Room
{
    const char* caption;  // tab caption
    int value;            // RoomValue
    int red, green, blue; // colour of the grid while the room's tab is selected
};

inline constexpr std::array<Room, 6> Rooms = {{
    {"1-50=X10", 500, 239, 237, 225},
    {"51-100=X5", 250, 213, 213, 249},
    {"101-180=X2", 100, 192, 250, 192},
    {"181-350=50c", 50, 186, 225, 250},
    {"351-480=25c", 25, 255, 217, 240},
    {"481-600=10c", 10, 250, 216, 192},
}};

// The tab of a room value; tab 0 for any value that is not a room.
int TabOfRoom(int roomValue);

// The room named by a tab caption, recognised by the last three characters of the trimmed
// caption ("X10", "=X5", ...); nothing for a caption of no room.
std::optional<Room> RoomOfCaption(std::string_view caption);

} // namespace lobby
