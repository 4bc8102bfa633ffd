/*
 * Reads the four option digits and applies them to the table and the game state. Each digit is
 * checked by itself, and a file that cannot be used gives the defaults. Card style goes through
 * setStyle, which acts only at a table or while resuming; otherwise the choice waits in
 * OptionCardStyle until startGame applies it.
 */
#include "table/Settings.h"

#include "info/OptionsFile.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableLog.h"

#include <QFile>

namespace Global {

namespace {

constexpr int Speeds[3] = {200, 100, 50}; // Lambat, Sedang, Cepat

void applyDefaults(TableContext& ctx)
{
    TableGame& t = ctx.table();
    t.MusicOn = true;
    ctx.game.CardStyle = 0;
    // This interval lasts until startGame sets the timer from SpeedValue.
    t.round.setDealingInterval(110);
    t.SpeedValue = 100;
}

void setStyle(TableContext& ctx, uint8_t style)
{
    GameState& s = ctx.game;
    if (!s.AtTable && !s.Resuming)
        return;
    const bool changed = s.CardStyle != style;
    s.CardStyle = style;
    // Attract mode is started again only for a real change of style, and not during play.
    if (s.AtTable && !s.PlayMode && changed)
        ctx.table().attract.enableDemo();
}

} // namespace

QString settingsPath()
{
    return Options::settingsPath();
}

void SetStandardCards(TableContext& ctx)
{
    setStyle(ctx, 0);
}

void SetSportCards(TableContext& ctx)
{
    setStyle(ctx, 1);
}

void LoadSettings(TableContext& ctx)
{
    LoadSettings(ctx, settingsPath());
}

void LoadSettings(TableContext& ctx, const QString& path)
{
    TableGame& t = ctx.table();
    // Opening for writing as well means that a file without write permission also ends in the
    // defaults.
    QFile file(path);
    // A missing file is created empty (and then gives the defaults).
    if (!file.open(QIODevice::ReadWrite) || file.size() != 4) {
        if (file.exists() && file.size() != 0)
            qCInfo(lcTable) << "the settings file" << path << "is not readable; the defaults apply";
        applyDefaults(ctx);
        return;
    }
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4) {
        applyDefaults(ctx);
        return;
    }
    // A character that is not a digit counts as 0. The text "0120" gives automatic chat, sport
    // cards, 50 ms per card and music on.
    auto value = [&](int i) {
        const char c = bytes[i];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    const int chat = value(0);
    if (chat == 0 || chat == 1)
        t.OptionChatAuto = chat == 0;
    const int pictures = value(1);
    if (pictures == 0 || pictures == 1) {
        t.OptionCardStyle = pictures;
        if (pictures == 0)
            SetStandardCards(ctx);
        else
            SetSportCards(ctx);
    }
    int speed = value(2);
    if (speed < 0 || speed > 2)
        speed = 1;
    t.OptionSpeed = speed;
    t.SpeedValue = Speeds[speed];
    t.round.setDealingInterval(t.SpeedValue);
    const int music = value(3);
    if (music != 0 && music != 1) {
        applyDefaults(ctx);
        return;
    }
    t.MusicOn = music == 0;
}

} // namespace Global
