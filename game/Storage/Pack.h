// A typed little-endian cursor over a buffer it does not own. Reads and writes stay
// inside the capacity: what lies beyond reads as 0 and is not written.
#pragma once
#include "common/Types.h"

class CActor;

// How saved actor references reach the running level's actor lists (class index 0 to
// 8, index within the class). The level installs it while it exists.
struct ActorRefResolver {
    void (*identify)(CActor* actor, int& actorClass, int& index);
    int (*count)(int actorClass);
    CActor* (*get)(int actorClass, int index);
};

class Pack {
public:
    enum { DEFAULT_SIZE = 15360, ACTOR_CLASSES = 9 };

    explicit Pack(u8* data = nullptr, int maxSize = DEFAULT_SIZE) : m_pData(data), m_nMaxSize(maxSize) {}
    virtual ~Pack() = default;

    virtual void Skip(int n);
    virtual void Read(void* buffer, int size);
    virtual void Write(void* buffer, int size);
    virtual void Reset() { m_nPtr = 0; }
    virtual int Size() { return m_nPtr; }

    void SetBuffer(u8* data)
    {
        m_pData = data;
        m_nPtr = 0;
    }
    void SetID(int id) { m_ID = id; }
    int GetID() const { return m_ID; }
    // Copies size bytes from the other pack's cursor to this one's, advancing both.
    void Read(Pack* from, int size);

    void WriteS8(s8 v) { WriteLE(static_cast<u8>(v), 1); }
    void WriteU8(u8 v) { WriteLE(v, 1); }
    void WriteS16(s16 v) { WriteLE(static_cast<u16>(v), 2); }
    void WriteU16(u16 v) { WriteLE(v, 2); }
    void WriteS32(s32 v) { WriteLE(static_cast<u32>(v), 4); }
    void WriteU32(u32 v) { WriteLE(v, 4); }
    s8 ReadS8() { return static_cast<s8>(ReadLE(1)); }
    u8 ReadU8() { return static_cast<u8>(ReadLE(1)); }
    s16 ReadS16() { return static_cast<s16>(ReadLE(2)); }
    u16 ReadU16() { return static_cast<u16>(ReadLE(2)); }
    s32 ReadS32() { return static_cast<s32>(ReadLE(4)); }
    u32 ReadU32() { return ReadLE(4); }

    // Actor references: s32 -1 for none, else s32 class index and s32 index. Returns 1.
    int WriteEx(CActor* actor);
    // Null for -1 and for a class or index that the running level does not have.
    void ReadEx(CActor** actor);
    static void SetActorResolver(const ActorRefResolver* resolver) { s_pActorResolver = resolver; }

protected:
    u8* m_pData;
    int m_nPtr = 0;
    int m_ID = 0;
    int m_nMaxSize;

private:
    void WriteLE(u32 v, int bytes);
    u32 ReadLE(int bytes);

    static const ActorRefResolver* s_pActorResolver;
};
