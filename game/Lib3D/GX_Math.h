// Integer maths of the engine: table sine and cosine (4096 units a turn, Q12 values),
// table square root and arctangent, angle differences, CRC-32 and small helpers.
#pragma once
#include <cstdint>

#include "common/Types.h"

// entry i = 4096 * sin(2 pi i / 4096) truncated towards zero
extern const s16 (&TSIN)[4096];

int Sinus(int angle);
int Cosinus(int angle);

// Lookup at n / 2^shift with linear interpolation between rising entries.
int Interpolate(const u16* table, unsigned shift, unsigned n);
// Square root within one of the floor of the exact root; sums of squares arrive as int
// and are read unsigned on purpose.
int FSqrtI(unsigned n);
// Floor of the exact square root of n, bit by bit.
uint64_t ISqrt64(uint64_t n);
// The root of a square that may pass 32 bits: FSqrtI while it fits, else the exact one.
int FSqrtI64(int64_t n);

// Direction of the vector (x, y): 0 along +x, 1024 along +y; 0 to 4096 (not reduced).
int Atan2i(int x, int y);
// Signed angle from heading ref to the direction (dx, dy), -2047 to 2048.
int AngleDiff(int dx, int dy, int ref);
// Unsigned difference of two angles in 0..4095, folded to 0 to 2048.
int AngleDiff(int angle1, int angle2);

// Standard reflected CRC-32; a size of zero or less is the CRC of nothing (0).
u32 ComputeCRC(const unsigned char* buffer, int size);

inline int Abs(int a) { return a < 0 ? -a : a; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Where a platform could yield inside long loading loops; nothing to do here but
// count the calls, so that a loader's loop is seen to reach it.
void TempYieldFunc();
extern int g_nYieldCalls;

int GetYOrient(const s16* src, const s16* dst);
int GetXOrient(const s16* src, const s16* dst);
int Arcsin(int s);
int InterpolateD(int& value, int target, int accel, int minStep);
int IsPointInside(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py);
int IsPointInside2(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py);
// The quaternion x, y, z, w (Q14, 16384 = 1.0) of the turn about x by rx, then about
// y by ry, then about z by rz, in the convention of CMatrix44::setQuaternionMed: that
// function gives back DefRotateZ(rz) x RotateY(ry) x RotateX(rx) within rounding.
void GetQuaternionMed(s16* q, int rx, int ry, int rz);
