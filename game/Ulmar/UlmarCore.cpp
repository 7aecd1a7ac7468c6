// The mixer's tables and its life cycle.
#include "Ulmar/Ulmar.h"
#include "Ulmar/UlmarOutput.h"

#include "osp/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int ulmarEarGain = ULMAR_ONE;
float ulmarEarPosition[3];
float ulmarEarVelocity[3];
float ulmarEarOrientation[6];
UlmarBuffer* ulmarBufferArray = nullptr;
int ulmarBufferArrayNum = 0;
UlmarSound* ulmarSoundArray = nullptr;
int ulmarSoundArrayNum = 0;
UlmarBufferItem* ulmarBufferItemPool = nullptr;
int ulmarBufferItemPoolNum = 0;
int* ulmarProcessBuffer = nullptr;

// Frees any earlier tables first and resets the ear. The counts start at 0, so slots are handed
// out from 0 upward. If any allocation fails, whatever was allocated is freed.
bool ulmarAllocateTables()
{
    ulmarFreeTables();
    ulmarEarGain = ULMAR_ONE;
    memset(ulmarEarPosition, 0, sizeof(ulmarEarPosition));
    memset(ulmarEarVelocity, 0, sizeof(ulmarEarVelocity));
    memset(ulmarEarOrientation, 0, sizeof(ulmarEarOrientation));

    ulmarBufferArray = new UlmarBuffer[ULMAR_MAX_BUFFERS]();
    ulmarProcessBuffer = new int[ULMAR_PROCESS_SAMPLES]();
    ulmarSoundArray = new UlmarSound[ULMAR_MAX_SOUNDS]();
    ulmarBufferItemPool = new UlmarBufferItem[ULMAR_MAX_BUFFER_ITEMS]();
    if (!ulmarBufferArray || !ulmarProcessBuffer || !ulmarSoundArray || !ulmarBufferItemPool) {
        ulmarFreeTables();
        return false;
    }
    // Buffer 0 and sound 0 are reserved, so that every valid id is non-zero.
    unsigned reserved = 0;
    ulmarCreateBuffers(1, &reserved);
    ulmarCreateSounds(1, &reserved);
    return true;
}

// Frees the sample memory of every slot handed out, including allocations kept by freed buffers,
// and zeroes the counts so creation starts over. It works with nothing allocated, since deleting
// null does nothing.
void ulmarFreeTables()
{
    if (ulmarBufferArray) {
        for (int i = 0; i < ulmarBufferArrayNum; ++i)
            delete[] ulmarBufferArray[i].data;
    }
    delete[] ulmarBufferArray;
    delete[] ulmarProcessBuffer;
    delete[] ulmarSoundArray;
    delete[] ulmarBufferItemPool;
    ulmarBufferArray = nullptr;
    ulmarProcessBuffer = nullptr;
    ulmarSoundArray = nullptr;
    ulmarBufferItemPool = nullptr;
    ulmarBufferArrayNum = 0;
    ulmarSoundArrayNum = 0;
    ulmarBufferItemPoolNum = 0;
}

bool ulmarInitialize()
{
    if (!ulmarAllocateTables())
        return false;
    // If the output cannot be opened or reset, it is closed and the tables are freed, leaving the
    // module as it was before initialisation.
    if (!alSoundOpenPlayback() || !alSoundResetPlayback()) {
        alSoundClosePlayback();
        ulmarFreeTables();
        return false;
    }
    return true;
}

// The output is stopped and closed before the tables it is mixed from are freed.
void ulmarDestroy()
{
    alSoundStopPlayback();
    alSoundClosePlayback();
    ulmarFreeTables();
}

// Always returns 0, since no error is recorded.
int ulmarGetError()
{
    return 0;
}

void ulmarMixUpdate()
{
}

void ulmarCopyFrame(short*, int)
{
}

// The text is printed through "%s", so a % in it is printed as it stands and any extra arguments
// are ignored.
void UlmarLog(const char* str, ...)
{
    AppLog("%s", str);
}
