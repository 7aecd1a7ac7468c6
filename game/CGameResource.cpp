/*
 * Loads a compressed level resource. The file has a "be" head with a declared size and sixteen
 * counts, followed by the waypoint, category, string, script and cutscene sections, each behind a
 * two-letter tag. PlaceTables carves one zeroed buffer into fifteen aligned tables sized from the
 * counts. Each record's lists are then read into the next free part of a shared pool through Take,
 * which keeps every list within its table. Once every section is read, child positions are made
 * absolute. GetScript, the timers and the lookups all work on these tables until the next Load or
 * CleanUp.
 */
#include "CGameResource.h"

#include <cstdint>

#include "common/LZMAFile.h"

// Filled in head order by Load, each as a signed 16-bit value, and rejected when negative.
struct CGameResource::Counts {
    int W, P, K, C, G, Q, E, S, F, R, A, H, U, O, X, V;
};

namespace {

// Rounds up to even: 3 becomes 4 and 4 stays 4.
int Even(int n) { return n + (n & 1); }

// The table bytes the head's B was computed for: the original records with 4-byte
// pointers. Files are checked against it; the buffer itself is sized from our records.
int64_t DeclaredLayoutSize(const CGameResource::Counts& c)
{
    // A file whose counts need more than its declared size is rejected. One waypoint and nothing
    // else gives 44. F is rounded up to a multiple of 4, so 5 counts as 8.
    return 44ll * c.W + 2ll * Even(c.P) + 2ll * Even(c.K) + 12ll * Even(c.C) + 8ll * c.G + 2ll * Even(c.E) +
           8ll * c.S + ((c.F + 3) & ~3) + 16ll * c.R + 8ll * c.A + 2ll * Even(c.H) + 24ll * c.U + 8ll * c.O +
           20ll * c.X + 2ll * Even(c.V);
}

bool ReadTag(LZMAFile* f, const char* tag)
{
    char t[2] = {0, 0};
    f->read(t, 2);
    return t[0] == tag[0] && t[1] == tag[1];
}

s16 ReadS16(LZMAFile* f) { return static_cast<s16>(f->readShort()); }

// Takes n entries of a table of `total`, of which `used` are taken: false when
// n is negative or would pass the total.
bool Take(int n, int& used, int total)
{
    // The test is written as n > total - used so that used + n is never formed. With a total of
    // 10, 8 used and n = 3, it fails.
    if (n < 0 || n > total - used)
        return false;
    used += n;
    return true;
}

void ReadValues(LZMAFile* f, s16* out, int n)
{
    for (int i = 0; i < n; i++)
        out[i] = ReadS16(f);
}

// A list of values after its count, placed next in its pool of `total`: false,
// with no values, when the count is negative or would pass the pool.
bool ReadCountedValues(LZMAFile* f, s16& n, s16*& values, s16* pool, int& used, int total)
{
    // On failure the count becomes 0, no values are read, and values points just past the entries
    // taken so far.
    n = ReadS16(f);
    values = pool + used;
    if (!Take(n, used, total)) {
        n = 0;
        return false;
    }
    ReadValues(f, values, n);
    return true;
}

// Cutscene frames are stored in 1/16 units of the original rate; this rate is 20/16
// of it. Negative times are markers and stay; times that no longer fit 16 bits clamp.
s16 ConvertCutsceneTime(s16 t)
{
    if (t < 0)
        return t;
    // The multiplication is done in int, so it cannot overflow 16 bits. 160 becomes 200, while
    // 30000 would give 37500 and clamps to 32767.
    int converted = t * 20 / 16;
    return static_cast<s16>(converted > INT16_MAX ? INT16_MAX : converted);
}

} // namespace

// A buffer size of -1 marks that nothing is loaded.
CGameResource::CGameResource(IResourceLevel* level)
    : m_tmpBuff(nullptr), pLevel(level), m_waypoints(nullptr), m_wpProps(nullptr), m_wpLinks(nullptr),
      m_wpChildren(nullptr), m_nWaypoints(0), m_nCategs(0), m_nCategProps(0), m_pCategs(nullptr),
      m_categProps(nullptr), m_nStrings(0), m_stringBuffer(nullptr), m_pStrings(nullptr), m_nScripts(0),
      m_scriptActions(nullptr), m_scriptParams(nullptr), m_pScripts(nullptr), m_nCutscenes(0),
      m_cutsceneActors(nullptr), m_cutsceneActions(nullptr), m_cutsceneParams(nullptr), m_pCutscenes(nullptr),
      m_buffer(nullptr), m_bufferSize(-1)
{
}

