// Conversions between the NPCs' centimetres and the collision world's 16.16 metres.
#pragma once

namespace HumanUnits {
inline int CmFromFx(int v)
{
    return (int)(((long long)v * 100) >> 16);
}

inline int FxFromCm(int v)
{
    return (int)((long long)v * 65536 / 100);
}
} // namespace HumanUnits
