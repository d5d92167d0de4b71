/*
 * Builds the R52 genome mesh on the CPU and checks its settings, vertex counts, triangle facing
 * and validation results. Most tests follow one path: settingsFor turns a tier and a detail scale
 * into Settings, buildMesh turns those into frames, samples, nodes and two pairs of vertex and
 * index buffers, and validateTopology measures the result against Settings. The helpers count
 * cylinders and wrongly turned triangles in a finished buffer. The last test goes through the
 * renderer's buildGeometry, where a failed validation must leave the earlier mesh in place.
 */
#include "ui/performance/R52GenomeCorrectRendererGL.h"
#include "ui/performance/R52GenomeMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
namespace r52mesh = orlune::performance::r52_detail;

// Every cylinder starts with exactly one vertex at uv (0, 0): its first ring's first vertex.
int countMeshCylinders (const std::vector<r52mesh::MeshVertex>& vertices, float role = -1.0f)
{
    int count = 0;
    for (const auto& v : vertices)
        if (v.uv[0] == 0.0f && v.uv[1] == 0.0f && (role < 0.0f || v.materialRole == role))
            ++count;
    return count;
}

// Triangles whose face normal leans away from their vertex normals' mean.
int countInwardTriangles (const std::vector<r52mesh::MeshVertex>& vertices, const std::vector<std::uint32_t>& indices)
{
    const auto pos = [&] (std::uint32_t i) {
        const auto& p = vertices[i].position;
        return r52mesh::Vec3{p[0], p[1], p[2]};
    };
    const auto nrm = [&] (std::uint32_t i) {
        const auto& n = vertices[i].normal;
        return r52mesh::Vec3{n[0], n[1], n[2]};
    };
    int inward = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
        const auto face = r52mesh::cross (pos (b) - pos (a), pos (c) - pos (a));
        // The cross product's length is twice the triangle's area. Near zero its direction is
        // rounding noise, so such a triangle would be counted by chance.
        if (r52mesh::length (face) < 1.0e-14f)
            continue; // no area to face anywhere
        // The sum serves as well as the mean, since only the sign matters. A face at right angles
        // to its normals gives 0 and counts as inward too.
        if (r52mesh::dot (face, nrm (a) + nrm (b) + nrm (c)) <= 0.0f)
            ++inward;
    }
    return inward;
}

// A mesh with frames and samples and no parts, for building one rung at a time.
r52mesh::Mesh meshWithSpineOnly (const r52mesh::Settings& settings)
{
    // The build supplies the samples from which a rung's end points are taken. Just the rung
    // buffers are emptied, vertices and indices together because the indices point into the
    // vertices; the backbone buffers stay filled, so counts must be taken from rungVertices.
    auto mesh = r52mesh::buildMesh (settings);
    mesh.rungVertices.clear();
    mesh.rungIndices.clear();
    return mesh;
}
} // namespace

TEST (R52GenomeMesh, SettingsFollowTheTierAndTheClampedDetailScale)
{
    struct Case
    {
        int quality;
        float detail;
        int samples, backbone, rung;
    };
    // Out-of-range input gives the result of the nearest limit: detail 5.0 matches 3.6, detail 0.5
    // matches 1.0, tier -4 matches 0 and tier 9 matches 3. Segment counts are scaled, rounded and
    // capped: for tier 1 at 2.4, 12 * 2.4 = 28.8 gives 29 and 8 * 2.4 = 19.2 gives 19, while tier
    // 3 at 3.0 would reach 18 * 3 = 54 and stops at 48. Samples do not follow the plain product,
    // as 192 * 2.4 = 460.8 but 420 is expected.
    const Case cases[] = {
        {0, 1.0f, 144, 8, 6},   {3, 3.6f, 768, 48, 36}, {0, 0.5f, 144, 8, 6},   {3, 5.0f, 768, 48, 36},
        {1, 1.0f, 192, 12, 8},  {2, 1.0f, 256, 14, 8},  {3, 1.0f, 320, 18, 10}, {-4, 1.0f, 144, 8, 6},
        {9, 1.0f, 320, 18, 10}, {1, 2.4f, 420, 29, 19}, {3, 3.0f, 768, 48, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.quality) + " / " + juce::String (c.detail));
        const auto s = r52mesh::settingsFor (c.quality, 7, c.detail, 3);
        EXPECT_EQ (s.sampleCount, c.samples);
        EXPECT_EQ (s.backboneSegments, c.backbone);
        EXPECT_EQ (s.rungSegments, c.rung);
        EXPECT_EQ (s.seed, 7);
        EXPECT_EQ (s.semanticCount, 3);
        // The rung count stays at 53 while the samples range from 144 to 768, so the rung indices
        // used in the other tests hold at these tiers.
        EXPECT_EQ (r52mesh::rungCount (s), 53);
    }
}

