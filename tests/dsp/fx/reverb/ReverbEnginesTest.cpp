/*
 * Checks the reverb engines on their own, without the module that switches between them. Tests on
 * the concrete types read back delays, decay times, split frequencies and gains, while the shared
 * tests run all four algorithms through the IEngine interface and judge the audio. Those that look
 * at tails render an impulse and compare the level of an early and a late stretch. An engine is
 * prepared first, then given its settings, then asked to process. The last test measures the
 * network's sine approximation against std::sin.
 */
#include <gtest/gtest.h>

#include "dsp/fx/reverb/EventHorizonEngine.h"
#include "dsp/fx/reverb/LegacyEngine.h"
#include "dsp/fx/reverb/PrismEngine.h"
#include "dsp/fx/reverb/ReverbNetwork.h"
#include "dsp/fx/reverb/SingularityEngine.h"

#include <functional>
#include <memory>

using namespace Zuzorudiv;

namespace
{
// Numbers other than 1, 2 and 3 give the Legacy engine, which is how 0 reaches it in the loops
// below. The engine comes back unprepared, so the caller has to call prepare before processing.
std::unique_ptr<IEngine> makeEngine (int algorithm)
{
    switch (algorithm)
    {
        case 1: return std::make_unique<EventHorizonEngine>();
        case 2: return std::make_unique<PrismEngine>();
        case 3: return std::make_unique<SingularityEngine>();
        default: return std::make_unique<LegacyEngine>();
    }
}

// Renders an impulse into a prepared engine and returns channel 0 of `seconds` of output;
// `atBlock` may change the engine's settings before each block.
std::vector<float> impulseResponse (IEngine& engine, double rate, double seconds,
                                    const std::function<void (int)>& atBlock = nullptr)
{
    // Matches the 512 that the callers pass to prepare; a larger block here would exceed what the
    // engine was prepared for.
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> block (2, blockSize);
    std::vector<float> response;
    const auto total = (size_t) (seconds * rate);
    // Whole blocks are appended, so the response can run past the requested length, and the extra
    // block of capacity covers that. For 0.2 s at 48 kHz, 9600 samples are asked for and 19 blocks
    // give 9728.
    response.reserve (total + blockSize);

    for (bool first = true; response.size() < total; first = false)
    {
        // The index counts from 0, so index times 512 is the position of the first sample the new
        // settings affect.
        if (atBlock != nullptr)
            atBlock ((int) (response.size() / blockSize));
        // Processing replaces the block's contents, so without the clear the last output would be
        // fed back in as input.
        block.clear();
        if (first)
            block.setSample (0, 0, 1.0f), block.setSample (1, 0, 1.0f);
        // The AudioBlock only refers to the buffer's samples, so the engine's output can be read
        // from the buffer afterwards.
        juce::dsp::AudioBlock<float> audio (block);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
        response.insert (response.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }
    return response;
}

// Root mean square level between two times in seconds, with the end excluded: 0.5 to 1.0 at 48 kHz
// covers samples 24000 to 47999. The range must not be empty, which would divide by zero, and must
// lie inside the response, as the index is not checked.
double rms (const std::vector<float>& x, double rate, double from, double to)
{
    double sum = 0.0;
    const auto begin = (size_t) (from * rate), end = (size_t) (to * rate);
    for (auto i = begin; i < end; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (end - begin));
}
} // namespace

TEST (EventHorizonEngine, SizeSetsDelaysAndDecayTime)
{
    struct Case
    {
        float size;
        float firstMs, lastMs, decaySeconds;
    };
    // The two ends of the size range. Times 48 turns milliseconds into samples at 48 kHz, so the
    // first line goes from 960 to 3840 samples and the last from 4560 to 18240.
    for (const auto c : { Case { 0.0f, 20.0f, 95.0f, 0.65f }, Case { 1.0f, 80.0f, 380.0f, 24.0f } })
    {
        EventHorizonEngine engine;
        engine.prepare ({ 48000.0, 512, 2 });
        engine.updateControlState (c.size, 0.5f, 0.5f, 0.0f);
        // Reads the target, which has to be right as soon as the settings are given; no audio has
        // been processed yet.
        EXPECT_NEAR (engine.getLineTargetDelay (0), c.firstMs * 48.0f, 0.01f) << c.size;
        EXPECT_NEAR (engine.getLineTargetDelay (7), c.lastMs * 48.0f, 0.01f) << c.size;
        EXPECT_NEAR (engine.getDecaySeconds(), c.decaySeconds, 1.0e-4f) << c.size;
    }
}

TEST (EventHorizonEngine, HighSplitStaysBelowHalfTheRate)
{
    struct Case
    {
        double rate;
        float highHz;
    };
    // 10804.5 is 0.49 times 22050, just under half the rate. The same share of 44100 is 21609,
    // well above 12000, so there the split keeps its full value.
    for (const auto c : { Case { 44100.0, 12000.0f }, Case { 22050.0, 10804.5f } })
    {
        EventHorizonEngine engine;
        engine.prepare ({ c.rate, 512, 2 });
        engine.updateControlState (0.5f, 1.0f, 0.5f, 0.0f);
        EXPECT_FLOAT_EQ (engine.getSplitFrequencies().highHz, c.highHz) << c.rate;
    }
}

TEST (EventHorizonEngine, DampingGainsNeverExceedTheLimit)
{
    EventHorizonEngine engine;
    engine.prepare ({ 48000.0, 512, 2 });
    // Right after preparation the loops read one sample: far shorter than any decay time.
    for (int k = 0; k < EventHorizonEngine::kNumLines; ++k)
    {
        const auto& damping = engine.getDamping (k);
        EXPECT_EQ (damping.lowGain, 0.995f);
        EXPECT_EQ (damping.midGain, 0.995f);
        EXPECT_EQ (damping.highGain, 0.995f);
    }

    // The four corners of size and tone, with the low decay following the tone. One engine runs
    // through them all, so each corner begins from the state the last one left.
    for (const auto size : { 0.0f, 1.0f })
        for (const auto tone : { 0.0f, 1.0f })
        {
            ReverbEngineParameters p;
            p.size = size;
            p.tone = p.lowDecay = tone;
            engine.updateParameters (p);
            // The returned samples are not needed. Rendering 0.2 s runs the loops under the new
            // settings before the gains are read again.
            impulseResponse (engine, 48000.0, 0.2);
            for (int k = 0; k < EventHorizonEngine::kNumLines; ++k)
            {
                const auto& damping = engine.getDamping (k);
                EXPECT_LE (std::max ({ damping.lowGain, damping.midGain, damping.highGain }), 0.995f);
                // The smallest gain must stay above 0, or a band would be cut off after one pass
                // through the loop.
                EXPECT_GT (std::min ({ damping.lowGain, damping.midGain, damping.highGain }), 0.0f);
            }
        }
}

TEST (PrismEngine, ShimmerAmountsFollowTheCharacter)
{
    struct Case
    {
        float character, freeze, fifth, octave;
    };
    // The fifth is absent at both ends of the character range and strong in between, while the
    // octave is still small at 0.45 and reaches 0.4 at 1. The last row repeats the 0.45 case with
    // freeze on, so only the freeze can account for the zeros.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.45f, 0.0f, 0.36f, 0.047226f },
        { 1.0f, 0.0f, 0.0f, 0.4f },
        { 0.45f, 1.0f, 0.0f, 0.0f }, // frozen tails stop climbing
    };
    for (const auto& c : cases)
    {
        // A static function of two numbers, so the mapping is tested without preparing an engine
        // or rendering audio.
        const auto amounts = PrismEngine::shimmerAmounts (c.character, c.freeze);
        EXPECT_NEAR (amounts.fifth, c.fifth, 1.0e-5f) << c.character << ", freeze " << c.freeze;
        EXPECT_NEAR (amounts.octave, c.octave, 1.0e-5f) << c.character << ", freeze " << c.freeze;
    }
}

