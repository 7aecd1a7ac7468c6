// A fading ribbon behind a moving point: a ring of segments that age by one tick
// per Update and vanish after T1 + T2 ticks, the texture's v following the age.
// A point trail draws two crossing ribbons around a path of single points (thrown
// objects, projectiles); a plane trail draws one flat ribbon between two moving
// points (the sword's hilt and tip).
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Mesh.h"

class CLib3D;
class TTexture;

class CTrailMesh : public CMesh {
public:
    enum { COLOR_ROWS = 5 };
    static const u8 trailColors[COLOR_ROWS][3];
    static const u8 trailFirstColors[COLOR_ROWS][3];

    u16 m_scaleX, m_scaleY, m_scaleZ;
    CMatrix44 tm;
    int m_size;
    int m_num_segments;
    int m_first_segment_onScreen;
    int m_num_segments_onScreen;
    int m_add_x, m_add_y;
    u8 m_bIsUsed;
    u8 m_IsClear;
    u8 m_isPlaneTrail;
    u16* m_SegmentLife;
    int m_U1, m_U2, m_T1, m_T2;
    TTexture** m_pTexture;
    int m_trailColor;

    explicit CTrailMesh(short id);
    ~CTrailMesh() override;

    // 1 on success; 0 when an allocation fails or the timing cannot be drawn
    // (t1 below 2, t2 below 1) or the ring size is not 1 to MAX_SEGMENTS.
    int CreateTrail(int num_segments, int TrailWidth, int TextureID, int t1, int t2, int UT1, int UT2);
    void SetDir(int Dir);
    void ClearPoints();
    // Both do nothing on a trail without geometry. On a full ring the oldest
    // segment gives its slot to the new one.
    void AddPoint(int X, int Y, int Z);
    void AddSwordPoints(int X1, int Y1, int Z1, int X2, int Y2, int Z2);
    void AddFace(int Idx, int vA, int vB, int vC);
    void AddFace(int Idx, int vA, int vB, int vC, unsigned char firstColorsForA, unsigned char firstColorsForB,
                 unsigned char firstColorsForC);
    void Update();
    int GetUV(int segmentLife) const;
    // 0 when nothing is drawn, else 1.
    virtual int render(CLib3D* pLib3D, unsigned int rFlags, signed char UseBBTest);
    int renderPlaneTrail(CLib3D* pLib3D, unsigned int rFlags);

    enum { MAX_SEGMENTS = 0xFFFF / 4 - 4 };

private:
    void FreeTrail();
    bool HasGeometry() const { return m_baseMesh && m_SegmentLife; }
    // Ring slot of the next segment; a full ring drops its oldest segment first.
    int NextSlot();
    void PushSegment(int s);
    void SetPointEdge(TVertex* v, int first, int X, int Y, int Z) const;
    // The colour row, row 0 for a value outside the tables.
    int ColorRow() const;
    int DrawSegments(CLib3D* pLib3D, int facesPerSegment);
};