TEST (R52GenomeMesh, EveryTierAndDetailLevelBuildsAMeshThatPassesAllChecks)
{
    for (int quality = 0; quality <= 3; ++quality)
        for (const float detail : {1.0f, 1.6f, 2.4f, 3.0f, 3.6f})
        {
            SCOPED_TRACE (juce::String (quality) + " / " + juce::String (detail));
            const auto settings = r52mesh::settingsFor (quality, 1337, detail, 10);
            const auto mesh = r52mesh::buildMesh (settings);
            const auto v = r52mesh::validateTopology (mesh, settings);
            EXPECT_TRUE (v.pass) << r52mesh::validationReport (v);
            // The flags are checked apart from pass, so a summary that overlooked one failed check
            // would still be caught here.
            for (const bool flag : {v.frameOrthonormalityPass, v.frameContinuityPass, v.rightHandednessPass,
                                    v.basePairsPerTurnPass, v.grooveAsymmetryPass, v.rungInteriorPass,
                                    v.strandPersistencePass, v.noHelixCollapsePass, v.boundsStabilityPass})
                EXPECT_TRUE (flag);
            EXPECT_NEAR (v.averageGrooveDegrees, 144.0f, 0.01f);
            EXPECT_EQ (mesh.frames.size(), (size_t)settings.sampleCount);
            EXPECT_EQ (mesh.nodes.size(), 106u) << "two nodes on each of 53 rungs";
        }
}

TEST (R52GenomeMesh, SemanticMarkersSitOnTheMiddleRungsAndNodesGrowOnEverySeventh)
{
    auto settings = r52mesh::settingsFor (1, 1337, 1.0f, 10);
    const auto mesh = r52mesh::buildMesh (settings);

    // Markers 64..73, each 38 cylinders, on rungs 21..30 (their pose's s01).
    std::map<int, int> cylindersPerSlot;
    std::map<int, std::set<float>> s01PerSlot;
    for (const auto& v : mesh.rungVertices)
        if (v.baseType >= 63.5f)
        {
            const int slot = (int)std::lround (v.baseType - 64.0f);
            s01PerSlot[slot].insert (v.s01);
            if (v.uv[0] == 0.0f && v.uv[1] == 0.0f)
                ++cylindersPerSlot[slot];
        }
    ASSERT_EQ (cylindersPerSlot.size(), 10u);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (cylindersPerSlot[k], 38) << k;
        ASSERT_EQ (s01PerSlot[k].size(), 1u);
        // Ten markers among 53 rungs start at (53 - 10) / 2 = 21, rounded down, which leaves 21
        // rungs before them and 22 after.
        EXPECT_EQ (*s01PerSlot[k].begin(), r52mesh::rungPoseForIndex (mesh, settings, 21 + k).s01) << k;
    }

    settings.semanticCount = 0;
    const auto plain = r52mesh::buildMesh (settings);
    for (const auto& v : plain.rungVertices)
        ASSERT_LT (v.baseType, 2.0f) << "no markers without semantic rungs";
    // One marker is 32 six-sided and 6 seven-sided cylinders, each with two rings and two cap
    // centres: 32 * 14 + 6 * 16 = 544 vertices, so ten add 5440.
    EXPECT_EQ (mesh.rungVertices.size() - plain.rungVertices.size(),
               (size_t)(10 * (32 * (2 * 6 + 2) + 6 * (2 * 7 + 2)))) << "markers are all the difference";

    EXPECT_EQ (r52mesh::semanticWindowStart (53, 70), 0);
    EXPECT_EQ (r52mesh::semanticWindowStart (53, 1), 26);

    ASSERT_EQ (mesh.nodes.size(), 106u);
    const float bbR = settings.backboneRadius;
    // Nodes are stored in pairs, strand 0 at 2r and strand 1 at 2r + 1. The enlarged ones are
    // staggered: rungs 0, 7, 14 and so on for the first strand and 3, 10, 17 and so on for the
    // second, so no rung has two.
    for (int r = 0; r < 53; ++r)
    {
        const auto& a = mesh.nodes[(size_t)(2 * r)];
        const auto& b = mesh.nodes[(size_t)(2 * r + 1)];
        EXPECT_FLOAT_EQ (a.radius, (r % 7 == 0 ? 4.8f : 3.2f) * bbR) << r;
        EXPECT_FLOAT_EQ (b.radius, (r % 7 == 3 ? 4.8f : 3.2f) * bbR) << r;
        EXPECT_EQ (a.strand, 0.0f);
        EXPECT_EQ (b.strand, 1.0f);
    }
    EXPECT_FALSE (r52mesh::rungPoseForIndex (mesh, settings, 53).valid);
    EXPECT_FALSE (r52mesh::rungPoseForIndex (mesh, settings, -1).valid);
}

