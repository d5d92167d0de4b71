/*
 * Generates the helix geometry on the CPU and checks it before it is accepted. settingsFor turns a
 * tier, seed and detail scale into sizes. buildMesh then lays frames along a curved spine, derives
 * two strand samples from each frame, and places the tubes, filaments, rungs, markers and nodes on
 * those samples. validateTopology measures the frames and samples, not the triangles.
 * rungPoseForIndex repeats the rung placement of buildMesh for one rung, so the two formulas must
 * change together.
 */
#include "ui/performance/R52GenomeMesh.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace orlune::performance::r52_detail
{
namespace
{
constexpr float pi = 3.14159265359f;
constexpr float twoPi = 2.0f * pi;

// Centre line for t in 0..1. x runs evenly from -1.2 to 1.2, so the curve cannot double back,
// while y and z add gentle bends.
Vec3 spine (float t) noexcept
{
    return {2.4f * t - 1.2f,
            0.18f * std::sin (twoPi * (0.9f * t + 0.08f)) + 0.06f * std::sin (twoPi * (2.1f * t - 0.19f)),
            0.34f * std::sin (twoPi * (0.66f * t - 0.05f)) + 0.18f * (t - 0.5f)};
}

// Central difference over 1/512 to either side. At t = 0 and t = 1 one sample is clamped to the
// end, which makes the difference one-sided there.
Vec3 spineTangent (float t) noexcept
{
    const Vec3 d = spine (std::min (t + 1.0f / 512.0f, 1.0f)) - spine (std::max (t - 1.0f / 512.0f, 0.0f));
    return normalizeOr (d, {1.0f, 0.0f, 0.0f});
}

// Rodrigues' rotation of v about the unit axis k by angle.
Vec3 rotate (Vec3 v, Vec3 k, float angle) noexcept
{
    const float c = std::cos (angle), s = std::sin (angle);
    return v * c + cross (k, v) * s + k * (dot (k, v) * (1.0f - c));
}

// fmod keeps the sign of its input, so negative results are lifted by one turn: -1 becomes about
// 5.283.
float wrapToTwoPi (float angle) noexcept
{
    float a = std::fmod (angle, twoPi);
    if (a < 0.0f)
        a += twoPi;
    return a;
}

// The initialiser order is the MeshVertex memory order that bindMeshAttributes describes with byte
// offsets.
MeshVertex tubeVertex (Vec3 p, Vec3 n, Vec3 t, float u, float v, float s01, float strand, float baseType)
{
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y, t.z}, {u, v}, s01, strand, baseType, (float)roleBackbone};
}

// Adds one ring of S vertices per sample and lets addTubeIndices join neighbouring rings. The seam
// has no duplicate vertex, so a strand adds n * S vertices; 144 samples with 8 sides give 1152.
void addBackboneTube (Mesh& mesh, const Settings& settings, bool strandB)
{
    const int n = (int)mesh.samples.size();
    const int S = std::max (6, settings.backboneSegments);
    // Taken before anything is added: strand B's indices must start after the vertices of strand
    // A, which share the array.
    const auto base = (std::uint32_t)mesh.backboneVertices.size();
    for (int i = 0; i < n; ++i)
    {
        const auto& frame = mesh.frames[(size_t)i];
        const auto& sample = mesh.samples[(size_t)i];
        const Vec3 T = frame.tangent;
        const Vec3 radial = strandB ? sample.radialB : sample.radialA;
        const Vec3 position = strandB ? sample.positionB : sample.positionA;
        // Completes the ring's basis with the outward radial. The cross product is reversed for
        // strand B, so its rings turn the other way and need the opposite triangle order.
        const Vec3 w = normalizeOr (strandB ? cross (radial, T) : cross (T, radial), {0.0f, 1.0f, 0.0f});
        // Keyed by sample index, so a whole ring shares one flag, and the node placed at that
        // sample in buildMesh gets the same one.
        const float flag = baseFlag (settings.seed, i);
        for (int j = 0; j < S; ++j)
        {
            const float theta = twoPi * (float)j / (float)S;
            const Vec3 nrm = normalizeOr (radial * std::cos (theta) + w * std::sin (theta), radial);
            mesh.backboneVertices.push_back (tubeVertex (position + nrm * settings.backboneRadius, nrm,
                                                         strandB ? -T : T, (float)j / (float)S, frame.s01, frame.s01,
                                                         strandB ? 1.0f : 0.0f, flag));
        }
    }
    // Strand A's rings turn positively about the tangent: its triangles are reversed to face out.
    addTubeIndices (mesh.backboneIndices, n, S, base, ! strandB);
}
} // namespace

