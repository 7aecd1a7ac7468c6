// Little-endian fields of file and save records, written and read one by one.
#pragma once
#include "common/Types.h"

// The low `bytes` bytes (1 to 4) of v.
inline void PutLE(u8* out, u32 v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out[i] = (u8)(v >> (8 * i));
}

inline u32 GetLE(const u8* in, int bytes)
{
    u32 v = 0;
    for (int i = 0; i < bytes; i++)
        v |= (u32)in[i] << (8 * i);
    return v;
}

inline void PutLE32(u8*& out, u32 v)
{
    PutLE(out, v, 4);
    out += 4;
}

inline u32 GetLE32(const u8*& in)
{
    u32 v = GetLE(in, 4);
    in += 4;
    return v;
}

inline u16 GetLE16(const u8* in) { return (u16)GetLE(in, 2); }
