// Plays one animation of a sprite sheet tick by tick and paints its current
// animation frame. The sheet is borrowed, not owned.
#pragma once
#include "common/Types.h"

class Sprite;

class CSpriteAnimator {
public:
    CSpriteAnimator();

    void SetSprite(Sprite* sprite);
    // Starts an animation of the sheet; an index outside its animations is ignored.
    void SetAnimation(int anim, bool loop);
    // One tick.
    void UpdateAnimation();
    int GetAFrameTime(int aFrame) const;
    // Paints the current animation frame; with renderOnlyOnChange only when the
    // frame changed since the last paint. Nothing is painted while nothing plays.
    void Render(int x, int y, bool renderOnlyOnChange);
    bool CheckIfModified() const { return m_frameChanged; }

    int GetAnimation() const { return m_currentAnimation; }
    int GetFrame() const { return m_currentFrame; }

private:
    Sprite* m_currentSprite;
    int m_currentAnimation;
    int m_currentFrame;
    long m_currentFrameTime;
    bool m_frameChanged;
    bool m_loop;
};
