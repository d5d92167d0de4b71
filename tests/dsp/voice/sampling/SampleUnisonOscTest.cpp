#include "dsp/voice/sampling/SampleUnisonOsc.h"
#include "dsp/voice/sampling/SampleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ORLUNE::Sampling::PlaybackParams;
using ORLUNE::Sampling::SampleOscillator;
using ORLUNE::Sampling::SampleUnisonOsc;

namespace
{
constexpr double kRate = 48000.0;
const float kMiddleC = 440.0f * std::exp2 ((60.0f - 69.0f) / 12.0f); // root 60: plays at the recorded pitch

// Renders n samples of a one-voice player at the recorded pitch; left channel.
std::vector<float> render (SampleUnisonOsc& osc, const PlaybackParams& params, int n, float frequency = kMiddleC)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
    {
        float l, r;
        osc.process (frequency, params, 0.0f, 0.0f, 0.0f, 0.0f, l, r, kRate);
        out.push_back (l);
    }
    return out;
}
} // namespace

// One voice at the root pitch and the asset's rate with gain 1 reproduces the sample on both
// outputs scaled by the centre pan and the engine's sqrt(2): 0.7071 x 1.4142135.
TEST (SampleUnisonOsc, OneVoiceAtRootPitchPlaysTheSampleAtUnityGain)
{
    const auto asset = orlune::test::rampAsset (1000, kRate);
    SampleUnisonOsc osc;
    osc.noteOnPendingWithAssetInternal (asset.get(), 1234u, 60, false);
    const PlaybackParams params;
    const float scale = 0.7071f * 1.4142135f;
    EXPECT_NEAR (scale, 0.99999f, 1.0e-5f);

    for (int i = 0; i < 200; ++i)
    {
        float l, r;
        osc.process (kMiddleC, params, 0.0f, 0.0f, 0.0f, 0.0f, l, r, kRate);
        ASSERT_NEAR (l, asset->buffer.getSample (0, i) * scale, 1.0e-5f) << i;
        ASSERT_EQ (l, r) << "a mono asset feeds both outputs equally";
    }
}

// How the markers resolve on the first sample, for an asset of 1001 frames (last frame 1000).
TEST (SampleUnisonOsc, MarkersResolveOnTheFirstSample)
{
    struct Case
    {
        const char* name;
        PlaybackParams params;
        int32_t mode;
        double regionStart, regionEnd, loopStart, loopEnd, position;
    };
    auto params = [] (int mode, float start, float end, float loopStart, float loopEnd, bool reverse = false,
                      float crossfadeMs = 5.0f)
    {
        PlaybackParams p;
        p.loopMode = mode;
        p.start = start;
        p.end = end;
        p.loopStart = loopStart;
        p.loopEnd = loopEnd;
        p.reverse = reverse;
        p.crossfadeMs = crossfadeMs;
        return p;
    };
    const Case cases[] = {
        {"start = end = 0.5 gives the frame before the middle", params (1, 0.5f, 0.5f, 0.0f, 1.0f), 1, 499, 500, 499,
         500, 499},
        {"an inverted region keeps its end", params (1, 0.7f, 0.2f, 0.0f, 1.0f), 1, 199, 200, 199, 200, 199},
        {"a short loop widens to 64 frames", params (2, 0.0f, 1.0f, 0.2f, 0.21f), 2, 0, 1000, 200, 264, 200},
        {"a loop at the region's end widens backwards", params (2, 0.0f, 1.0f, 0.99f, 1.0f), 2, 0, 1000, 936, 1000,
         936},
        {"an unwidenable loop plays as Gate", params (2, 0.5f, 0.53f, 0.5f, 0.53f), 1, 500, 530, 500, 530, 500},
        {"reverse starts at the region's end", params (1, 0.1f, 0.6f, 0.0f, 1.0f, true), 1, 100, 600, 100, 600, 600},
        {"reverse in Loop starts at the loop's end", params (2, 0.0f, 1.0f, 0.2f, 0.4f, true), 2, 0, 1000, 200, 400,
         400},
        {"the cross-fade stays within half the loop", params (2, 0.0f, 1.0f, 0.2f, 0.3f, false, 200.0f), 2, 0, 1000,
         200, 300, 200},
    };

    const auto asset = orlune::test::rampAsset (1001, kRate);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SampleUnisonOsc osc;
        osc.noteOnPendingWithAssetInternal (asset.get(), 99u, 60, false);
        float l, r;
        osc.process (kMiddleC, c.params, 0.0f, 0.0f, 0.0f, 0.0f, l, r, kRate);
        const auto& p = osc.getPlayhead (0);
        EXPECT_EQ (p.getLoopMode(), c.mode);
        EXPECT_NEAR (p.getRegionStart(), c.regionStart, 1.0e-3);
        EXPECT_NEAR (p.getRegionEnd(), c.regionEnd, 1.0e-3);
        EXPECT_NEAR (p.getLoopStart(), c.loopStart, 1.0e-3);
        EXPECT_NEAR (p.getLoopEnd(), c.loopEnd, 1.0e-3);
        const double fadeFrames = c.params.crossfadeMs * kRate / 1000.0;
        EXPECT_NEAR (p.getCrossfadeFrames(), std::min (0.5 * (c.loopEnd - c.loopStart), fadeFrames), 1.0e-3);
        // The first sample was read at the start point, then the playhead moved on by one frame.
        EXPECT_NEAR (l / (0.7071f * 1.4142135f), c.position / 1001.0, 1.0e-4);
    }
}

