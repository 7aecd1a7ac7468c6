// The ear: the listener whose gain and position the mixer applies.
#include "Ulmar/Ulmar.h"

// Only gain is handled, in 14-bit fixed point: 0.5 is stored as 8192. Other parameters are
// ignored.
void ulmarSetEarf(int param, float value)
{
    if (param == ULMAR_GAIN)
        ulmarEarGain = (int)(value * ULMAR_ONE);
}

void ulmarGetEarf(int param, float* value)
{
    if (param == ULMAR_GAIN && value)
        *value = (float)ulmarEarGain / ULMAR_ONE;
}

// Only position and velocity are three-float vectors; for any other parameter the 3f calls do
// nothing.
static float* EarVector(int param)
{
    switch (param) {
    case ULMAR_POSITION: return ulmarEarPosition;
    case ULMAR_VELOCITY: return ulmarEarVelocity;
    default: return nullptr;
    }
}

void ulmarSetEar3f(int param, float x, float y, float z)
{
    if (float* v = EarVector(param)) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }
}

// If any output pointer is null, none of them is written.
void ulmarGetEar3f(int param, float* x, float* y, float* z)
{
    const float* v = EarVector(param);
    if (!v || !x || !y || !z)
        return;
    *x = v[0];
    *y = v[1];
    *z = v[2];
}

void ulmarSetEarfv(int param, const float* values)
{
    if (!values)
        return;
    // Orientation takes six floats; any other parameter takes three, through ulmarSetEar3f.
    if (param == ULMAR_ORIENTATION) {
        for (int i = 0; i < 6; ++i)
            ulmarEarOrientation[i] = values[i];
    } else {
        ulmarSetEar3f(param, values[0], values[1], values[2]);
    }
}

void ulmarGetEarfv(int param, float* values)
{
    if (!values)
        return;
    if (param == ULMAR_ORIENTATION) {
        for (int i = 0; i < 6; ++i)
            values[i] = ulmarEarOrientation[i];
    } else {
        ulmarGetEar3f(param, &values[0], &values[1], &values[2]);
    }
}
