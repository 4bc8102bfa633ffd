/*
 * Opens the options, announcement, formula, keyboard and about windows from the table window's
 * menu. The menu handlers read the announcement text and display mode from the context at the
 * click, so they get the current values. The options window works through an OptionsHost, which
 * turns its button numbers into table settings and back.
 */
#include "app/InfoWays.h"

#include "app/AppContext.h"
#include "info/frmAbout.h"
#include "info/frmKeyBoard.h"
#include "info/frmOptions.h"
#include "info/frmPengumuman.h"
#include "info/frmRumus.h"
#include "table/TableGame.h"
#include "table/TableView.h"
#include "table/frmPlay.h"

namespace app {

namespace {

// Translates between the option buttons and the table's state. Both directions call table(), which
// creates the table if there is none yet.
class TableOptionsHost : public OptionsHost
{
  public:
    TableOptionsHost(AppContext& ctx, QString path) : ctx_(ctx), path_(std::move(path)) {}

    // Chat display and pictures are the choices last made (by the file or this window): the
    // table takes them over when it starts, so before that they are not yet in force.
    Options::Choices currentChoices() const override
    {
        const TableGame& t = ctx_.table();
        Options::Choices c;
        // Button 0 means on for chat and music, so the flags are turned round: OptionChatAuto true
        // gives 0 and false gives 1.
        c.chat = t.OptionChatAuto ? 0 : 1;
        c.pictures = t.OptionCardStyle == 0 ? 0 : 1;
        c.speed = Options::speedButtonFor(t.round.dealingInterval());
        c.music = t.MusicOn ? 0 : 1;
        return c;
    }

    void applyChoices(const Options::Choices& c) override
    {
        TableGame& t = ctx_.table();
        GameState& s = ctx_.game;

        t.ChatAutoShow = c.chat == 0;
        t.OptionChatAuto = t.ChatAutoShow;

        // Attract mode starts again in the new style while the table waits for a round.
        const uint8_t style = c.pictures == 0 ? 0 : 1;
        // Worked out before CardStyle is overwritten below; afterwards the old and new styles
        // would be equal and attract mode would not start again.
        const bool restartAttract = s.AtTable && !s.PlayMode && s.CardStyle != style;
        // Writes both the style in force and the remembered choice, since currentChoices reads
        // only the latter.
        s.CardStyle = style;
        t.OptionCardStyle = style;
        if (restartAttract)
            t.attract.enableDemo();

        t.OptionSpeed = c.speed;
        // The button number is stored as the option, while the round gets the interval derived
        // from it; currentChoices goes the other way with speedButtonFor.
        t.SpeedValue = Options::speedInterval(c.speed);
        t.round.setDealingInterval(t.SpeedValue);

        t.MusicOn = c.music == 0;
    }

    QString settingsPath() const override { return path_; }

  private:
    AppContext& ctx_;
    QString path_;
};

} // namespace

std::unique_ptr<OptionsHost> tableOptions(AppContext& ctx, const QString& settingsPath)
{
    return std::make_unique<TableOptionsHost>(ctx, settingsPath);
}

void wireInfoMenus(AppContext& ctx, frmPlay& play)
{
    QObject::connect(play.mnPilihan, &QAction::triggered, &play, [&ctx, &play] {
        // A new host is made for each click and handed over to the options window.
        frmOptions::openWindow(tableOptions(ctx, Options::settingsPath()), &play);
    });
    QObject::connect(play.mnPengumuman, &QAction::triggered, &play, [&ctx, &play] {
        frmPengumuman::openWindow(ctx.g.AnnouncementText, &play, [&ctx] {
            // The callback may run later, so it looks up the table and its view again instead of
            // keeping pointers to them.
            if (ctx.hasTable() && ctx.table().view())
                ctx.table().view()->redrawBoard(false);
        });
    });
    QObject::connect(play.mnRumus, &QAction::triggered, &play,
                     [&ctx, &play] { frmRumus::openWindow(&play, ctx.g.DisplayMode); });
    QObject::connect(play.mnuHelpKeyb, &QAction::triggered, &play,
                     [&ctx, &play] { frmKeyBoard::openWindow(&play, ctx.g.DisplayMode); });
    QObject::connect(play.mnuHelpAbout, &QAction::triggered, &play, [&play] { frmAbout::openWindow(&play); });
}

void installInfoWays(AppContext& ctx)
{
    ctx.tableWindowWiring.push_back([&ctx](frmPlay& play) { wireInfoMenus(ctx, play); });
}

} // namespace app
