// The standings of the group kinds (trap wall, trap stones, a third kind): one
// value per kind, -20..20 and never 0, that can decide by chance whether a group
// turns friendly or hostile. The level owns one and sets every standing to 1 at
// each mission start; nothing in the game changes them afterwards.
#pragma once

class Level;

class CGroupStandings {
public:
    enum { NUM_TYPES = 3, MAX_STANDING = 20, SURE_STANDING = 10 };
    // Attitudes GetStandingResult decides: none, friendly, hostile.
    enum { RESULT_NONE = 0, RESULT_FRIENDLY = 1, RESULT_HOSTILE = 2 };

    int m_standings[NUM_TYPES];

    CGroupStandings() { InitStandings(1); }
    void InitStandings(int dval);
    // A kind outside 0..2 reads 0.
    int GetStanding(int type) const;
    // s + val clamped to -20..20; a sum of 0 becomes 1 when val > 0, else -1. A
    // kind outside 0..2 changes nothing.
    void UpdateStanding(int type, int val);
    void UpdateAllStandings(int value);
    // Below 10 either way the standing decides by chance (10 x |s| per mille
    // against a draw of 0..1000), from 10 on it decides for sure: RESULT_FRIENDLY
    // for s > 0, RESULT_HOSTILE otherwise; else RESULT_NONE (also without a level
    // to draw from, and for a kind outside 0..2).
    int GetStandingResult(int type, Level* pLevel) const;
};
