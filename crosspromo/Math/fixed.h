// A 16.16 fixed-point number, the GL fixed type of the library's texture
// coordinates and text positions. All arithmetic wraps modulo 2^32. Integer
// operands of multiplication and division take part with their low 16 bits only
// (an int of 65536 multiplies like 0, one of 40000 like -25536); additions and
// subtractions shift the whole operand. Division by zero is the caller's fault:
// it gives 0 here instead of trapping.
#pragma once
#include <cstdint>

class fixed {
public:
    // These are the raw bits, and the number is value / 65536: 1.5 is 98304 and -1.0 is -65536.
    int32_t value;

    fixed() : value(0) {}
    // The shift wraps: fixed(3) has value 196608, and fixed(40000) becomes -25536.0 because 40000
    // << 16 passes 2^31.
    fixed(int i) : value(Shift(i)) {}
    static fixed FromRaw(int32_t raw)
    {
        fixed f;
        f.value = raw;
        return f;
    }

    fixed& operator=(int i) { return SetRaw(Shift(i)); }
    fixed& operator=(unsigned int u) { return SetRaw(Shift((int32_t)u)); }
    fixed& operator=(short s) { return SetRaw(Shift(s)); }

    // The arithmetic shift rounds toward minus infinity, so -1.5 (raw -98304) converts to -2 and
    // 1.5 to 1.
    operator int() const { return value >> 16; }
    operator unsigned int() const { return (unsigned int)(value >> 16); }
    operator short() const { return (short)(value >> 16); }
    operator long long() const { return (long long)(value >> 16); }

    // The smallest value, -32768.0 (raw -2^31), negates to itself.
    fixed operator-() const { return FromRaw(Wrap(-(int64_t)value)); }

    fixed operator+(fixed f) const { return FromRaw(Wrap((int64_t)value + f.value)); }
    fixed operator-(fixed f) const { return FromRaw(Wrap((int64_t)value - f.value)); }
    // The 64-bit product is scaled back by 16 bits: 1.5 * 2.0 is 98304 * 131072 >> 16 = 196608,
    // that is 3.0.
    fixed operator*(fixed f) const { return FromRaw(Wrap(((int64_t)value * f.value) >> 16)); }
    // The dividend is scaled up first so the quotient keeps 16 fraction bits: 1.0 / 4.0 is 2^32 /
    // 262144 = 16384, that is 0.25.
    fixed operator/(fixed f) const { return FromRaw(Divide((int64_t)value * 65536, f.value)); }
    fixed& operator+=(fixed f) { return SetRaw((*this + f).value); }
    fixed& operator-=(fixed f) { return SetRaw((*this - f).value); }
    fixed& operator*=(fixed f) { return SetRaw((*this * f).value); }
    fixed& operator/=(fixed f) { return SetRaw((*this / f).value); }

    bool operator<(fixed f) const { return value < f.value; }
    bool operator>(fixed f) const { return value > f.value; }

    fixed operator<<(unsigned n) const
    {
        // Only the low 8 bits of n count, so a shift by 40 gives 0 and one by 256 leaves the
        // number as it is.
        unsigned count = n & 0xFF;
        return FromRaw(count < 32 ? (int32_t)((uint32_t)value << count) : 0);
    }

    // The whole int is shifted before adding, so 0.5 + 1 is 1.5 (raw 32768 + 65536).
    fixed operator+(int i) const { return FromRaw(Wrap((int64_t)value + Shift(i))); }
    fixed operator+(unsigned int u) const { return *this + (int)u; }
    fixed operator+(short s) const { return *this + (int)s; }
    fixed operator-(int i) const { return FromRaw(Wrap((int64_t)value - Shift(i))); }
    fixed operator-(unsigned int u) const { return *this - (int)u; }
    fixed operator-(short s) const { return *this - (int)s; }
    fixed& operator+=(int i) { return SetRaw((*this + i).value); }
    fixed& operator+=(unsigned int u) { return SetRaw((*this + u).value); }
    fixed& operator+=(short s) { return SetRaw((*this + s).value); }
    fixed& operator-=(int i) { return SetRaw((*this - i).value); }
    fixed& operator-=(unsigned int u) { return SetRaw((*this - u).value); }
    fixed& operator-=(short s) { return SetRaw((*this - s).value); }

    // The raw value is multiplied by the plain integer with no rescaling: 1.5 * 3 is 4.5, while
    // 1.5 * 70000 multiplies by 4464, the low 16 bits.
    fixed operator*(int i) const { return FromRaw(Wrap((int64_t)value * Low16s(i))); }
    fixed operator*(short s) const { return FromRaw(Wrap((int64_t)value * s)); }
    // Unlike the int form, the low 16 bits stay unsigned here, so 40000u multiplies by 40000, not
    // -25536.
    fixed operator*(unsigned int u) const { return FromRaw(Wrap((int64_t)value * (int64_t)(u & 0xFFFF))); }
    fixed& operator*=(int i) { return SetRaw((*this * i).value); }
    fixed& operator*=(short s) { return SetRaw((*this * s).value); }
    fixed& operator*=(unsigned int u) { return SetRaw((*this * u).value); }

    // 3.0 / 2 is 196608 / 2 = 98304, that is 1.5. An int of 65536 leaves a divisor of 0 and gives
    // 0.
    fixed operator/(int i) const { return FromRaw(Divide(value, Low16s(i))); }
    fixed operator/(short s) const { return FromRaw(Divide(value, s)); }
    fixed operator/(unsigned int u) const { return FromRaw(Divide(value, (int64_t)(u & 0xFFFF))); }
    fixed& operator/=(int i) { return SetRaw((*this / i).value); }
    fixed& operator/=(short s) { return SetRaw((*this / s).value); }
    fixed& operator/=(unsigned int u) { return SetRaw((*this / u).value); }

private:
    fixed& SetRaw(int32_t raw)
    {
        value = raw;
        return *this;
    }
    static int32_t Wrap(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }
    static int32_t Shift(int32_t i) { return (int32_t)((uint32_t)i << 16); }
    static int64_t Low16s(int32_t i) { return (int16_t)(uint16_t)(uint32_t)i; }
    // Truncates toward zero and keeps the quotient's low 32 bits (the dividends
    // here stay far from the one 64-bit overflow).
    static int32_t Divide(int64_t dividend, int64_t divisor)
    {
        return divisor == 0 ? 0 : Wrap(dividend / divisor);
    }
};

inline fixed operator+(int i, fixed f) { return fixed(i) + f; }
inline fixed operator-(int i, fixed f) { return fixed(i) - f; }
// This goes through the member operator*(int), so the raw value of f is multiplied by i without
// first making i a fixed.
inline fixed operator*(int i, fixed f) { return f * i; }