CGameResource::~CGameResource()
{
    CleanUp();
}

// Only m_buffer is owned; every table pointer points into it, so those are only cleared.
int CGameResource::CleanUp()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_bufferSize = -1;
    m_tmpBuff = nullptr;
    m_waypoints = nullptr;
    m_wpProps = m_wpLinks = m_categProps = m_scriptParams = m_cutsceneParams = nullptr;
    m_wpChildren = nullptr;
    m_pCategs = nullptr;
    m_stringBuffer = nullptr;
    m_pStrings = nullptr;
    m_scriptActions = nullptr;
    m_pScripts = nullptr;
    m_cutsceneActors = nullptr;
    m_cutsceneActions = nullptr;
    m_pCutscenes = nullptr;
    m_nWaypoints = m_nCategs = m_nCategProps = m_nStrings = m_nScripts = m_nCutscenes = 0;
    return 0;
}

int CGameResource::Load(LZMAFile* f)
{
    // Whatever a previous load placed is freed first.
    CleanUp();
    if (!f || !ReadTag(f, "be"))
        return -1;
    // The declared size is followed by 20 bytes that are skipped.
    int declaredSize = f->readInt();
    f->skip(20);
    Counts c;
    int* counts[] = {&c.W, &c.P, &c.K, &c.C, &c.G, &c.Q, &c.E, &c.S,
                     &c.F, &c.R, &c.A, &c.H, &c.U, &c.O, &c.X, &c.V};
    // A negative count aborts before any allocation.
    for (int* n : counts) {
        *n = ReadS16(f);
        if (*n < 0)
            return -1;
    }
    // The declared size is checked before anything is allocated. A failed check or placement
    // leaves the resource empty.
    if (DeclaredLayoutSize(c) > declaredSize || !PlaceTables(c)) {
        CleanUp();
        return -1;
    }
    // A failing section leaves the tables read so far until the next Load or CleanUp.
    if (!ReadWaypoints(f, c) || !ReadCategories(f, c) || !ReadStrings(f, c) || !ReadScripts(f, c) ||
        !ReadCutscenes(f, c))
        return -1;
    // Runs only once every section has succeeded.
    MakeChildrenAbsolute();
    return 0;
}

