// The mission's game camera: each frame it decides where the eye stands and where
// it looks from the hero's position, state, heading and height, and hands that to
// the renderer's eased camera. Three follow modes (default, classic, rotating)
// and three short views (leap-kill orbit, death, tutorial close-up).
#pragma once
#include "Lib3D/Vector.h"
#include "common/Types.h"

class Level;
class ILevelHero;
class StoragePack;

class CGameCamera {
public:
    enum : u8 {
        CAM_NORMAL = 0,
        CAM_DEATH_START = 1,
        CAM_DEATH_ZOOM_IN = 2,
        CAM_DEATH_ROTATE = 3,
        CAM_TUTORIAL_ZOOM_IN = 4,
        CAM_TUTORIAL_IDLE = 5,
        CAMDEATH_MAX = 6,
    };
    // Bytes of the checkpoint record.
    enum { RECORD_SIZE = 7 * 12 + 5 * 4 + 1 };

    // Fixed values of the follow modes.
    enum {
        eyeOffset_h_max_for_underground = 1000,
        eyeOffset_x_min_combat = -10,
        eyeOffset_x_max_combat = 10,
        eyeOffset_zoomed_h_walk = 400,
        eyeOffset_zoomed_l_walk = 1000,
        eyeOffset_zoomed_h_combat = 250,
        eyeOffset_zoomed_l_combat = 800,
        Hori_MaxOffset_Run = 200,
        Diag_MaxOffset_Run = 200,
        Hori_MaxOffset_Walk = 150,
        Diag_MaxOffset_Walk = 140,
        MoveOffset = 100,
    };
    // Initial values of the script-settable tuning.
    enum {
        k_eyeOffset_x_min_other = -100,
        k_eyeOffset_x_max_other = 100,
        k_eyeOffset_l_min = 1000,
        k_eyeOffset_l_max = 1200,
        k_eyeOffset_h_min = 300,
        k_eyeOffset_h_max = 2600,
        k_lookAt_offset_z_min = 150,
        k_lookAt_offset_z_max = -400,
        k_target_x_offset_from_midle = 60,
        k_Vertical_Back_Offset = -400,
        k_Vertical_Front_Offset = 200,
    };
    // Leap-kill orbit and death view.
    enum {
        HAWK_CAM_DIST = 240, k_HAWK_CAM_DIST = HAWK_CAM_DIST,
        HAWK_CAM_HIGH = 200, k_HAWK_CAM_HIGH = HAWK_CAM_HIGH,
        HAWK_CAM_ANGLE_INIT = -90, k_HAWK_CAM_ANGLE_INIT = HAWK_CAM_ANGLE_INIT,
        HAWK_CAM_POSITION_NUM = 6, k_HAWK_CAM_POSITION_NUM = HAWK_CAM_POSITION_NUM,
        HAWK_CAM_FREEZE_FRAMES = 8, k_HAWK_CAM_FREEZE_FRAMES = HAWK_CAM_FREEZE_FRAMES,
        FAILURE_CAM_DIST = 340, k_FAILURE_CAM_DIST = FAILURE_CAM_DIST,
        FAILURE_CAM_HIGH = 100, k_FAILURE_CAM_HIGH = FAILURE_CAM_HIGH,
        DEATH_CAM_DIST = 480, k_DEATH_CAM_DIST = DEATH_CAM_DIST,
        DEATH_CAM_HIGH = 400, k_DEATH_CAM_HIGH = DEATH_CAM_HIGH,
        DEATH_CAM_ROT_SPEED = 8, k_DEATH_CAM_ROT_SPEED = DEATH_CAM_ROT_SPEED,
    };

    explicit CGameCamera(Level* level);
    CGameCamera(const CGameCamera&) = delete;
    CGameCamera& operator=(const CGameCamera&) = delete;

    void Init();
    void Set(const Vector3d& eye, const Vector3d& target, int fov, bool immediate);
    void MoveToPosition(Vector3d p);
    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }

    // Follow modes; every caller passes step 1, force 1 only the checkpoint load.
    void Update(int step, signed char force);
    void UpdateNew(int step, signed char force);
    void UpdateRotatingCamera(int step, signed char force);
    void SetDesiredCamPos();
    void SetDesiredCamPosNew();
    bool IsQuorvanOnRoof();

    // Leap-kill orbit: true when it placed the camera this frame.
    bool UpdateQuorvanationCamera(int);
    // Death view or tutorial close-up, by the state: 1.
    int UpdateDeathCamera(int);
    void StartDeathCamera() { m_state = CAM_DEATH_ZOOM_IN; }

    int SaveCamera(StoragePack* pack);
    void LoadCamera(StoragePack* pack);

    Level* m_pLevel;
    Vector3d m_eyePos;
    Vector3d m_targetPos;
    Vector3d m_targetPos2;
    Vector3d m_desiredTargetPos;
    int m_fov;
    Vector3d m_eyePosAttractor;
    Vector3d m_targetPosAttractor;
    int m_fovAttractor;
    int m_hawkQuorvanationFrame;
    int m_hawkQuorvanationFrameFreeze;
    int m_nfr_old;
    int m_state;
    bool m_isCamUpdateForced;
    Vector3d m_lastEyeOffset;

    static int m_game_fov;
    static int m_forceUpdateAfterCutscene;
    static int m_combatCameraUpdate;

    // Working copies of the level's camera fields; they live for the whole run.
    static int eyeOffset_x_min_other, eyeOffset_x_max_other;
    static int eyeOffset_l_min, eyeOffset_l_max;
    static int eyeOffset_h_min, eyeOffset_h_max;
    static int lookAt_offset_z_min, lookAt_offset_z_max;
    static int target_x_offset_from_midle;
    static int Vertical_Back_Offset, Vertical_Front_Offset;

    // The rotating camera's control angle for a bearing 0..4095 from the centre:
    // the level's eight angles as four pairs, one per quarter turn.
    static int RotatingControlAngle(const int angles[8], int bearing);

private:
    // What a follow update reads of the hero once per frame.
    struct Frame {
        ILevelHero* hero;
        int state, prevState, anim;
        Vector3d pos;
        bool combat, walking, meshGround;
    };
    void ReadHero(Frame& f, bool combat);
    // Reads the hero and runs the shared start of a follow update: true while the
    // camera recovers from a cutscene (a forced update).
    bool BeginFrame(Frame& f, bool combat);
    void FovTransitionStart();
    void EndFrame();
    void RefreshXOffsets();
    void RefreshLHOffsets();
    void RefreshNewCameraOffsets();
    // Eye height and distance above and behind the followed point.
    void EyeHeightAndDistance(const Frame& f, int& h, int& l);
    int LookAtHeight(int z) const;
    static int LateralOffset(int dir, int xmin, int xmax);
    int Hysteresis(int xo, int xmin, int xmax) const;
    static void CombatLateralRange(const Frame& f, int& xmin, int& xmax);
    // The lateral range of the eye: the combat range or the script-tuned one.
    void LateralRange(const Frame& f, int& xmin, int& xmax);
    // Chooses the eye offset and, when the view refreshes this frame, looks from
    // it at the followed point; returns whether it refreshed.
    bool AimFromEyeOffset(const Frame& f, bool active, int xmin, int xmax, int l, int h);
    static bool IsIdleState(const Frame& f);
    static bool IsCombatView(ILevelHero* hero);
    static bool IsRotatingCombatView(ILevelHero* hero);
    void EaseAll();
    void SetRendererFov();

    Frame m_frame;
};
