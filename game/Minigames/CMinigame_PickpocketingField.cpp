// The pickpocketing minigame's playing field: entities built from the sheet, the
// cover's bookkeeping by row spans, grabbing and dragging, and the pixel-row
// collision tests that block dragged and moving objects.
#include "Game.h"
#include "GameSprites.h"
#include "Minigames/CMinigame_Pickpocketing.h"
#include "Minigames/MinigameCommon.h"

#include <cstdlib>

namespace {
// Builds the field from one frame of the pickpocketing sheet and runs its rules each frame. Keys
// and objects start hidden under a copy of their shape. Brush stamps scrape that copy away span by
// span, and once under a fifth of it is left the entity is revealed and a finger may grab it. A
// drag moves the entity one pixel step at a time while row-span tests against the bag and the
// other entities zero the blocked axes and, outside the first pickpocket, cost timer time.
// InitEntitiesFromSprite fills the entity array, the stored indices and the finger slots the rest
// reads, and FreeEntities resets them.
enum {
    DECORATION_FLAGS = 255,
    REVEAL_PERCENT = 20,
    BRUSH_MODULE = 0,
    HIGHLIGHT_KEY_MODULE = 9,
    COLLIDE_MODULE_STEP = 10,
};

int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }
// A row with a negative start holds no pixels; rows emptied by this code get -1 at both ends.
bool Empty(const LINEBOUNDS& r) { return r.lineStart < 0; }
} // namespace

// Keys and objects are the only types that get a cover mask (m_usedMask), can be revealed and are
// counted by CheckIfAllObjectsAreRevealed.
bool CPickpocketMiniGame::IsKeyOrObject(int i) const
{
    const int t = m_pockEntities[i].m_entityType;
    return t == ENTITY_KEY || t == ENTITY_OBJECT;
}

