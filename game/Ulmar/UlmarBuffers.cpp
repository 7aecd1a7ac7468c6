// Sample buffers: fixed slots whose sample memory is kept for reuse.
#include "Ulmar/Ulmar.h"

#include <cstring>

namespace {
// Allocations up to this size stay with a freed slot for the next user.
const int KEEP_ALLOCATION_BYTES = 16384;
} // namespace

// Takes the lowest freed slot below the count, or else grows the count. At 240 it returns early
// and leaves the remaining ids unwritten. A reused slot keeps the sample memory its last user
// left.
void ulmarCreateBuffers(int n, unsigned* buffers)
{
    if (!ulmarBufferArray || !buffers)
        return;
    for (int i = 0; i < n; ++i) {
        int slot = -1;
        for (int j = 0; j < ulmarBufferArrayNum; ++j) {
            if (ulmarBufferArray[j].id < 0) {
                slot = j;
                break;
            }
        }
        if (slot < 0) {
            if (ulmarBufferArrayNum >= ULMAR_MAX_BUFFERS)
                return;
            slot = ulmarBufferArrayNum++;
        }
        UlmarBuffer& b = ulmarBufferArray[slot];
        b.id = slot;
        b.isLocked = 0;
        b.channels = 0;
        b.frequency = 0;
        buffers[i] = (unsigned)slot;
    }
}

// Allocations of 16384 bytes or less stay with the slot for the next buffer created there, and
// larger ones are freed. Invalid ids are passed over.
void ulmarKillBuffers(int n, const unsigned* buffers)
{
    if (!ulmarBufferArray || !buffers)
        return;
    for (int i = 0; i < n; ++i) {
        if (!ulmarValidBuffer(buffers[i]))
            continue;
        UlmarBuffer& b = ulmarBufferArray[buffers[i]];
        if (b.realsize > KEEP_ALLOCATION_BYTES) {
            delete[] b.data;
            b.data = nullptr;
            b.realsize = 0;
        }
        b.id = -1;
        b.size = 0;
    }
}

// Id 0 is never valid, and a freed slot fails because its id is -1.
int ulmarValidBuffer(unsigned bid)
{
    return ulmarBufferArray && bid != 0 && bid < (unsigned)ulmarBufferArrayNum && ulmarBufferArray[bid].id == (int)bid;
}

void ulmarSetBufferData(unsigned bid, int format, const void* data, int size, int freq)
{
    if (!ulmarValidBuffer(bid))
        return;
    UlmarBuffer& b = ulmarBufferArray[bid];
    // The old samples are cut to 4 zero bytes before the arguments are checked, so a rejected call
    // leaves those instead of the old samples.
    if (b.data) {
        memset(b.data, 0, 4);
        b.size = 4;
    }

    int bytesPerSample;
    unsigned channels;
    switch (format) {
    case ULMAR_FORMAT_MONO8: bytesPerSample = 1; channels = 1; break;
    case ULMAR_FORMAT_MONO16: bytesPerSample = 2; channels = 1; break;
    case ULMAR_FORMAT_STEREO8: bytesPerSample = 1; channels = 2; break;
    case ULMAR_FORMAT_STEREO16: bytesPerSample = 2; channels = 2; break;
    default: return;
    }
    if (!data || size < 0 || size > ULMAR_MAX_BUFFER_BYTES || freq <= 0)
        return;
    b.channels = channels;
    b.frequency = freq;

    // Samples are stored as 16-bit, so needed counts bytes of converted data: 1000 bytes of 8-bit
    // input need 2000. An odd trailing byte of 16-bit input is dropped.
    int samples = size / bytesPerSample;
    int needed = samples * 2;
    if (!b.data || b.realsize < needed) {
        delete[] b.data;
        // Memory only grows. The allocation rounds needed up to a multiple of 4 and adds 128
        // bytes, so 1002 needed gives 566 shorts, while realsize records needed alone.
        b.data = new short[(((needed + 3) & ~3) + 128) / 2];
        b.realsize = b.data ? needed : 0;
        b.size = 0;
        if (!b.data)
            return;
    }
    if (samples > 0) {
        if (bytesPerSample == 1) {
            const unsigned char* in = (const unsigned char*)data;
            // 8-bit samples are unsigned and centred on 128: 200 becomes 18432 and 0 becomes
            // -32768.
            for (int i = 0; i < samples; ++i)
                b.data[i] = (short)((in[i] - 128) * 256);
        } else {
            memcpy(b.data, data, (size_t)needed);
        }
    }
    b.size = needed;
}
