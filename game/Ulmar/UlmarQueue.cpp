// Playing sounds and the queues of buffers behind them.
#include "Ulmar/Ulmar.h"

namespace {
bool AllValid(int n, const unsigned* sids)
{
    // A batch with no entries, no array or any invalid ID is refused as a whole, so the *v calls
    // below change either every listed sound or none.
    if (n <= 0 || !sids)
        return false;
    for (int i = 0; i < n; ++i)
        if (!ulmarValidSound(sids[i]))
            return false;
    return true;
}

bool QueueHoldsSamples(const UlmarSound& s)
{
    // A queue of only empty or missing buffers counts as holding nothing.
    for (const UlmarBufferItem* item = s.queue; item; item = item->next)
        if (item->buffer && item->buffer->size != 0)
            return true;
    return false;
}

UlmarBuffer* FirstBuffer(const UlmarSound& s)
{
    return s.queue ? s.queue->buffer : nullptr;
}

int FreeItemCount()
{
    // Pool slots never handed out yet are free too; for example with 5 slots in use so far and 2
    // of them released, this gives ULMAR_MAX_BUFFER_ITEMS − 5 + 2.
    int count = ULMAR_MAX_BUFFER_ITEMS - ulmarBufferItemPoolNum;
    for (int i = 0; i < ulmarBufferItemPoolNum; ++i)
        if (!ulmarBufferItemPool[i].isUsed)
            ++count;
    return count;
}
} // namespace

void ulmarSoundPlayv(int n, const unsigned* sids)
{
    if (!AllValid(n, sids))
        return;
    for (int i = 0; i < n; ++i) {
        UlmarSound& s = ulmarSoundArray[sids[i]];
        // A sound with no samples does not start: it keeps its state and has every queued buffer
        // marked as processed.
        if (!QueueHoldsSamples(s)) {
            s.numBuffersPlayed = s.numBuffersInQueue;
            continue;
        }
        // A paused sound resumes where it stopped; from any other state playing restarts at the
        // head of the first buffer.
        if (s.state != ULMAR_PAUSED) {
            s.position = 0;
            s.position_fraction = 0;
            s.numBuffersPlayed = 0;
            s.currentBuffer = FirstBuffer(s);
        }
        s.state = ULMAR_PLAYING;
    }
}

void ulmarSoundPlay(unsigned sid)
{
    ulmarSoundPlayv(1, &sid);
}

void ulmarSoundStopv(int n, const unsigned* sids)
{
    if (!AllValid(n, sids))
        return;
    for (int i = 0; i < n; ++i) {
        UlmarSound& s = ulmarSoundArray[sids[i]];
        // An INITIAL sound keeps its state; a stopped one counts all its buffers as processed, so
        // all of them can be unqueued.
        if (s.state != ULMAR_INITIAL) {
            s.state = ULMAR_STOPPED;
            s.numBuffersPlayed = s.numBuffersInQueue;
        }
        s.offset = 0;
    }
}

void ulmarSoundStop(unsigned sid)
{
    ulmarSoundStopv(1, &sid);
}

void ulmarSoundRewindv(int n, const unsigned* sids)
{
    if (!AllValid(n, sids))
        return;
    for (int i = 0; i < n; ++i) {
        UlmarSound& s = ulmarSoundArray[sids[i]];
        // An INITIAL sound is already at the start, so only its offset is cleared.
        if (s.state != ULMAR_INITIAL) {
            s.state = ULMAR_INITIAL;
            s.position = 0;
            s.position_fraction = 0;
            s.numBuffersPlayed = 0;
            s.currentBuffer = FirstBuffer(s);
        }
        s.offset = 0;
    }
}

void ulmarSoundRewind(unsigned sid)
{
    ulmarSoundRewindv(1, &sid);
}

void ulmarSoundPausev(int n, const unsigned* sids)
{
    if (!AllValid(n, sids))
        return;
    for (int i = 0; i < n; ++i) {
        UlmarSound& s = ulmarSoundArray[sids[i]];
        // Only a playing sound can pause; pausing in another state changes nothing.
        if (s.state == ULMAR_PLAYING)
            s.state = ULMAR_PAUSED;
    }
}

void ulmarSoundPause(unsigned sid)
{
    ulmarSoundPausev(1, &sid);
}