TEST (R52GenomeMesh, CylindersCapsAndTubesHaveTheirVertexAndIndexCounts)
{
    std::vector<r52mesh::MeshVertex> v;
    std::vector<std::uint32_t> i;
    r52mesh::addCylinderRole (v, i, {0, 0, 0}, {0, 0, 1}, 0.1f, 8, 0.5f, 0.0f, (float)r52mesh::roleCore, 2.0f);
    EXPECT_EQ (v.size(), 16u) << "a core bar is open";
    EXPECT_EQ (i.size(), 48u);

    v.clear();
    i.clear();
    r52mesh::addCylinderRole (v, i, {0, 0, 0}, {0, 0, 1}, 0.1f, 8, 0.5f, 0.0f, (float)r52mesh::roleBand, 2.0f);
    EXPECT_EQ (v.size(), 18u) << "a collar has two cap centres";
    // The 48 side indices plus two caps of eight triangles: 48 + 2 * 8 * 3 = 96.
    EXPECT_EQ (i.size(), 96u);
    EXPECT_EQ (countInwardTriangles (v, i), 0);

    v.clear();
    i.clear();
    r52mesh::addCylinderRole (v, i, {1, 1, 1}, {1, 1, 1}, 0.1f, 2, 0.5f, 0.0f, (float)r52mesh::roleGlass, 2.0f);
    EXPECT_EQ (v.size(), 8u) << "at least four sides";
    EXPECT_EQ (v[0].tangent[0], 1.0f) << "a zero-length cylinder runs along x";

    i.clear();
    r52mesh::addTubeIndices (i, 3, 5, 10);
    // Three rings of five vertices have two gaps of five quads. The last quad of a gap closes back
    // onto the ring's first vertex, so with base 10 the 15 vertices end at index 24.
    EXPECT_EQ (i.size(), 2u * 5u * 6u);
    EXPECT_EQ (i[0], 10u);
    EXPECT_EQ (*std::max_element (i.begin(), i.end()), 24u);

    r52mesh::Mesh tiny;
    tiny.samples.resize (1);
    tiny.frames.resize (1);
    v.clear();
    i.clear();
    r52mesh::addBackboneFilamentTube (v, i, tiny, r52mesh::Settings{}, false, 0.01f, 6, 1.0f, 0.0f, 0.0f, 9.0f, 301);
    EXPECT_TRUE (v.empty() && i.empty()) << "a filament needs two samples";
}

TEST (R52GenomeMesh, RungDetailTiersFollowTheRungSegmentCount)
{
    // The numbers in pins, coil and hexBolts are already part of cylinders. From 8 to 10 segments
    // two more pins raise 16 to 18; at 20 segments 84 coil pieces and 12 bolts are among the 114
    // cylinders added.
    struct Tier
    {
        int segments, cylinders, pins, coil, hexBolts;
    };
    // 14 always; pins from 8 (one pair) and 10 (two); the motor from 20; bearings, hub and the
    // front bolt ring from 30.
    const Tier tiers[] = {{5, 14, 0, 0, 0}, {8, 16, 2, 0, 0}, {10, 18, 4, 0, 0}, {20, 132, 4, 84, 12}, {30, 212, 4, 98, 42}};
    for (const auto& tier : tiers)
    {
        SCOPED_TRACE (tier.segments);
        auto settings = r52mesh::settingsFor (0, 1337, 1.0f, 0);
        settings.rungSegments = tier.segments;
        auto mesh = meshWithSpineOnly (settings);
        r52mesh::addRungTemplate (mesh, settings, 5, 40, mesh.samples[40].positionA * 0.9f, mesh.samples[40].positionB * 0.9f);
        EXPECT_EQ (countMeshCylinders (mesh.rungVertices), tier.cylinders);
        EXPECT_EQ (countMeshCylinders (mesh.rungVertices, (float)r52mesh::roleRail), tier.pins);
        EXPECT_EQ (countMeshCylinders (mesh.rungVertices, (float)r52mesh::roleMicroCoil), tier.coil);
        EXPECT_EQ (countMeshCylinders (mesh.rungVertices, (float)r52mesh::roleMicroHexMark), tier.hexBolts);
    }

    r52mesh::Mesh mesh;
    r52mesh::addNestedBearingAssembly (mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, r52mesh::Settings{}, 0.5f, 0.0f, 0.3f,
                                   2.0f, 1.0f);
    EXPECT_EQ (countMeshCylinders (mesh.rungVertices), 12);
    EXPECT_EQ (countMeshCylinders (mesh.rungVertices, (float)r52mesh::roleMicroSpoke), 3);
    EXPECT_EQ (countMeshCylinders (mesh.rungVertices, (float)r52mesh::roleMicroHexMark), 6);
}

