/*
 * Runs the AION stages up to the transport field and checks what they leave in the workspace:
 * control fields between zero and one, and keyframe and transport rows that each form a
 * distribution over the bands. Each test edits a parameter array by index, turns it into a Setting
 * and passes it through distributionsOf. The mode tests compare whole transport tables float by
 * float, so two modes that resolve to the same law must give identical results, not just close
 * ones.
 */
#include <gtest/gtest.h>

#include "AionStages.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace orlune::test::aion;

namespace
{

std::unique_ptr<Workspace> distributionsOf (const Setting& setting)
{
    return workspaceThrough (setting, Stage::transportField);
}

std::vector<float> transportOf (const Parameters& values)
{
    const auto workspace = distributionsOf (makeSetting (values));
    // The floats are copied out because the workspace is destroyed when this function returns.
    return {workspace->transport.begin(), workspace->transport.end()};
}

// The ASSERT macros return from the function they stand in, so this helper has to return void; a
// failure ends the helper but not the test that called it.
void expectDistributions (const float* rows, int count, const char* what)
{
    for (int r = 0; r < count; ++r)
    {
        double sum = 0.0;
        for (int b = 0; b < kBands; ++b)
        {
            ASSERT_GE (rows[r * kBands + b], 1.0e-8f) << what << " row " << r << " band " << b;
            sum += rows[r * kBands + b];
        }
        ASSERT_NEAR (sum, 1.0, 1.0e-5) << what << " row " << r;
    }
}
} // namespace

TEST (AionFields, ControlFieldsStayWithinZeroToOne)
{
    for (const int world : {0, 4, 8})
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)world;
        const auto workspace = distributionsOf (makeSetting (values));
        for (const auto& field : workspace->fields)
            for (const float v : field)
                ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << world;
    }
}

TEST (AionFields, KeyframeAndTransportRowsAreDistributions)
{
    for (int world = 0; world < kWorldCount; ++world)
        for (int mode = 0; mode < 4; ++mode)
        {
            auto values = defaultParameters();
            values[kWorldType] = (float)world;
            values[kTransportMode] = (float)mode;
            // Modes 2 and 3 each meet one extreme: mode 2 runs with tension 1 and coherence 0.8,
            // mode 3 with tension 0.3 and coherence 0.
            values[kTransportTension] = mode == 2 ? 1.0f : 0.3f;
            values[kZCoherence] = mode == 3 ? 0.0f : 0.8f;
            const auto workspace = distributionsOf (makeSetting (values));
            SCOPED_TRACE (testing::Message() << "world " << world << " mode " << mode);
            expectDistributions (workspace->keyframes.data(), kKeyframes, "keyframe");
            expectDistributions (workspace->transport.data(), kFrames, "transport");
        }
}

TEST (AionFields, TransportModeThreeTakesTheWorldsDefault)
{
    for (int world = 0; world < kWorldCount; ++world)
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)world;
        values[kTransportMode] = 3.0f;
        // Mode 3 is resolved while the Setting is built, so a resolved 3 remains in world 8 only.
        EXPECT_EQ (makeSetting (values).transportMode, world == 5 ? 2 : (world == 8 ? 3 : 1)) << world;
    }

    // World 5: mode 3 is the split deposit of mode 2; elsewhere it is the anchored mode 1.
    auto values = defaultParameters();
    values[kWorldType] = 5.0f;
    values[kTransportMode] = 3.0f;
    const auto five = transportOf (values);
    values[kTransportMode] = 2.0f;
    EXPECT_EQ (five, transportOf (values));
    values[kWorldType] = 2.0f;
    values[kTransportMode] = 3.0f;
    const auto two = transportOf (values);
    values[kTransportMode] = 1.0f;
    EXPECT_EQ (two, transportOf (values));

    // World 8: plain displacement, so no low-end anchoring, whatever Harmonic Gravity and the
    // anchor say; mode 1 anchors.
    values[kWorldType] = 8.0f;
    values[kHarmonicGravity] = 1.0f;
    values[kLowBandAnchor] = 1.0f;
    values[kTransportMode] = 3.0f;
    const auto plain = transportOf (values);
    values[kTransportMode] = 1.0f;
    EXPECT_NE (plain, transportOf (values));
    values[kHarmonicGravity] = 0.0f; // anchoring scales with it: gone
    const auto unanchored = transportOf (values);
    values[kTransportMode] = 3.0f;
    EXPECT_EQ (unanchored, transportOf (values));
}

TEST (AionFields, BlendModeRunsFromTheFirstToTheLastKeyframe)
{
    auto values = defaultParameters();
    values[kTransportMode] = 0.0f;
    const auto workspace = distributionsOf (makeSetting (values));
    const float* first = &workspace->keyframes[0];
    // Keyframe 7 is the last one: 63 frame steps over 7 keyframe steps put a keyframe on every
    // ninth frame.
    const float* last = &workspace->keyframes[(size_t)(7 * kBands)];
    for (int b = 0; b < kBands; ++b)
    {
        // The tolerance scales with the band because bands may be as small as 1e-8: a band of 0.01
        // may be off by about 1e-8, which would be far too loose for the smallest ones.
        ASSERT_NEAR (workspace->transport[(size_t)b], first[b], 1.0e-6f * first[b] + 1.0e-12f) << b;
        ASSERT_NEAR (workspace->transport[(size_t)(63 * kBands + b)], last[b], 1.0e-6f * last[b] + 1.0e-12f) << b;
    }
    // Frame 9 sits on keyframe 1 exactly.
    const float* second = &workspace->keyframes[(size_t)kBands];
    for (int b = 0; b < kBands; ++b)
        ASSERT_NEAR (workspace->transport[(size_t)(9 * kBands + b)], second[b], 1.0e-6f * second[b] + 1.0e-12f) << b;
}