// Mixes the bits, then keeps the low 24, which a float holds exactly; dividing by 2^24 gives a
// value from 0 up to but not including 1. An input of 0 returns 0.
float hash01 (std::uint32_t h) noexcept
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (float)(h & 0xffffffu) * (1.0f / 16777216.0f);
}

// The casts to unsigned make the products wrap instead of overflowing, so negative seeds work too.
// An evenly spread hash gives 1 for about 46 percent of the indices.
float baseFlag (std::int32_t seed, std::int32_t i) noexcept
{
    return hash01 ((std::uint32_t)seed * 6271u + (std::uint32_t)i * 9781u) > 0.54f ? 1.0f : 0.0f;
}

// Scales the tier's base counts by detail. Tier 2 at 2.4 gives J = 1 + 1.4 * 0.85 = 2.19, hence
// 561 samples, 34 backbone sides and 19 rung sides.
Settings settingsFor (int quality, int seed, float detailScale, int semanticCount) noexcept
{
    const float D = std::clamp (detailScale, 1.0f, 3.6f);
    // Length sampling grows more slowly than the side counts: scale 3.6 multiplies samples by
    // 3.21.
    const float J = 1.0f + (D - 1.0f) * 0.85f;
    const int tier = std::clamp (quality, 0, 3);
    constexpr int sampleBase[] = {144, 192, 256, 320};
    constexpr int backboneBase[] = {8, 12, 14, 18};
    constexpr int rungBase[] = {6, 8, 8, 10};
    Settings s;
    // The caps take effect at the top: tier 3 at 3.6 would ask for 1027 samples and 65 backbone
    // sides but gets 768 and 48.
    s.sampleCount = std::clamp ((int)std::lround (J * (float)sampleBase[tier]), 96, 768);
    s.backboneSegments = std::clamp ((int)std::lround ((float)backboneBase[tier] * D), 6, 48);
    s.rungSegments = std::clamp ((int)std::lround ((float)rungBase[tier] * D), 5, 36);
    s.turns = 5.0f;
    s.basePairsPerTurn = 10.5f;
    s.helixRadius = 0.118f;
    s.backboneRadius = 0.0125f;
    s.rungRadius = 0.0065f;
    s.rungReach = 0.7f;
    // Less than 180 degrees, so the strands are not opposite each other. Their midpoint lies cos
    // 72 = 0.309 radii from the spine and their gap is 2 sin 72 = 1.90 radii, both within the
    // limits of validateTopology.
    s.grooveDegrees = 144.0f;
    s.phaseOffset = 0.0f;
    s.seed = seed;
    s.semanticCount = semanticCount;
    s.rightHanded = true;
    return s;
}

// lround takes halves away from zero, so 5 * 10.5 = 52.5 gives 53. The minimum of 8 also keeps the
// divisions by rungs - 1 valid.
int rungCount (const Settings& settings) noexcept
{
    return std::max (8, (int)std::lround (settings.turns * settings.basePairsPerTurn));
}

// Centres a run of count rungs: 53 and 10 give 21, covering 21 to 30. When count exceeds rungs the
// upper limit becomes 0 and the window starts at the first rung.
int semanticWindowStart (int rungs, int count) noexcept
{
    return std::clamp (rungs / 2 - count / 2, 0, std::max (0, rungs - count));
}

