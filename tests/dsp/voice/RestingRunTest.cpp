/*
 * Tests RestingRun's two decisions by breaking one condition at a time. A baseline chunk and voice
 * that pass both get a single field flipped per case, and both answers are then checked. Since
 * nextChunksRest takes the result of mixesInOnePass as its first input, a chunk that fails the
 * first decision must fail the second too.
 */
#include "dsp/voice/RestingRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Sets only the fields that must be true to rest. The others keep Chunk's defaults, which the
// test's first assertion needs to be the resting ones.
RestingRun::Chunk aRestingChunk()
{
    RestingRun::Chunk chunk;
    chunk.controlsSteady = true;
    chunk.slotRenderedOrSilent = {true, true};
    chunk.withinOneAmplitudeRun = true;
    return chunk;
}

// What the voice does around a chunk.
struct Voice
{
    // Deliberately not zero, so a rule that refused to rest whenever any source is read would fail
    // the baseline.
    uint32_t matrixSourcesRead = 1u << 13; // velocity holds for the call
    bool releaseWaitsForOneShot = false;
};

bool restsAfter (const RestingRun::Chunk& chunk, const Voice& voice)
{
    return RestingRun::nextChunksRest (RestingRun::mixesInOnePass (chunk), voice.matrixSourcesRead,
                                       voice.releaseWaitsForOneShot);
}
} // namespace

// Each condition alone keeps a run from forming: the chunk's keep it from being mixed in one
// pass as well, the voice's only from resting the chunks after it.
TEST (RestingRun, EachConditionAloneKeepsTheRunFromForming)
{
    // Without a passing baseline, the EXPECT_FALSE in the loop would hold whatever the flip did.
    ASSERT_TRUE (RestingRun::mixesInOnePass (aRestingChunk()));
    ASSERT_TRUE (restsAfter (aRestingChunk(), {}));

    struct Case
    {
        const char* name;
        std::function<void (RestingRun::Chunk&, Voice&)> flip;
        bool ofTheChunk;
    };
    const Case cases[] = {
        {"a control ramps", [] (RestingRun::Chunk& c, Voice&) { c.controlsSteady = false; }, true},
        {"the pitch glides", [] (RestingRun::Chunk& c, Voice&) { c.pitchRamping = true; }, true},
        {"slot A renders sample by sample", [] (RestingRun::Chunk& c, Voice&) { c.slotRenderedOrSilent[0] = false; },
         true},
        {"slot B renders sample by sample", [] (RestingRun::Chunk& c, Voice&) { c.slotRenderedOrSilent[1] = false; },
         true},
        {"the Delta modulator runs", [] (RestingRun::Chunk& c, Voice&) { c.deltaRuns = true; }, true},
        {"hard sync", [] (RestingRun::Chunk& c, Voice&) { c.syncMode = 1; }, true},
        {"the sub sounds", [] (RestingRun::Chunk& c, Voice&) { c.subAudible = true; }, true},
        {"the noise sounds", [] (RestingRun::Chunk& c, Voice&) { c.noiseAudible = true; }, true},
        {"the chunk outgrows one amplitude run", [] (RestingRun::Chunk& c, Voice&) { c.withinOneAmplitudeRun = false; },
         true},
        {"a route reads LFO 1", [] (RestingRun::Chunk&, Voice& v) { v.matrixSourcesRead |= 1u << 1; }, false},
        {"a route reads the last envelope", [] (RestingRun::Chunk&, Voice& v) { v.matrixSourcesRead |= 1u << 12; },
         false},
        {"the release waits for a one-shot", [] (RestingRun::Chunk&, Voice& v) { v.releaseWaitsForOneShot = true; },
         false},
    };
    for (const auto& c : cases)
    {
        auto chunk = aRestingChunk();
        Voice voice;
        c.flip (chunk, voice);
        EXPECT_FALSE (restsAfter (chunk, voice)) << c.name;
        // Tells the two groups apart: syncMode = 1 must give false here, while adding bit 12 to
        // the mask leaves the chunk untouched and must still give true.
        EXPECT_EQ (RestingRun::mixesInOnePass (chunk), !c.ofTheChunk) << c.name;
    }
}
