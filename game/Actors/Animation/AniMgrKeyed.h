// What the skeletal and vertex keyframe players share: the time of the current
// position on the object's track time line, and the per-material alpha, texture
// coordinate and colour tracks evaluated at a time.
#pragma once
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjKeyed.h"

class CAniMgrKeyed : public CAniMgr {
public:
    int GetAnimTime() override;
    // Each gives 1 and the track's value at `time`, or 0 when there is no track or key.
    int GetCurrentALPHA(int time, unsigned short& alpha, int mesh, int track) override;
    int GetCurrentUV(int time, int& u, int& v, int mesh, int face, int corner) override;
    int GetCurrentVC(int time, unsigned char& r, unsigned char& g, unsigned char& b, int mesh, int face,
                     int corner) override;
    // Writes the groups' alpha values from their alpha tracks.
    int UpdateMeshStart(CMesh* m, int mesh) override;
    // The root position and rotation of the object's root keys.
    void GetMovementOffset(VEC& out, int frame, int ani) override;
    void GetPivotRot(B_QUAT& out, int ani, int frm) override;
    using CAniMgr::GetPivotRot;

protected:
    CAniObjKeyed* Keyed() const { return static_cast<CAniObjKeyed*>(GetAniObj()); }
    // The position split into a whole frame and a blend weight, kept inside
    // the animation (no blend past its last frame); false without frames.
    bool SplitPosition(int ani, int pos, int& f, int& t) const;
    // The UV and colour tracks into the corners of the drawable mesh's faces.
    void ApplyFaceTracks(CMesh* m, int mesh);
};