TEST (PrismEngine, SizeSetsDelaysAndDecayTime)
{
    struct Case
    {
        float size;
        float firstMs, lastMs, decaySeconds;
    };
    // At 48 kHz the first line spans 2304 to 7680 samples and the last, index 5, spans 7200 to
    // 24000.
    for (const auto c : { Case { 0.0f, 48.0f, 150.0f, 0.75f }, Case { 1.0f, 160.0f, 500.0f, 18.0f } })
    {
        PrismEngine engine;
        engine.prepare ({ 48000.0, 512, 2 });
        engine.updateControlState (c.size, 0.5f, 0.5f);
        EXPECT_NEAR (engine.getLineTargetDelay (0), c.firstMs * 48.0f, 0.01f) << c.size;
        EXPECT_NEAR (engine.getLineTargetDelay (5), c.lastMs * 48.0f, 0.01f) << c.size;
        EXPECT_NEAR (engine.getDecaySeconds(), c.decaySeconds, 1.0e-4f) << c.size;
    }
}

TEST (SingularityEngine, DiffusersAndDelaysFollowTheRateAndSize)
{
    SingularityEngine engine;
    engine.prepare ({ 48000.0, 512, 2 });

    // Lengths in whole samples for the 48 kHz given to prepare, one list per side. They are read
    // before any size is set, so they must follow from the rate alone.
    const int expectedA[] = { 350, 629, 1138, 1819 };
    const int expectedB[] = { 427, 754, 1301, 1982 };
    for (int k = 0; k < SingularityEngine::kNumDiffusers; ++k)
    {
        EXPECT_EQ (engine.getDiffusionSamples (0, k), expectedA[k]);
        EXPECT_EQ (engine.getDiffusionSamples (1, k), expectedB[k]);
    }

    struct Case
    {
        float size, msA, msB, decaySeconds;
    };
    for (const auto c : { Case { 0.0f, 50.0f, 100.0f, 0.8f }, Case { 1.0f, 700.0f, 1000.0f, 30.0f } })
    {
        // Both sizes go to the same engine with no audio between them, so the targets must jump
        // straight to the new values: 2400 and 4800 samples, then 33600 and 48000.
        engine.updateControlState (c.size, 0.5f, 0.5f, 0.0f, 1000.0f, 2000.0f);
        EXPECT_NEAR (engine.getDelayTarget (0), c.msA * 48.0f, 0.01f) << c.size;
        EXPECT_NEAR (engine.getDelayTarget (1), c.msB * 48.0f, 0.02f) << c.size;
        EXPECT_NEAR (engine.getDecaySeconds(), c.decaySeconds, 1.0e-4f) << c.size;
    }
}

