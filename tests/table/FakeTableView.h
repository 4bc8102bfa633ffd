/*
 * Stands in for the table window in tests: it draws nothing and records what the game code asks
 * for. Setters keep the last value, while drawing calls append to lists in call order, so a test
 * can check both the final picture and the path to it. The lists grow until a test clears them.
 * Layout and card places are real values, because the game code reads them back through
 * currentLayout and cardRect.
 */
#pragma once
// A table window stand-in that keeps what the round flow asked of it.

#include "table/TableView.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct FakeTableView : TableView
{
    struct Holder
    {
        // -1 means no picture has been set yet; visibleCells uses the same value for a hidden
        // holder.
        int cell = -1;
        bool visible = false;
        int brightness = 0;
    };
    std::array<Holder, 7> holders{};
    bool logoVisible = false;
    bool jackpotPicture = false;
    bool highlightBar = false;
    bool windowEnabled = true;
    int redraws = 0;
    std::vector<std::pair<int, bool>> payRows;

    // The slot p must be 0 to 6, as the index is not checked. Setting a picture does not show the
    // holder.
    void setCardPicture(int p, int cell) override { holders[static_cast<size_t>(p)].cell = cell; }
    void setCardVisible(int p, bool v) override { holders[static_cast<size_t>(p)].visible = v; }
    void setCardBrightness(int p, int b) override { holders[static_cast<size_t>(p)].brightness = b; }
    // Does nothing, so pictures, visibility, brightness and moved places survive a reset here.
    void ResetCardHolders() override {}
    void setLogoVisible(bool v) override { logoVisible = v; }
    void setJackpotPictureVisible(bool v) override { jackpotPicture = v; }
    void setHighlightBarVisible(bool v) override { highlightBar = v; }
    void redrawBoard(bool) override { ++redraws; }
    void DrawPayRow(int row, bool on) override { payRows.emplace_back(row, on); }
    std::vector<std::pair<int, int32_t>> jackpotFigures; // (row, value) as drawn
    void DrawJackpotFigure(int row, int32_t value) override { jackpotFigures.emplace_back(row, value); }
    void setGamePointer(bool) override {}
    void setWindowEnabled(bool e) override { windowEnabled = e; }
    void setUserLabelVisible(bool) override {}

    // The double-up and the jackpot highlight: a medium layout, the holders' places, and what
    // was drawn as text.
    Layout layout = Constants::computeLayout(2, true, ScreenInfo{});
    // Copied from layout, so it must stay declared after it: members are initialised in
    // declaration order. Later changes to layout do not reach these places.
    std::array<QRect, 7> rects = layout.CardPlace;
    struct Text
    {
        std::string text;
        int x, y, colour;
    };
    std::vector<Text> texts;
    struct HighlightRow
    {
        int row;
        std::string name;
        int nameColour;
        int32_t value;
        int valueColour;
    };
    std::vector<HighlightRow> highlightRows;
    // The running text: every strip text and caption shown, in order.
    std::vector<std::string> stripTexts;
    std::vector<std::string> captions;

    const Layout& currentLayout() const override { return layout; }
    QRect cardRect(int p) const override { return rects[static_cast<size_t>(p)]; }
    // moveTo keeps the card's width and height and shifts only its corner.
    void moveCard(int p, int left, int top) override { rects[static_cast<size_t>(p)].moveTo(left, top); }
    void drawBoardText(const std::string& t, int x, int y, int colour) override
    {
        texts.push_back({t, x, y, colour});
    }
    void drawHighlightRow(int row, const std::string& name, int nameColour, int32_t value,
                          int valueColour) override
    {
        highlightRows.push_back({row, name, nameColour, value, valueColour});
    }
    void showScrollText(const std::string& t) override { stripTexts.push_back(t); }
    void setCaption(const std::string& t) override { captions.push_back(t); }

    std::vector<int> visibleCells() const
    {
        // The result has seven entries in slot order, hidden ones included: with only slot 0
        // showing cell 53 it is 53 followed by six times -1.
        std::vector<int> out;
        for (const Holder& h : holders)
            out.push_back(h.visible ? h.cell : -1);
        return out;
    }
};
