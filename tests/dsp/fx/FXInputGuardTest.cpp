/*
 * Runs two identical instances of a module side by side, one fed bad samples and one fed what the
 * guard should turn them into, and demands bit-identical, finite output. A table of module cases
 * supplies a factory and lane settings for each type, and a second table supplies the bad values.
 * Both instances first play several clean blocks to fill their states, then receive one altered
 * block, then clean input again, so anything that lingers in a delay line or filter shows up in
 * the later blocks.
 */
#include <gtest/gtest.h>

#include "dsp/fx/DynamicsParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/Rerarera.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/fx/reverb/OrluneReverb.h"

#include <cstring>
#include <functional>
#include <limits>

using orlune::test::FXModuleHarness;

namespace
{
constexpr int kBlock = 512;
// In samples at 48 kHz: 6 * 512 = 3072 clean ones (64 ms) first, then 30 * 512 = 15360 (320 ms) in
// which a bad value kept in feedback could come back.
constexpr int kBlocksBefore = 6, kBlocksAfter = 30;
// Offset inside the poisoned block. This plus the longest poison must stay within kBlock: 100 + 64
// = 164 of 512.
constexpr int kPoisonedSample = 100;

// One module type with lane 0 set to typical settings at a mix of 0..1. Types without a mix
// ignore it.
struct ModuleCase
{
    const char* name;
    // Called twice per run, so it must return a new module each time, and both must behave
    // identically from their first sample.
    std::function<std::unique_ptr<FXModule>()> make;
    std::function<void (ProcessorParams&, float mix)> setLane;
    // False makes the test skip the mix 1 pass, which would only repeat the mix 0 one.
    bool hasMix = true;
};

std::unique_ptr<FXModule> ofType (const char* type)
{
    return ZuzorudivEngine::createModuleForType (type);
}

ModuleCase reverbCase (const char* name, int algorithm)
{
    // Each reverb case makes the same "Reverb" module; the algorithm is chosen only through the
    // lane. It is captured by value because setLane runs long after this function has returned.
    return { name, [] { return ofType ("Reverb"); },
             [algorithm] (ProcessorParams& p, float mix)
             {
                 auto& rows = p.fxLanes.reverb;
                 rows.algorithm[0] = algorithm;
                 rows.size[0] = 0.7f;
                 rows.tone[0] = 0.5f;
                 rows.preDelay[0] = 20.0f;
                 rows.lowDecay[0] = 0.5f;
                 rows.width[0] = 1.0f;
                 rows.mix[0] = mix;
             } };
}

std::vector<ModuleCase> everyModuleType()
{
    return {
        { "Distortion", [] { return ofType ("Distortion"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.dist;
              rows.algo[0] = 1;
              rows.drive[0] = 12.0f;
              rows.tone[0] = 0.5f;
              rows.mix[0] = mix;
          } },
        { "EQ", [] { return ofType ("EQ"); },
          [] (ProcessorParams& p, float)
          {
              auto& rows = p.fxLanes.eq;
              rows.lowGain[0] = 0.8f;
              rows.midFreq[0] = 0.5f;
              rows.midGain[0] = 0.2f;
              rows.midQ[0] = 2.0f;
              rows.highGain[0] = 0.7f;
          },
          false },
        { "Delay", [] { return ofType ("Delay"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.delay;
              rows.time[0] = 30.0f;
              rows.feedback[0] = 0.7f;
              rows.tone[0] = 0.4f;
              rows.modDepth[0] = 0.3f;
              rows.modRate[0] = 1.0f;
              rows.character[0] = 0.5f;
              rows.mix[0] = mix;
              // Tap levels are indexed by tap first and lane second, so lane 0 is the inner index
              // here.
              for (size_t tap = 0; tap < rows.tapLevel.size(); ++tap)
                  rows.tapLevel[tap][0] = 0.5f;
          } },
        reverbCase ("Reverb Legacy", OrluneReverb::legacy),
        reverbCase ("Reverb Event Horizon", OrluneReverb::eventHorizon),
        reverbCase ("Reverb Prism", OrluneReverb::prism),
        reverbCase ("Reverb Singularity", OrluneReverb::singularity),
        { "Chorus", [] { return ofType ("Chorus"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.chorus;
              rows.rate[0] = 1.5f;
              rows.depth[0] = 0.6f;
              rows.feedback[0] = 0.5f;
              rows.centreDelay[0] = 12.0f;
              rows.mix[0] = mix;
          } },
        { "Phaser", [] { return ofType ("Phaser"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.phaser;
              rows.rate[0] = 2.0f;
              rows.depth[0] = 0.8f;
              rows.feedback[0] = 0.7f;
              rows.centreFreq[0] = 900.0f;
              rows.mix[0] = mix;
          } },
        { "Parallax", [] { return ofType ("Parallax"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.parallax;
              rows.width[0] = 1.2f;
              rows.depth[0] = 0.24f;
              rows.bloom[0] = 0.22f;
              rows.centerLock[0] = 0.72f;
              rows.precedence[0] = 6.0f;
              rows.air[0] = 0.18f;
              rows.anchor[0] = 140.0f;
              rows.mix[0] = mix;
          } },
        { "Rerarera", [] { return std::make_unique<Rerarera> (29); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.rerarera;
              rows.rate[0] = 0.6f;
              rows.swing[0] = 50.0f;
              rows.slice[0] = 72.0f;
              rows.repeat[0] = 3;
              rows.gate[0] = 1.0f;
              rows.chance[0] = 1.0f;
              rows.mix[0] = mix;
          } },
        { "Prism", [] { return ofType ("Prism"); },
          [] (ProcessorParams& p, float mix)
          {
              auto& rows = p.fxLanes.prism;
              rows.focus[0] = 2600.0f;
              rows.span[0] = 2.0f;
              rows.warp[0] = 0.1f;
              rows.diffuse[0] = 0.25f;
              rows.memory[0] = 0.6f;
              rows.tilt[0] = 1.5f;
              rows.split[0] = 0.25f;
              rows.mix[0] = mix;
          } },
        { "Dynamics", [] { return ofType ("Dynamics"); },
          [] (ProcessorParams& p, float mix)
          {
              // Everything but the mode, the band mode and the mix comes from the struct's own
              // defaults, so this case follows them if they change.
              const DynamicsParams s;
              auto& rows = p.fxLanes.dyn;
              rows.mode[0] = DynamicsParams::punch;
              rows.detector[0] = s.detector;
              rows.clip[0] = s.clip;
              rows.autoMakeup[0] = s.autoMakeup;
              rows.threshold[0] = s.threshold;
              rows.ratio[0] = s.ratio;
              rows.amount[0] = s.amount;
              rows.attack[0] = s.attack;
              rows.release[0] = s.release;
              rows.knee[0] = s.knee;
              rows.ceiling[0] = s.ceiling;
              rows.scHpf[0] = s.scHpf;
              rows.bandMode[0] = DynamicsParams::threeBand;
              rows.lowXover[0] = s.lowXover;
              rows.highXover[0] = s.highXover;
              rows.quality[0] = s.quality;
              rows.mix[0] = mix;
          } },
        { "OrluneEQ", [] { return ofType ("OrluneEQ"); },
          [] (ProcessorParams& p, float)
          {
              // This type takes its settings from the lane's snapshot rather than from fxLanes.
              // Fields not set here keep their defaults; band index 3 also turns its dynamic part
              // on.
              auto& bands = p.eqLaneSnapshots[0].bands;
              bands[1].gain = 9.0f;
              bands[1].q = 6.0f;
              bands[3].gain = -6.0f;
              bands[3].dynOn = 1;
              bands[3].dynAmt = 0.5f;
          },
          false },
    };
}

// The two channels differ, so a module that mixes or swaps them is exercised too. The peaks stay
// within 0.5 and 0.3, well away from the guard's bound.
float left (int i) { return 0.4f * (float) std::sin (0.05 * i) + 0.1f * (float) std::sin (0.71 * i); }
float right (int i) { return 0.3f * (float) std::cos (0.031 * i); }
} // namespace

// A poisoned stretch of input: `count` samples from kPoisonedSample on, alternating in sign,
// and what the guard makes of them (what the clean twin is fed there instead).
struct Poison
{
    const char* name;
    float value;
    int count;
    // A magnitude: the sign is applied when the block is filled, and 0 stands for a plain +0.
    float guarded;
};

// Bad input is heard only where it arrives: every module type, at mix 0 and 1, gives finite
// output from the poisoned block on, and sounds exactly as a twin that was fed what the guard
// lets through (0 for what is not a number, the bound for a huge value). Before the guard the
// reverbs, Parallax, the Prism, the chorus and the phaser kept a NaN in their states and dry
// delays and played NaN for good; before the bound, 64 samples of 1e8 did the same to the Event
// Horizon and Prism reverbs, and one sample of 3e38 to every reverb, Parallax, the Prism and the
// dynamics.
TEST (FXInputGuard, EveryModuleTypeForgetsBadInput)
{
    constexpr float bound = FXInputGuard::kLargestSample;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    // The last two are finite but near the top of float: 3e38 + 3e38 is already infinite, so a
    // single addition inside a module can overflow.
    const Poison poisons[] = {
        {"NaN", nan, 1, 0.0f},
        {"+inf", inf, 1, 0.0f},
        {"-inf", -inf, 1, 0.0f},
        {"64 x +-1e8", 1.0e8f, 64, bound},
        {"one +-3e38", 3.0e38f, 1, bound},
        {"one +-FLT_MAX", largest, 1, bound},
    };

    for (const auto& type : everyModuleType())
    {
        // Mix 0 and mix 1 lead to different paths to the output. Twelve types run at both and two
        // at one, which makes 26 setups times 6 poisons, or 156 runs.
        for (const float mix : {0.0f, 1.0f})
        {
            if (! type.hasMix && mix > 0.0f)
                continue;

            for (const auto& poison : poisons)
            {
                // A failed ASSERT ends the whole test, so this trace is what tells which type, mix
                // and poison was running.
                SCOPED_TRACE (juce::String (type.name) + " at mix " + juce::String (mix) + " fed " + poison.name);
                auto poisoned = type.make();
                auto twin = type.make();
                // The harness constructor calls prepare on the module at once, so a null from the
                // factory has to stop the test before that.
                ASSERT_NE (poisoned, nullptr);
                FXModuleHarness poisonedHarness (*poisoned, 48000.0, kBlock);
                FXModuleHarness twinHarness (*twin, 48000.0, kBlock);
                type.setLane (poisonedHarness.params, mix);
                type.setLane (twinHarness.params, mix);

                juce::AudioBuffer<float> a (2, kBlock), b (2, kBlock);
                for (int block = 0; block < kBlocksBefore + 1 + kBlocksAfter; ++block)
                {
                    for (int i = 0; i < kBlock; ++i)
                    {
                        // The index runs on across blocks, so the sines have no jump at block
                        // borders.
                        const auto n = block * kBlock + i;
                        // Processing is in place and overwrites both buffers, so they are refilled
                        // for every block.
                        for (auto* buffer : { &a, &b })
                        {
                            buffer->setSample (0, i, left (n));
                            buffer->setSample (1, i, right (n));
                        }
                    }
                    if (block == kBlocksBefore)
                    {
                        for (int k = 0; k < poison.count; ++k)
                            for (int ch = 0; ch < 2; ++ch)
                            {
                                // What is not a number becomes +0 whatever its sign.
                                const float sign = (k + ch) % 2 == 0 ? 1.0f : -1.0f;
                                // The sign also flips between channels: with a count of 1, "+inf"
                                // puts +inf on the left and -inf on the right.
                                a.setSample (ch, kPoisonedSample + k, sign * poison.value);
                                // Multiplying 0 by a sign of -1 would give -0, which equals +0 in
                                // value but not in bits, and the outputs are compared by their
                                // bytes.
                                b.setSample (ch, kPoisonedSample + k, poison.guarded == 0.0f ? 0.0f : sign * poison.guarded);
                            }
                    }

                    poisonedHarness.process (a);
                    twinHarness.process (b);

                    // The clean blocks before only fill the states; comparison starts with the
                    // poisoned block itself.
                    if (block < kBlocksBefore)
                        continue;
                    // Needed besides the byte comparison, which would pass if both modules
                    // produced the same NaN. It also names the first bad sample.
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < kBlock; ++i)
                            ASSERT_TRUE (std::isfinite (a.getSample (ch, i)))
                                << "block " << block - kBlocksBefore << " after, channel " << ch << ", sample " << i;
                    // No tolerance is allowed. This holds only while a module's output depends on
                    // nothing but its settings and input, so both instances must get the same
                    // calls and block sizes.
                    for (int ch = 0; ch < 2; ++ch)
                        ASSERT_EQ (0, std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * kBlock))
                            << "block " << block - kBlocksBefore << " after, channel " << ch;
                }
            }
        }
    }
}