// Rebuilds the field from frame n, where each module record whose flags are not 255 becomes one
// entity. It is refused when the sheet is missing, no record qualifies, a non-exit module has no
// shape, or the frame has no key or no bag. Early returns leave the entities built so far counted
// in m_nbEntities, so the next FreeEntities still releases them.
int CPickpocketMiniGame::InitEntitiesFromSprite(int n)
{
    FreeEntities();
    Sprite* sheet = Minigame::GetSprite(SPRITE_SLOT_PICKPOCKET);
    if (!sheet)
        return FIELD_REFUSED;
    m_revealMaskW = sheet->getModuleW(BRUSH_MODULE);
    const int brushH = sheet->getModuleH(BRUSH_MODULE);
    // The brush buffer is kept when its height matches and replaced otherwise; the width is only
    // recorded, for centring the stamps.
    if (m_revealMask && m_revealMaskH != brushH) {
        delete[] m_revealMask;
        m_revealMask = nullptr;
    }
    m_revealMaskH = brushH;
    if (!m_revealMask && brushH > 0) {
        m_revealMask = new LINEBOUNDS[brushH];
        if (!m_revealMask)
            return FIELD_NO_MEMORY;
    }
    const LINEBOUNDS* brush = sheet->GetModuleMask(BRUSH_MODULE);
    // Without a sheet mask every brush row is empty, so stamps scrape nothing.
    for (int r = 0; r < brushH; r++)
        m_revealMask[r] = brush ? brush[r] : LINEBOUNDS{-1, -1};

    // Two passes use the same filter: the first sizes the array exactly and the second fills it in
    // the same order.
    const int records = sheet->GetFModules(n);
    int count = 0;
    for (int i = 0; i < records; i++) {
        int index, flags;
        if (sheet->GetFrameModuleRecord(n, i, index, flags) && flags != DECORATION_FLAGS)
            count++;
    }
    if (count == 0)
        return FIELD_REFUSED;
    // Value-initialized with (); the speed loops and the pixel sum below count on fields starting
    // at zero.
    m_pockEntities = new PICKPOCKENTITY[count]();
    if (!m_pockEntities)
        return FIELD_NO_MEMORY;
    for (int i = 0; i < records; i++) {
        int module, flags;
        if (!sheet->GetFrameModuleRecord(n, i, module, flags) || flags == DECORATION_FLAGS)
            continue;
        PICKPOCKENTITY& e = m_pockEntities[m_nbEntities];
        const int index = m_nbEntities++;
        // Flags unpack two bits at a time: 37 (binary 100101) gives type 1, movement type 1, axis
        // bits 2 and reserved 0.
        e.m_entityType = flags & 3;
        e.m_movementType = (flags >> 2) & 3;
        e.m_movementFlags = (flags >> 4) & 3;
        e.m_reservedFlags = flags >> 6;
        e.m_currentX = sheet->GetFrameModuleX(n, i);
        e.m_currentY = sheet->GetFrameModuleY(n, i);
        e.m_moduleIdx = module;
        e.m_width = sheet->getModuleW(module);
        e.m_height = sheet->getModuleH(module);
        // Only the key gets highlight module 9. Keys and objects collide through the module 10
        // past their own, and the others get -1.
        e.m_highLightModuleIdx = e.m_entityType == ENTITY_KEY ? HIGHLIGHT_KEY_MODULE : -1;
        e.m_collideModuleIdx = IsKeyOrObject(index) ? module + COLLIDE_MODULE_STEP : -1;
        // With several keys, bags or exits in the frame, the last one's index is kept.
        if (e.m_entityType == ENTITY_KEY)
            m_keyEntityIdx = index;
        else if (e.m_entityType == ENTITY_BAG)
            m_bagEntityIdx = index;
        else if (e.m_entityType == ENTITY_EXIT)
            m_exitEntityIdx = index;
        // Each enabled axis (bit 0 for x, bit 1 for y) redraws getRand(-1, 1) until it is nonzero,
        // so a self-moving entity never stands still on that axis.
        if (e.m_movementType == MOVE_SELF) {
            while ((e.m_movementFlags & 1) && e.m_speedX == 0)
                e.m_speedX = pGame->getRand(-1, 1);
            while ((e.m_movementFlags & 2) && e.m_speedY == 0)
                e.m_speedY = pGame->getRand(-1, 1);
        }
        const LINEBOUNDS* shape = sheet->GetModuleMask(module);
        // Keys, objects and the bag collide by their shapes: one without is unplayable.
        if (!shape && e.m_entityType != ENTITY_EXIT)
            return FIELD_REFUSED;
        // m_mask keeps the whole shape for collisions, while m_usedMask is the still-covered part
        // that UpdateRevealMask trims. An entity of zero height gets neither mask, and both
        // collision tests return 0 for it.
        if (e.m_height > 0) {
            e.m_mask = new LINEBOUNDS[e.m_height];
            if (!e.m_mask)
                return FIELD_NO_MEMORY;
            for (int r = 0; r < e.m_height; r++)
                e.m_mask[r] = shape ? shape[r] : LINEBOUNDS{-1, -1};
            if (IsKeyOrObject(index)) {
                e.m_usedMask = new LINEBOUNDS[e.m_height];
                if (!e.m_usedMask)
                    return FIELD_NO_MEMORY;
                for (int r = 0; r < e.m_height; r++)
                    e.m_usedMask[r] = e.m_mask[r];
            }
        }
        // Span ends are inclusive, so a row spanning 3..7 adds 5 covered pixels.
        for (int r = 0; r < e.m_height; r++)
            if (!Empty(e.m_mask[r]))
                e.m_initialMaskPx += e.m_mask[r].lineEnd - e.m_mask[r].lineStart + 1;
        e.m_currentMaskPx = e.m_initialMaskPx;
    }
    // The exit is optional here; without one the key can never set victory.
    return m_keyEntityIdx < 0 || m_bagEntityIdx < 0 ? FIELD_REFUSED : FIELD_OK;
}

