/*
 * Shows one of two rule pictures at a time in a window whose height follows the choice. The
 * constructor builds both pictures and both radio buttons, and Option1_Click switches between
 * them, for the first display as well as for user clicks. openWindow returns the window already
 * open with its choice unchanged, or places a new one.
 */
#include "info/frmRumus.h"

#include "info/InfoPlacement.h"
#include "platform/FontMap.h"
#include "render/ArtNames.h"

#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

using InfoPlacement::px;

namespace {

// At 15 twips a pixel the width is 349, that of the pictures, and the heights 626 and 414 hold
// pictures that end at 607 and 394.
constexpr int WidthTwips = 5235;
constexpr int OneStepHeightTwips = 9390;
constexpr int TwoStepsHeightTwips = 6210;
constexpr int PictureTop = 30;

QLabel* picture(QWidget* parent, const char* name, const char* resource, QSize designed)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setGeometry(0, PictureTop, designed.width(), designed.height());
    image->setPixmap(QPixmap(QString::fromLatin1(resource)));
    return image;
}

} // namespace

frmRumus::frmRumus(QWidget* tableWindow) : InfoWindow(tableWindow, false)
{
    InfoPlacement::setUpWindow(*this, QStringLiteral("frmRumus"), QStringLiteral("Rumus Baca Kartu"),
                               InfoPlacement::pxSize(WidthTwips, 5805));
    const QFont font = platform::mappedFont(QStringLiteral("Tahoma"), 9.75);
    const char* captions[2] = {"Satu Step", "Dua Step"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option->setFont(font);
        option->setGeometry(8 + i * 110, 4, 104, 22);
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[static_cast<size_t>(i)] = option;
    }
    Image1 = picture(this, "Image1", art::RulesOneStep, QSize(349, 577));
    Image2 = picture(this, "Image2", art::RulesTwoSteps, QSize(349, 364));
    // Needs both images and both buttons in place. It also replaces the height of 5805 set above,
    // so openWindow places the window by its real size.
    Option1_Click(0);
}

void frmRumus::Option1_Click(int index)
{
    const bool one = index == 0;
    // setChecked does not emit clicked, so this does not call itself again. An index other than 0
    // selects the second table.
    Option1[one ? 0 : 1]->setChecked(true);
    Image1->setVisible(one);
    Image2->setVisible(!one);
    setFixedSize(px(WidthTwips), px(one ? OneStepHeightTwips : TwoStepsHeightTwips));
}

frmRumus* frmRumus::openWindow(QWidget* tableWindow, int displayMode)
{
    if (frmRumus* open = of(tableWindow)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new frmRumus(tableWindow);
    const QRect owner = tableWindow ? tableWindow->frameGeometry() : QRect();
    window->showAt(InfoPlacement::besideOrCentred(displayMode, owner, window->size()));
    return window;
}
