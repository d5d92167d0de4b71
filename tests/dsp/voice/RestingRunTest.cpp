#include "dsp/voice/RestingRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A chunk that rests and a voice that lets the chunks after it rest.
RestingRun aRestingChunk()
{
    RestingRun run;
    run.controlsSteady = true;
    run.slotRenderedOrSilent = {true, true};
    run.withinOneAmplitudeRun = true;
    run.matrixSourcesRead = 1u << 13; // velocity holds for the call
    return run;
}
} // namespace

// Each condition alone keeps a run from forming: the ones of the chunk keep it from being mixed
// in one pass as well, the voice's only from resting the chunks after it.
TEST (RestingRun, EachConditionAloneKeepsTheRunFromForming)
{
    ASSERT_TRUE (aRestingChunk().chunkMixesInOnePass());
    ASSERT_TRUE (aRestingChunk().nextChunksRest());

    struct Case
    {
        const char* name;
        std::function<void (RestingRun&)> flip;
        bool ofTheChunk;
    };
    const Case cases[] = {
        {"a control ramps", [] (RestingRun& r) { r.controlsSteady = false; }, true},
        {"the pitch glides", [] (RestingRun& r) { r.pitchRamping = true; }, true},
        {"slot A renders sample by sample", [] (RestingRun& r) { r.slotRenderedOrSilent[0] = false; }, true},
        {"slot B renders sample by sample", [] (RestingRun& r) { r.slotRenderedOrSilent[1] = false; }, true},
        {"the Delta modulator runs", [] (RestingRun& r) { r.deltaRuns = true; }, true},
        {"hard sync", [] (RestingRun& r) { r.syncMode = 1; }, true},
        {"the sub sounds", [] (RestingRun& r) { r.subAudible = true; }, true},
        {"the noise sounds", [] (RestingRun& r) { r.noiseAudible = true; }, true},
        {"the chunk outgrows one amplitude run", [] (RestingRun& r) { r.withinOneAmplitudeRun = false; }, true},
        {"a route reads LFO 1", [] (RestingRun& r) { r.matrixSourcesRead |= 1u << 1; }, false},
        {"a route reads the last envelope", [] (RestingRun& r) { r.matrixSourcesRead |= 1u << 12; }, false},
        {"the release waits for a one-shot", [] (RestingRun& r) { r.releaseWaitsForOneShot = true; }, false},
    };
    for (const auto& c : cases)
    {
        auto run = aRestingChunk();
        c.flip (run);
        EXPECT_FALSE (run.nextChunksRest()) << c.name;
        EXPECT_EQ (run.chunkMixesInOnePass(), !c.ofTheChunk) << c.name;
    }
}

// What the voice does before the next chunk replaces what the chunk was given of it.
TEST (RestingRun, TheVoiceDecidesAtTheNextChunk)
{
    auto chunk = aRestingChunk();
    chunk.releaseWaitsForOneShot = true;
    EXPECT_TRUE (chunk.before (0u, false).nextChunksRest());
    EXPECT_FALSE (aRestingChunk().before (1u << 3, false).nextChunksRest());
    EXPECT_FALSE (aRestingChunk().before (0u, true).nextChunksRest());
    EXPECT_FALSE (RestingRun{}.before (0u, false).nextChunksRest()); // nothing rested yet
}