bool CGameResource::PlaceTables(const Counts& c)
{
    // Every table starts on a boundary that suits any record.
    const size_t align = alignof(WAYPOINT) > alignof(CUTSCENE) ? alignof(WAYPOINT) : alignof(CUTSCENE);
    // Fifteen tables, since Q only sets the number of properties per category and has no table of
    // its own.
    size_t offsets[15];
    const size_t sizes[15] = {
        sizeof(WAYPOINT) * c.W,
        sizeof(s16) * c.P,
        sizeof(s16) * c.K,
        sizeof(WP_CHILD) * c.C,
        sizeof(CATEGORY) * c.G,
        sizeof(s16) * c.E,
        sizeof(STRING) * c.S,
        static_cast<size_t>(c.F) + c.S, // each string gets a terminator
        sizeof(SCRIPT) * c.R,
        sizeof(SCRIPT_ACTION) * c.A,
        sizeof(s16) * c.H,
        sizeof(CUTSCENE) * c.U,
        sizeof(ACTOR) * c.O,
        sizeof(CUTSCENE_ACTION) * c.X,
        sizeof(s16) * c.V,
    };
    size_t at = 0;
    for (int i = 0; i < 15; i++) {
        offsets[i] = at;
        // Each slice is rounded up to the alignment; with an alignment of 8, a 12-byte slice takes
        // 16.
        at += (sizes[i] + align - 1) / align * align;
    }
    // The total has to fit in the int m_bufferSize.
    if (at > INT32_MAX)
        return false;
    // The () zero-fills the buffer, which is what ends each string. A size of 1 is used when every
    // table is empty.
    m_buffer = new u8[at > 0 ? at : 1]();
    if (!m_buffer)
        return false;
    m_bufferSize = static_cast<int>(at);
    m_tmpBuff = m_buffer + at;
    u8* b = m_buffer;
    m_waypoints = reinterpret_cast<WAYPOINT*>(b + offsets[0]);
    m_wpProps = reinterpret_cast<s16*>(b + offsets[1]);
    m_wpLinks = reinterpret_cast<s16*>(b + offsets[2]);
    m_wpChildren = reinterpret_cast<WP_CHILD*>(b + offsets[3]);
    m_pCategs = reinterpret_cast<CATEGORY*>(b + offsets[4]);
    m_categProps = reinterpret_cast<s16*>(b + offsets[5]);
    m_pStrings = reinterpret_cast<STRING*>(b + offsets[6]);
    m_stringBuffer = b + offsets[7];
    m_pScripts = reinterpret_cast<SCRIPT*>(b + offsets[8]);
    m_scriptActions = reinterpret_cast<SCRIPT_ACTION*>(b + offsets[9]);
    m_scriptParams = reinterpret_cast<s16*>(b + offsets[10]);
    m_pCutscenes = reinterpret_cast<CUTSCENE*>(b + offsets[11]);
    m_cutsceneActors = reinterpret_cast<ACTOR*>(b + offsets[12]);
    m_cutsceneActions = reinterpret_cast<CUTSCENE_ACTION*>(b + offsets[13]);
    m_cutsceneParams = reinterpret_cast<s16*>(b + offsets[14]);
    return true;
}

bool CGameResource::ReadWaypoints(LZMAFile* f, const Counts& c)
{
    if (!ReadTag(f, "wp"))
        return false;
    // These cursors run across all waypoints, so each waypoint's lists follow straight after those
    // of the waypoint before.
    int props = 0, links = 0, children = 0;
    for (int i = 0; i < c.W; i++) {
        WAYPOINT& w = m_waypoints[i];
        w.id = ReadS16(f);
        w.script = ReadS16(f);
        w.type = ReadS16(f);
        w.x = ReadS16(f);
        w.y = ReadS16(f);
        w.z = ReadS16(f);
        w.flags = ReadS16(f);
        w.areaMode = ReadS16(f);
        w.radius1 = ReadS16(f);
        w.radius2 = ReadS16(f);
        // Properties, then links, then children, in the order the file stores them.
        if (!ReadCountedValues(f, w.nProps, w.pProps, m_wpProps, props, c.P) ||
            !ReadCountedValues(f, w.nLinks, w.pLinks, m_wpLinks, links, c.K))
            return false;
        w.nChildren = ReadS16(f);
        w.pChildren = m_wpChildren + children;
        if (!Take(w.nChildren, children, c.C))
            return false;
        for (int k = 0; k < w.nChildren; k++) {
            WP_CHILD& ch = w.pChildren[k];
            ch.flags = ReadS16(f);
            ch.x = ReadS16(f);
            ch.y = ReadS16(f);
            ch.z = ReadS16(f);
        }
        // Counts only finished waypoints, so a failure leaves earlier ones usable and
        // MakeChildrenAbsolute skips the rest.
        m_nWaypoints = i + 1;
    }
    return true;
}

bool CGameResource::ReadCategories(LZMAFile* f, const Counts& c)
{
    if (!ReadTag(f, "ca"))
        return false;
    // Every category takes exactly Q properties from a pool of E: four categories with Q = 3 need
    // E of at least 12.
    m_nCategProps = c.Q;
    int props = 0;
    for (int i = 0; i < c.G; i++) {
        CATEGORY& cat = m_pCategs[i];
        cat.id = ReadS16(f);
        // A value that is read and discarded.
        ReadS16(f);
        cat.pProps = m_categProps + props;
        if (!Take(c.Q, props, c.E))
            return false;
        ReadValues(f, cat.pProps, c.Q);
        m_nCategs = i + 1;
    }
    return true;
}

