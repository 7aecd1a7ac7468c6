// The mission resource at the end of each mission block: waypoints, categories,
// mission strings, scripts and cutscenes, read into one buffer whose records
// point into the same buffer.
//
// Format (little-endian): tag "be", s32 B (table bytes on the original machine),
// five s32 not read, sixteen s16 counts (W waypoints, P waypoint properties, K
// links, C children, G categories, Q properties per category, E category
// properties, S strings, F string bytes, R scripts, A script actions, H script
// parameters, U cutscenes, O cutscene actors, X cutscene actions, V cutscene
// parameters), then the sections "wp", "ca", "tx", "sc" and "cs".
#pragma once
#include <cstddef>

#include "common/Types.h"

class LZMAFile;

struct WP_CHILD {
    s16 x, y, z;
    s16 flags;
    s16 actorId;
    s16 timer;
};

struct WAYPOINT {
    s16 id;
    s16 x, y, z;
    s16 script;
    s16 type;
    s16 nLinks, nChildren, nProps;
    s16 areaMode, radius1, radius2;
    s32 flags;
    s16* pProps;
    s16* pLinks; // linked waypoint ids
    WP_CHILD* pChildren;
    s16 actorId;
    s16 timer; // countdown in frames
};

struct CATEGORY {
    s32 id;
    s16* pProps;
};

struct STRING {
    s32 id;
    u8* pString; // zero-terminated
};

struct SCRIPT_ACTION {
    s16 type, nParams;
    s16* pParams;
};

struct SCRIPT {
    s16 id, categ, stance, prob, nActions, nParams;
    SCRIPT_ACTION* pActions;
};

struct ACTOR {
    s16 id, type, startWp, startCh;
};

struct CUTSCENE_ACTION {
    s8 inUse;
    s8 cls;
    s16 crtTime;
    s16 type, nParams, name, sync, time, dummy;
    s16* pParams;
};

struct CUTSCENE {
    s16 id, finalOnly, nActions, nFinalActions, nActors, nParams;
    ACTOR* pActors;
    CUTSCENE_ACTION* pActions;
    CUTSCENE_ACTION* pFinalActions; // follow the ordinary actions in the action table
};

// What the resource needs of the level that owns it: the game's random draw
// (both ends included, in either order).
class IResourceLevel {
public:
    virtual ~IResourceLevel() {}
    virtual int getRand(int a, int b) = 0;
};

class CGameResource {
public:
    enum { MAX_SCRIPT_CANDIDATES = 50 };
    // The sixteen counts of the head.
    struct Counts;

    explicit CGameResource(IResourceLevel* level = nullptr);
    virtual ~CGameResource();
    CGameResource(const CGameResource&) = delete;
    CGameResource& operator=(const CGameResource&) = delete;

    // Frees any previous tables and reads a resource at the stream's position: 0, or
    // -1 for a wrong tag, a negative count, a declared size B below what the counts
    // need, a record whose counts run past the totals of the head, or no memory.
    int Load(LZMAFile* stream);
    int CleanUp();

    // set >= 0: the script at that index (null past the table). Otherwise a weighted
    // random choice among the scripts of the category and stance (see the .cpp).
    SCRIPT* GetScript(int category, int stance, int set);
    // Index of a record of the script table, -1 for any other pointer.
    int GetScriptID(SCRIPT* script);
    WAYPOINT* WaypointById(int id);
    // Restarts a countdown at the waypoint's first property * 40 / 16 (clamped to 16
    // bits): the waypoint's and all its children's for child < 0, else that child's.
    // Nothing happens for an index out of range or a waypoint without properties.
    void ResetTimer(int waypoint, int child);
    // The child's timer, or the waypoint's when child is negative or past its
    // children; 0 for a waypoint index out of range.
    int GetTimer(int waypoint, int child);

    u8* m_tmpBuff; // end of the tables in the buffer
    IResourceLevel* pLevel;
    WAYPOINT* m_waypoints;
    s16* m_wpProps;
    s16* m_wpLinks;
    WP_CHILD* m_wpChildren;
    int m_nWaypoints;
    int m_nCategs;
    int m_nCategProps;
    CATEGORY* m_pCategs;
    s16* m_categProps;
    int m_nStrings;
    u8* m_stringBuffer;
    STRING* m_pStrings;
    int m_nScripts;
    SCRIPT_ACTION* m_scriptActions;
    s16* m_scriptParams;
    SCRIPT* m_pScripts;
    int m_nCutscenes;
    ACTOR* m_cutsceneActors;
    CUTSCENE_ACTION* m_cutsceneActions;
    s16* m_cutsceneParams;
    CUTSCENE* m_pCutscenes;
    u8* m_buffer;
    int m_bufferSize;

private:
    bool PlaceTables(const Counts& c);
    bool ReadWaypoints(LZMAFile* f, const Counts& c);
    bool ReadCategories(LZMAFile* f, const Counts& c);
    bool ReadStrings(LZMAFile* f, const Counts& c);
    bool ReadScripts(LZMAFile* f, const Counts& c);
    bool ReadCutscenes(LZMAFile* f, const Counts& c);
    bool ReadCutsceneActions(LZMAFile* f, const Counts& c, CUTSCENE_ACTION* actions, int n, int& params);
    void MakeChildrenAbsolute();
};