// Releases both masks of each entity, then resets the count, the stored indices and every finger
// slot, so no finger keeps an index into the next array. The brush buffer is kept for reuse.
void CPickpocketMiniGame::FreeEntities()
{
    for (int i = 0; m_pockEntities && i < m_nbEntities; i++) {
        delete[] m_pockEntities[i].m_mask;
        delete[] m_pockEntities[i].m_usedMask;
    }
    delete[] m_pockEntities;
    m_pockEntities = nullptr;
    m_nbEntities = 0;
    m_keyEntityIdx = m_bagEntityIdx = m_exitEntityIdx = -1;
    for (u8& f : m_fingerAssignments)
        f = NO_ENTITY;
}

// Stamps the brush centred on (x, y) onto the cover of each unrevealed key and object: W 16, H 16
// at (100, 50) puts its top-left at (92, 42). On each shared row the brush span is compared with
// the covered span in screen x. Because a row holds one span, the whole span goes or a piece is
// cut from one end, and m_currentMaskPx drops by the pixels cut.
void CPickpocketMiniGame::UpdateRevealMask(int x, int y)
{
    if (!m_revealMask)
        return;
    const int W = m_revealMaskW, H = m_revealMaskH;
    const int bx = x - (W >> 1), by = y - (H >> 1);
    for (int i = 0; i < m_nbEntities; i++) {
        PICKPOCKENTITY& e = m_pockEntities[i];
        if (!IsKeyOrObject(i) || e.m_revealed || !e.m_usedMask)
            continue;
        if (e.m_currentX > bx + W - 1 || bx > e.m_currentX + e.m_width || e.m_currentY > by + H - 1 ||
            by > e.m_currentY + e.m_height)
            continue;
        const int top = Max(by, e.m_currentY), bottom = Min(by + H - 1, e.m_currentY + e.m_height - 1);
        for (int row = top; row <= bottom; row++) {
            const LINEBOUNDS& b = m_revealMask[row - by];
            LINEBOUNDS& u = e.m_usedMask[row - e.m_currentY];
            if (Empty(b) || Empty(u))
                continue;
            const int b0 = bx + b.lineStart, b1 = bx + b.lineEnd;
            const int e0 = e.m_currentX + u.lineStart, e1 = e.m_currentX + u.lineEnd;
            int n = 0;
            // The brush covers the whole covered span, so the row is emptied.
            if (b0 <= e0 && e1 <= b1) {
                e.m_currentMaskPx -= e1 - e0 + 1;
                u.lineStart = u.lineEnd = -1;
                continue;
            }
            if (e0 < b0 && b1 < e1) {
                // The brush inside the span: the shorter outer part goes with it.
                if (b0 - e0 < e1 - b1) {
                    n = b1 - e0 + 1;
                    u.lineStart += n;
                } else {
                    n = e1 - b0 + 1;
                    u.lineEnd -= n;
                }
            } else if (e0 < b0 && b0 < e1) {
                // The brush is over the right end only, so the span is cut back to just before b0.
                n = e1 - b0 + 1;
                u.lineEnd -= n;
            } else if (e0 < b1 && b1 < e1) {
                // The brush is over the left end only, so the span now starts just after b1.
                n = b1 - e0 + 1;
                u.lineStart += n;
            } else {
                continue;
            }
            if (u.lineEnd <= u.lineStart)
                u.lineStart = u.lineEnd = -1;
            e.m_currentMaskPx -= n;
        }
        // The threshold is an integer: 250 initial pixels give 250 * 20 / 100 = 50, so the entity
        // is revealed once 49 or fewer stay covered. Revealed entities are skipped from then on.
        if (e.m_currentMaskPx < e.m_initialMaskPx * REVEAL_PERCENT / 100)
            e.m_revealed = true;
    }
}

