// Sounds (sources): creation and their parameters.
#include "Ulmar/Ulmar.h"

namespace {
// Gains and pitches beyond this would not fit the 14-bit fixed point of an int.
const float MAX_FACTOR = 256.0f;
// Offsets beyond this would not fit an int.
const float MAX_OFFSET = 1.0e9f;

UlmarSound* Sound(unsigned sid)
{
    // Null for any ID that ulmarValidSound rejects, so each caller below ignores unknown or killed
    // sounds.
    return ulmarValidSound(sid) ? &ulmarSoundArray[sid] : nullptr;
}

int ToFixed(float value)
{
    // Values clamp at MAX_FACTOR before scaling, so 300.0 stores as 256 × ULMAR_ONE and 0.5 as
    // ULMAR_ONE / 2; negatives are not clamped here, and the callers refuse them.
    return (int)((value < MAX_FACTOR ? value : MAX_FACTOR) * ULMAR_ONE);
}

void ReleaseQueue(UlmarSound& s)
{
    for (UlmarBufferItem* item = s.queue; item;) {
        // The next link is read before the item is freed, since a freed item can be handed out
        // again.
        UlmarBufferItem* next = item->next;
        ulmarFreeBufferItem(item);
        item = next;
    }
    s.queue = nullptr;
    // The processed count is left as it is; callers that need it reset set it themselves.
    s.numBuffersInQueue = 0;
}

void SetOffset(UlmarSound& s, int param, float value)
{
    // Written this way it refuses NaN as well as negative values.
    if (!(value >= 0.0f))
        return;
    // Seconds are stored as milliseconds: 1.5 s becomes an offset of 1500.
    if (param == ULMAR_SEC_OFFSET)
        value *= 1000.0f;
    s.offsetType = param;
    s.offset = (int)(value < MAX_OFFSET ? value : MAX_OFFSET);
    // Only a playing or paused sound applies the offset now; other states only store it.
    if (s.state == ULMAR_PLAYING || s.state == ULMAR_PAUSED)
        ulmarSetSoundOffset(&s);
}

bool IsOffset(int param)
{
    return param == ULMAR_SEC_OFFSET || param == ULMAR_SAMPLE_OFFSET || param == ULMAR_BYTE_OFFSET;
}
} // namespace

void ulmarCreateSounds(int n, unsigned* sources)
{
    if (!ulmarSoundArray || !sources)
        return;
    for (int i = 0; i < n; ++i) {
        int slot = -1;
        for (int j = 0; j < ulmarSoundArrayNum; ++j) {
            // A killed sound (ID −1) leaves its slot free for reuse before the array grows.
            if (ulmarSoundArray[j].id < 0) {
                slot = j;
                break;
            }
        }
        if (slot < 0) {
            // A full array ends the call, leaving this and every later entry of sources unwritten.
            if (ulmarSoundArrayNum >= ULMAR_MAX_SOUNDS)
                return;
            slot = ulmarSoundArrayNum++;
        }
        UlmarSound& s = ulmarSoundArray[slot];
        s = UlmarSound();
        s.id = slot;
        // Pitch and gain start at 1.0 in fixed point, and both distances at 1.0.
        s.pitch = ULMAR_ONE;
        s.gain = ULMAR_ONE;
        s.refDistance = 1.0f;
        s.maxDistance = 1.0f;
        s.state = ULMAR_INITIAL;
        s.type = ULMAR_UNDETERMINED;
        sources[i] = (unsigned)slot;
    }
}

void ulmarKillSounds(int n, const unsigned* sources)
{
    if (!sources)
        return;
    for (int i = 0; i < n; ++i) {
        if (UlmarSound* s = Sound(sources[i])) {
            // Killing frees the queue items but not the buffers themselves; the ID of −1 makes the
            // slot invalid and reusable.
            ReleaseQueue(*s);
            s->currentBuffer = nullptr;
            s->id = -1;
        }
    }
}

int ulmarValidSound(unsigned sid)
{
    // An ID is valid only inside the used part of the array and while the slot still carries it;
    // ID 0 is never valid.
    return ulmarSoundArray && sid != 0 && sid < (unsigned)ulmarSoundArrayNum && ulmarSoundArray[sid].id == (int)sid;
}

void ulmarSetSoundOffset(UlmarSound*)
{
}

void ulmarSetSoundf(unsigned sid, int param, float value)
{
    UlmarSound* s = Sound(sid);
    if (!s)
        return;
    switch (param) {
    case ULMAR_PITCH:
        if (value >= 0.0f)
            s->pitch = ToFixed(value > 0.001f ? value : 0.001f);
        break;
    case ULMAR_GAIN:
        if (value >= 0.0f)
            s->gain = ToFixed(value);
        break;
    case ULMAR_REFERENCE_DISTANCE:
    case ULMAR_MAX_DISTANCE:
        if (value > 0.0f) {
            // Distances below 1 are raised to 1, so 0.5 stores 1.0; zero and negative values are
            // ignored.
            float d = value < 1.0f ? 1.0f : value;
            (param == ULMAR_REFERENCE_DISTANCE ? s->refDistance : s->maxDistance) = d;
        }
        break;
    default:
        if (IsOffset(param))
            SetOffset(*s, param, value);
        break;
    }
}

void ulmarSetSound3f(unsigned sid, int param, float x, float y, float z)
{
    UlmarSound* s = Sound(sid);
    // Only the position is stored; every other parameter leaves the sound unchanged.
    if (!s || param != ULMAR_POSITION)
        return;
    s->vPosition[0] = x;
    s->vPosition[1] = y;
    s->vPosition[2] = z;
}

