#include "SampleEffects.h"

#include <cmath>
#include <utility>

#include "ShadedSolid.h"

namespace mkdata {

namespace {

enum BurstKind { BLAST_BURST, SMOKE_BURST, SPARKLE_BURST };

// A jagged ball, its peaks and hollows alternating round each ring, that grows,
// rises and shrinks back over the animation.
struct Burst {
    int frames;
    uint32_t colours[3]; // 0x00BBGGRR, dealt out over the faces
    double Radius(double t) const; // cm, t from 0 (first frame) to 1 (last)
    int riseCm;
    double squash; // height to width
    BurstKind kind;
};

// The blast flares up within a quarter of its time and collapses in its last
// third; the cloud swells more slowly, hangs, and thins away; a sparkle flashes
// out at once and dies down over the rest.
double Burst::Radius(double t) const
{
    if (kind == SPARKLE_BURST)
        return t < 0.3 ? 10 + 30 * t / 0.3 : 40 - 26 * (t - 0.3) / 0.7;
    if (kind == BLAST_BURST) {
        if (t < 0.25)
            return 20 + 100 * t / 0.25;
        if (t < 0.7)
            return 120 + 15 * (t - 0.25) / 0.45;
        return 135 - 110 * (t - 0.7) / 0.3;
    }
    if (t < 0.6)
        return 40 + 140 * std::sin(t / 0.6 * M_PI / 2);
    if (t < 0.85)
        return 180 + 20 * (t - 0.6) / 0.25;
    return 200 - 150 * (t - 0.85) / 0.15;
}

const int RINGS = 5, SEGMENTS = 8, VERTICES = 2 + (RINGS - 1) * SEGMENTS;
const double HOLLOW = 0.68; // a hollow's distance from the middle, of a peak's

// Vertex 0 the top, then the rings from the top down, the bottom last.
int Vertex(int ring, int seg)
{
    return 1 + (ring - 1) * SEGMENTS + (seg % SEGMENTS);
}

struct Point {
    double x, y, z;
};

// The ball's points at radius r: each ring turned half a segment from the last.
std::vector<Point> Shape(double r, double lift, double squash)
{
    std::vector<Point> p(VERTICES);
    p[0] = {0, 0, lift + r * squash};
    p[VERTICES - 1] = {0, 0, lift - r * squash};
    for (int ring = 1; ring < RINGS; ++ring) {
        const double theta = M_PI * ring / RINGS;
        for (int seg = 0; seg < SEGMENTS; ++seg) {
            const double phi = 2 * M_PI * (seg + (ring % 2) * 0.5) / SEGMENTS;
            const double k = r * ((ring + seg) % 2 ? HOLLOW : 1.0);
            p[(size_t)Vertex(ring, seg)] = {k * std::sin(theta) * std::cos(phi), k * std::sin(theta) * std::sin(phi),
                                            lift + k * std::cos(theta) * squash};
        }
    }
    return p;
}

datakit::MorphObject BurstObject(const Burst& b)
{
    datakit::MorphMesh mesh;
    static const char* const names[] = {"blast", "smoke", "sparkle"};
    mesh.name = names[b.kind];
    mesh.nv = VERTICES;
    mesh.flags = 2;
    // Faces counter-clockwise seen from outside, told by the ball at its largest;
    // lit from above so that its roundness shows.
    const std::vector<Point> big = Shape(100, 0, b.squash);
    auto add = [&](int a, int c, int d, int n) {
        const Point &pa = big[(size_t)a], &pc = big[(size_t)c], &pd = big[(size_t)d];
        const Point u = {pc.x - pa.x, pc.y - pa.y, pc.z - pa.z}, v = {pd.x - pa.x, pd.y - pa.y, pd.z - pa.z};
        Point nrm = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const Point mid = {pa.x + pc.x + pd.x, pa.y + pc.y + pd.y, pa.z + pc.z + pd.z};
        datakit::MorphFace f;
        f.v1 = (int16_t)a;
        f.v2 = (int16_t)c;
        f.v3 = (int16_t)d;
        if (nrm.x * mid.x + nrm.y * mid.y + nrm.z * mid.z < 0) {
            std::swap(f.v2, f.v3);
            nrm = {-nrm.x, -nrm.y, -nrm.z};
        }
        const double len = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y + nrm.z * nrm.z);
        const double up = len > 0 ? nrm.z / len : 0;
        const uint32_t shade = (uint32_t)std::lround(190 + 66 * up); // of 256
        const uint32_t colour = datakit::ShadeColour(b.colours[n % 3], shade);
        for (uint32_t& fc : f.colour)
            fc = colour;
        mesh.faces.push_back(f);
    };
    for (int seg = 0; seg < SEGMENTS; ++seg) {
        add(0, Vertex(1, seg), Vertex(1, seg + 1), seg);
        add(VERTICES - 1, Vertex(RINGS - 1, seg), Vertex(RINGS - 1, seg + 1), seg + 1);
        for (int ring = 1; ring < RINGS - 1; ++ring) {
            add(Vertex(ring, seg), Vertex(ring + 1, seg), Vertex(ring, seg + 1), ring + seg);
            add(Vertex(ring, seg + 1), Vertex(ring + 1, seg), Vertex(ring + 1, seg + 1), ring + seg + 2);
        }
    }