// Stamps n points evenly along the segment, n being the longer axis length capped at
// MAX_BRUSH_QUADS. It starts at (x0, y0) and stops one step short of (x1, y1): (0, 0) to (4, 2)
// stamps (0, 0), (1, 0), (2, 1), (3, 1).
void CPickpocketMiniGame::UpdateRevealMaskTrace(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0, dy = y1 - y0;
    int n = Max(std::abs(dx), std::abs(dy));
    if (n == 0) {
        UpdateRevealMask(x0, y0);
        return;
    }
    if (n > MAX_BRUSH_QUADS)
        n = MAX_BRUSH_QUADS;
    for (int i = 0; i < n; i++)
        UpdateRevealMask((int)(x0 + (float)i * dx / n), (int)(y0 + (float)i * dy / n));
}

// The first match in array order wins. Only revealed keys and revealed objects that are not
// MOVE_FIXED can be grabbed, edges included.
int CPickpocketMiniGame::GetObjectAtPos(int x, int y)
{
    for (int i = 0; i < m_nbEntities; i++) {
        const PICKPOCKENTITY& e = m_pockEntities[i];
        const bool grabbable = e.m_entityType == ENTITY_KEY ||
                               (e.m_entityType == ENTITY_OBJECT && e.m_movementType != MOVE_FIXED);
        if (e.m_revealed && grabbable && x >= e.m_currentX && x <= e.m_currentX + e.m_width - 1 && y >= e.m_currentY &&
            y <= e.m_currentY + e.m_height - 1)
            return i;
    }
    return NO_ENTITY;
}

// A finger that already holds an entity is ignored, and finger 0 scrubs even when it grabs
// nothing. An entity held by another finger cannot be taken a second time.
void CPickpocketMiniGame::UpdateTouchDown(int x, int y, int finger)
{
    if (finger < 0 || finger >= FINGERS || m_fingerAssignments[finger] != NO_ENTITY)
        return;
    if (finger == 0)
        Scrub(x, y, x, y);
    const int idx = GetObjectAtPos(x, y);
    if (idx == NO_ENTITY)
        return;
    for (int f = 0; f < FINGERS; f++)
        if (m_fingerAssignments[f] == idx)
            return;
    PICKPOCKENTITY& e = m_pockEntities[idx];
    if (e.m_entityType == ENTITY_KEY)
        e.m_state = ENT_GRABBED;
    e.m_dragged = true;
    // The grab point is kept relative to the centre: width 20 at x 100 touched at 105 gives 105 -
    // 110 = -5. UpdateTouchDrag uses it so the entity does not jump its centre onto the finger.
    e.m_currentFingerOffsetX = x - (e.m_currentX + e.m_width / 2);
    e.m_currentFingerOffsetY = y - (e.m_currentY + e.m_height / 2);
    m_fingerAssignments[finger] = (u8)idx;
}

// Tests entity e at (x, y) against each entity but itself and the bag, the exit included. A
// blocked side zeroes the speed moving into it, and each contact calls HandleCollisionWithObject.
// False means that call set victory, so the caller stops at once.
bool CPickpocketMiniGame::BlockByObjects(int e, int x, int y, float& sx, float& sy)
{
    for (int o = 0; o < m_nbEntities; o++) {
        if (o == e || o == m_bagEntityIdx)
            continue;
        const int bits = GetCollisionType(e, x, y, o);
        if (!bits)
            continue;
        if (((bits & BLOCK_PX) && sx > 0) || ((bits & BLOCK_NX) && sx < 0))
            sx = 0;
        if (((bits & BLOCK_NY) && sy < 0) || ((bits & BLOCK_PY) && sy > 0))
            sy = 0;
        HandleCollisionWithObject(e, o);
        if (m_bVictory)
            return false;
    }
    return true;
}

