/*
 * Converts the option choices to four digits and writes them to a file in the program or
 * configuration folder. It also maps between speed buttons and dealing intervals.
 */
#include "info/OptionsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Options {

namespace {

// Indexed by speed button, slowest first.
constexpr int Intervals[3] = {200, 100, 50};

// A value outside 0 to last becomes '0', so the file holds one valid digit per choice.
char digit(int value, int last)
{
    return static_cast<char>('0' + (value >= 0 && value <= last ? value : 0));
}

} // namespace

int speedInterval(int speedButton)
{
    return speedButton >= 0 && speedButton <= 2 ? Intervals[speedButton] : Intervals[1];
}

int speedButtonFor(int intervalMs)
{
    // 99 selects button 2, 100 and 150 button 1, and 151 button 0. Each value in Intervals maps
    // back to its own button.
    if (intervalMs < 100)
        return 2;
    if (intervalMs <= 150)
        return 1;
    return 0;
}

QByteArray fileText(const Choices& choices)
{
    QByteArray text(4, '0');
    text[0] = digit(choices.chat, 1);
    text[1] = digit(choices.pictures, 1);
    // A bad speed becomes '1', the middle button that speedInterval also falls back to, where
    // digit alone would give '0'.
    text[2] = choices.speed >= 0 && choices.speed <= 2 ? digit(choices.speed, 2) : '1';
    text[3] = digit(choices.music, 1);
    return text;
}

bool writeSettingsFile(const QString& path, const Choices& choices)
{
    // Written beside and renamed over the old file, so a failed write leaves the old choices.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = fileText(choices);
    // A short write counts as a failure, and cancelling keeps the partial text from replacing the
    // old file.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString settingsPathIn(const QString& programDir, const QString& configDir)
{
    const QFileInfo program(programDir);
    if (program.isDir() && program.isWritable())
        return QDir(programDir).filePath(QStringLiteral("setting.dat"));
    // If the folder cannot be made, this shows later, when writeSettingsFile fails to open the
    // file.
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(QStringLiteral("setting.dat"));
}

QString settingsPath()
{
    return settingsPathIn(QCoreApplication::applicationDirPath(),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace Options
