// Animated textures: a list of textures shown one after the other.
#include "Lib3D/Texture.h"

CAnimTexture::CAnimTexture(int TexIdx)
    : TTexture(TexIdx), m_pAnimTexture(nullptr), m_nAnimTextures(0), m_pAnimation(nullptr), m_nCrtTexture(0),
      m_nCrtTime(0)
{
    m_flags = FLAG_PLAYING | FLAG_LOOPING;
}

CAnimTexture::~CAnimTexture()
{
    delete[] m_pAnimTexture;
}

// Any earlier frame list is cleared first, so Init may be called again. animInfo is kept by
// pointer, so it must hold animLength entries for as long as the texture uses them. Slots start
// null until SetAnimTexture fills them.
int CAnimTexture::Init(int animLength, const TTextureParam* animInfo)
{
    delete[] m_pAnimTexture;
    m_pAnimTexture = nullptr;
    m_nAnimTextures = 0;
    m_pAnimation = nullptr;
    m_nCrtTexture = m_nCrtTime = 0;
    if (animLength <= 0 || !animInfo)
        return -1;
    m_pAnimTexture = new TTexture*[animLength]();
    if (!m_pAnimTexture)
        return -1;
    m_nAnimTextures = animLength;
    m_pAnimation = animInfo;
    return 0;
}

int CAnimTexture::SetAnimTexture(int pos, TTexture* tex)
{
    if (!tex || !m_pAnimTexture || pos < 0 || pos >= m_nAnimTextures)
        return -1;
    m_pAnimTexture[pos] = tex;
    return 0;
}

TTexture* CAnimTexture::GetSubTexture(int i)
{
    return m_pAnimTexture && i >= 0 && i < m_nAnimTextures ? m_pAnimTexture[i] : nullptr;
}

const TTextureParam* CAnimTexture::GetBaseTextureParameter()
{
    return m_pAnimation && m_nCrtTexture < m_nAnimTextures ? &m_pAnimation[m_nCrtTexture] : nullptr;
}

// Advances one tick per call. After m_pAnimation[current].m_frames ticks it moves to the next
// texture, and after the last texture it wraps to 0, stopping playback unless FLAG_LOOPING is set.
// For example, with frames {2,3} the texture changes on tick 2 and wraps on tick 5.
void CAnimTexture::Update()
{
    if (!GetFlag(FLAG_PLAYING) || !m_pAnimation)
        return;
    if (++m_nCrtTime < m_pAnimation[m_nCrtTexture].m_frames)
        return;
    m_nCrtTime = 0;
    if (++m_nCrtTexture < m_nAnimTextures)
        return;
    m_nCrtTexture = 0;
    if (!GetFlag(FLAG_LOOPING))
        ResetFlag(FLAG_PLAYING);
}