// Moves the held entity so its grab point follows the finger to (x1, y1), in n steps of one pixel
// on the longer axis: dx 10, dy -5 gives n 10 and steps (1, -0.5). Each step tests the bag and the
// others at the current position before moving, and an axis once zeroed stays zeroed for the rest
// of the drag.
void CPickpocketMiniGame::UpdateTouchDrag(int x0, int y0, int x1, int y1, int finger)
{
    if (finger < 0 || finger >= FINGERS)
        return;
    if (finger == 0)
        Scrub(x0, y0, x1, y1);
    const int idx = m_fingerAssignments[finger];
    if (idx == NO_ENTITY || idx >= m_nbEntities)
        return;
    PICKPOCKENTITY& E = m_pockEntities[idx];
    const int ex = E.m_currentX, ey = E.m_currentY;
    const int dx = x1 - (ex + E.m_width / 2 + E.m_currentFingerOffsetX);
    const int dy = y1 - (ey + E.m_height / 2 + E.m_currentFingerOffsetY);
    // No movement is needed, but contact is still reported, so resting against an object or the
    // bag keeps counting.
    if (dx == 0 && dy == 0) {
        if (GetCollisionWithBag(idx, ex, ey))
            HandleCollisionWithBag(idx);
        for (int o = 0; o < m_nbEntities; o++)
            if (o != idx && o != m_bagEntityIdx && GetCollisionType(idx, ex, ey, o))
                HandleCollisionWithObject(idx, o);
        return;
    }
    const int n = Max(std::abs(dx), std::abs(dy));
    float sx = (float)dx / n, sy = (float)dy / n;
    float fx = (float)ex, fy = (float)ey;
    int cx = ex, cy = ey;
    for (int step = 0; step < n; step++) {
        const int bag = GetCollisionWithBag(idx, cx, cy);
        if (bag) {
            // Bag blocks are judged by the drag's own direction (dx, dy), not by the remaining
            // step.
            if (((bag & BLOCK_PX) && dx > 0) || ((bag & BLOCK_NX) && dx < 0))
                sx = 0;
            if (((bag & BLOCK_NY) && dy < 0) || ((bag & BLOCK_PY) && dy > 0))
                sy = 0;
            HandleCollisionWithBag(idx);
            // The entity is stuck on both axes against the bag. The position is stored but the
            // finger offset is kept, so the next drag measures from the old grab point.
            if (sx == 0 && sy == 0) {
                E.m_currentX = cx;
                E.m_currentY = cy;
                return;
            }
        }
        if (!BlockByObjects(idx, cx, cy, sx, sy))
            return; // the key reached the exit: it stays where the drag found it
        if (sx == 0 && sy == 0)
            break;
        fx += sx;
        fy += sy;
        // The float position is truncated: steps of -0.5 from y 50 give 49, 49, 48.
        cx = (int)fx;
        cy = (int)fy;
    }
    E.m_currentX = cx;
    E.m_currentY = cy;
    // The offset is reset to where the finger now is, so an entity held back by a block does not
    // catch up later.
    E.m_currentFingerOffsetX = x1 - (cx + E.m_width / 2);
    E.m_currentFingerOffsetY = y1 - (cy + E.m_height / 2);
}

// The slot is freed before the index is checked, so a stale or empty slot still ends up free.
void CPickpocketMiniGame::UpdateTouchUp(int finger)
{
    if (finger < 0 || finger >= FINGERS)
        return;
    const int idx = m_fingerAssignments[finger];
    m_fingerAssignments[finger] = NO_ENTITY;
    if (idx == NO_ENTITY || idx >= m_nbEntities)
        return;
    PICKPOCKENTITY& e = m_pockEntities[idx];
    if (e.m_entityType == ENTITY_KEY)
        e.m_state = ENT_NORMAL;
    e.m_dragged = false;
}