void ulmarSetSoundfv(unsigned sid, int param, const float* values)
{
    if (!values)
        return;
    // The three-component parameters read values[0..2]; every other one reads only values[0].
    if (param == ULMAR_POSITION || param == ULMAR_DIRECTION || param == ULMAR_VELOCITY)
        ulmarSetSound3f(sid, param, values[0], values[1], values[2]);
    else
        ulmarSetSoundf(sid, param, values[0]);
}

void ulmarSetSoundi(unsigned sid, int param, int value)
{
    UlmarSound* s = Sound(sid);
    if (!s)
        return;
    switch (param) {
    case ULMAR_SOURCE_RELATIVE:
        // Only 0 and 1 are accepted; any other value leaves the flag as it was.
        if (value == 0 || value == 1)
            s->isRelative = value;
        break;
    case ULMAR_LOOPING:
        if (value == 0 || value == 1)
            s->isLooping = value;
        break;
    case ULMAR_BUFFER:
        // The buffer can only change while the sound is INITIAL or STOPPED; in other states the
        // call does nothing.
        if (s->state != ULMAR_INITIAL && s->state != ULMAR_STOPPED)
            break;
        ReleaseQueue(*s);
        s->numBuffersPlayed = 0;
        s->currentBuffer = nullptr;
        s->type = ULMAR_UNDETERMINED;
        // An invalid or negative ID, 0 among them, leaves the sound undetermined with an empty
        // queue, which is how a buffer is detached.
        if (value >= 0 && ulmarValidBuffer((unsigned)value)) {
            UlmarBufferItem* item = ulmarAllocBufferItem();
            // When no item is free the sound likewise stays undetermined with nothing queued.
            if (!item)
                break;
            item->buffer = &ulmarBufferArray[value];
            s->queue = item;
            s->numBuffersInQueue = 1;
            s->currentBuffer = item->buffer;
            s->type = ULMAR_STATIC;
        }
        break;
    default:
        if (IsOffset(param))
            SetOffset(*s, param, (float)value);
        break;
    }
}

void ulmarSetSound3i(unsigned sid, int param, int x, int y, int z)
{
    if (param == ULMAR_POSITION || param == ULMAR_DIRECTION || param == ULMAR_VELOCITY)
        ulmarSetSound3f(sid, param, (float)x, (float)y, (float)z);
}

void ulmarSetSoundiv(unsigned sid, int param, const int* values)
{
    if (!values)
        return;
    if (param == ULMAR_POSITION || param == ULMAR_DIRECTION || param == ULMAR_VELOCITY)
        ulmarSetSound3i(sid, param, values[0], values[1], values[2]);
    else
        ulmarSetSoundi(sid, param, values[0]);
}

void ulmarGetSoundf(unsigned sid, int param, float* value)
{
    UlmarSound* s = Sound(sid);
    if (!s || !value)
        return;
    switch (param) {
    // The fixed-point values are converted back, so ULMAR_ONE / 2 reads as 0.5.
    case ULMAR_PITCH: *value = (float)s->pitch / ULMAR_ONE; break;
    case ULMAR_GAIN: *value = (float)s->gain / ULMAR_ONE; break;
    case ULMAR_REFERENCE_DISTANCE: *value = s->refDistance; break;
    case ULMAR_MAX_DISTANCE: *value = s->maxDistance; break;
    default:
        if (IsOffset(param))
            *value = 0.0f;
        break;
    }
}

void ulmarGetSound3f(unsigned sid, int param, float* x, float* y, float* z)
{
    UlmarSound* s = Sound(sid);
    if (!s || param != ULMAR_POSITION || !x || !y || !z)
        return;
    *x = s->vPosition[0];
    *y = s->vPosition[1];
    *z = s->vPosition[2];
}

void ulmarGetSoundfv(unsigned sid, int param, float* values)
{
    if (values)
        ulmarGetSound3f(sid, param, &values[0], &values[1], &values[2]);
}

void ulmarGetSoundi(unsigned sid, int param, int* value)
{
    UlmarSound* s = Sound(sid);
    if (!s || !value)
        return;
    switch (param) {
    case ULMAR_SOURCE_RELATIVE: *value = s->isRelative; break;
    case ULMAR_LOOPING: *value = s->isLooping; break;
    case ULMAR_BUFFER: *value = s->currentBuffer ? s->currentBuffer->id : 0; break;
    case ULMAR_SOURCE_STATE: *value = s->state; break;
    case ULMAR_BUFFERS_QUEUED: *value = s->numBuffersInQueue; break;
    // Looping sounds report nothing processed, which matches ulmarSoundUnqueue refusing them.
    case ULMAR_BUFFERS_PROCESSED: *value = s->isLooping ? 0 : s->numBuffersPlayed; break;
    case ULMAR_SOURCE_TYPE: *value = s->type; break;
    default:
        if (IsOffset(param))
            *value = 0;
        break;
    }
}

void ulmarGetSound3i(unsigned sid, int param, int* x, int* y, int* z)
{
    float fx = 0, fy = 0, fz = 0;
    UlmarSound* s = Sound(sid);
    if (!s || param != ULMAR_POSITION || !x || !y || !z)
        return;
    // Conversion truncates toward zero, so 2.7 reads as 2 and −2.7 as −2.
    ulmarGetSound3f(sid, param, &fx, &fy, &fz);
    *x = (int)fx;
    *y = (int)fy;
    *z = (int)fz;
}

void ulmarGetSoundiv(unsigned sid, int param, int* values)
{
    if (!values)
        return;
    // Only the position fills three values; every other parameter writes values[0].
    if (param == ULMAR_POSITION)
        ulmarGetSound3i(sid, param, &values[0], &values[1], &values[2]);
    else
        ulmarGetSoundi(sid, param, values);
}

int ulmarGetSoundOffset(unsigned, int, float* value)
{
    if (value)
        *value = 0.0f;
    return 1;
}