// Every algorithm, at every size and rate, with the longest and most coloured settings:
// the impulse response stays finite and dies away; frozen, it holds on.
TEST (ReverbEngines, ImpulseResponsesStayFiniteAndDecay)
{
    for (int algorithm = 0; algorithm < 4; ++algorithm)
        for (const auto rate : { 8000.0, 22050.0, 48000.0, 192000.0 })
            for (const auto size : { 0.0f, 0.5f, 1.0f })
            {
                SCOPED_TRACE ("algorithm " + juce::String (algorithm) + ", " + juce::String (rate) + " Hz, size "
                              + juce::String (size));
                auto engine = makeEngine (algorithm);
                engine->prepare ({ rate, 512, 2 });
                ReverbEngineParameters p;
                p.mix = 1.0f;
                p.size = size;
                p.tone = p.lowDecay = p.character = 1.0f;
                engine->updateParameters (p);

                const auto response = impulseResponse (*engine, rate, 3.0);
                // Checked sample by sample before the levels are taken, so a failure names the
                // first index at which the engine went wrong.
                for (size_t i = 0; i < response.size(); ++i)
                    ASSERT_TRUE (std::isfinite (response[i])) << i;

                const auto early = rms (response, rate, 0.5, 1.0);
                const auto late = rms (response, rate, 2.5, 3.0);
                EXPECT_GT (early, 0.0);
                // At size 0 the level must fall by more than 40 dB in the two seconds between the
                // stretches. Larger spaces get a loose limit because they fade slowly: a decay of
                // 60 dB in 30 s loses just 4 dB in that time, leaving about 0.63 of the level.
                EXPECT_LT (late, early * (size == 0.0f ? 0.01 : 0.95));
            }
}

TEST (ReverbEngines, FrozenTailsHoldOn)
{
    for (int algorithm = 0; algorithm < 4; ++algorithm)
    {
        SCOPED_TRACE (algorithm);
        auto engine = makeEngine (algorithm);
        engine->prepare ({ 48000.0, 512, 2 });
        ReverbEngineParameters p;
        p.mix = 1.0f;
        // The smallest size gives the shortest decay, so a freeze that fails to hold shows clearly
        // within three seconds.
        p.size = 0.0f;
        engine->updateParameters (p);

        // Frozen 0.1 s after the impulse (freeze mutes the input at once), a 0.65 s space
        // holds what it has instead of dying away by 60 dB in 0.65 s.
        const auto response = impulseResponse (*engine, 48000.0, 3.0, [&] (int block)
        {
            // The settings change only between blocks, so the freeze begins with block 10 at
            // sample 5120: block 9 starts at 4608, still below 4800. The settings object is
            // captured by reference and sent again before every block.
            p.freeze = block * 512 >= 4800;
            engine->updateParameters (p);
        });
        const auto early = rms (response, 48000.0, 0.5, 1.0);
        const auto late = rms (response, 48000.0, 2.5, 3.0);
        // Asks for a tail of real level, so that the ratio below is not taken between two traces
        // of noise.
        EXPECT_GT (early, 1.0e-4);
        // Half the level allows a loss of 6 dB over two seconds, where an unfrozen 0.65 s decay
        // would lose about 185 dB.
        EXPECT_GT (late, early * 0.5);
    }
}

TEST (ReverbEngines, BypassedEngineLeavesTheBlockUnchanged)
{
    for (int algorithm = 0; algorithm < 4; ++algorithm)
    {
        auto engine = makeEngine (algorithm);
        engine->prepare ({ 48000.0, 512, 2 });
        ReverbEngineParameters p;
        p.bypass = true;
        engine->updateParameters (p);

        juce::AudioBuffer<float> buffer (2, 512);
        // A rising ramp on one channel and its negative on the other, so a swapped, copied or
        // shifted channel cannot match. The values are multiples of 1/512, which a float holds
        // exactly.
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, (float) i / 512.0f), buffer.setSample (1, i, -(float) i / 512.0f);
        const auto input = buffer;
        juce::dsp::AudioBlock<float> block (buffer);
        engine->process (juce::dsp::ProcessContextReplacing<float> (block));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << algorithm;
    }
}

TEST (ReverbNetwork, LfoSineFollowsTheSineOverAWholeTurn)
{
    float worst = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        // Steps evenly from 0 to just below a full turn; the end point itself is not reached.
        const auto phase = juce::MathConstants<float>::twoPi * (float) i / 100000.0f;
        // Keeps the largest error over all steps, so one bad spot anywhere in the turn fails the
        // test where an average could hide it.
        worst = std::max (worst, std::abs (ReverbNetwork::lfoSine (phase) - std::sin (phase)));
    }
    EXPECT_LT (worst, 1.0e-6f);
}