void ulmarSoundQueue(unsigned sid, int numEntries, const unsigned* bids)
{
    if (numEntries <= 0 || !bids || !ulmarValidSound(sid))
        return;
    UlmarSound& s = ulmarSoundArray[sid];
    // A sound that holds a buffer set through ULMAR_BUFFER takes no queued buffers.
    if (s.type == ULMAR_STATIC)
        return;

    // Every buffer of a queue has the format of the first one.
    const UlmarBuffer* reference = nullptr;
    UlmarBufferItem* tail = nullptr;
    // One pass finds both the format to match, taken from the first item with a buffer, and the
    // tail to append to.
    for (UlmarBufferItem* item = s.queue; item; item = item->next) {
        if (!reference && item->buffer)
            reference = item->buffer;
        tail = item;
    }
    // Every new buffer is checked before anything changes: one invalid ID or one buffer differing
    // in frequency or channels (say a stereo one behind a mono queue) leaves the whole call
    // without effect.
    for (int i = 0; i < numEntries; ++i) {
        if (!ulmarValidBuffer(bids[i]))
            return;
        const UlmarBuffer& b = ulmarBufferArray[bids[i]];
        if (!reference)
            reference = &b;
        else if (b.frequency != reference->frequency || b.channels != reference->channels)
            return;
    }
    // Checking for enough free items up front means the allocation below cannot run out partway
    // and leave a half-appended queue.
    if (FreeItemCount() < numEntries)
        return;

    bool wasEmpty = !s.queue;
    // Queueing decides the type, so an undetermined sound becomes a streaming one.
    s.type = ULMAR_STREAMING;
    for (int i = 0; i < numEntries; ++i) {
        UlmarBufferItem* item = ulmarAllocBufferItem();
        item->buffer = &ulmarBufferArray[bids[i]];
        if (tail)
            tail->next = item;
        else
            s.queue = item;
        tail = item;
    }
    // Only a queue that was empty gets a new current buffer; a sound already playing keeps its
    // place.
    if (wasEmpty)
        s.currentBuffer = FirstBuffer(s);
    s.numBuffersInQueue += numEntries;
}

void ulmarSoundUnqueue(unsigned sid, int numEntries, unsigned* bids)
{
    if (numEntries <= 0 || !bids || !ulmarValidSound(sid))
        return;
    UlmarSound& s = ulmarSoundArray[sid];
    // Only processed buffers come off, from the head; looping sounds report none processed and so
    // refuse every unqueue.
    if (s.isLooping || s.numBuffersPlayed < numEntries || s.numBuffersInQueue < numEntries)
        return;
    for (int i = 0; i < numEntries; ++i) {
        UlmarBufferItem* item = s.queue;
        bids[i] = item->buffer ? (unsigned)item->buffer->id : 0;
        s.queue = item->next;
        ulmarFreeBufferItem(item);
    }
    // For example 4 queued with 2 processed, unqueueing 2 leaves 2 queued and 0 processed.
    s.numBuffersInQueue -= numEntries;
    s.numBuffersPlayed -= numEntries;
    // A sound that is not playing moves to the new head, or to null once the queue is empty; a
    // playing one keeps its current buffer.
    if (s.state != ULMAR_PLAYING)
        s.currentBuffer = FirstBuffer(s);
}

UlmarBufferItem* ulmarAllocBufferItem()
{
    if (!ulmarBufferItemPool)
        return nullptr;
    UlmarBufferItem* item = nullptr;
    // Released items are reused before the pool grows, so it grows only when every item handed out
    // so far is still in use.
    for (int i = 0; i < ulmarBufferItemPoolNum && !item; ++i)
        if (!ulmarBufferItemPool[i].isUsed)
            item = &ulmarBufferItemPool[i];
    if (!item) {
        // Null means the pool is full or does not exist; callers have to check.
        if (ulmarBufferItemPoolNum >= ULMAR_MAX_BUFFER_ITEMS)
            return nullptr;
        item = &ulmarBufferItemPool[ulmarBufferItemPoolNum++];
    }
    item->isUsed = 1;
    item->buffer = nullptr;
    item->next = nullptr;
    return item;
}

void ulmarFreeBufferItem(UlmarBufferItem* item)
{
    // Freeing only marks the item unused; unlinking it from its queue is up to the caller.
    if (item)
        item->isUsed = 0;
}