bool CGameResource::ReadStrings(LZMAFile* f, const Counts& c)
{
    if (!ReadTag(f, "tx"))
        return false;
    int bytes = 0;
    u8* at = m_stringBuffer;
    for (int i = 0; i < c.S; i++) {
        STRING& s = m_pStrings[i];
        s.id = ReadS16(f);
        // A negative length fails Take.
        int length = ReadS16(f);
        if (!Take(length, bytes, c.F))
            return false;
        s.pString = at;
        if (length > 0)
            f->read(at, static_cast<unsigned>(length));
        // Each string takes its length plus one byte, and the pool is F + S bytes so every
        // terminator fits. Lengths 3 and 5 start at 0 and 4 and end at 9, in a pool of 10.
        at += length + 1; // the zero of the buffer terminates it
        m_nStrings = i + 1;
    }
    return true;
}

bool CGameResource::ReadScripts(LZMAFile* f, const Counts& c)
{
    if (!ReadTag(f, "sc"))
        return false;
    int actions = 0, params = 0;
    for (int i = 0; i < c.R; i++) {
        SCRIPT& s = m_pScripts[i];
        s.id = ReadS16(f);
        s.prob = ReadS16(f);
        s.categ = ReadS16(f);
        s.stance = ReadS16(f);
        s.nActions = ReadS16(f);
        s.pActions = m_scriptActions + actions;
        if (!Take(s.nActions, actions, c.A))
            return false;
        // The script is counted once its action slice is reserved, before its actions are read.
        m_nScripts = i + 1;
        for (int k = 0; k < s.nActions; k++) {
            SCRIPT_ACTION& a = s.pActions[k];
            a.type = ReadS16(f);
            if (!ReadCountedValues(f, a.nParams, a.pParams, m_scriptParams, params, c.H))
                return false;
        }
    }
    return true;
}

bool CGameResource::ReadCutsceneActions(LZMAFile* f, const Counts& c, CUTSCENE_ACTION* actions, int n,
                                        int& params)
{
    for (int k = 0; k < n; k++) {
        CUTSCENE_ACTION& a = actions[k];
        a.type = ReadS16(f);
        // The class is stored in 8 bits.
        a.cls = static_cast<s8>(ReadS16(f));
        a.name = ReadS16(f);
        a.sync = ReadS16(f);
        a.time = ConvertCutsceneTime(ReadS16(f));
        if (!ReadCountedValues(f, a.nParams, a.pParams, m_cutsceneParams, params, c.V))
            return false;
    }
    return true;
}

bool CGameResource::ReadCutscenes(LZMAFile* f, const Counts& c)
{
    if (!ReadTag(f, "cs"))
        return false;
    // Shared cursors across cutscenes. The final actions are reserved from the same pool straight
    // after the normal ones: with 2 actions and 1 final action starting at 0, the actions are 0
    // and 1 and the final action is 2.
    int actors = 0, actions = 0, params = 0;
    for (int i = 0; i < c.U; i++) {
        CUTSCENE& cs = m_pCutscenes[i];
        cs.id = ReadS16(f);
        cs.finalOnly = ReadS16(f);
        cs.nActors = ReadS16(f);
        cs.nActions = ReadS16(f);
        cs.nFinalActions = ReadS16(f);
        cs.pActors = m_cutsceneActors + actors;
        cs.pActions = m_cutsceneActions + actions;
        if (!Take(cs.nActors, actors, c.O) || !Take(cs.nActions, actions, c.X))
            return false;
        cs.pFinalActions = m_cutsceneActions + actions;
        if (!Take(cs.nFinalActions, actions, c.X))
            return false;
        m_nCutscenes = i + 1;
        for (int k = 0; k < cs.nActors; k++) {
            ACTOR& a = cs.pActors[k];
            a.id = ReadS16(f);
            a.type = ReadS16(f);
            a.startWp = ReadS16(f);
            a.startCh = ReadS16(f);
        }
        if (!ReadCutsceneActions(f, c, cs.pActions, cs.nActions, params) ||
            !ReadCutsceneActions(f, c, cs.pFinalActions, cs.nFinalActions, params))
            return false;
    }
    return true;
}

