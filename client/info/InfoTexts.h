#pragma once
// The fixed texts of the information windows and the announcement's one rewrite.

#include <QString>

#include <string>

namespace InfoTexts {

// Every "Morvada" (exactly that case) in the announcement becomes "Kelvira".
std::string announcementShown(std::string text);

// The keyboard help: the function names (left column) and their keys (right column), twelve
// lines each joined by an empty line (CR LF CR LF), no line break at the end.
QString keyboardNames();
QString keyboardKeys();

// The about box: the version label and the address of the product's web page.
inline constexpr const char* Version = "v1.6.3";
inline constexpr const char* WebPage = "https://kelvira.example/";

} // namespace InfoTexts