// A one-frame region sounds for one sample and finishes; a one-frame asset never starts; a
// reversed Gate note finishes at the region's start. (Root 69 at 440 Hz reads exactly one frame
// per sample.)
TEST (SampleUnisonOsc, PlayheadsFinishAtTheRegionsEdge)
{
    const auto asset = orlune::test::rampAsset (1001, kRate);
    PlaybackParams oneFrame;
    oneFrame.rootNote = 69;
    oneFrame.start = oneFrame.end = 0.5f;
    SampleUnisonOsc osc;
    osc.noteOnPendingWithAssetInternal (asset.get(), 5u, 60, false);
    const auto out = render (osc, oneFrame, 4, 440.0f);
    EXPECT_GT (out[0], 0.0f);
    EXPECT_EQ (out[1], 0.0f);
    EXPECT_TRUE (osc.getPlayhead (0).isFinished());
    EXPECT_FALSE (osc.isPlaying());

    const auto single = orlune::test::rampAsset (1, kRate);
    osc.noteOnPendingWithAssetInternal (single.get(), 5u, 60, false);
    EXPECT_TRUE (osc.isPlaying()) << "pending until the first sample";
    EXPECT_EQ (render (osc, {}, 1)[0], 0.0f);
    EXPECT_TRUE (osc.getPlayhead (0).isFinished());

    const auto exact = orlune::test::rampAsset (1025, kRate); // last frame 1024: region 128..256
    PlaybackParams reversed;
    reversed.rootNote = 69;
    reversed.start = 0.125f;
    reversed.end = 0.25f;
    reversed.reverse = true;
    osc.noteOnPendingWithAssetInternal (exact.get(), 5u, 60, false);
    const auto backwards = render (osc, reversed, 140, 440.0f);
    EXPECT_GT (backwards[0], backwards[50]);
    EXPECT_GT (backwards[127], 0.0f);
    EXPECT_EQ (backwards[128], 0.0f) << "finished after 128 frames";
    EXPECT_TRUE (osc.getPlayhead (0).isFinished());
}