// Returns bits for the sides where the entity at (x, y) leaves the bag's shape. Rows above the
// bag's top give NY and rows past its bottom give PY. On a shared row, an empty bag row blocks on
// the entity's half (upper NY, lower PY). Sticking out left gives NX and sticking out right gives
// PX, plus that half's vertical bit when the entity is out by a sixth or more.
int CPickpocketMiniGame::GetCollisionWithBag(int entity, int x, int y)
{
    if (m_bagEntityIdx < 0 || entity < 0 || entity >= m_nbEntities)
        return 0;
    const PICKPOCKENTITY& E = m_pockEntities[entity];
    const PICKPOCKENTITY& B = m_pockEntities[m_bagEntityIdx];
    if (!E.m_mask || !B.m_mask)
        return 0;
    int bits = 0, eRow = 0, bRow = 0;
    if (y < B.m_currentY) {
        bits |= BLOCK_NY;
        eRow = B.m_currentY - y;
    } else {
        bRow = y - B.m_currentY;
    }
    int rows = E.m_height;
    const int bagBottom = B.m_currentY + B.m_height - 1;
    if (y + E.m_height - 1 > bagBottom) {
        bits |= BLOCK_PY;
        rows = bagBottom - y;
    }
    for (int k = 0; k < rows; k++, eRow++, bRow++) {
        if (eRow < 0 || eRow >= E.m_height || bRow < 0 || bRow >= B.m_height)
            continue;
        const LINEBOUNDS& o = E.m_mask[eRow];
        if (Empty(o))
            continue;
        const int half = eRow < E.m_height / 2 ? BLOCK_NY : BLOCK_PY;
        const LINEBOUNDS& b = B.m_mask[bRow];
        if (Empty(b)) {
            bits |= half;
            continue;
        }
        const int o0 = x + o.lineStart, o1 = x + o.lineEnd;
        const int b0 = B.m_currentX + b.lineStart, b1 = B.m_currentX + b.lineEnd;
        // Outside by more than a sixth of the row also blocks up or down.
        if (o0 < b0) {
            bits |= BLOCK_NX;
            // A 60-pixel row gives 59 / 6 = 9: out by 9 or more also blocks vertically, while out
            // by 5 blocks only sideways.
            if (o0 + (o1 - o0) / 6 <= b0)
                bits |= half;
        }
        if (b1 < o1) {
            bits |= BLOCK_PX;
            if (b1 <= o1 - (o1 - o0) / 6)
                bits |= half;
        }
    }
    return bits;
}

int CPickpocketMiniGame::GetCollisionType(int entity, int x, int y, int other)
{
    if (entity < 0 || entity >= m_nbEntities || other < 0 || other >= m_nbEntities)
        return 0;
    const PICKPOCKENTITY& E = m_pockEntities[entity];
    const PICKPOCKENTITY& O = m_pockEntities[other];
    if (!E.m_mask || !O.m_mask)
        return 0;
    if (x > O.m_currentX + O.m_width - 1 || O.m_currentX > x + E.m_width - 1 || y > O.m_currentY + O.m_height - 1 ||
        O.m_currentY > y + E.m_height - 1)
        return 0;
    int bits = 0;
    int firstRow = -1, lastRow = -1, firstA0 = 0, firstA1 = 0, lastA0 = 0, lastA1 = 0;
    const int top = Max(y, O.m_currentY), bottom = Min(y + E.m_height - 1, O.m_currentY + O.m_height - 1);
    for (int row = top; row <= bottom; row++) {
        const LINEBOUNDS& p = E.m_mask[row - y];
        const LINEBOUNDS& s = O.m_mask[row - O.m_currentY];
        if (Empty(p) || Empty(s))
            continue;
        const int a0 = Max(O.m_currentX + s.lineStart, x + p.lineStart);
        const int a1 = Min(O.m_currentX + s.lineEnd, x + p.lineEnd);
        if (a0 >= a1)
            continue;
        const int r0 = Max(a0 - x, 0), r1 = Min(a1 - x, E.m_width - 1);
        const int mid = (p.lineStart + p.lineEnd) / 2;
        bits |= r0 < mid ? BLOCK_NX : BLOCK_PX;
        if (mid <= r1)
            bits |= BLOCK_PX;
        // The first and last rows are kept in the other's row numbering for the checks below.
        const int oRow = row - O.m_currentY;
        if (firstRow < 0) {
            firstRow = oRow;
            firstA0 = a0;
            firstA1 = a1;
        }
        lastRow = oRow;
        lastA0 = a0;
        lastA1 = a1;
    }
    auto touches = [&](const LINEBOUNDS& r, int a0, int a1) {
        if (Empty(r))
            return false;
        const int t0 = O.m_currentX + r.lineStart, t1 = O.m_currentX + r.lineEnd;
        // A span touches the range when either end lies inside it or it covers the whole range.
        return (t0 >= a0 && t0 <= a1) || (t1 >= a0 && t1 <= a1) || (t0 <= a0 && t1 >= a1);
    };
    // firstRow > 0 leaves out the other's top row, which has no row above it.
    if (firstRow > 0 && touches(O.m_mask[firstRow - 1], firstA0, firstA1))
        bits |= BLOCK_NY;
    if (lastRow >= 0 && lastRow + 1 < O.m_height && touches(O.m_mask[lastRow + 1], lastA0, lastA1))
        bits |= BLOCK_PY;
    return bits;
}

