/*
 * Implements Pack's clamped cursor: reads past the capacity come back as zeros, writes past it are
 * dropped, and the cursor stops at m_nMaxSize. The typed readers and writers go through small
 * little-endian byte buffers of 1 to 4 bytes. Actor references go through the resolver installed
 * by SetActorResolver.
 */
#include "Storage/Pack.h"

#include <cstring>

#include "common/LeBytes.h"
#include "osp/Log.h"

const ActorRefResolver* Pack::s_pActorResolver = nullptr;

void Pack::Skip(int n)
{
    if (n > 0)
        m_nPtr = n > m_nMaxSize - m_nPtr ? m_nMaxSize : m_nPtr + n;
}

void Pack::Read(void* buffer, int size)
{
    if (size <= 0)
        return;
    // For example, with capacity 10, cursor 8 and size 4, two bytes are copied, two are zeroed,
    // and the cursor ends at 10.
    int have = m_nMaxSize - m_nPtr;
    int take = size < have ? size : have;
    if (take < 0)
        take = 0;
    memcpy(buffer, m_pData + m_nPtr, static_cast<size_t>(take));
    memset(static_cast<u8*>(buffer) + take, 0, static_cast<size_t>(size - take));
    m_nPtr += take;
}

void Pack::Write(void* buffer, int size)
{
    if (size <= 0)
        return;
    int room = m_nMaxSize - m_nPtr;
    int take = size < room ? size : room;
    if (take <= 0)
        return;
    memcpy(m_pData + m_nPtr, buffer, static_cast<size_t>(take));
    m_nPtr += take;
}

void Pack::Read(Pack* from, int size)
{
    u8 chunk[256];
    while (size > 0) {
        int n = size < static_cast<int>(sizeof(chunk)) ? size : static_cast<int>(sizeof(chunk));
        from->Read(chunk, n);
        Write(chunk, n);
        size -= n;
    }
}

void Pack::WriteLE(u32 v, int bytes)
{
    u8 b[4];
    PutLE(b, v, bytes);
    Write(b, bytes);
}

u32 Pack::ReadLE(int bytes)
{
    u8 b[4] = {0, 0, 0, 0};
    Read(b, bytes);
    return GetLE(b, bytes);
}

// A null actor, a missing resolver and a negative class are all written as the single s32 -1.
int Pack::WriteEx(CActor* actor)
{
    int actorClass = -1, index = -1;
    if (actor && s_pActorResolver)
        s_pActorResolver->identify(actor, actorClass, index);
    else if (actor)
        AppLogException("An actor reference is saved with no level to name it; it is written as none");
    if (actorClass < 0) {
        WriteS32(-1);
        return 1;
    }
    WriteS32(actorClass);
    WriteS32(index);
    return 1;
}

void Pack::ReadEx(CActor** actor)
{
    int actorClass = ReadS32();
    *actor = nullptr;
    if (actorClass == -1)
        return;
    int index = ReadS32();
    if (!s_pActorResolver || actorClass < 0 || actorClass >= ACTOR_CLASSES || index < 0 ||
        index >= s_pActorResolver->count(actorClass))
        return;
    *actor = s_pActorResolver->get(actorClass, index);
}
