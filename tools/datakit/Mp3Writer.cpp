/*
 * Builds test audio. SineTone makes interleaved 16-bit samples, EncodeMp3 runs them through one
 * lame encoder session, and WriteMp3Tone chains the two and writes the bytes to disk. Once
 * lame_init succeeds, the encoder handle is closed on every return path.
 */
#include "Mp3Writer.h"

#include "ByteWriter.h"

#include <lame/lame.h>

#include <cmath>

namespace datakit {

std::vector<int16_t> SineTone(int milliseconds, int frequencyHz, int sampleRate, int channels, int amplitude)
{
    // The frame count truncates: 100 ms at 44100 Hz gives 4410 frames. The long long product keeps
    // long tones from overflowing int.
    size_t frames = (size_t)((long long)milliseconds * sampleRate / 1000);
    std::vector<int16_t> pcm(frames * (size_t)channels);
    for (size_t i = 0; i < frames; ++i) {
        // One value per frame is stored in every channel, so the channels of a stereo tone are
        // identical.
        double v = amplitude * std::sin(2.0 * M_PI * frequencyHz * (double)i / sampleRate);
        for (int c = 0; c < channels; ++c)
            pcm[i * (size_t)channels + (size_t)c] = (int16_t)std::lround(v);
    }
    return pcm;
}

std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, int channels, int sampleRate)
{
    // Any other channel count gives an empty result, which callers read as failure.
    if (channels != 1 && channels != 2)
        return {};
    lame_global_flags* gf = lame_init();
    if (!gf)
        return {};
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_num_channels(gf, channels);
    lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    std::vector<uint8_t> out;
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    int frames = (int)(pcm.size() / (size_t)channels);
    // The output buffer is 1.25 times the frame count plus 7200, which is lame's usual worst case,
    // plus 16384 more. For 4410 frames that is 5512 + 7200 + 16384 = 29096 bytes.
    std::vector<unsigned char> buffer((size_t)frames * 5 / 4 + 7200 + 16384);
    // For mono, the same samples are passed as both the left and the right input.
    int n = channels == 1
        ? lame_encode_buffer(gf, pcm.data(), pcm.data(), frames, buffer.data(), (int)buffer.size())
        : lame_encode_buffer_interleaved(gf, const_cast<short*>(pcm.data()), frames, buffer.data(), (int)buffer.size());
    if (n >= 0) {
        out.assign(buffer.begin(), buffer.begin() + n);
        // The flush reuses the buffer because the encoded bytes have already been copied into out.
        n = lame_encode_flush(gf, buffer.data(), (int)buffer.size());
    }
    if (n < 0) {
        lame_close(gf);
        return {};
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    // The tag frame at the start tells decoders the encoder delay and padding.
    size_t tagSize = lame_get_lametag_frame(gf, buffer.data(), buffer.size());
    // The tag overwrites the stream's opening bytes only when the stream is at least as long as
    // the tag.
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(buffer.begin(), buffer.begin() + (long)tagSize, out.begin());
    lame_close(gf);
    return out;
}

bool WriteMp3Tone(const std::string& path, int milliseconds, int frequencyHz, int sampleRate)
{
    std::vector<uint8_t> mp3 = EncodeMp3(SineTone(milliseconds, frequencyHz, sampleRate), 1, sampleRate);
    // An empty encoding counts as failure, and then WriteFile is never called.
    return !mp3.empty() && WriteFile(path, mp3);
}

} // namespace datakit
