/*
 * Measures the frame rate over each run of eight frames and keeps it in tenths, as a number and as
 * text with one decimal place. An "n" marks a negative value.
 */
#include "CFPSCounter.h"

void CFPSCounter::UpdateFPS(long in_nCurrentTimeMillisec)
{
    // The rate is measured only when the frame count, which Update raises, is a multiple of 8.
    if ((m_nNumFrames & 7) != 0)
        return;
    long elapsed = in_nCurrentTimeMillisec - m_nTimeLastSec;
    if (elapsed > 0) {
        // Eight frames times 1000 ms times ten tenths gives 80000. Eight frames in 400 ms give
        // 200, shown as "20.0". A whole part of 0 prints no digit, so 5 becomes ".5".
        m_nCurrentFPS = (int)(80000 / elapsed);
        IntToStr(m_nCurrentFPS, m_str);
    }
    m_nTimeLastSec = in_nCurrentTimeMillisec;
}

void CFPSCounter::IntToStr(int a, char* aStr)
{
    char* p = aStr;
    unsigned magnitude = a < 0 ? 0u - (unsigned)a : (unsigned)a;
    if (a < 0)
        *p++ = 'n';
    unsigned whole = magnitude / 10;
    // Digits of the whole part from the millions place down, without leading zeros.
    bool started = false;
    for (unsigned place = 1000000; place > 0; place /= 10) {
        unsigned digit = (whole / place) % 10;
        if (digit || started || (place == 1 && whole)) {
            *p++ = (char)('0' + digit);
            started = true;
        }
    }
    *p++ = '.';
    *p++ = (char)('0' + magnitude % 10);
    *p = '\0';
}
