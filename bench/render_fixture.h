/*
 * Sets up all that a board redraw needs, so that a benchmark only has to create the fixture and
 * call its Draw. The layout is computed first and gives the image its size and the window its
 * places. The account and round values are then filled in, and the Draw is made last from the
 * finished parts.
 */
#pragma once
// A busy table in large mode: a pure straight flush being counted at step 4 of a round with
// full bets, credit, jackpots and a won gamble guess.

#include "model/GameState.h"
#include "model/Globals.h"
#include "render/Draw.h"
#include "render/Layout.h"
#include "render/Pictures.h"

#include <memory>

struct BusyBoard
{
    BusyBoard()
    {
        pictures.load();
        pictures.setStandardStripForMode(3);
        layout = Constants::computeLayout(3, true, ScreenInfo{1920, 1080, 15, 15});
        image = QImage(layout.Board, QImage::Format_RGB32);
        image.fill(Qt::black);
        window.ShapeJP = layout.ShapeJP;
        window.CardPic0 = layout.CardPlace[0];
        g.UserName = "pemainkelvira";
        g.Balance = 1234500;
        g.TableCredit = 98765;
        g.CurrentTableNo = 42;
        g.WinPending = true;
        s.AtTable = true;
        s.CoinValue = "500";
        s.RoundActive = true;
        s.Step = 4;
        s.StepBet = {0, 50, 50, 50, 50};
        // Ten times the sum of the step bets: 4 x 50 = 200, so 2000.
        s.TotalBetX10 = 2000;
        s.FullHouseRank = 10;
        s.Jackpot = {0, 23456, 5432, 2109, 876};
        s.HandCode = 3;
        s.PureHand = true;
        s.ShowHandPanel = true;
        s.WinCounted = true;
        s.WinCounter = 38000;
        s.GambleWon = true;
        s.GambleChoice = "SMALL";
        draw = std::make_unique<Draw>(image, pictures, layout, g, s, window);
    }

    Pictures pictures;
    Layout layout;
    QImage image;
    Globals g;
    GameState s;
    TableWindowState window;
    // Declared last, so it is destroyed first, while the objects it was made from still exist.
    std::unique_ptr<Draw> draw;
};