// The key reaching the exit wins at once, with no penalty and no hit mark. Any other contact marks
// the other entity hit and, outside the first pickpocket, takes one from the timer, never below
// zero. BlockByObjects calls this on every step in contact, so a long push costs once per step.
void CPickpocketMiniGame::HandleCollisionWithObject(int entity, int other)
{
    if (entity == m_keyEntityIdx && other == m_exitEntityIdx) {
        m_bVictory = 1;
        return;
    }
    m_pockEntities[other].m_state = ENT_HIT;
    if (!m_firstPickpocket) {
        if (m_nTimerValue > 0)
            m_nTimerValue--;
        m_hasAnyCollision = 1;
    }
}

// Applies the same penalty as an object contact; the entity argument is unused.
void CPickpocketMiniGame::HandleCollisionWithBag(int)
{
    m_collisionWithBag = 1;
    if (!m_firstPickpocket) {
        if (m_nTimerValue > 0)
            m_nTimerValue--;
        m_hasAnyCollision = 1;
    }
}

// Only ENT_HIT returns to normal, so a grabbed key stays grabbed.
void CPickpocketMiniGame::ClearAllCollisions()
{
    m_hasAnyCollision = 0;
    m_collisionWithBag = 0;
    for (int i = 0; i < m_nbEntities; i++)
        if (m_pockEntities[i].m_state == ENT_HIT)
            m_pockEntities[i].m_state = ENT_NORMAL;
}

// Combines the bag with keys and objects only, so the exit and other types never block a
// self-moving entity.
int CPickpocketMiniGame::BlockBits(int e, int x, int y)
{
    int bits = GetCollisionWithBag(e, x, y);
    for (int o = 0; o < m_nbEntities; o++)
        if (o != e && IsKeyOrObject(o))
            bits |= GetCollisionType(e, x, y, o);
    return bits;
}

// Moves each self-moving entity that is not dragged by its speed. A blocked axis reverses that
// speed and takes the reversed step, without a second test and without calling the handlers, so
// these bounces cost no time.
void CPickpocketMiniGame::UpdateMovingObjects()
{
    for (int i = 0; i < m_nbEntities; i++) {
        PICKPOCKENTITY& e = m_pockEntities[i];
        if (e.m_movementType != MOVE_SELF || e.m_dragged)
            continue;
        int nx = e.m_currentX + e.m_speedX, ny = e.m_currentY + e.m_speedY;
        const int bits = BlockBits(i, nx, ny);
        if (bits & (BLOCK_PX | BLOCK_NX)) {
            e.m_speedX = -e.m_speedX;
            nx = e.m_currentX + e.m_speedX;
        }
        if (bits & (BLOCK_PY | BLOCK_NY)) {
            e.m_speedY = -e.m_speedY;
            ny = e.m_currentY + e.m_speedY;
        }
        e.m_currentX = nx;
        e.m_currentY = ny;
    }
}

// Also returns true when the field has no keys or objects.
bool CPickpocketMiniGame::CheckIfAllObjectsAreRevealed()
{
    for (int i = 0; i < m_nbEntities; i++)
        if (IsKeyOrObject(i) && !m_pockEntities[i].m_revealed)
            return false;
    return true;
}
