/*
 * Feeds one clip to the mixer. Mix takes resampled frames in pieces of at most MIX_PIECE_FRAMES.
 * Whenever the resampler runs dry, Refill decodes up to PCM_FRAMES more, rewinding the decoder for
 * a looping clip. m_outcome holds ENDED or FAILED until Rewind.
 */
#include "media/SoundStream.h"

#include <algorithm>

namespace Platform {
namespace Media {

SoundStream::SoundStream() : m_pcm(), m_inputEnded(false), m_framesPlayed(0), m_outcome(SOUNDING) {}

SoundStream::OpenResult SoundStream::Open(const char* hostPath)
{
    if (!m_decoder.Open(hostPath))
        return NO_SOUND;
    if (!m_resampler.Open(Resampler::PCM_S16_HOST, m_decoder.Channels(), m_decoder.Rate())) {
        m_decoder.Close();
        return NO_CONVERSION;
    }
    return OPENED;
}

void SoundStream::Rewind()
{
    m_decoder.Rewind();
    m_resampler.Clear();
    m_inputEnded = false;
    m_framesPlayed = 0;
    m_outcome = SOUNDING;
}

bool SoundStream::Refill(bool looping)
{
    if (m_inputEnded)
        return false;
    // Two attempts: after a looping clip's end the second reads from the rewound start; a second
    // empty read means the clip yields no frames, so the input ends instead of looping forever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int n = m_decoder.Read(m_pcm, PCM_FRAMES);
        if (n > 0 && m_resampler.Put(m_pcm, n))
            return true;
        // n is 0 only at the input's end; a negative n, or frames the resampler refused, is a
        // failure.
        if (n != 0) {
            m_outcome = FAILED;
            return false;
        }
        if (!looping || !m_decoder.Rewind())
            break;
        // The loop goes on without a gap; the position restarts once the frames
        // of the previous round still in the resampler have played.
        m_framesPlayed = -m_resampler.Available();
    }
    m_inputEnded = true;
    m_resampler.Flush();
    return true;
}

SoundStream::Outcome SoundStream::Mix(int32_t* acc, int frames, int gain, bool looping)
{
    int16_t piece[MIX_PIECE_FRAMES * 2];
    for (int done = 0; done < frames && m_outcome == SOUNDING;) {
        int n = m_resampler.Get(piece, std::min(frames - done, (int)MIX_PIECE_FRAMES));
        if (n == 0) {
            // After Flush, Refill returns true and Get is tried again on the flushed frames; false
            // without FAILED means everything was mixed.
            if (!Refill(looping) && m_outcome == SOUNDING)
                m_outcome = ENDED;
            continue;
        }
        for (int i = 0; i < 2 * n; ++i)
            acc[2 * done + i] += piece[i] * gain / 100;
        done += n;
        m_framesPlayed += n;
    }
    return m_outcome;
}

} // namespace Media
} // namespace Platform
