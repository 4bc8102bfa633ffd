#pragma once
// The operating system's version text and the start-up choice between the running-text
// strip and the window caption that follows from it.

#include "platform/OsVersion.h"

#include <string>

namespace WindowsVersion {

// name + " " + service pack + " (v" major.minor.build ")"; a zero record (no Windows version
// reported) names "Unrecognized Version".
std::string VersionText(const platform::OsVersionRecord& version);
std::string VersionText();

// True unless the number that follows "Windows" in the text is above 0 and below 8 (in effect
// false only for Windows 7 workstations).
bool ScrollStripDefault(const std::string& versionText);
bool ScrollStripDefault();

} // namespace WindowsVersion
