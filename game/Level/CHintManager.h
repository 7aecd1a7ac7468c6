// A short trail of where the hero has been and how it moved there (walked,
// climbed, fell, jumped): the records an NPC that follows the hero would use to
// take the same path. Updated once per level frame.
#pragma once

struct FollowHintTypes {
    enum _enum { HINT_WAYPOINT = 0, HINT_CLIMB = 1, HINT_FALL = 2, HINT_JUMP = 3 };
};

struct FollowHint {
    int m_x, m_y, m_z; // cm
    int m_dir;         // 0..4095
    int m_id;          // running number
    FollowHintTypes::_enum m_hint;
};

class CHintManager {
public:
    enum { MAX_RECORDS = 5, MAX_COUNT = 4, MIN_SQR_DIST = 12001 };
    // The hero states that make hints of their own.
    enum { HERO_JUMP = 7, HERO_FALL = 9, HERO_WALL_RUN = 11 };

    // What the trail reads of the hero each frame; the hero class implements it.
    class IHero {
    public:
        virtual ~IHero() {}
        // m_vPos: 16.16 metres.
        virtual void GetHintPosition(int& x, int& y, int& z) = 0;
        virtual int GetHintDir() = 0;
        virtual int GetHintState() = 0;
    };

    CHintManager();

    // The hero whose trail is kept (null: none, Update does nothing).
    void SetHero(IHero* hero) { m_pHero = hero; }
    void Update() { LookForHints(); }
    void LookForHints();
    // Pushes a record at the front; the count stays at most MAX_COUNT.
    void AddFollowHint(int x, int y, int z, int dir, FollowHintTypes::_enum hint);

    // The record nearest to (x, y) in the plane (64-bit squared distances; the newest
    // wins a tie), copied to hint when it lies within range cm: false when none does.
    // Only the plane counts: the height z is not compared.
    bool GetHint(int x, int y, int z, int range, FollowHint& hint) const;

    int GetNumFollowHints() const { return m_NumFollowHints; }
    const FollowHint& GetFollowHint(int i) const { return m_FollowHints[i < 0 || i >= MAX_RECORDS ? 0 : i]; }

private:
    FollowHint m_FollowHints[MAX_RECORDS]; // newest first
    int m_NumFollowHints;
    int m_last_hero_state;
    int m_next_hint_id;
    IHero* m_pHero;
};
