/*
 * Ties a button to the controller's touch manager. show registers the button's rectangle as a zone
 * whose type is m_name, and paint and isFrame then ask whether the touch hits such a zone. Without
 * a controller or touch manager, show adds nothing and isFrame gives false.
 */
#include "crosspromo/UIButton.h"

#include "crosspromo/ASprite.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/cKiv.h"

namespace {

TouchManager_Kiv* Touches()
{
    return cKiv::s_kivInstance ? cKiv::s_kivInstance->m_pTouchManager : nullptr;
}

// Zone sizes are unsigned: a negative or unset size gives an empty zone.
unsigned ZoneSize(float v)
{
    // For -3.5 the size is 0, and 12.7 is cut to 12.
    return v > 0 ? (unsigned)v : 0;
}

} // namespace

void UIButton::paint()
{
    if (!sprite)
        return;
    const cKiv* kiv = cKiv::s_kivInstance;
    const bool pressed = kiv && !kiv->showNETError && m_enabled && kiv->m_pTouchManager &&
                         kiv->m_pTouchManager->isTouchZone(m_name, TOUCH_EVENT_CURRENT);
    if (pressed)
        sprite->setColor({0.5f, 0.5f, 0.5f});
    sprite->PaintFrame(m_frame, (int)rect.x1, (int)rect.x2, 0, (unsigned)m_transform, 1.0f);
}

void UIButton::show()
{
    if (TouchManager_Kiv* touches = Touches())
        touches->addTouchZone(m_name, 0, (int)rect.x1, (int)rect.x2, ZoneSize(rect.y1), ZoneSize(rect.y2));
}

bool UIButton::isFrame(int flags)
{
    TouchManager_Kiv* touches = Touches();
    return touches && touches->isTouchZone(m_name, flags);
}
