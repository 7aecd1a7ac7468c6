// A pack whose bytes pass through the checkpoint's run-length code: runs 0x80|k (the
// next byte k times) and literal groups k (k bytes), k from 1 to 120.
// The encoder holds each byte back until the next one arrives, so the last byte written
// is never stored. Writes that do not fit are dropped and mark the pack overflowed;
// decoding stops at the stored length and reads 0 beyond it.
#pragma once
#include "Storage/Pack.h"

class StoragePackRLE : public Pack {
public:
    enum { MAX_GROUP = 120 };

    explicit StoragePackRLE(u8* data = nullptr, int maxSize = DEFAULT_SIZE) : Pack(data, maxSize), m_nStoredSize(maxSize) {}

    void Skip(int n) override;
    void Read(void* buffer, int size) override;
    void Write(void* buffer, int size) override;
    void Reset() override;
    int Size() override { return m_nPtr; }

    // Encoded bytes that hold data, for decoding (the capacity until told otherwise).
    void SetStoredSize(int size) { m_nStoredSize = size; }
    bool Overflowed() const { return m_bOverflow; }

private:
    void PutByte(u8 b);
    void AddToRun(u8 b);
    void AddToLiteral(u8 b);
    bool Emit(const u8* bytes, int n);
    u8 GetByte();

    u8 m_HasLastByte = 0;
    u8 m_LastByte = 0;
    u8 m_Running = 0;
    u8 m_Skipping = 0;
    u32 m_RunStart = 0;
    u8 n_RunLen = 0;
    int m_nStoredSize;
    bool m_bOverflow = false;
};
