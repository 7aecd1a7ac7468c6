// The sound of an open clip as the mixing side plays it: the decoder, the
// resampler to the output's rate, and how far the playing has come.
//
// Opening a file and setting up its decoder and resampler take long, so the
// game thread makes a stream ready outside every lock and hands it to the
// mixing side; from then on only the mixing side uses it, until it puts it
// away for the game thread to delete (see the media player).
#pragma once
#include "media/Resampler.h"
#include "media/SoundDecoder.h"

#include <cstdint>

namespace Platform {
namespace Media {

class SoundStream {
public:
    enum OpenResult { OPENED, NO_SOUND, NO_CONVERSION };
    enum Outcome { SOUNDING, ENDED, FAILED };

    SoundStream();
    // NO_SOUND when the file gives no sound; NO_CONVERSION when its sound
    // cannot be converted to the output's rate.
    OpenResult Open(const char* hostPath);
    // Back to the clip's start.
    void Rewind();
    // Adds the next `frames` output frames of the clip at gain (0..100) to acc;
    // a looping clip goes round without a gap. SOUNDING while sound remains;
    // ENDED once its last frame is mixed, FAILED after a decoding error, either
    // of them until Rewind.
    Outcome Mix(int32_t* acc, int frames, int gain, bool looping);
    // Output frames mixed since the clip's start: after a loop goes round,
    // negative until the previous round's frames still in the resampler have played.
    long long FramesPlayed() const { return m_framesPlayed; }

private:
    enum { PCM_FRAMES = 2048, MIX_PIECE_FRAMES = 256 };
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;
    // Decodes the next block into the resampler (or tells it the input ended);
    // false once nothing more will come.
    bool Refill(bool looping);

    SoundDecoder m_decoder;
    Resampler m_resampler;
    int16_t m_pcm[PCM_FRAMES * 2];
    bool m_inputEnded; // the decoder has given its last frame to the resampler
    long long m_framesPlayed;
    Outcome m_outcome;
};

} // namespace Media
} // namespace Platform