    datakit::MorphObject o;
    o.meshes.push_back(mesh);
    datakit::MorphAnimation anim;
    anim.name = mesh.name;
    for (int f = 0; f < b.frames; ++f) {
        const double t = (double)f / (b.frames - 1);
        const double r = b.Radius(t);
        // The ball sits on the ground it went off on, and rises as it burns; a
        // sparkle flashes round the point where the blades meet.
        const double lift = b.kind == SPARKLE_BURST ? 0 : r * b.squash * 0.6 + b.riseCm * t;
        const std::vector<Point> p = Shape(r, lift, b.squash);
        std::vector<int16_t> frame = {0, 0, 0};
        for (const Point& q : p)
            frame.insert(frame.end(), {(int16_t)std::lround(q.x), (int16_t)std::lround(q.y), (int16_t)std::lround(q.z)});
        anim.frames.push_back(frame);
    }
    o.animations.push_back(anim);
    return o;
}

// Yellow, orange and red fire; grey smoke in three shades; a blow's sparkle
// white and gold, a block's white and steel blue.
const Burst BLAST = {SAMPLE_EXPLOSION_FRAMES, {0x40E0FF, 0x1890FF, 0x2040E0}, 60, 0.9, BLAST_BURST};
const Burst CLOUD = {SAMPLE_SMOKE_FRAMES, {0xC8C8C8, 0xA8A8A8, 0x8C9090}, 80, 0.75, SMOKE_BURST};
const Burst BLOW = {SAMPLE_SPARKLE_FRAMES, {0xFFFFFF, 0x70E8FF, 0x30C0FF}, 0, 1.0, SPARKLE_BURST};
const Burst BLOCK = {SAMPLE_SPARKLE_FRAMES, {0xFFFFFF, 0xFFD8A0, 0xF0A860}, 0, 1.0, SPARKLE_BURST};

} // namespace

std::vector<datakit::LibraryObject> SampleEffectObjects()
{
    return {{SAMPLE_EXPLOSION_MODEL, datakit::WriteMorphObject(BurstObject(BLAST))},
            {SAMPLE_SMOKE_MODEL, datakit::WriteMorphObject(BurstObject(CLOUD))},
            {SAMPLE_SWORD_SPARKLE_MODEL, datakit::WriteMorphObject(BurstObject(BLOW))},
            {SAMPLE_SWORD_SPARKLE_MODEL_2, datakit::WriteMorphObject(BurstObject(BLOW))},
            {SAMPLE_SWORD_SPARKLE_MODEL_3, datakit::WriteMorphObject(BurstObject(BLOW))},
            {SAMPLE_BLOCK_SPARKLE_MODEL, datakit::WriteMorphObject(BurstObject(BLOCK))}};
}

} // namespace mkdata
