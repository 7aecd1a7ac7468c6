// Mixing every playing sound into one mono 16-bit stream at 22050 Hz.
#include "Ulmar/Ulmar.h"

#include <cstdint>
#include <cstring>

namespace {
// One sound's contribution to a sample stays far below what 30 of them could
// carry in a 32-bit accumulator.
const int64_t MAX_CONTRIBUTION = 1 << 24;

// The sample frame at index i of a buffer; stereo frames are mixed down.
int FrameAt(const UlmarBuffer& b, unsigned i)
{
    if (b.channels == 2)
        return (b.data[2 * i] + b.data[2 * i + 1]) >> 1;
    return b.data[i];
}

unsigned FrameCount(const UlmarBuffer* b)
{
    if (!b || !b->data || b->channels == 0 || b->size <= 0)
        return 0;
    unsigned frames = (unsigned)b->size / (b->channels * 2);
    unsigned held = (unsigned)b->realsize / (b->channels * 2);
    return frames < held ? frames : held;
}

int Contribution(int volume, int sample)
{
    int64_t v = ((int64_t)volume * sample) >> 14;
    if (v > MAX_CONTRIBUTION)
        return (int)MAX_CONTRIBUTION;
    if (v < -MAX_CONTRIBUTION)
        return (int)-MAX_CONTRIBUTION;
    return (int)v;
}

int Volume(const UlmarSound& s)
{
    int volume = (int)(((int64_t)s.gain * ulmarEarGain) >> 14);
    float v[3] = {s.vPosition[0], s.vPosition[1], s.vPosition[2]};
    if (!s.isRelative) {
        for (int i = 0; i < 3; ++i)
            v[i] -= ulmarEarPosition[i];
    }
    float d2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (d2 > 0.000001f) {
        // A quarter of the distance, never nearer than the reference distance.
        float d = 0.25f / invSqrt(d2);
        if (d < s.refDistance)
            d = s.refDistance;
        volume = (int)(volume * s.refDistance / (s.refDistance + (d - s.refDistance)));
    }
    return volume;
}

// The queue item after `played` items, or null.
UlmarBufferItem* ItemAt(UlmarBufferItem* queue, int played)
{
    UlmarBufferItem* item = queue;
    for (int i = 0; i < played && item; ++i)
        item = item->next;
    return item;
}

// Mixes one sound into the accumulators; its progress goes back into the slot
// only when nothing changed it meanwhile.
void MixSound(UlmarSound& s, int* acc, int todo)
{
    UlmarBufferItem* item = ItemAt(s.queue, s.numBuffersPlayed);
    if (!item || !item->buffer)
        return;
    int lockCycle = s.lockCycle;
    int state = s.state;
    int played = s.numBuffersPlayed;
    unsigned position = s.position;
    unsigned fraction = s.position_fraction;

    int step = (int)((int64_t)s.pitch * item->buffer->frequency / ULMAR_OUTPUT_RATE);
    if (step <= 0 || step > ULMAR_ONE)
        step = ULMAR_ONE;
    int volume = Volume(s);

    int done = 0;
    bool queueHadFrames = false;
    bool wrapped = false;
    while (state == ULMAR_PLAYING && done < todo) {
        const UlmarBuffer* b = item ? item->buffer : nullptr;
        unsigned frames = FrameCount(b);
        if (frames < 2) {
            position = 0;
            fraction = 0;
        } else {
            queueHadFrames = true;
            for (; done < todo && position < frames; ++done) {
                int a = FrameAt(*b, position);
                int next = position + 1 < frames ? FrameAt(*b, position + 1) : a;
                if (step == ULMAR_ONE) {
                    acc[done] += Contribution(volume, a + ((next - a) >> 14));
                    ++position;
                } else {
                    acc[done] += Contribution(volume, a + (int)(((int64_t)fraction * (next - a)) >> 14));
                    unsigned t = fraction + (unsigned)step;
                    position += t >> 14;
                    fraction = t & 16383;
                }
            }
            if (position < frames)
                break;
        }
        // The end of this buffer: the next one, the first one again, or the end.
        unsigned overshoot = position > frames ? position - frames : 0;
        if (item && item->next) {
            item = item->next;
            ++played;
            position = overshoot;
        } else if (s.isLooping) {
            if (wrapped && !queueHadFrames)
                break; // a whole pass found no samples: nothing to play
            wrapped = true;
            queueHadFrames = false;
            bool single = s.queue && !s.queue->next;
            item = s.queue;
            played = 0;
            position = single && frames ? position % frames : overshoot;
        } else {
            state = ULMAR_STOPPED;
            played = s.numBuffersInQueue;
            position = 0;
            fraction = 0;
            item = nullptr;
        }
    }

    if (s.lockCycle != lockCycle)
        return;
    s.state = state;
    s.numBuffersPlayed = played;
    s.position = position;
    s.position_fraction = fraction;
    if (item) {
        s.currentBuffer = item->buffer;
    } else {
        s.currentBuffer = nullptr;
        s.state = ULMAR_STOPPED;
        s.position = 0;
        s.position_fraction = 0;
    }
}

void MixPart(short* target, int todo)
{
    int* acc = ulmarProcessBuffer;
    memset(acc, 0, sizeof(int) * (size_t)todo);
    for (int i = 1; i < ulmarSoundArrayNum; ++i) {
        UlmarSound& s = ulmarSoundArray[i];
        if (s.isLocked > 0 || s.id < 0 || !s.queue || s.state != ULMAR_PLAYING)
            continue;
        MixSound(s, acc, todo);
    }
    for (int i = 0; i < todo; ++i) {
        int v = acc[i];
        target[i] = (short)(v > 32766 ? 32767 : v < -32768 ? -32768 : v);
    }
}
} // namespace

float invSqrt(float x)
{
    union {
        float f;
        int32_t i;
    } u;
    u.f = x;
    u.i = 0x5F3759D5 - (u.i >> 1);
    float y = u.f;
    return y * (1.5f - 0.5f * x * y * y);
}

void ulmarMixMono16(short* target, int todo)
{
    if (!target || todo <= 0 || !ulmarProcessBuffer || !ulmarSoundArray)
        return;
    for (int done = 0; done < todo;) {
        int part = todo - done < ULMAR_PROCESS_SAMPLES ? todo - done : ULMAR_PROCESS_SAMPLES;
        MixPart(target + done, part);
        done += part;
    }
}
