/*
 * Builds the solid pieces of the helix by appending vertices and triangle indices to vectors the
 * caller owns. Apart from the backbone filament, which stacks rings and joins them with
 * addTubeIndices, each shape is assembled from addCylinderRole calls, so rungs, bearings, bolts,
 * coils and markers share one winding and vertex layout. A shape takes the current vertex count as
 * its base, so a vertex vector and its index vector must be passed as a pair. The mesh's frames
 * and samples have to be filled first, since the filament and the rung read their placement from
 * them.
 */
#include "ui/performance/R52GenomeMesh.h"

#include <algorithm>

namespace orlune::performance::r52_detail
{
namespace
{
constexpr float twoPi = 6.28318530718f;

// The initialiser is positional and has to follow the member order of MeshVertex; the trailing
// values are all floats, so a swapped pair would still compile.
MeshVertex makeVertex (Vec3 p, Vec3 n, Vec3 t, float u, float v, float s01, float strand, float baseType, float role)
{
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y, t.z}, {u, v}, s01, strand, baseType, role};
}

bool isCappedRole (float role) noexcept
{
    // The role arrives as the float stored in the vertex, so it is rounded before comparing. The
    // range test relies on roleMicroRotor to roleMicroHexMark staying consecutive in the enum.
    const int r = (int)std::lround (role);
    return r == roleDark || r == roleBand || r == roleSocket || (r >= roleMicroRotor && r <= roleMicroHexMark);
}

// p:q stands for p EA + q EB.
Vec3 between (Vec3 a, Vec3 b, float wa, float wb) noexcept { return a * wa + b * wb; }
} // namespace

// Only indices are written, so the rings must be stored one after another from `base`, with
// exactly `segments` vertices each. The default order faces outward when the rings turn negatively
// about the direction in which they advance; rings that turn positively need `reversed`.
void addTubeIndices (std::vector<std::uint32_t>& indices, int rings, int segments, std::uint32_t base, bool reversed)
{
    const auto n = (std::uint32_t)std::max (1, segments);
    // Comparing i + 1 instead of subtracting from an unsigned count means 0 or 1 rings give no
    // triangles rather than a wrapped, huge loop.
    for (std::uint32_t i = 0; i + 1 < (std::uint32_t)std::max (0, rings); ++i)
        for (std::uint32_t j = 1; j <= n; ++j)
        {
            // The modulo closes the ring without a duplicate seam vertex. With n = 4, base = 0, i
            // = 0 and j = 4, the quad is a = 3, b = 7, c = 4, d = 0.
            const std::uint32_t k = j % n;
            const std::uint32_t a = base + n * i + (j - 1), b = base + n * (i + 1) + (j - 1);
            const std::uint32_t c = base + n * (i + 1) + k, d = base + n * i + k;
            if (reversed)
                indices.insert (indices.end(), {a, c, b, a, d, c});
            else
                indices.insert (indices.end(), {a, b, c, a, c, d});
        }
}