// Children are stored as x,y offsets from their waypoint; the waypoint's x and y are added, and z
// is left alone. With the waypoint at x = 100, a child at 20 becomes 120, truncated to 16 bits.
// Each call adds the offsets again.
void CGameResource::MakeChildrenAbsolute()
{
    for (int i = 0; i < m_nWaypoints; i++) {
        WAYPOINT& w = m_waypoints[i];
        for (int k = 0; k < w.nChildren; k++) {
            w.pChildren[k].x = static_cast<s16>(w.pChildren[k].x + w.x);
            w.pChildren[k].y = static_cast<s16>(w.pChildren[k].y + w.y);
        }
    }
}

// A set of 0 or more picks that script by index, or null if it is past the end. Otherwise, up to
// MAX_SCRIPT_CANDIDATES scripts matching both category and stance are weighted by prob.
SCRIPT* CGameResource::GetScript(int category, int stance, int set)
{
    if (set >= 0)
        return set < m_nScripts ? &m_pScripts[set] : nullptr;
    int found[MAX_SCRIPT_CANDIDATES];
    int nFound = 0, total = 0;
    for (int i = 0; i < m_nScripts && nFound < MAX_SCRIPT_CANDIDATES; i++) {
        if (m_pScripts[i].categ == category && m_pScripts[i].stance == stance) {
            found[nFound++] = i;
            total += m_pScripts[i].prob;
        }
    }
    if (nFound > 0) {
        // Without a level there is no random source: the draw is 0.
        int r = pLevel ? pLevel->getRand(0, total) : 0;
        int sum = 0;
        for (int k = 0; k < nFound; k++) {
            SCRIPT* s = &m_pScripts[found[k]];
            if (sum <= r && r < sum + s->prob)
                return s;
            sum += s->prob;
        }
        return &m_pScripts[0];
    }
    // With no match it returns script 0 if its prob is non-zero, otherwise script 1 if there is
    // one, otherwise null.
    if (m_nScripts > 0 && m_pScripts[0].prob != 0)
        return &m_pScripts[0];
    return m_nScripts > 1 ? &m_pScripts[1] : nullptr;
}

// Turns a pointer back into its table index. Null, a pointer outside the table and one that is not
// on a record boundary all give -1.
int CGameResource::GetScriptID(SCRIPT* script)
{
    if (!script || !m_pScripts || m_nScripts <= 0)
        return -1;
    uintptr_t first = reinterpret_cast<uintptr_t>(m_pScripts);
    uintptr_t p = reinterpret_cast<uintptr_t>(script);
    if (p < first || (p - first) % sizeof(SCRIPT) != 0)
        return -1;
    uintptr_t index = (p - first) / sizeof(SCRIPT);
    return index < static_cast<uintptr_t>(m_nScripts) ? static_cast<int>(index) : -1;
}

// A linear search that returns the first waypoint with that id, or null.
WAYPOINT* CGameResource::WaypointById(int id)
{
    for (int i = 0; i < m_nWaypoints; i++)
        if (m_waypoints[i].id == id)
            return &m_waypoints[i];
    return nullptr;
}

// The waypoint is addressed by table index, not id. The timer is the first property times 40/16,
// so 8 gives 20, clamped to 16 bits. A child of 0 or more resets only that child; a negative child
// resets the waypoint and all its children. A child past the end, or a waypoint without
// properties, changes nothing.
void CGameResource::ResetTimer(int waypoint, int child)
{
    if (waypoint < 0 || waypoint >= m_nWaypoints)
        return;
    WAYPOINT& w = m_waypoints[waypoint];
    if (w.nProps <= 0 || child >= w.nChildren)
        return;
    int frames = w.pProps[0] * 40 / 16;
    s16 timer = static_cast<s16>(frames > INT16_MAX ? INT16_MAX : frames);
    if (child >= 0) {
        w.pChildren[child].timer = timer;
        return;
    }
    w.timer = timer;
    for (int k = 0; k < w.nChildren; k++)
        w.pChildren[k].timer = timer;
}

// A child out of range gives the waypoint's own timer.
int CGameResource::GetTimer(int waypoint, int child)
{
    if (waypoint < 0 || waypoint >= m_nWaypoints)
        return 0;
    WAYPOINT& w = m_waypoints[waypoint];
    if (child < 0 || child >= w.nChildren)
        return w.timer;
    return w.pChildren[child].timer;
}