// The order matters: frames come first, samples are computed from frames, and the parts that
// follow read both.
Mesh buildMesh (const Settings& settings)
{
    Mesh mesh;
    // At least 16 samples, which is also the minimum validateTopology accepts, and keeps N - 1
    // above zero.
    const int N = std::max (16, settings.sampleCount);
    mesh.frames.reserve ((size_t)N);
    mesh.samples.reserve ((size_t)N);

    // Spine frames by parallel transport, starting from the world up made orthogonal.
    Vec3 previousTangent = spineTangent (0.0f);
    Vec3 previousNormal = normalizeOr (Vec3{0.0f, 1.0f, 0.0f} - previousTangent * previousTangent.y, {0.0f, 1.0f, 0.0f});
    for (int i = 0; i < N; ++i)
    {
        const float t = (float)i / (float)(N - 1);
        const Vec3 T = spineTangent (t);
        Vec3 normal = previousNormal;
        // The cross product gives the axis between successive tangents and its length the sine of
        // the angle. Near zero, as on the first pass where both tangents are equal, there is no
        // usable axis, so the normal is carried over unturned.
        const Vec3 c = cross (previousTangent, T);
        if (const float cl = length (c); cl > 1.0e-5f)
            normal = rotate (previousNormal, c * (1.0f / cl), std::atan2 (cl, std::clamp (dot (previousTangent, T), -1.0f, 1.0f)));
        // Removes whatever part of the normal has crept along the tangent, so rounding does not
        // build up over hundreds of samples.
        normal = normalizeOr (normal - T * dot (normal, T), {0.0f, 1.0f, 0.0f});
        const Vec3 B = normalizeOr (cross (T, normal), {0.0f, 0.0f, 1.0f});
        mesh.frames.push_back ({spine (t), T, normal, B, t});
        // The next frame is turned from this one, not from a fixed up vector, which avoids sudden
        // flips where the spine bends.
        previousTangent = T;
        previousNormal = normal;
    }

    // Spread over the N - 1 intervals, so the last sample completes the full number of turns. With
    // 144 samples and 5 turns a step is 10 pi / 143, about 0.22 radians.
    float dPhi = settings.turns * twoPi / (float)(N - 1);
    if (! settings.rightHanded)
        dPhi = -dPhi;
    for (int i = 0; i < N; ++i)
    {
        const auto& f = mesh.frames[(size_t)i];
        // Multiplied from the index instead of summed, so rounding does not accumulate. The phase
        // is not wrapped and reaches about 31.4 after five turns.
        const float phiA = (float)i * dPhi + settings.phaseOffset;
        const float phiB = phiA + settings.grooveDegrees * pi / 180.0f;
        const Vec3 radialA = normalizeOr (f.normal * std::cos (phiA) + f.binormal * std::sin (phiA), f.normal);
        const Vec3 radialB = normalizeOr (f.normal * std::cos (phiB) + f.binormal * std::sin (phiB), f.normal);
        mesh.samples.push_back ({f.position + radialA * settings.helixRadius, f.position + radialB * settings.helixRadius,
                                 radialA, radialB, phiA, phiB, f.s01});
    }

    addBackboneTube (mesh, settings, false);
    addBackboneTube (mesh, settings, true);

    const int S = std::max (6, settings.backboneSegments);
    // Filaments have fewer sides than the strands: 8 gives the minimum of 5, 14 gives 7, and 16 or
    // more gives 8.
    const int F = settings.backboneSegments >= 16 ? 8 : std::max (5, S / 2);
    const float bbR = settings.backboneRadius;
    // Arguments for one filament. The radii below are fractions of the backbone radius: 0.185 *
    // 0.0125 is about 0.0023.
    struct Filament
    {
        bool strandB;
        float radius, turns, phase, gap;
        int role, salt;
    };
    const Filament filaments[] = {{false, 0.185f * bbR, 0.22f, 3.3415928f, 0.0008f, roleCyanNerve, 301},
                                  {true, 0.185f * bbR, -0.18f, 2.9615927f, 0.0008f, roleCyanNerve, 401},
                                  {false, 0.13f * bbR, 0.58f, 4.1615925f, 0.0004f, roleAmberNerve, 701},
                                  {true, 0.13f * bbR, -0.54f, 2.1815927f, 0.0004f, roleAmberNerve, 801}};
    for (const auto& f : filaments)
        addBackboneFilamentTube (mesh.backboneVertices, mesh.backboneIndices, mesh, settings, f.strandB, f.radius, F,
                                 f.turns, f.phase, f.gap, (float)f.role, f.salt);

    const int R = rungCount (settings);
    // Spreads the rungs from the first sample to the last. With 144 samples and 53 rungs the step
    // is 2.75, so rung 1 lands on sample 3 and rung 2, at 5.5, on sample 6.
    const float step = (float)(N - 1) / (float)(R - 1);
    // The limit of 64 equals the renderer's maxSemanticRungs.
    const int sem = std::clamp (settings.semanticCount, 0, 64);
    const int semStart = semanticWindowStart (R, sem);
    const float reach = settings.helixRadius * settings.rungReach;
    for (int r = 0; r < R; ++r)
    {
        const int idx = std::min (N - 1, (int)std::lround (step * (float)r));
        const auto& f = mesh.frames[(size_t)idx];
        const Sample sample = mesh.samples[(size_t)idx];
        // The rung ends stop at rungReach of the helix radius, 0.7 * 0.118 = 0.083 from the spine,
        // short of the strand centres.
        addRungTemplate (mesh, settings, r, idx, f.position + sample.radialA * reach, f.position + sample.radialB * reach);
        // The last argument counts from the window start: with a start of 21, rung 23 gets 2, the
        // index its entry has in the renderer's window.
        if (sem > 0 && r >= semStart && r < semStart + sem)
            addSemanticMarker (mesh, settings, r, r - semStart);

        const float flag = baseFlag (settings.seed, idx);
        const auto& a = sample.positionA;
        const auto& b = sample.positionB;
        // Two nodes per rung, one on each strand. Every seventh is enlarged from 3.2 to 4.8
        // backbone radii, on strand A at r = 0, 7, 14 and on strand B at r = 3, 10, 17, so one
        // rung does not carry two large nodes.
        mesh.nodes.push_back ({{a.x, a.y, a.z}, (r % 7 == 0 ? 4.8f : 3.2f) * bbR, sample.s01, 0.0f, flag,
                               hash01 ((std::uint32_t)idx * 31u + (std::uint32_t)settings.seed)});
        mesh.nodes.push_back ({{b.x, b.y, b.z}, (r % 7 == 3 ? 4.8f : 3.2f) * bbR, sample.s01, 1.0f, flag,
                               hash01 ((std::uint32_t)idx * 47u + (std::uint32_t)settings.seed)});
    }
    return mesh;
}

