#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The geometry of the performance page's double helix: two backbone tubes wound around a
// gently curved spine, machined rungs between them, semantic markers on the middle rungs and
// the strand nodes. Pure and deterministic (every variation comes from a hash of the seed);
// it runs on the GL thread but touches no GL state.
namespace orlune::performance::r52_detail
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline Vec3 operator+ (Vec3 a, Vec3 b) noexcept { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator- (Vec3 a, Vec3 b) noexcept { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator- (Vec3 a) noexcept { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator* (Vec3 a, float s) noexcept { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator* (float s, Vec3 a) noexcept { return a * s; }
inline float dot (Vec3 a, Vec3 b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross (Vec3 a, Vec3 b) noexcept
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length (Vec3 a) noexcept { return std::sqrt (dot (a, a)); }
// The unit vector along `a`, or `fallback` when `a` is 1e-6 long or less.
inline Vec3 normalizeOr (Vec3 a, Vec3 fallback) noexcept
{
    const float l = length (a);
    return l > 1.0e-6f ? a * (1.0f / l) : fallback;
}

struct Settings
{
    std::int32_t sampleCount = 224;
    std::int32_t backboneSegments = 14;
    std::int32_t rungSegments = 8; // also selects the rung detail tiers
    float turns = 5.0f;
    float basePairsPerTurn = 10.5f;
    float helixRadius = 0.118f;
    float backboneRadius = 0.0125f;
    float rungRadius = 0.0065f;
    float rungReach = 0.7f;
    float grooveDegrees = 144.0f;
    float phaseOffset = 0.0f;
    std::int32_t seed = 1337;
    std::int32_t semanticCount = 0;
    bool rightHanded = true;
};

struct Frame
{
    Vec3 position, tangent, normal, binormal;
    float s01 = 0.0f;
};

struct Sample
{
    Vec3 positionA, positionB, radialA, radialB;
    float phaseA = 0.0f, phaseB = 0.0f; // radians
    float s01 = 0.0f;
};

// The vertex of both triangle meshes (aPosition, aNormal, aTangent, aUv, aS01, aStrand,
// aBaseType, aMaterialRole).
struct MeshVertex
{
    float position[3];
    float normal[3];
    float tangent[3];
    float uv[2];
    float s01;
    float strand;   // 0 strand A, 1 strand B, 2 between the strands
    float baseType; // 0 or 1; 64 + k on the marker of semantic rung k
    float materialRole;
};
static_assert (sizeof (MeshVertex) == 60, "the vertex layout is 15 tightly packed floats");

// One point drawn on a strand (aPosition, aRadius, aS01, aStrand, aBaseType, aSeed).
struct NodeInstance
{
    float position[3];
    float radius, s01, strand, baseType, seed;
};
static_assert (sizeof (NodeInstance) == 32, "the node layout is 8 tightly packed floats");

struct Mesh
{
    std::vector<MeshVertex> backboneVertices;
    std::vector<std::uint32_t> backboneIndices;
    std::vector<MeshVertex> rungVertices;
    std::vector<std::uint32_t> rungIndices;
    std::vector<NodeInstance> nodes;
    std::vector<Frame> frames;
    std::vector<Sample> samples;
};

// Material roles the shaders select material and pass by.
enum MaterialRole : int
{
    roleBackbone = 0,
    roleLegacy = 1,
    roleCore = 2,
    roleGlass = 3,
    roleDark = 4,
    roleBand = 5,
    roleSocket = 6,
    roleRail = 7,
    roleBio = 8,
    roleCyanNerve = 9,
    roleAmberNerve = 10,
    roleMicroRotor = 11,
    roleMicroSpoke = 12,
    roleMicroContact = 13,
    roleMicroCoil = 14,
    roleMicroHexMark = 15,
    rolePlasma = 16
};

struct RungPose
{
    Vec3 center, axis, u, v;
    float s01 = 0.0f, baseType = 0.0f;
    bool valid = false;
};

struct ValidationResult
{
    bool pass = false;
    bool frameOrthonormalityPass = false, frameContinuityPass = false, rightHandednessPass = false,
         basePairsPerTurnPass = false, grooveAsymmetryPass = false, rungInteriorPass = false,
         strandPersistencePass = false, noHelixCollapsePass = false, boundsStabilityPass = false;
    float maxFrameDotError = 0.0f, minFrameLength = 1.0f, minConsecutiveNormalDot = 1.0f, averageHandedness = 0.0f,
          averagePhaseDeltaRadians = 0.0f, averageGrooveDegrees = 0.0f, maxRungMidpointRadiusRatio = 0.0f,
          minBackboneSeparationRatio = 999.0f, maxAbsCoordinate = 0.0f;
    juce::StringArray errors;
};

// The integer hash every variation of the mesh comes from: a float in [0, 1).
float hash01 (std::uint32_t x) noexcept;
// The hashed base flag of sample i: 1 or 0.
float baseFlag (std::int32_t seed, std::int32_t sampleIndex) noexcept;

// The settings of a quality tier (0..3, clamped) and detail scale (clamped to 1..3.6).
Settings settingsFor (int quality, int seed, float detailScale, int semanticCount) noexcept;

// Number of rungs of the settings: max (8, turns x base pairs per turn, rounded).
int rungCount (const Settings&) noexcept;
// First rung of the `count` semantic rungs, centred on the helix.
int semanticWindowStart (int rungs, int count) noexcept;

Mesh buildMesh (const Settings&);
RungPose rungPoseForIndex (const Mesh&, const Settings&, int rung);

// The topology checks a mesh must pass before it is drawn, and their report.
ValidationResult validateTopology (const Mesh&, const Settings&);
juce::String validationReport (const ValidationResult&);

// Mesh parts. Every outward face winds counter-clockwise.

// Triangles joining `rings` consecutive rings of `segments` vertices from vertex `base`;
// `reversed` swaps the order of each triangle.
void addTubeIndices (std::vector<std::uint32_t>& indices, int rings, int segments, std::uint32_t base,
                     bool reversed = false);
// A cylinder from a to b; roles 4, 5, 6 and 11 to 15 are capped, the others open.
void addCylinderRole (std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, Vec3 a, Vec3 b,
                      float radius, int segments, float s01, float baseType, float role, float strand);
// A thin tube winding around one backbone strand, into the backbone group.
void addBackboneFilamentTube (std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh&,
                              const Settings&, bool strandB, float radius, int segments, float turns, float phase,
                              float gap, float role, int salt);
// Six bolts on a ring around `center`, into the rung group.
void addHexBoltCluster (Mesh&, Vec3 center, Vec3 axis, Vec3 u, Vec3 v, const Settings&, float ringRadius,
                        float boltRadius, float halfLength, float s01, float baseType, float strand);
// Races, hub, three spokes and a bolt ring, into the rung group.
void addNestedBearingAssembly (Mesh&, Vec3 center, Vec3 axis, Vec3 u, Vec3 v, const Settings&, float s01,
                               float baseType, float spin, float strand, float scale);
// Every part of rung r (sample idx, ends EA and EB) at the detail tier of the rung segment count.
void addRungTemplate (Mesh&, const Settings&, int rung, int sampleIndex, Vec3 endA, Vec3 endB);
// The halo ring and ticks marking semantic slot k on rung r.
void addSemanticMarker (Mesh&, const Settings&, int rung, int slot);
} // namespace orlune::performance::r52_detail
