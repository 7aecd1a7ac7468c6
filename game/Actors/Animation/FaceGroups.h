// Groups the faces of a mesh by material id in order of first appearance, as
// the mesh builders of every kind need. Works in fixed scratch tables.
#pragma once
#include "common/Types.h"

class CFaceGroups {
public:
    enum { MAX_GROUPS = 255, MAX_FACES = 32768 };

    u16 m_ids[MAX_GROUPS];
    u16 m_counts[MAX_GROUPS];
    u16 m_fill[MAX_GROUPS];
    int m_nGroups;
    static u8 s_faceGroup[MAX_FACES];

    // materialOf(i) gives face i's material id. False with more than MAX_GROUPS
    // distinct ids or more than MAX_FACES faces.
    template <class F> bool Build(int nf, F materialOf)
    {
        m_nGroups = 0;
        if (nf < 0 || nf > MAX_FACES)
            return false;
        for (int i = 0; i < nf; ++i) {
            const u16 id = (u16)materialOf(i);
            int g = m_nGroups - 1;
            while (g >= 0 && m_ids[g] != id)
                --g;
            if (g < 0) {
                if (m_nGroups == MAX_GROUPS)
                    return false;
                g = m_nGroups++;
                m_ids[g] = id;
                m_counts[g] = 0;
                m_fill[g] = 0;
            }
            ++m_counts[g];
            s_faceGroup[i] = (u8)g;
        }
        return true;
    }

    // Every face in one group (the first material's id; 0 for no faces).
    void Single(int nf)
    {
        const u16 id = m_nGroups > 0 ? m_ids[0] : 0;
        m_nGroups = 1;
        m_ids[0] = id;
        m_counts[0] = (u16)nf;
        m_fill[0] = 0;
        for (int i = 0; i < nf; ++i)
            s_faceGroup[i] = 0;
    }

    // The group of face i and its next free slot there.
    int Group(int i) const { return s_faceGroup[i]; }
    int NextSlot(int g) { return m_fill[g]++; }
};
