#pragma once
// The six stake rooms of the lobby, in tab order, with the colour of each tab.

#include "proto/Rooms.h"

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
    {rooms::All[0].caption, rooms::All[0].value, 239, 237, 225},
    {rooms::All[1].caption, rooms::All[1].value, 213, 213, 249},
    {rooms::All[2].caption, rooms::All[2].value, 192, 250, 192},
    {rooms::All[3].caption, rooms::All[3].value, 186, 225, 250},
    {rooms::All[4].caption, rooms::All[4].value, 255, 217, 240},
    {rooms::All[5].caption, rooms::All[5].value, 250, 216, 192},
}};

// The tab of a room value; tab 0 for any value that is not a room.
int tabOfRoom(int roomValue);

// The room named by a tab caption, recognised by the last three characters of the trimmed
// caption ("X10", "=X5", ...); nothing for a caption of no room.
std::optional<Room> roomOfCaption(std::string_view caption);

} // namespace lobby
