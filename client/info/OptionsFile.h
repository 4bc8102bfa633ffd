#pragma once
// The four preferences of the options window and the settings file "setting.dat" that keeps
// them: four digit characters (chat display, card pictures, card-opening speed, music), no
// line end. Each character is the index of the chosen option button.

#include <QByteArray>
#include <QString>

namespace Options {

// Button indices, which are also the file's characters.
struct Choices
{
    int chat = 0;     // 0 "Otomatis ", 1 "Manual "
    int pictures = 0; // 0 "Standar", 1 "Sport (Botak)"
    int speed = 1;    // 0 "Lambat", 1 "Sedang", 2 "Cepat"
    int music = 0;    // 0 "Mainkan musik", 1 "Tutup Musik"

    bool operator==(const Choices&) const = default;
};

// The card-opening interval in milliseconds of a speed button: 200, 100, 50.
int speedInterval(int speedButton);

// The speed button a dealing interval selects: below 100 ms "Cepat", 100 to 150 ms "Sedang",
// above 150 ms "Lambat".
int speedButtonFor(int intervalMs);

// The file's whole content for the choices, e.g. "0010" for the defaults.
QByteArray fileText(const Choices& choices);

// Writes the file as a whole (created or replaced); false when it could not be written.
bool writeSettingsFile(const QString& path, const Choices& choices);

// Where setting.dat lives: in programDir when that folder is writable, else in configDir
// (created when missing).
QString settingsPathIn(const QString& programDir, const QString& configDir);

// settingsPathIn for this program's folder and the user's configuration folder.
QString settingsPath();

} // namespace Options
