// A frames-per-second meter that formats its value with one decimal place.
#pragma once

class CFPSCounter {
public:
    // Longest text: "n", seven digits, ".", a digit and the terminator.
    enum { TEXT_SIZE = 12 };

    CFPSCounter() : m_nCurrentFPS(0), m_nTimeLastSec(0), m_nNumFrames(0), m_str{} {}
    virtual ~CFPSCounter() {}

    void Update() { ++m_nNumFrames; }
    void UpdateFPS(long in_nCurrentTimeMillisec);
    static void IntToStr(int a, char* aStr);

    int m_nCurrentFPS; // frames per second x 10
    long m_nTimeLastSec;
    long m_nNumFrames;
    char m_str[TEXT_SIZE];
};
