#pragma once
// A table window stand-in that keeps what the round flow asked of it.

#include "table/TableView.h"

#include <array>
#include <cstddef>
#include <vector>

struct FakeTableView : TableView
{
    struct Holder
    {
        int cell = -1;
        bool visible = false;
        int brightness = 0;
    };
    std::array<Holder, 7> holders{};
    bool logoVisible = false;
    bool jackpotPicture = false;
    bool highlightBar = false;
    bool windowEnabled = true;
    bool playMenuEnabled = true;
    bool lobbyClosed = false;
    int redraws = 0;
    std::vector<std::pair<int, bool>> payRows;

    void SetCardPicture(int p, int cell) override { holders[static_cast<size_t>(p)].cell = cell; }
    void SetCardVisible(int p, bool v) override { holders[static_cast<size_t>(p)].visible = v; }
    void SetCardBrightness(int p, int b) override { holders[static_cast<size_t>(p)].brightness = b; }
    void ResetCardHolders() override {}
    void SetLogoVisible(bool v) override { logoVisible = v; }
    void SetJackpotPictureVisible(bool v) override { jackpotPicture = v; }
    void SetHighlightBarVisible(bool v) override { highlightBar = v; }
    void RedrawBoard(bool) override { ++redraws; }
    void DrawPayRow(int row, bool on) override { payRows.emplace_back(row, on); }
    void SetGamePointer(bool) override {}
    void SetWindowEnabled(bool e) override { windowEnabled = e; }
    void SetPlayMenuEnabled(bool e) override { playMenuEnabled = e; }
    void SetUserLabelVisible(bool) override {}
    void CloseLobby() override { lobbyClosed = true; }

    std::vector<int> visibleCells() const
    {
        std::vector<int> out;
        for (const Holder& h : holders)
            out.push_back(h.visible ? h.cell : -1);
        return out;
    }
};
