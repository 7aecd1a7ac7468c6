// The Ulmar mixer: a small software mixer shaped like a subset of the OpenAL 1.1
// interface (buffers, sources called sounds, one listener called the ear). Every
// playing sound is mixed into one mono 16-bit stream at 22050 Hz, which goes to
// the platform's PCM output one 2048-byte block at a time.
#pragma once

// OpenAL 1.1 parameter codes the mixer understands.
enum {
    ULMAR_SOURCE_RELATIVE = 0x202,
    ULMAR_PITCH = 0x1003,
    ULMAR_POSITION = 0x1004,
    ULMAR_DIRECTION = 0x1005,
    ULMAR_VELOCITY = 0x1006,
    ULMAR_LOOPING = 0x1007,
    ULMAR_BUFFER = 0x1009,
    ULMAR_GAIN = 0x100A,
    ULMAR_ORIENTATION = 0x100F,
    ULMAR_SOURCE_STATE = 0x1010,
    ULMAR_INITIAL = 0x1011,
    ULMAR_PLAYING = 0x1012,
    ULMAR_PAUSED = 0x1013,
    ULMAR_STOPPED = 0x1014,
    ULMAR_BUFFERS_QUEUED = 0x1015,
    ULMAR_BUFFERS_PROCESSED = 0x1016,
    ULMAR_REFERENCE_DISTANCE = 0x1020,
    ULMAR_MAX_DISTANCE = 0x1023,
    ULMAR_SEC_OFFSET = 0x1024,
    ULMAR_SAMPLE_OFFSET = 0x1025,
    ULMAR_BYTE_OFFSET = 0x1026,
    ULMAR_SOURCE_TYPE = 0x1027,
    ULMAR_STATIC = 0x1028,
    ULMAR_STREAMING = 0x1029,
    ULMAR_UNDETERMINED = 0x1030,
    ULMAR_FORMAT_MONO8 = 0x1100,
    ULMAR_FORMAT_MONO16 = 0x1101,
    ULMAR_FORMAT_STEREO8 = 0x1102,
    ULMAR_FORMAT_STEREO16 = 0x1103,
};

const int ULMAR_ONE = 16384;              // 1.0 in the 14-bit fixed point of gains and pitches
const int ULMAR_OUTPUT_RATE = 22050;
const int ULMAR_MAX_BUFFERS = 240;
const int ULMAR_MAX_SOUNDS = 30;
const int ULMAR_MAX_BUFFER_ITEMS = 7680;
const int ULMAR_PROCESS_SAMPLES = 44100;  // accumulators; longer mixes run in parts
const int ULMAR_MAX_BUFFER_BYTES = 1 << 24;

typedef struct SUlmarBuffer {
    int id;              // own index while in use, -1 when free
    int isLocked;
    short* data;
    int size;            // bytes of 16-bit samples held
    int realsize;        // bytes allocated for samples
    unsigned channels;   // 1 or 2
    int frequency;
} UlmarBuffer;

typedef struct SUlmarBufferItem {
    UlmarBuffer* buffer;
    SUlmarBufferItem* next;
    int isUsed;
} UlmarBufferItem;

typedef struct SUlmarSound {
    int id;              // own index while in use, -1 when free
    int isLocked;        // a positive value keeps the mixer away
    int lockCycle;       // the mixer writes back only if this stayed the same
    int pitch;
    int gain;
    float vPosition[3];
    float refDistance;
    float maxDistance;
    int isRelative;
    int isLooping;
    int state;
    unsigned position;          // sample frame within the current buffer
    unsigned position_fraction; // 14-bit fraction of a frame
    int offset;
    int offsetType;
    int type;
    UlmarBuffer* currentBuffer;
    UlmarBufferItem* queue;
    int numBuffersInQueue;
    int numBuffersPlayed;
} UlmarSound;

// Module state (allocated by ulmarInitialize, null before).
extern int ulmarEarGain;
extern float ulmarEarPosition[3];
extern float ulmarEarVelocity[3];
extern float ulmarEarOrientation[6];
extern UlmarBuffer* ulmarBufferArray;
extern int ulmarBufferArrayNum;
extern UlmarSound* ulmarSoundArray;
extern int ulmarSoundArrayNum;
extern UlmarBufferItem* ulmarBufferItemPool;
extern int ulmarBufferItemPoolNum;
extern int* ulmarProcessBuffer;

// Life cycle. ulmarInitialize returns false when a table or the output cannot be had.
bool ulmarInitialize();
void ulmarDestroy();
// Allocates the tables without opening the output (ulmarInitialize does both).
bool ulmarAllocateTables();
void ulmarFreeTables();
int ulmarGetError();
void ulmarMixUpdate();
void ulmarCopyFrame(short* target, int todo);
void UlmarLog(const char* str, ...);

// Buffers.
void ulmarCreateBuffers(int n, unsigned* buffers);
void ulmarKillBuffers(int n, const unsigned* buffers);
int ulmarValidBuffer(unsigned bid);
void ulmarSetBufferData(unsigned bid, int format, const void* data, int size, int freq);

// The ear.
void ulmarSetEarf(int param, float value);
void ulmarGetEarf(int param, float* value);
void ulmarSetEar3f(int param, float x, float y, float z);
void ulmarGetEar3f(int param, float* x, float* y, float* z);
void ulmarSetEarfv(int param, const float* values);
void ulmarGetEarfv(int param, float* values);

// Sounds.
void ulmarCreateSounds(int n, unsigned* sources);
void ulmarKillSounds(int n, const unsigned* sources);
int ulmarValidSound(unsigned sid);
void ulmarSetSoundf(unsigned sid, int param, float value);
void ulmarSetSound3f(unsigned sid, int param, float x, float y, float z);
void ulmarSetSoundfv(unsigned sid, int param, const float* values);
void ulmarSetSoundi(unsigned sid, int param, int value);
void ulmarSetSound3i(unsigned sid, int param, int x, int y, int z);
void ulmarSetSoundiv(unsigned sid, int param, const int* values);
void ulmarGetSoundf(unsigned sid, int param, float* value);
void ulmarGetSound3f(unsigned sid, int param, float* x, float* y, float* z);
void ulmarGetSoundfv(unsigned sid, int param, float* values);
void ulmarGetSoundi(unsigned sid, int param, int* value);
void ulmarGetSound3i(unsigned sid, int param, int* x, int* y, int* z);
void ulmarGetSoundiv(unsigned sid, int param, int* values);
int ulmarGetSoundOffset(unsigned sid, int param, float* value);
void ulmarSetSoundOffset(UlmarSound* sound);
void ulmarSoundPlay(unsigned sid);
void ulmarSoundPlayv(int n, const unsigned* sids);
void ulmarSoundStop(unsigned sid);
void ulmarSoundStopv(int n, const unsigned* sids);
void ulmarSoundRewind(unsigned sid);
void ulmarSoundRewindv(int n, const unsigned* sids);
void ulmarSoundPause(unsigned sid);
void ulmarSoundPausev(int n, const unsigned* sids);
void ulmarSoundQueue(unsigned sid, int numEntries, const unsigned* bids);
void ulmarSoundUnqueue(unsigned sid, int numEntries, unsigned* bids);
UlmarBufferItem* ulmarAllocBufferItem();
void ulmarFreeBufferItem(UlmarBufferItem* item);

// Mixing.
void ulmarMixMono16(short* target, int todo);
float invSqrt(float x);