TEST (R52GenomeMesh, EveryTriangleFacesOutward)
{
    for (const auto& [quality, detail] : {std::pair{0, 1.0f}, std::pair{3, 3.6f}})
    {
        SCOPED_TRACE (quality);
        const auto settings = r52mesh::settingsFor (quality, 1337, detail, 10);
        const auto mesh = r52mesh::buildMesh (settings);
        EXPECT_EQ (countInwardTriangles (mesh.backboneVertices, mesh.backboneIndices), 0);
        EXPECT_EQ (countInwardTriangles (mesh.rungVertices, mesh.rungIndices), 0);
    }
}

TEST (R52GenomeMesh, ValidationReportsEveryFailedCheckInOrder)
{
    auto settings = r52mesh::settingsFor (0, 1337, 1.0f, 0);
    const auto mesh = r52mesh::buildMesh (settings);
    // The mesh is left as built and the expectation is changed instead, so just the two altered
    // properties fail: the mesh has a groove of 144 degrees, not 100, and turns right-handed.
    auto expectation = settings;
    expectation.grooveDegrees = 100.0f;
    expectation.rightHanded = false;
    const auto v = r52mesh::validateTopology (mesh, expectation);
    EXPECT_FALSE (v.pass);
    EXPECT_FALSE (v.rightHandednessPass);
    EXPECT_FALSE (v.grooveAsymmetryPass);
    EXPECT_EQ (v.errors, juce::StringArray ({"helix handedness sign does not match setting",
                                             "major/minor groove asymmetry outside tolerance"}));
    const auto report = r52mesh::validationReport (v);
    EXPECT_TRUE (report.startsWith ("{\n  \"pass\": false,\n  \"frameOrthonormalityPass\": true,\n"
                                    "  \"frameContinuityPass\": true,\n  \"rightHandednessPass\": false,\n"))
        << report;
    EXPECT_TRUE (report.contains ("  \"boundsStabilityPass\": true,\n  \"maxFrameDotError\": ")) << report;
    EXPECT_TRUE (report.contains (",\n  \"minBackboneSeparationRatio\": ")) << report;
    EXPECT_TRUE (report.endsWith ("  \"errors\": [\"helix handedness sign does not match setting\", "
                                  "\"major/minor groove asymmetry outside tolerance\"]\n}"))
        << report;

    r52mesh::Mesh empty;
    const auto none = r52mesh::validateTopology (empty, settings);
    EXPECT_FALSE (none.pass);
    EXPECT_FALSE (none.strandPersistencePass) << "every flag stays false";
    EXPECT_EQ (none.minBackboneSeparationRatio, 999.0f);
    EXPECT_EQ (none.errors[0], "mesh must contain matching frame and backbone sample arrays with at least 16 samples");

    // rightHandednessPass means that the turning direction agrees with the setting: a left-handed
    // mesh averages below zero and still passes when rightHanded is false.
    auto leftHanded = settings;
    leftHanded.rightHanded = false;
    leftHanded.sampleCount = 3;
    const auto left = r52mesh::buildMesh (leftHanded);
    EXPECT_EQ (left.frames.size(), 16u) << "at least 16 samples";
    const auto lv = r52mesh::validateTopology (left, leftHanded);
    EXPECT_LT (lv.averageHandedness, 0.0f);
    EXPECT_TRUE (lv.rightHandednessPass);
}

// The renderer takes a mesh only when it passes; a failed build explains itself and keeps the
// previous mesh. No GL: building touches no GL state.
TEST (R52GenomeMesh, ARendererKeepsItsMeshWhenABuildFailsValidation)
{
    orlune::performance::R52GenomeCorrectRendererGL renderer;
    juce::String error;
    ASSERT_TRUE (renderer.buildGeometry (0, 1337, 1.0f, error)) << error;
    const auto verticesBefore = renderer.mesh.rungVertices.size();
    const auto samplesBefore = renderer.settings.sampleCount;

    // A radius of zero puts both strands on the axis, which fails the separation check. The second
    // build also asks for tier 3 at 3.6, 768 samples instead of 144, so a mesh or settings
    // replaced by mistake would show in the sizes below.
    renderer.adjustSettingsForTesting = [] (orlune::performance::r52_detail::Settings& s) { s.helixRadius = 0.0f; };
    EXPECT_FALSE (renderer.buildGeometry (3, 1337, 3.6f, error));
    EXPECT_TRUE (error.startsWith ("R5.2 genome topology validation failed: {\n  \"pass\": false,")) << error;
    EXPECT_TRUE (error.contains ("backbone separation too small")) << error;
    EXPECT_EQ (renderer.mesh.rungVertices.size(), verticesBefore);
    EXPECT_EQ (renderer.settings.sampleCount, samplesBefore);
    EXPECT_TRUE (renderer.validation.pass);
}
