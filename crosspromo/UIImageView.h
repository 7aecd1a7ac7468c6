// A picture on the screen: a frame of a sprite when `sprite` is set, else a loaded
// image drawn through the controller's 2D batch. Hidden after construction.
#pragma once
#include "crosspromo/CGRect.h"
#include "crosspromo/GraphicsXD.h"
#include "crosspromo/UIViewController.h"

class ASpriteKiv;
class UIImage;

class UIImageView : public UIViewController {
public:
    enum { TRANSFORM_FLIP_Y = 2 };

    UIImageView() = default;

    void update() override {}
    void paint() override;

    void initWithImage(ASpriteKiv* img, int frame)
    {
        sprite = img;
        m_frame = frame;
    }
    // The frame, and the whole of it as the source rectangle.
    void setFrame(CGRect r)
    {
        rect = r;
        module = CGRect(0, 0, r.y1, r.y2);
    }
    void setModule(CGRect r) { module = r; }
    void setImage(UIImage* img) { m_img = img; }
    void setAlpha(float a) { m_alpha = a; }
    void setTransform(int t) { m_transform = t; }
    void setUserInteractionEnabled(bool b) { UserInteractionEnabled = b; }
    void setColorArray(VertexColorFloat c)
    {
        m_colorArray = c;
        enableColorArray = true;
    }

    ASpriteKiv* sprite = nullptr; // borrowed
    int m_frame = 0;
    CGRect rect;
    // Source rectangle in the image: x1 left, x2 top, y2 height (y1 is not used).
    CGRect module;
    bool hidden = true;
    bool UserInteractionEnabled = false;
    float m_alpha = 0;
    UIImage* m_img = nullptr; // borrowed
    // Sprite paint flags; for an image only TRANSFORM_FLIP_Y counts.
    int m_transform = 0;
    VertexColorFloat m_colorArray = {};
    bool enableColorArray = false;
};
