/*
 * Serialises a mission resource into its head and five tagged sections. BuildMissionResource first
 * derives the sixteen counts from the vectors' sizes and the table size B from those counts, then
 * writes both into the head. It then writes the waypoints, categories, strings, scripts and
 * cutscenes in that order, each list preceded by its own length. PatchResourceCount overwrites one
 * of the counts in a finished buffer at its offset in the head.
 */
#include "MissionResourceWriter.h"

#include "ByteWriter.h"

namespace datakit {

namespace {

// Rounds up to even: 3 gives 4, and 4 stays 4.
int Even(int n) { return n + (n & 1); }

void Values(ByteWriter& w, const std::vector<int16_t>& v)
{
    for (int16_t x : v)
        w.s16(x);
}

// Writes two ASCII bytes with no terminator.
void Tag(ByteWriter& w, const char* tag)
{
    w.u8(static_cast<uint8_t>(tag[0]));
    w.u8(static_cast<uint8_t>(tag[1]));
}

void CutsceneAction(ByteWriter& w, const ResCutsceneAction& a)
{
    w.s16(a.type);
    w.s16(a.cls);
    w.s16(a.name);
    w.s16(a.sync);
    w.s16(a.time);
    // The parameter count comes before the parameters, as with every list in the sections.
    w.s16(static_cast<int32_t>(a.params.size()));
    Values(w, a.params);
}

} // namespace

std::vector<uint8_t> BuildMissionResource(const MissionResource& res)
{
    int c[16] = {};
    c[RC_W] = static_cast<int>(res.waypoints.size());
    for (const ResWaypoint& wp : res.waypoints) {
        c[RC_P] += static_cast<int>(wp.props.size());
        c[RC_K] += static_cast<int>(wp.links.size());
        c[RC_C] += static_cast<int>(wp.children.size());
    }
    c[RC_G] = static_cast<int>(res.categories.size());
    // Q comes from the first category's props, and E assumes every category has that many.
    c[RC_Q] = res.categories.empty() ? 0 : static_cast<int>(res.categories[0].props.size());
    c[RC_E] = c[RC_G] * c[RC_Q];
    c[RC_S] = static_cast<int>(res.strings.size());
    for (const ResString& s : res.strings)
        c[RC_F] += static_cast<int>(s.text.size());
    c[RC_R] = static_cast<int>(res.scripts.size());
    for (const ResScript& s : res.scripts) {
        c[RC_A] += static_cast<int>(s.actions.size());
        for (const ResScriptAction& a : s.actions)
            c[RC_H] += static_cast<int>(a.params.size());
    }
    c[RC_U] = static_cast<int>(res.cutscenes.size());
    for (const ResCutscene& cs : res.cutscenes) {
        c[RC_O] += static_cast<int>(cs.actors.size());
        // X counts both action lists of every cutscene, and V counts their parameters together.
        c[RC_X] += static_cast<int>(cs.actions.size() + cs.finalActions.size());
        for (const auto* list : {&cs.actions, &cs.finalActions})
            for (const ResCutsceneAction& a : *list)
                c[RC_V] += static_cast<int>(a.params.size());
    }
    // B as the original machine laid the tables out (4-byte pointers).
    int b = 44 * c[RC_W] + 2 * Even(c[RC_P]) + 2 * Even(c[RC_K]) + 12 * Even(c[RC_C]) + 8 * c[RC_G] +
            2 * Even(c[RC_E]) + 8 * c[RC_S] + ((c[RC_F] + 3) & ~3) + 16 * c[RC_R] + 8 * c[RC_A] +
            2 * Even(c[RC_H]) + 24 * c[RC_U] + 8 * c[RC_O] + 20 * c[RC_X] + 2 * Even(c[RC_V]);

    ByteWriter w;
    Tag(w, "be");
    // B comes from the formula above: one waypoint with three props and nothing else gives 44 +
    // 2*Even(3) = 52, and 5 string bytes round up to 8.
    w.s32(b);
    // Five zero s32 bring the head to offset 26, where the counts start: 2 tag bytes + 4 for B +
    // 20.
    for (int i = 0; i < 5; i++)
        w.s32(0);
    // All sixteen counts in ResCount order, which ends the 58-byte head.
    for (int n : c)
        w.s16(n);

    Tag(w, "wp");
    for (const ResWaypoint& wp : res.waypoints) {
        for (int16_t v : {wp.id, wp.script, wp.type, wp.x, wp.y, wp.z, wp.flags, wp.areaMode, wp.radius1, wp.radius2})
            w.s16(v);
        w.s16(static_cast<int32_t>(wp.props.size()));
        Values(w, wp.props);
        w.s16(static_cast<int32_t>(wp.links.size()));
        Values(w, wp.links);
        w.s16(static_cast<int32_t>(wp.children.size()));
        for (const auto& ch : wp.children)
            for (int16_t v : ch)
                w.s16(v);
    }
    Tag(w, "ca");
    for (const ResCategory& cat : res.categories) {
        w.s16(cat.id);
        // A zero s16 follows each category id.
        w.s16(0);
        Values(w, cat.props);
    }
    Tag(w, "tx");
    for (const ResString& s : res.strings) {
        w.s16(s.id);
        w.s16(static_cast<int32_t>(s.text.size()));
        // The text bytes as they are, with no terminator or padding; the length written is the
        // byte count.
        w.bytes(s.text.data(), s.text.size());
    }
    Tag(w, "sc");
    for (const ResScript& s : res.scripts) {
        for (int16_t v : {s.id, s.prob, s.categ, s.stance})
            w.s16(v);
        w.s16(static_cast<int32_t>(s.actions.size()));
        for (const ResScriptAction& a : s.actions) {
            w.s16(a.type);
            w.s16(static_cast<int32_t>(a.params.size()));
            Values(w, a.params);
        }
    }
    Tag(w, "cs");
    for (const ResCutscene& cs : res.cutscenes) {
        w.s16(cs.id);
        w.s16(cs.finalOnly);
        w.s16(static_cast<int32_t>(cs.actors.size()));
        w.s16(static_cast<int32_t>(cs.actions.size()));
        w.s16(static_cast<int32_t>(cs.finalActions.size()));
        for (const auto& a : cs.actors)
            for (int16_t v : a)
                w.s16(v);
        // Final actions follow the regular ones, and each group's size was written in the
        // cutscene's head.
        for (const ResCutsceneAction& a : cs.actions)
            CutsceneAction(w, a);
        for (const ResCutsceneAction& a : cs.finalActions)
            CutsceneAction(w, a);
    }
    return w.data();
}

void PatchResourceCount(std::vector<uint8_t>& bytes, ResCount which, int16_t value)
{
    size_t at = RES_HEAD_COUNTS + 2 * static_cast<size_t>(which);
    // Writes the low byte first, so 0x0102 becomes 02 01.
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

} // namespace datakit
