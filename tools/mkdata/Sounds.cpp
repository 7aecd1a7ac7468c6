#include "Sounds.h"

#include "Mp3Writer.h"
#include "Sound/SoundTables.h"

#include <set>

namespace mkdata {

namespace {
const int kSampleRate = 22050;
const int kEffectMs = 150;
const int kMusicMs = 4000;
} // namespace

bool WriteSounds(const std::string& resDir, std::string& error)
{
    std::set<std::string> written;
    for (int id = 0; id < NUM_SOUNDS; ++id) {
        const char* name = Sound_FileName[id];
        if (!name || !written.insert(name).second)
            continue;
        bool music = id < MAPPING_FILE_SIZE && MAPPING_FILE[id] != 0;
        // Each sound a tone of its own pitch, music long enough to hear it loop.
        int hz = music ? 220 + 20 * (id % 12) : 440 + 15 * (id % 40);
        if (!datakit::WriteMp3Tone(resDir + "/" + name, music ? kMusicMs : kEffectMs, hz, kSampleRate)) {
            error = name;
            return false;
        }
    }
    return true;
}

} // namespace mkdata
