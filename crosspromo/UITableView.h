// One row of the catalogue table: a bundle of labels and image views that the
// catalogue paints and moves itself. The row owns its eleven parts.
#pragma once
#include "crosspromo/UIViewController.h"

class UILabel;
class UIImageView;

class UITableView : public UIViewController {
public:
    enum { STAR_COUNT = 5 };

    UITableView() = default;
    ~UITableView() override;

    void update() override {}
    void paint() override {}
    void hide() override {}
    void show() override {}

    UILabel* topLabel = nullptr;    // the numbered game name
    UILabel* bottomLabel = nullptr; // the review count
    UILabel* priceLabel = nullptr;
    UIImageView* iconHolderView = nullptr; // the arrow at the right end
    UIImageView* iconView = nullptr;       // the game's icon; its top edge is the row's position
    UIImageView* newView = nullptr;        // the new-game mark
    UIImageView* stars[STAR_COUNT] = {};
};