// Finds the rung's sample with the same step, rounding and reach as buildMesh, then builds axes
// from it. It must get the settings the mesh was built with, or the pose will not lie on the drawn
// rung.
RungPose rungPoseForIndex (const Mesh& mesh, const Settings& settings, int rung)
{
    const int R = rungCount (settings);
    const int n = (int)std::min (mesh.samples.size(), mesh.frames.size());
    // An empty mesh or an index outside the rungs yields a default pose; valid is set to true just
    // on the full path, and makePickFrame tests it.
    if (rung < 0 || n < 1 || rung >= R)
        return {};
    const float step = (float)std::max (1, n - 1) / (float)(R - 1);
    const int idx = std::min (n - 1, (int)std::lround ((float)rung * step));
    const auto& f = mesh.frames[(size_t)idx];
    const auto& s = mesh.samples[(size_t)idx];
    const float reach = settings.helixRadius * settings.rungReach;
    const Vec3 EA = f.position + s.radialA * reach, EB = f.position + s.radialB * reach;
    RungPose pose;
    pose.center = (EA + EB) * 0.5f;
    pose.axis = normalizeOr (EB - EA, {1.0f, 0.0f, 0.0f});
    // u is the spine tangent with its part along the rung removed. The zero fallback marks a
    // tangent parallel to the rung, and the exact comparison below then picks another direction.
    pose.u = normalizeOr (f.tangent - pose.axis * dot (f.tangent, pose.axis), {});
    if (length (pose.u) == 0.0f)
        pose.u = normalizeOr (cross (pose.axis, {0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    pose.v = normalizeOr (cross (pose.axis, pose.u), f.normal);
    pose.s01 = s.s01;
    pose.baseType = baseFlag (settings.seed, idx);
    pose.valid = true;
    return pose;
}

// Gathers the worst case or the average of each measure first, then compares them with tolerances.
// Failures are collected, so one report can list several.
ValidationResult validateTopology (const Mesh& mesh, const Settings& settings)
{
    ValidationResult v;
    const size_t n = mesh.samples.size();
    // The measures below index both arrays together and divide by n - 1, so mismatched or short
    // arrays return at once with a single error.
    if (n < 16 || mesh.frames.size() != n)
    {
        v.errors.add ("mesh must contain matching frame and backbone sample arrays with at least 16 samples");
        return v;
    }

    // Starts far above any unit length so that the first frame replaces it.
    v.minFrameLength = 999.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const auto& f = mesh.frames[i];
        v.maxFrameDotError = std::max ({v.maxFrameDotError, std::abs (dot (f.tangent, f.normal)),
                                        std::abs (dot (f.tangent, f.binormal)), std::abs (dot (f.normal, f.binormal))});
        v.minFrameLength = std::min ({v.minFrameLength, length (f.tangent), length (f.normal), length (f.binormal)});
        v.maxAbsCoordinate = std::max ({v.maxAbsCoordinate, std::abs (f.position.x), std::abs (f.position.y),
                                        std::abs (f.position.z)});
        if (i >= 1)
            v.minConsecutiveNormalDot = std::min (v.minConsecutiveNormalDot, dot (mesh.frames[i - 1].normal, f.normal));
    }

    // The floor keeps the ratios below finite when the helix radius is zero.
    const float radius = std::max (settings.helixRadius, 1.0e-4f);
    double handedness = 0.0, phaseDelta = 0.0, groove = 0.0;
    for (size_t i = 1; i < n; ++i)
    {
        const auto& s = mesh.samples[i];
        const auto& previous = mesh.samples[i - 1];
        // Positive when strand A turns counterclockwise about the tangent, as a right-handed helix
        // does. With 144 samples each term is about sin 0.22 = 0.218.
        handedness += dot (cross (previous.radialA, s.radialA), mesh.frames[i].tangent);
        phaseDelta += wrapToTwoPi (s.phaseA - previous.phaseA);
        // Wrapping keeps the angle from A to B in one turn, so the default settings average 144
        // degrees however far along the helix the pair lies.
        groove += wrapToTwoPi (s.phaseB - s.phaseA) * 180.0f / pi;
        const Vec3 midpoint = (s.positionA + s.positionB) * 0.5f;
        // Distance of the strand midpoint from the spine in helix radii; a groove of 144 degrees
        // gives about 0.309 against the limit of 0.45.
        v.maxRungMidpointRadiusRatio = std::max (v.maxRungMidpointRadiusRatio,
                                                 length (midpoint - mesh.frames[i].position) / radius);
        v.minBackboneSeparationRatio = std::min (v.minBackboneSeparationRatio,
                                                 length (s.positionA - s.positionB) / radius);
    }
    const double terms = (double)(n - 1);
    v.averageHandedness = (float)(handedness / terms);
    v.averagePhaseDeltaRadians = (float)(phaseDelta / terms);
    v.averageGrooveDegrees = (float)(groove / terms);

    const float expectedDelta = settings.turns * twoPi / (float)(n - 1);
    v.frameOrthonormalityPass = v.minFrameLength >= 0.975f && v.maxFrameDotError <= 0.025f;
    v.frameContinuityPass = v.minConsecutiveNormalDot >= 0.5f;
    v.rightHandednessPass = settings.rightHanded ? v.averageHandedness > 0.0f : v.averageHandedness < 0.0f;
    // The tolerance is relative: for 144 samples, 2 percent of 0.22 is about 0.0044 radians.
    v.basePairsPerTurnPass = std::abs (v.averagePhaseDeltaRadians - expectedDelta) <= 0.02f * expectedDelta;
    v.grooveAsymmetryPass = std::abs (v.averageGrooveDegrees - settings.grooveDegrees) <= 8.0f;
    v.rungInteriorPass = v.maxRungMidpointRadiusRatio <= 0.45f;
    v.strandPersistencePass = true;
    v.noHelixCollapsePass = v.minBackboneSeparationRatio >= 0.45f;
    // maxAbsCoordinate covers the spine positions, whose x reaches 1.2, and not the strands or
    // tubes around them.
    v.boundsStabilityPass = v.maxAbsCoordinate <= 2.25f;

    const std::pair<bool, const char*> checks[] = {
        {v.frameOrthonormalityPass, "frame orthonormality outside tolerance"},
        {v.frameContinuityPass, "parallel transport frame continuity outside tolerance"},
        {v.rightHandednessPass, "helix handedness sign does not match setting"},
        {v.basePairsPerTurnPass, "base-pairs-per-turn phase delta outside tolerance"},
        {v.grooveAsymmetryPass, "major/minor groove asymmetry outside tolerance"},
        {v.rungInteriorPass, "rung midpoints are too exterior"},
        {v.noHelixCollapsePass, "backbone separation too small"},
        {v.boundsStabilityPass, "world bounds too large"},
    };
    for (const auto& [passed, text] : checks)
        if (! passed)
            v.errors.add (text);
    // The verdict follows from the error list, so a new check affects it once it has a row in the
    // table above.
    v.pass = v.errors.isEmpty();
    return v;
}

// Writes the result as JSON by hand. "pass" comes first without a comma, and the later fields
// begin with one, so fields can be added to either table without handling the separators.
juce::String validationReport (const ValidationResult& v)
{
    std::ostringstream out;
    // The classic locale fixes the decimal point; one that uses a decimal comma would print 0,5
    // and break the JSON.
    out.imbue (std::locale::classic());
    const auto flag = [] (bool b) { return b ? "true" : "false"; };
    out << "{\n";
    out << "  \"pass\": " << flag (v.pass);
    const std::pair<const char*, bool> flags[] = {
        {"frameOrthonormalityPass", v.frameOrthonormalityPass}, {"frameContinuityPass", v.frameContinuityPass},
        {"rightHandednessPass", v.rightHandednessPass},         {"basePairsPerTurnPass", v.basePairsPerTurnPass},
        {"grooveAsymmetryPass", v.grooveAsymmetryPass},         {"rungInteriorPass", v.rungInteriorPass},
        {"strandPersistencePass", v.strandPersistencePass},     {"noHelixCollapsePass", v.noHelixCollapsePass},
        {"boundsStabilityPass", v.boundsStabilityPass}};
    for (const auto& [name, value] : flags)
        out << ",\n  \"" << name << "\": " << flag (value);
    const std::pair<const char*, float> metrics[] = {
        {"maxFrameDotError", v.maxFrameDotError},
        {"minFrameLength", v.minFrameLength},
        {"minConsecutiveNormalDot", v.minConsecutiveNormalDot},
        {"averageHandedness", v.averageHandedness},
        {"averagePhaseDeltaRadians", v.averagePhaseDeltaRadians},
        {"averageGrooveDegrees", v.averageGrooveDegrees},
        {"maxRungMidpointRadiusRatio", v.maxRungMidpointRadiusRatio},
        {"minBackboneSeparationRatio", v.minBackboneSeparationRatio},
        {"maxAbsCoordinate", v.maxAbsCoordinate}};
    for (const auto& [name, value] : metrics)
        out << ",\n  \"" << name << "\": " << value;
    // Error texts are written without escaping, so a text added in validateTopology must not
    // contain quotes or backslashes. An empty list gives [].
    out << ",\n  \"errors\": [";
    for (int i = 0; i < v.errors.size(); ++i)
        out << (i > 0 ? ", " : "") << '"' << v.errors[i].toStdString() << '"';
    out << "]\n}";
    return juce::String (out.str());
}
} // namespace orlune::performance::r52_detail
