#pragma once
// Table scenes for looking at the board: a game state, a display mode and the cards shown.

#include <QImage>
#include <QString>

#include <vector>

struct SceneFile
{
    QString name;
    QImage picture;
};

// Renders every scene (idle, a round at step 3, a win blinking, a pure result, large mode, a
// jackpot prize in its count, the stop of the jackpot run, the double-up row).
std::vector<SceneFile> RenderScenes();
