// artgen OUTDIR: draws every picture of the client and the updater into OUTDIR as PNG files.

#include "Art.h"
#include "Paint.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// Checks the argument, the folder and the fonts, then collects the list of pictures and only after
// that draws and saves them. Returns 2 for wrong usage, 1 when a step fails and 0 when everything
// is written.
int main(int argc, char** argv)
{
    // Qt needs the application object before fonts are used. It also removes the options it knows
    // from argc, so the count is tested after this line.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTDIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder is already there, so a repeated run can use the same
    // one.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    art::Families fonts;
    // Has to come before any drawing, because the pictures take their families from Fonts(). Only
    // a missing sans face stops the run; other families may be empty.
    if (!art::LoadFonts(fonts)) {
        std::fprintf(stderr, "artgen: the DejaVu fonts are missing (package fonts-dejavu-core)\n");
        return 1;
    }

    using art::ButtonLook;
    using art::CardLook;
    // File names paired with functions, not finished images: each picture is drawn when it is
    // called, at the scale set at that time, and so can be drawn twice from one entry.
    std::vector<std::pair<QString, std::function<QImage()>>> pictures;
    // The lambdas run long after this loop has ended, so they capture c by value; a reference
    // would be dangling by then.
    for (int c = 0; c < 4; ++c) {
        pictures.push_back(
            {QStringLiteral("font_medium_%1.png").arg(c), [c] { return art::GlyphStrip(false, c); }});
        pictures.push_back(
            {QStringLiteral("font_large_%1.png").arg(c), [c] { return art::GlyphStrip(true, c); }});
    }
    pictures.push_back(
        {QStringLiteral("cards_standard.png"), [] { return art::cardStrip(CardLook::Standard, 113, 218); }});
    pictures.push_back(
        {QStringLiteral("cards_large.png"), [] { return art::cardStrip(CardLook::Standard, 165, 318); }});
    pictures.push_back(
        {QStringLiteral("cards_sport.png"), [] { return art::cardStrip(CardLook::Sport, 113, 218); }});
    pictures.push_back(
        {QStringLiteral("cards_small.png"), [] { return art::cardStrip(CardLook::Standard, 57, 109); }});
    pictures.push_back({QStringLiteral("img50.png"), [] { return art::Logo(679, 240); }});
    pictures.push_back({QStringLiteral("img60.png"), [] { return art::Logo(504, 144); }});
    pictures.push_back({QStringLiteral("star.png"), [] { return art::Star(20); }});
    pictures.push_back({QStringLiteral("star_large.png"), [] { return art::Star(32); }});
    pictures.push_back({QStringLiteral("jp_medium.png"), [] { return art::JackpotBadge(32, 30); }});
    pictures.push_back({QStringLiteral("jp_large.png"), [] { return art::JackpotBadge(48, 46); }});
    pictures.push_back({QStringLiteral("icon.png"), [] { return art::Icon(64); }});
    // The launcher's icon in the sizes desktops look for.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        pictures.push_back(
            {QStringLiteral("icons/%1/kelvira.png").arg(size), [size] { return art::Icon(size); }});
    pictures.push_back({QStringLiteral("login_background.png"), [] { return art::LoginBackground(); }});
    // One row per button picture. The widths differ by caption, and Batal has no disabled picture.
    const struct
    {
        const char* name;
        const char* caption;
        int w;
        ButtonLook look;
    } buttons[] = {
        {"login_login_0.png", "Login", 60, ButtonLook::Normal},
        {"login_login_1.png", "Login", 60, ButtonLook::Highlighted},
        {"login_login_2.png", "Login", 60, ButtonLook::Disabled},
        {"login_daftar_0.png", "Daftar", 72, ButtonLook::Normal},
        {"login_daftar_1.png", "Daftar", 72, ButtonLook::Highlighted},
        {"login_daftar_2.png", "Daftar", 72, ButtonLook::Disabled},
        {"login_batal_0.png", "Batal", 60, ButtonLook::Normal},
        {"login_batal_1.png", "Batal", 60, ButtonLook::Highlighted},
    };
    // b is copied into the lambda. The copy holds pointers to string literals, which live as long
    // as the program.
    for (const auto& b : buttons)
        pictures.push_back({QString::fromLatin1(b.name), [b] {
                                return art::LoginButton(QString::fromLatin1(b.caption), b.w, 24, b.look);
                            }});
    pictures.push_back({QStringLiteral("updater_background.png"), [] { return art::UpdaterBackground(); }});
    pictures.push_back({QStringLiteral("updater_bar.png"), [] { return art::UpdaterBar(); }});
    pictures.push_back({QStringLiteral("about.png"), [] { return art::About(); }});
    pictures.push_back({QStringLiteral("rumus_satu.png"), [] { return art::RulesOneStep(); }});
    pictures.push_back({QStringLiteral("rumus_dua.png"), [] { return art::RulesTwoSteps(); }});

    // Every picture at its size, and at twice its size as name@2x.png for high-density
    // screens (the launcher's icons come in their own sizes instead).
    for (const int scale : {1, 2}) {
        // The scale is shared state that the drawing functions read, so it must be set before
        // draw() is called.
        art::SetScale(scale);
        for (const auto& [name, draw] : pictures) {
            // The skip goes by the name's prefix, so an icon that comes in its own sizes has to be
            // listed under icons/.
            if (scale > 1 && name.startsWith(QLatin1String("icons/")))
                continue;
            const QString file =
                scale == 1 ? name : QString(name).insert(name.size() - 4, QStringLiteral("@2x"));
            // The first failure ends the run; the files written before it stay in the folder.
            if (!art::Save(draw(), dir, file)) {
                std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
