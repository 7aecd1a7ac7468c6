/*
 * Frees the row's six parts and its five stars, nulling each star slot.
 */
#include "crosspromo/UITableView.h"

#include "crosspromo/UIImageView.h"
#include "crosspromo/UILabel.h"

UITableView::~UITableView()
{
    delete topLabel;
    delete bottomLabel;
    delete priceLabel;
    delete iconHolderView;
    delete iconView;
    delete newView;
    for (UIImageView*& star : stars) {
        delete star;
        star = nullptr;
    }
}
