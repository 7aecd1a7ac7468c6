/*
 * Steps one animation of a borrowed sprite sheet through its animation frames and paints the
 * current one. SetSprite clears the play position, and SetAnimation, which needs a sheet, starts
 * at frame 0. Each UpdateAnimation call is one tick. Render reads the frame record through
 * GetAFrame, paints it with PaintFrame and clears the change flag that ticks and SetAnimation
 * raise.
 */
#include "SpriteAnimator.h"

#include "Sprite.h"

CSpriteAnimator::CSpriteAnimator()
    : m_currentSprite(nullptr), m_currentAnimation(-1), m_currentFrame(-1), m_currentFrameTime(-1),
      m_frameChanged(false), m_loop(false)
{
}

void CSpriteAnimator::SetSprite(Sprite* sprite)
{
    m_currentSprite = sprite;
    m_currentAnimation = -1;
    m_currentFrame = -1;
    m_currentFrameTime = -1;
    m_frameChanged = false;
}

void CSpriteAnimator::SetAnimation(int anim, bool loop)
{
    if (!m_currentSprite || anim < 0 || anim >= m_currentSprite->GetAnimCount())
        return;
    m_currentAnimation = anim;
    m_currentFrame = 0;
    m_currentFrameTime = 0;
    m_loop = loop;
    m_frameChanged = true;
}

void CSpriteAnimator::UpdateAnimation()
{
    if (!m_currentSprite || m_currentAnimation < 0)
        return;
    int previous = m_currentFrame;
    // Example: with a frame time of 3, frame 0 stays through three ticks after SetAnimation and
    // the fourth tick moves to frame 1; a time of 0 moves on at the first tick.
    if (m_currentFrameTime >= m_currentSprite->GetAFrameTime(m_currentAnimation, m_currentFrame)) {
        m_currentFrameTime = 0;
        ++m_currentFrame;
    }
    if (m_currentFrame >= m_currentSprite->GetNoAFrames(m_currentAnimation)) {
        if (m_loop) {
            m_currentFrame = 0;
            m_currentFrameTime = 0;
        } else {
            // A finished animation stops at -1 with the frame index left past the end, so Render
            // paints nothing.
            m_currentAnimation = -1;
        }
    }
    if (m_currentFrame != previous)
        m_frameChanged = true;
    ++m_currentFrameTime;
}

int CSpriteAnimator::GetAFrameTime(int aFrame) const
{
    return m_currentSprite ? m_currentSprite->GetAFrameTime(aFrame) : 0;
}

void CSpriteAnimator::Render(int x, int y, bool renderOnlyOnChange)
{
    if (renderOnlyOnChange && !m_frameChanged)
        return;
    // The animation table is read only while an animation plays.
    if (!m_currentSprite || m_currentAnimation < 0)
        return;
    int frame = 0, ox = 0, oy = 0, flags = 0;
    if (!m_currentSprite->GetAFrame(m_currentAnimation, m_currentFrame, frame, ox, oy, flags))
        return;
    m_currentSprite->PaintFrame(frame, x + ox, y + oy, flags);
    m_frameChanged = false;
}
