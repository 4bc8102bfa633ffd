#include "table/Announcement.h"

#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "table/RunningText.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <algorithm>
#include <cmath>

namespace Announcement {

namespace {

struct SongRule
{
    const char* words[2];
    int song;
};

// Searched in this order; the quoted words include their blanks.
constexpr SongRule SongRules[] = {
    {{" 4K MURNI", " JP 4K "}, 11},  {{" STR FLUSH MURNI", " JP STR FLUSH "}, 21},
    {{" JP 5K ", " 5K MURNI "}, 31}, {{" JP ROYAL FLUSH ", nullptr}, 41},
    {{" 4K ", nullptr}, 10},         {{" STR FLUSH ", nullptr}, 20},
    {{" 5K ", " 6K "}, 30},          {{" ROYAL FLUSH ", nullptr}, 40},
};

// The scale width of the medium window and of the large one, which the leads are made for.
constexpr double MediumWidth = 554;
constexpr double LargeWidth = 834;
constexpr double StripLead = 140;

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

// The longer forms stand above the plain hands in the table because the first hit wins: " 4K MURNI
// " also contains " 4K " and would otherwise queue 10 instead of 11. A text that matches no rule
// gives back previous.
int songFor(std::string_view text, int previous)
{
    for (const SongRule& rule : SongRules)
        for (const char* words : rule.words)
            if (words && text.find(words) != std::string_view::npos)
                return rule.song;
    return previous;
}

// Without the strip a width of 554 gives 140 blanks and 277 gives 70. With it, mode 4 measures
// against 834 and the other modes take 140 whatever the width.
int scrollLeadFor(int scaleWidth, int displayMode, bool showScrollStrip)
{
    if (!showScrollStrip)
        return roundHalfEven(scaleWidth / MediumWidth * StripLead);
    if (displayMode == 4)
        return roundHalfEven(scaleWidth / LargeWidth * StripLead);
    return static_cast<int>(StripLead);
}

std::string upperCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        // char may be signed; without this cast the bytes from 0x80 up would compare as negative
        // and accented letters would stay small.
        const auto c = static_cast<unsigned char>(ch);
        unsigned char u = c;
        if (c >= 'a' && c <= 'z')
            u = static_cast<unsigned char>(c - 0x20);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à .. þ, not ÷
            u = static_cast<unsigned char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E) // š œ ž
            u = static_cast<unsigned char>(c - 0x10);
        else if (c == 0xFF) // ÿ
            u = 0x9F;
        ch = static_cast<char>(u);
    }
    return out;
}

} // namespace Announcement

namespace MessageHandler {

// "t": the text runs across the window twice, and with music on a song is queued.
void OnAnnouncement(TableContext& ctx, const msg::Announcement& m)
{
    TableGame& t = ctx.table();
    const std::string text = Announcement::upperCase(m.text);

    ++t.announcements.AnnouncementCount;
    const auto entry = static_cast<size_t>(t.announcements.AnnouncementCount);
    if (t.announcements.Announcements.size() <= entry)
        t.announcements.Announcements.resize(entry + 1);
    t.announcements.Announcements[entry] = {text, 1};

    const int mode = ctx.g.DisplayMode >= 2 && ctx.g.DisplayMode <= 4 ? ctx.g.DisplayMode : 2;
    const int scaleWidth = t.view() ? t.view()->currentLayout().Board.width() : 554;
    const int lead = Announcement::scrollLeadFor(scaleWidth, mode, ctx.ShowScrollStrip);
    t.announcements.ScrollLead[static_cast<size_t>(mode - 1)] = lead;

    if (!t.announcements.ScrollText.empty())
        t.announcements.ScrollText += std::string(Announcement::Gap, ' ') + text;
    else
        t.announcements.ScrollText = std::string(static_cast<size_t>(std::max(lead, 0)), ' ') + text;
    t.announcements.start();

    if (t.MusicOn) {
        t.music.LastSong = Announcement::songFor(text, t.music.LastSong);
        t.music.ListLagu.push_back(t.music.LastSong);
    }
}
const Handles<&OnAnnouncement> announcement;

} // namespace MessageHandler

RunningText::RunningText(TableContext& ctx, TableGame& table) : ctx_(ctx), table_(table)
{
    TimerMuter.setInterval(170);
    connect(&TimerMuter, &QTimer::timeout, this, &RunningText::TimerMuter_Timer);
}

void RunningText::TimerMuter_Timer()
{
    TableView* view = table_.view();
    if (view) {
        if (ctx_.ShowScrollStrip)
            view->showScrollText(ScrollText);
        else
            view->setCaption("Kelvira " + ScrollText);
    }
    if (!ScrollText.empty())
        ScrollText.erase(0, 1);
    if (!ScrollText.empty())
        return;

    // The text has run out: every announcement with a run left goes once more.
    const int mode = ctx_.g.DisplayMode >= 2 && ctx_.g.DisplayMode <= 4 ? ctx_.g.DisplayMode : 2;
    bool appended = false;
    for (size_t i = 1; i <= static_cast<size_t>(AnnouncementCount) && i < Announcements.size(); ++i) {
        AnnouncementEntry& a = Announcements[i];
        if (a.timesLeft <= 0)
            continue;
        // Only the first text of a reload gets the long lead: A and B run as lead, A, 15 blanks,
        // B.
        const int blanks = appended ? Announcement::Gap : ScrollLead[static_cast<size_t>(mode - 1)];
        ScrollText += std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + a.text;
        --a.timesLeft;
        appended = true;
    }
    if (appended)
        return;
    if (view) {
        if (ctx_.ShowScrollStrip)
            view->showScrollText(std::string(300, ' '));
        // The caption is reset with the strip on as well, since F7 can switch the strip on while a
        // text still stands in the caption.
        view->setCaption("Kelvira");
    }
    TimerMuter.stop();
    // Entry 1 stays behind with no run left, so the next announcement is stored as entry 2.
    AnnouncementCount = 1;
    Announcements.resize(2);
}
