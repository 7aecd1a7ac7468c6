// Little-endian 32-bit fields of the renderer's records, written one by one.
#pragma once
#include "common/Types.h"

inline void PutLE32(u8*& out, u32 v)
{
    out[0] = (u8)v;
    out[1] = (u8)(v >> 8);
    out[2] = (u8)(v >> 16);
    out[3] = (u8)(v >> 24);
    out += 4;
}

inline u32 GetLE32(const u8*& in)
{
    u32 v = (u32)in[0] | ((u32)in[1] << 8) | ((u32)in[2] << 16) | ((u32)in[3] << 24);
    in += 4;
    return v;
}

inline u16 GetLE16(const u8* in) { return (u16)(in[0] | (in[1] << 8)); }
