#pragma once
// Announcements of big hands at other tables (the message "t"): the running text across the
// strip at the top of the table window, or through its caption, and the song it queues.

#include <string>
#include <string_view>

namespace Announcement {

// Blanks between two texts that run one after the other.
constexpr int Gap = 15;

// The song an announcement queues: the first rule whose words the (upper-case) text
// contains, else the song of the previous announcement.
int songFor(std::string_view text, int previous);

// Blanks put in front of a new running text, for the window's scale width and display mode.
int scrollLeadFor(int scaleWidth, int displayMode, bool showScrollStrip);

// Upper case of a Windows-1252 text (accented letters included).
std::string upperCase(std::string_view text);

} // namespace Announcement
