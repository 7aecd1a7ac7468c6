/*
 * Writes Musepack files by first saving the PCM as a temporary WAV file at path plus ".wav". It
 * then runs the external mpcenc encoder on that file and deletes the WAV whether or not the
 * encoding worked. EncodeWav builds the RIFF file with a 16-byte fmt chunk.
 */
#include "MusepackWriter.h"

#include "ByteWriter.h"
#include "Mp3Writer.h"

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace datakit {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int channels, int sampleRate)
{
    // Each sample is two bytes. The RIFF size is 4 bytes for "WAVE", 24 for the fmt chunk and 8
    // for the data header, which gives 36 plus the data bytes.
    uint32_t dataBytes = (uint32_t)(pcm.size() * 2);
    ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(36 + dataBytes);
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1); // PCM
    w.u16((uint32_t)channels);
    w.u32((uint32_t)sampleRate);
    // The byte rate for 44100 Hz stereo is 44100 * 2 * 2 = 176400.
    w.u32((uint32_t)(sampleRate * channels * 2));
    w.u16((uint32_t)(channels * 2));
    w.u16(16);
    w.bytes("data", 4);
    w.u32(dataBytes);
    for (int16_t s : pcm)
        w.s16(s);
    return w.data();
}

bool WriteMusepack(const std::string& path, const std::vector<int16_t>& pcm, int channels, int sampleRate)
{
    std::string wav = path + ".wav";
    if (!WriteFile(wav, EncodeWav(pcm, channels, sampleRate)))
        return false;
    // Any earlier file at path is deleted first, so a failed encoder run cannot leave old output
    // that looks new.
    std::remove(path.c_str());
    const char* argv[] = {"mpcenc", "--silent", "--overwrite", "--standard", wav.c_str(), path.c_str(), nullptr};
    pid_t pid = 0;
    int status = -1;
    // Success needs the spawn to work, the child to be reaped and the child to exit normally with
    // status 0.
    bool ok = posix_spawnp(&pid, "mpcenc", nullptr, nullptr, const_cast<char**>(argv), environ) == 0
        && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::remove(wav.c_str());
    return ok;
}

bool WriteMusepackTone(const std::string& path, int milliseconds, int frequencyHz, int channels, int sampleRate)
{
    return WriteMusepack(path, SineTone(milliseconds, frequencyHz, sampleRate, channels), channels, sampleRate);
}

} // namespace datakit