// Adds two rings of n vertices and 6n side indices; a capped role adds two centre vertices and 6n
// more. A six-sided bolt therefore costs 14 vertices and 72 indices. Fewer than 4 segments are
// raised to 4, and coincident ends fall back to the x axis instead of dividing by zero.
void addCylinderRole (std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, Vec3 a, Vec3 b,
                      float radius, int segments, float s01, float baseType, float role, float strand)
{
    const int n = std::max (4, segments);
    const auto base = (std::uint32_t)vertices.size();
    const Vec3 axis = normalizeOr (b - a, {1.0f, 0.0f, 0.0f});
    // An axis parallel to y makes this cross product vanish, so z takes over. In both cases u x v
    // points along the axis, which the triangle order below depends on.
    const Vec3 u = normalizeOr (cross (axis, {0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    const Vec3 v = normalizeOr (cross (axis, u), {0.0f, 1.0f, 0.0f});
    for (const auto& [end, ringV] : {std::pair{a, 0.0f}, std::pair{b, 1.0f}})
        for (int i = 0; i < n; ++i)
        {
            const float theta = twoPi * (float)i / (float)n;
            const Vec3 d = normalizeOr (u * std::cos (theta) + v * std::sin (theta), u);
            vertices.push_back (makeVertex (end + d * radius, d, axis, (float)i / (float)n, ringV, s01, strand, baseType, role));
        }
    // The rings turn positively about the axis, so the side triangles are reversed to face out.
    const auto un = (std::uint32_t)n;
    for (std::uint32_t j = 1; j <= un; ++j)
    {
        const std::uint32_t i = j - 1, k = j % un;
        indices.insert (indices.end(), {base + i, base + un + k, base + un + i, base + i, base + k, base + un + k});
    }
    if (! isCappedRole (role))
        return;
    // The cap fans reuse the side rings, whose normals are radial; only the new centre vertex has
    // a normal along the axis. The fan at a runs backwards round the ring and the one at b
    // forwards, so that each faces away from the cylinder.
    const auto centreA = (std::uint32_t)vertices.size();
    vertices.push_back (makeVertex (a, -axis, axis, 0.5f, 0.0f, s01, strand, baseType, role));
    for (std::uint32_t j = 1; j <= un; ++j)
        indices.insert (indices.end(), {centreA, base + (j % un), base + j - 1});
    const auto centreB = (std::uint32_t)vertices.size();
    vertices.push_back (makeVertex (b, axis, axis, 0.5f, 1.0f, s01, strand, baseType, role));
    for (std::uint32_t j = 1; j <= un; ++j)
        indices.insert (indices.end(), {centreB, base + un + j - 1, base + un + (j % un)});
}

// Places one ring per sample, its centre circling the strand as s01 advances, then joins all the
// rings at the end. Negative `turns` winds the other way. Fewer than two usable samples add
// nothing.
void addBackboneFilamentTube (std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh& mesh,
                              const Settings& settings, bool strandB, float radius, int segments, float turns,
                              float phase, float gap, float role, int salt)
{
    const int n = (int)std::min (mesh.samples.size(), mesh.frames.size());
    if (n < 2)
        return;
    const int m = std::max (4, segments);
    const auto base = (std::uint32_t)vertices.size();
    const float bbR = settings.backboneRadius;
    for (int i = 0; i < n; ++i)
    {
        const auto& frame = mesh.frames[(size_t)i];
        const auto& sample = mesh.samples[(size_t)i];
        // Strand B uses the opposite tangent, so its rings turn the other way while still being
        // stored in sample order. This is why the winding flag of the final call depends on the
        // strand.
        const Vec3 ts = strandB ? -frame.tangent : frame.tangent;
        const Vec3 r = strandB ? sample.radialB : sample.radialA;
        const Vec3 p = strandB ? sample.positionB : sample.positionA;
        const float s = sample.s01;
        // About 46% of the rings get flag 1. Salt and sample index are summed before hashing, so
        // salts that differ by 1 give the same sequence shifted by one sample.
        const float flag = hash01 ((std::uint32_t)settings.seed * 6271u + (std::uint32_t)(salt + i) * 9781u) > 0.54f ? 1.0f
                                                                                                                   : 0.0f;
        const Vec3 w = normalizeOr (cross (ts, r), frame.binormal);
        // The steady winding is disturbed by at most 0.18 radians, and the salt shifts that wave
        // so that filaments with different salts do not wobble in step.
        const float angle = turns * twoPi * s + phase + 0.18f * std::sin (twoPi * (3.0f * s + 0.071f * (float)salt));
        const Vec3 d = normalizeOr (r * std::cos (angle) + w * std::sin (angle), r);
        // The thickness below varies from 0.84 to 1.16 of `radius`. With gap = 0 the inner side
        // thus lies 0.12 to 0.44 of `radius` inside backboneRadius, so the filament stays sunk
        // into the strand instead of floating above it.
        const Vec3 c = p + d * (bbR + gap + 0.72f * radius);
        const float rho = radius * (1.0f + 0.16f * std::sin (twoPi * (7.0f * s + 0.137f * (float)salt)));
        const Vec3 e = normalizeOr (cross (ts, d), {0.0f, 1.0f, 0.0f});
        for (int j = 0; j < m; ++j)
        {
            const float theta = twoPi * (float)j / (float)m;
            const Vec3 q = normalizeOr (d * std::cos (theta) + e * std::sin (theta), d);
            vertices.push_back (makeVertex (c + q * rho, q, ts, (float)j / (float)m, s, s, strandB ? 1.0f : 0.0f, flag, role));
        }
    }
    // Strand A's rings turn positively about its tangent; strand B's turn the other way.
    addTubeIndices (indices, n, m, base, ! strandB);
}

// The first bolt sits along u and the others follow every 60 degrees towards v. The directions are
// normalised here, so ringRadius and halfLength hold for inputs of any non-zero length.
void addHexBoltCluster (Mesh& mesh, Vec3 center, Vec3 axis, Vec3 u, Vec3 v, const Settings&, float ringRadius,
                        float boltRadius, float halfLength, float s01, float baseType, float strand)
{
    axis = normalizeOr (axis, {1.0f, 0.0f, 0.0f});
    u = normalizeOr (u, {0.0f, 1.0f, 0.0f});
    v = normalizeOr (v, cross (axis, u));
    for (int k = 0; k < 6; ++k)
    {
        const float alpha = twoPi * (float)k / 6.0f;
        const Vec3 q = center + (u * std::cos (alpha) + v * std::sin (alpha)) * ringRadius;
        addCylinderRole (mesh.rungVertices, mesh.rungIndices, q - axis * halfLength, q + axis * halfLength, boltRadius, 6,
                         s01, baseType, (float)roleMicroHexMark, strand);
    }
}

// All sizes scale with rungRadius times `scale`, and `spin` is in radians. `axis` must be a unit
// vector, because it is multiplied by the half-lengths as it stands.
void addNestedBearingAssembly (Mesh& mesh, Vec3 center, Vec3 axis, Vec3 u, Vec3 v, const Settings& settings, float s01,
                               float baseType, float spin, float strand, float scale)
{
    const float rR = settings.rungRadius;
    const float h = 0.105f * rR * scale;
    const auto part = [&] (Vec3 a, Vec3 b, float radius, int segments, int role) {
        addCylinderRole (mesh.rungVertices, mesh.rungIndices, a, b, radius, segments, s01, baseType, (float)role, strand);
    };
    part (center - axis * h, center + axis * h, 0.72f * rR * scale, 14, roleMicroRotor);
    part (center - axis * (1.35f * h), center + axis * (1.35f * h), 0.48f * rR * scale, 12, roleMicroContact);
    part (center - axis * (0.55f * h), center + axis * (0.55f * h), 0.22f * rR * scale, 10, roleCore);
    // Each spoke is a full diameter through the centre, so three of them 120 degrees apart show as
    // six arms at 60 degrees.
    for (const float alpha : {spin, spin + 2.0943952f, spin + 4.1887903f})
    {
        const Vec3 d = normalizeOr (u * std::cos (alpha) + v * std::sin (alpha), u);
        part (center - d * (0.54f * rR * scale), center + d * (0.54f * rR * scale), 0.055f * rR * scale, 6, roleMicroSpoke);
    }
    addHexBoltCluster (mesh, center, axis, u, v, settings, 0.58f * rR * scale, 0.045f * rR * scale, 0.04f * rR * scale,
                       s01, baseType, strand);
}

// `idx` must be valid in both frames and samples. Detail is added at rungSegments 8, 10, 20 and
// 30, each tier keeping what the lower ones draw. Positions along the rung are weights of EA and
// EB that sum to 1, while thicknesses are multiples of rungRadius.
void addRungTemplate (Mesh& mesh, const Settings& settings, int r, int idx, Vec3 EA, Vec3 EB)
{
    const auto& frame = mesh.frames[(size_t)idx];
    const auto& sample = mesh.samples[(size_t)idx];
    const float s01 = sample.s01;
    const float flag = baseFlag (settings.seed, idx);
    const float rR = settings.rungRadius, bbR = settings.backboneRadius;
    const int Sg = settings.rungSegments;
    const int seg = std::max (4, Sg), small = std::max (4, seg / 2);
    const auto part = [&] (Vec3 a, Vec3 b, float radius, int segments, int role, float strand = 2.0f) {
        addCylinderRole (mesh.rungVertices, mesh.rungIndices, a, b, radius, segments, s01, flag, (float)role, strand);
    };
    const auto at = [&] (float wa, float wb) { return between (EA, EB, wa, wb); };

    const Vec3 dir = normalizeOr (EB - EA, {1.0f, 0.0f, 0.0f});
    // Takes the part of the tangent perpendicular to the rung. The zero fallback acts as a flag: a
    // tangent parallel to the rung leaves no such part, and the next test then picks another
    // perpendicular.
    Vec3 p = normalizeOr (frame.tangent - dir * dot (frame.tangent, dir), {});
    if (length (p) == 0.0f)
        p = normalizeOr (cross (dir, {0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    const Vec3 q = normalizeOr (cross (dir, p), frame.normal);
    // From 8 segments up this turns the side directions by at most 0.21 radians. The hash takes
    // only the rung number, so a rung keeps its angle whatever the seed.
    const float jitter = (hash01 ((std::uint32_t)r * 193u + 17u) - 0.5f) * (Sg >= 8 ? 0.42f : 0.2f);
    const Vec3 side1 = normalizeOr (p * std::cos (jitter) + q * std::sin (jitter), p);
    const Vec3 side2 = normalizeOr (cross (dir, side1), q);

    const Vec3 coreStart = at (0.82f, 0.18f), coreEnd = at (0.18f, 0.82f);
    const Vec3 sleeveStart = at (0.80f, 0.20f), sleeveEnd = at (0.20f, 0.80f);
    part (coreStart, coreEnd, 0.46f * rR, seg, roleCore);
    part (sleeveStart, sleeveEnd, 0.28f * rR, seg, rolePlasma);
    // Glass is an uncapped role, so its open ends at 13% and 87% of the rung are hidden inside the
    // wider, capped dark collars, which cover 3 to 17% and 83 to 97%.
    part (at (0.87f, 0.13f), at (0.13f, 0.87f), 0.92f * rR, seg, roleGlass);
    part (at (0.97f, 0.03f), at (0.83f, 0.17f), 1.55f * rR, seg, roleDark);
    part (at (0.17f, 0.83f), at (0.03f, 0.97f), 1.55f * rR, seg, roleDark);
    const float hc = (Sg >= 10 ? 0.42f : 0.36f) * rR;
    // The band centres lie 28, 40, 52, 64 and 76% of the way from EA to EB.
    for (const float w : {0.72f, 0.60f, 0.48f, 0.36f, 0.24f})
    {
        const Vec3 c = at (w, 1.0f - w);
        part (c - dir * hc, c + dir * hc, 1.08f * rR, seg, roleBand);
    }
    part (EA - dir * (0.62f * rR), EA + dir * (0.62f * rR), 1.95f * rR, seg, roleSocket, 0.0f);
    part (EB - dir * (0.62f * rR), EB + dir * (0.62f * rR), 1.95f * rR, seg, roleSocket, 1.0f);

    const auto pinPair = [&] (Vec3 offset, float radius) {
        part (coreStart + offset, coreEnd + offset, radius, small, roleRail);
        part (coreStart - offset, coreEnd - offset, radius, small, roleRail);
    };
    if (Sg >= 8)
        pinPair (side1 * (1.45f * rR), 0.22f * rR);
    if (Sg >= 10)
        pinPair (side2 * (1.18f * rR), 0.16f * rR);

    // The connector stops 0.35 backboneRadius from the strand's centre line, so its end is buried
    // within that radius and the join shows no gap.
    part (EA, sample.positionA - sample.radialA * (0.35f * bbR), 0.72f * rR, small, roleSocket, 0.0f);
    part (EB, sample.positionB - sample.radialB * (0.35f * bbR), 0.72f * rR, small, roleSocket, 1.0f);

    if (Sg >= 20)
    {
        const Vec3 M1 = at (0.7f, 0.3f), M2 = at (0.3f, 0.7f);
        // S1 and S2 fall at 38% and 62% of the rung: 0.8 x 30 + 0.2 x 70 = 38. The coil ends C1
        // and C2, at 41.2% and 58.8%, stay within them.
        const Vec3 S1 = M1 * 0.8f + M2 * 0.2f, S2 = M1 * 0.2f + M2 * 0.8f;
        part (S1, S2, 0.82f * rR, 18, roleGlass);
        for (const Vec3 s : {S1, S2})
            part (s - dir * (0.12f * rR), s + dir * (0.12f * rR), 0.98f * rR, 12, roleMicroContact);
        part (S1, S2, 0.12f * rR, 8, roleMicroSpoke);

        const int coilTurns = Sg >= 30 ? 7 : 6;
        // Fourteen straight pieces per turn give 98 capped cylinders for 7 turns, or 1372 vertices
        // per rung, so this count weighs heavily on the mesh size.
        const int steps = 14 * coilTurns;
        const Vec3 C1 = M1 * 0.72f + M2 * 0.28f, C2 = M1 * 0.28f + M2 * 0.72f;
        // Whole turns make the coil start and end on the side1 direction. At 0.5 rR with a 0.07 rR
        // wire, its inner side just dips into the 0.46 rR core.
        const auto coilPoint = [&] (int k) {
            const float f = (float)k / (float)steps;
            const float a = (float)coilTurns * twoPi * f;
            return C1 * (1.0f - f) + C2 * f + (side1 * std::cos (a) + side2 * std::sin (a)) * (0.5f * rR);
        };
        Vec3 previous = coilPoint (0);
        for (int k = 1; k <= steps; ++k)
        {
            const Vec3 next = coilPoint (k);
            part (previous, next, 0.07f * rR, 6, roleMicroCoil);
            previous = next;
        }
        for (const Vec3 c : {C1, C2})
            part (c - dir * (0.105f * rR), c + dir * (0.105f * rR), 0.62f * rR, 10, roleMicroContact);

        if (Sg >= 30)
        {
            // Depends on the rung's place and number, so neighbouring rungs show their small
            // wheels at different angles.
            const float phiS = 2.0f * twoPi * s01 + 0.37f * (float)r;
            addNestedBearingAssembly (mesh, at (0.58f, 0.42f) + side1 * (1.62f * rR), dir, side1, side2, settings, s01,
                                      flag, 0.73f * phiS, 2.0f, 0.58f);
            addNestedBearingAssembly (mesh, at (0.42f, 0.58f) - side1 * (1.62f * rR), dir, side1, side2, settings, s01,
                                      flag, 0.91f * phiS + 0.8f, 2.0f, 0.58f);

            const Vec3 H = at (0.5f, 0.5f) + side2 * (1.45f * rR);
            // The wheel centres are 1.45 hr apart, less than the sum of the radii, 1.92 hr, so the
            // two discs overlap.
            const float hr = 0.56f * 0.52f * rR, ht = 0.095f * 0.52f * rR;
            const Vec3 P1 = H - side1 * (0.725f * hr), P2 = H + side1 * (0.725f * hr);
            part (P1 - dir * ht, P1 + dir * ht, hr, 14, roleMicroRotor);
            part (P2 - dir * ht, P2 + dir * ht, 0.92f * hr, 14, roleMicroRotor);
            part (P1, P2, 0.065f * 0.52f * rR, 6, roleMicroSpoke);
            part (P1 + side1 * (0.7f * hr), P2 - side1 * (0.7f * hr), 0.06f * 0.52f * rR, 6, roleMicroContact);
            for (int k = 0; k < 4; ++k)
            {
                const float alpha = (float)k * (twoPi / 4.0f) + phiS;
                const Vec3 d1 = normalizeOr (side1 * std::cos (alpha) + side2 * std::sin (alpha), side1);
                part (P1 - d1 * (0.55f * hr), P1 + d1 * (0.55f * hr), 0.045f * 0.52f * rR, 6, roleMicroSpoke);
                // Beta falls as alpha grows, so from rung to rung the second wheel turns against
                // the first: alpha 0 gives 0.36, alpha 1 gives -0.64.
                const float beta = 0.36f - alpha;
                const Vec3 d2 = normalizeOr (side1 * std::cos (beta) + side2 * std::sin (beta), side2);
                part (P2 - d2 * (0.5f * hr), P2 + d2 * (0.5f * hr), 0.042f * 0.52f * rR, 6, roleMicroSpoke);
            }
        }

        for (const float sign : {1.0f, -1.0f})
            part (sleeveStart + side1 * (sign * 0.95f * rR), sleeveEnd + side1 * (sign * 0.95f * rR), 0.08f * rR, 7,
                  roleMicroSpoke);

        if (Sg >= 30)
            addHexBoltCluster (mesh, at (0.38f, 0.62f), dir, side1, side2, settings, 0.72f * rR, 0.052f * rR,
                               0.045f * rR, s01, flag, 2.0f);

        for (const float w : {0.87f, 0.79f, 0.21f, 0.13f})
        {
            const Vec3 c = at (w, 1.0f - w);
            part (c - dir * (0.14f * rR), c + dir * (0.14f * rR), 1.3f * rR, 12, roleMicroContact);
        }

        // One hash per rung sets both the small tilt of the end fittings, at most 0.12 radians,
        // and the spin of their bearings, so the two ends of a rung match.
        const float fittingHash = hash01 ((std::uint32_t)r * 1193u + 271u);
        const float j3 = (fittingHash - 0.5f) * 0.24f;
        const Vec3 side1f = normalizeOr (side1 * std::cos (j3) + side2 * std::sin (j3), side1);
        const Vec3 side2f = normalizeOr (cross (dir, side1f), side2);
        const int fs = Sg >= 30 ? 18 : 14;
        // The fitting at each end, mirrored: s = -1 at EA (strand 0), +1 at EB (strand 1).
        for (const float s : {-1.0f, 1.0f})
        {
            const float strand = s < 0.0f ? 0.0f : 1.0f;
            // Flipping only this axis makes the frame left-handed at EA. Faces still point
            // outward, because addCylinderRole derives its own frame from the two end points.
            const Vec3 out = dir * s; // away from the rung's middle
            const Vec3 E = (s < 0.0f ? EA : EB) + out * (0.18f * rR);
            part (E - out * (0.16f * rR), E + out * (0.16f * rR), 1.78f * rR, fs, roleMicroContact, strand);
            // This step and the next one overlap the main disc by 0.02 rR, which keeps the stacked
            // discs joined.
            part (E - out * (0.28f * rR), E - out * (0.14f * rR), 1.3f * rR, fs, roleMicroRotor, strand);
            part (E + out * (0.12f * rR), E + out * (0.26f * rR), 1.08f * rR, fs, roleMicroContact, strand);
            addHexBoltCluster (mesh, E + out * (0.05f * rR), out, side1f, side2f, settings, 1.36f * rR, 0.066f * rR,
                               0.052f * rR, s01, flag, strand);
            if (Sg >= 30)
                addNestedBearingAssembly (mesh, E + out * (0.44f * rR), out, side1f, side2f, settings, s01, flag,
                                          twoPi * fittingHash + (s < 0.0f ? 0.0f : 1.0f), strand, 1.0f);
        }
    }
}

// Appends to the rung group and adds nothing when the rung has no valid pose. The halo is a closed
// polygon of 32 short cylinders around the rung's axis.
void addSemanticMarker (Mesh& mesh, const Settings& settings, int rung, int slot)
{
    const auto pose = rungPoseForIndex (mesh, settings, rung);
    if (! pose.valid)
        return;
    const float rR = settings.rungRadius;
    const float ring = 4.15f * rR;
    // Ordinary rung vertices carry 0 or 1 here, so the offset keeps markers distinct and preserves
    // the slot: slot 3 is stored as 67.
    const float baseType = 64.0f + (float)slot;
    const auto onRing = [&] (float angle) {
        return pose.center + (pose.u * std::cos (angle) + pose.v * std::sin (angle)) * ring;
    };
    for (int m = 1; m <= 32; ++m)
        addCylinderRole (mesh.rungVertices, mesh.rungIndices, onRing (twoPi * (float)(m - 1) / 32.0f),
                         onRing (twoPi * (float)m / 32.0f), 0.115f * rR, 6, pose.s01, baseType,
                         (float)roleMicroHexMark, 2.0f);
    // The six ticks stand on the halo every 60 degrees, parallel to the rung's axis and reaching
    // 0.46 rR to either side of the ring.
    for (int m = 0; m < 6; ++m)
    {
        const float a = twoPi * (float)m / 6.0f;
        const Vec3 d = normalizeOr (pose.u * std::cos (a) + pose.v * std::sin (a), pose.u);
        const Vec3 Q = pose.center + d * ring;
        addCylinderRole (mesh.rungVertices, mesh.rungIndices, Q - pose.axis * (0.46f * rR), Q + pose.axis * (0.46f * rR),
                         0.155f * rR, 7, pose.s01, baseType, (float)roleMicroContact, 2.0f);
    }
}
} // namespace orlune::performance::r52_detail