// A root note below 1 plays the sample at its recorded pitch on every key when the player is
// given the played note's frequency.
TEST (SampleUnisonOsc, RootNoteZeroFollowsThePlayedNote)
{
    const auto asset = orlune::test::rampAsset (2000, kRate);
    PlaybackParams params;
    params.rootNote = 0;
    for (const int note : {36, 60, 97})
    {
        SCOPED_TRACE (note);
        SampleUnisonOsc osc;
        osc.noteOnPendingWithAssetInternal (asset.get(), 5u, note, false);
        render (osc, params, 100, 440.0f * std::exp2 ((float)(note - 69) / 12.0f));
        EXPECT_NEAR (osc.getPlayhead (0).getPosition(), 100.0, 1.0e-3);
    }
}

// The loop's cross-fade runs into the point where the wrap lands, so a looping sine has no
// step larger than its own: with region before the loop (after it when reversed) the fade's
// partner lies one loop length away, otherwise the wrap lands after the faded frames.
TEST (SampleUnisonOsc, LoopWrapIsSeamless)
{
    constexpr double rate = 44100.0;
    const auto sine = orlune::test::sineAsset (441.0, 44100, rate);
    const double ownStep = 2.0 * std::sin (std::numbers::pi * 441.0 / rate); // largest step of the sine

    struct Case
    {
        float loopStart, loopEnd;
        bool reverse;
    };
    for (const auto c : {Case{0.25f, 0.5f, false}, Case{0.0f, 0.5f, false}, Case{0.25f, 0.5f, true},
                         Case{0.5f, 1.0f, true}})
    {
        SCOPED_TRACE (testing::Message() << c.loopStart << ".." << c.loopEnd << (c.reverse ? " reversed" : ""));
        PlaybackParams params;
        params.loopMode = SampleOscillator::Loop;
        params.loopStart = c.loopStart;
        params.loopEnd = c.loopEnd;
        params.reverse = c.reverse;
        params.crossfadeMs = 5.0f;
        SampleUnisonOsc osc;
        osc.noteOnPendingWithAssetInternal (sine.get(), 7u, 60, false);

        const float middleC = 440.0f * std::exp2 (-9.0f / 12.0f);
        float previous = 0.0f;
        double largest = 0.0;
        int wraps = 0;
        for (int i = 0; i < 4 * 22050; ++i)
        {
            float l, r;
            osc.process (middleC, params, 0.0f, 0.0f, 0.0f, 0.0f, l, r, rate);
            wraps += osc.looped ? 1 : 0;
            if (i > 0)
                largest = std::max (largest, (double)std::abs (l - previous));
            previous = l;
        }
        EXPECT_GE (wraps, 3);
        EXPECT_LE (largest, ownStep * 0.99998 + 1.0e-4);
    }
}

// A Chaos layout is drawn from the note's seed: the same seed lays the playheads out the same
// way, and a later change of the spread moves only their pans, drawing no new jitter.
TEST (SampleUnisonOsc, ChaosLayoutRepeatsTheNotesDraws)
{
    const auto asset = orlune::test::rampAsset (1000, kRate);
    auto start = [&] (SampleUnisonOsc& osc, float spread)
    {
        osc.setVoiceCount (8);
        osc.setShape (0.5f, spread, 0.5f, 0.0f, 0.0f, 4);
        osc.noteOnPendingWithAssetInternal (asset.get(), 777u, 60, false);
    };
    SampleUnisonOsc first, second;
    start (first, 1.0f);
    start (second, 1.0f);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (first.getLayout (v).pitchRatio, second.getLayout (v).pitchRatio);

    std::vector<float> ratios, pans;
    for (int v = 0; v < 8; ++v)
    {
        ratios.push_back (first.getLayout (v).pitchRatio);
        pans.push_back (first.getLayout (v).gainL);
    }
    first.setShape (0.5f, 0.3f, 0.5f, 0.0f, 0.0f, 4);
    render (first, {}, 1);
    int pansMoved = 0;
    for (int v = 0; v < 8; ++v)
    {
        EXPECT_EQ (first.getLayout (v).pitchRatio, ratios[(size_t)v]) << v;
        pansMoved += first.getLayout (v).gainL != pans[(size_t)v] ? 1 : 0;
    }
    EXPECT_GT (pansMoved, 0);
}
