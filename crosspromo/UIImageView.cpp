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
    // The image's own width, not the frame's, and the source rectangle's height; or,
    // scaled to fit, the whole picture within the frame.
    int left = (int)module.x1, top = (int)module.x2;
    int w = m_img->RealWidth, h = (int)module.y2;
    int x = (int)rect.x1, y = (int)rect.x2;
    if (scaleToFit) {
        left = top = 0;
        h = m_img->RealHeight;
    }
    if (w <= 0 || h <= 0 || m_img->size.width <= 0 || m_img->size.height <= 0)
        return;
    int drawW = w, drawH = h;
    if (scaleToFit) {
        const int frameW = (int)rect.y1, frameH = (int)rect.y2;
        // The smaller of the two scales, compared in 64 bits: frameW / w < frameH / h.
        if ((long long)frameW * h < (long long)frameH * w) {
            drawW = frameW;
            drawH = (int)((long long)h * frameW / w);
        } else {
            drawH = frameH;
            drawW = (int)((long long)w * frameH / h);
        }
        x += (frameW - drawW) / 2;
        y += (frameH - drawH) / 2;
    }
    if (drawW <= 0 || drawH <= 0)
        return;
    fixed uv[4] = {fixed(left), fixed(top), fixed(left + w), fixed(top + h)};
    if (m_transform & TRANSFORM_FLIP_Y) {
        uv[1] = fixed(top + h);
        uv[3] = fixed(top);
    }
    uv[0] /= m_img->size.width;
    uv[2] /= m_img->size.width;
    uv[1] /= m_img->size.height;
    uv[3] /= m_img->size.height;
    kiv->g2D->paintModule((short)x, (short)y, 0, (short)drawW, (short)drawH, m_img->name, uv, 0, true, m_alpha,
                          0xFFFFFF, enableColorArray, &m_colorArray);
}
