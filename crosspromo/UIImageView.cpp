/*
 * Paints an image view unless it is hidden: a sprite frame at the frame's top-left corner when a
 * sprite is set, else the loaded image as one quad through the controller's 2D batch.
 */
#include "crosspromo/UIImageView.h"

#include "crosspromo/ASprite.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/cKiv.h"

void UIImageView::paint()
{
    if (hidden)
        return;
    if (sprite) {
        sprite->PaintFrame(m_frame, (int)rect.x1, (int)rect.x2, 0, (unsigned)m_transform, m_alpha);
        return;
    }
    const cKiv* kiv = cKiv::s_kivInstance;
    if (!m_img || !kiv || !kiv->g2D)
        return;
    // The image's own width, not the frame's, and the source rectangle's height.
    const int w = m_img->RealWidth;
    const int h = (int)module.y2;
    if (w <= 0 || h <= 0 || m_img->size.width <= 0 || m_img->size.height <= 0)
        return;
    const int left = (int)module.x1, top = (int)module.x2;
    fixed uv[4] = {fixed(left), fixed(top), fixed(left + w), fixed(top + h)};
    if (m_transform & TRANSFORM_FLIP_Y) {
        uv[1] = fixed(top + h);
        uv[3] = fixed(top);
    }
    // Dividing by the texture size turns texels into 0 to 1 coordinates: left 0, top 0, width 256
    // and height 170 in a 512 by 256 texture give 0, 0, 0.5 and about 0.66.
    uv[0] /= m_img->size.width;
    uv[2] /= m_img->size.width;
    uv[1] /= m_img->size.height;
    uv[3] /= m_img->size.height;
    kiv->g2D->paintModule((short)rect.x1, (short)rect.x2, 0, (short)w, (short)h, m_img->name, uv, 0, true, m_alpha,
                          0xFFFFFF, enableColorArray, &m_colorArray);
}
