// A sprite frame that owns a named touch zone: show() registers the zone under the
// button's name, and the screens poll it with isFrame. A button is drawn whenever
// its owner paints it; it looks pressed (half brightness) while the touch is on it.
#pragma once
#include "crosspromo/UIImageView.h"

class UIButton : public UIImageView {
public:
    explicit UIButton(int name) : m_name(name) {}

    void update() override {}
    void paint() override;
    void show() override;

    // The frame only: the source rectangle is left alone.
    void setFrame(CGRect r) { rect = r; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Whether the touch points selected by `flags` (the touch manager's event bits)
    // lie in the button's zone.
    bool isFrame(int flags);

    int m_name;
    bool m_enabled = false;
};
