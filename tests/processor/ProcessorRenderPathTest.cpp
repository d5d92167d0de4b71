#include "dsp/voice/SimdTargets.h"
#include "processor/ProcessorTestSupport.h"
#include "support/MeasuredPatches.h"
#include "support/SeededSystemRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Four notes of a sound rendered through the processor (half a second, blocks of 512).
juce::AudioBuffer<float> renderSound (const Settings& settings)
{
    const orlune::test::SeededSystemRandom seeded (2718); // the notes' seeds repeat
    MirewhelpAudioProcessor processor;
    for (const auto& [id, value] : settings)
        orlune::test::setRaw (processor, id, value);
    processor.prepareToPlay (48000.0, 512);

    juce::MidiBuffer notes;
    for (int n = 0; n < 4; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 40 + 7 * n, (juce::uint8)100), 0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 40), 18000);
    auto out = orlune::test::render (processor, 24000, 512, notes);
    processor.releaseResources();
    return out;
}

// Signal energy over the energy of the difference, in dB; infinite when they are the same.
double separationDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
{
    double signal = 0.0, difference = 0.0;
    for (int ch = 0; ch < reference.getNumChannels(); ++ch)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double x = reference.getSample (ch, i);
            const double d = x - (double)other.getSample (ch, i);
            signal += x * x;
            difference += d * d;
        }
    return difference == 0.0 ? INFINITY : 10.0 * std::log10 (signal / difference);
}

struct KernelOff
{
    KernelOff() { SimdTargets::use (SimdTargets::available()); }
    ~KernelOff() { SimdTargets::use (0); }
};
} // namespace

// The measured sounds and a table of engine, warp, unison mode, filter and oversampling
// settings sound the same whether the voices run their SIMD kernels (the unison read and the
// ladder, and with them the chunk mixed in one pass) or sample by sample: the difference stays
// at least 80 dB below the signal. (Drifting voices keep the sample-by-sample read; the
// engine's own test covers them.)
TEST (ProcessorRenderPaths, UnisonKernelSoundsLikeTheSampleBySampleRead)
{
    std::vector<std::pair<std::string, Settings>> sounds;
    for (const auto& patch : orlune::test::measuredPatches())
        sounds.emplace_back (std::string (patch.name), patch.values);
    const auto heavy = sounds.back().second;
    const auto with = [&] (Settings extra)
    {
        Settings s = heavy;
        s.insert (s.end(), extra.begin(), extra.end());
        return s;
    };
    sounds.emplace_back ("heavy 2x", with ({{"OVERSAMPLING", 1.0f}}));
    sounds.emplace_back ("heavy 4x", with ({{"OVERSAMPLING", 2.0f}}));
    sounds.emplace_back ("analogue A", with ({{"OSC1_ENGINE_TYPE", 0.0f}}));
    sounds.emplace_back ("bend, cubic", with ({{"OSC1_WARP_MODE", 1.0f}, {"OSC1_WARP_AMOUNT", 0.6f}, {"GLOBAL_WT_QUALITY", 1.0f}}));
    sounds.emplace_back ("warp 4, mode 3", with ({{"OSC2_WARP_MODE", 4.0f}, {"OSC2_WARP_AMOUNT", -0.4f}, {"OSC2_UNISON_MODE", 3.0f}}));
    sounds.emplace_back ("warp 7, mode 6", with ({{"OSC1_WARP_MODE", 7.0f}, {"OSC1_WARP_AMOUNT", 0.8f}, {"OSC1_UNISON_MODE", 6.0f}}));
    sounds.emplace_back ("parallel ladder and notch", with ({{"FILTER_ROUTING", 1.0f}, {"FILTER_BALANCE", 0.5f}, {"FILTER1_TYPE", 0.0f}, {"FILTER2_TYPE", 4.0f}}));
    sounds.emplace_back ("serial comb into B", with ({{"FILTER_BALANCE", 1.0f}, {"FILTER1_TYPE", 7.0f}, {"FILTER2_TYPE", 2.0f}}));
    sounds.emplace_back ("16 voices, mix", with ({{"OSC1_UNISON_VOICES", 16.0f}, {"MIX", 0.3f}}));

    for (const auto& [name, settings] : sounds)
    {
        SCOPED_TRACE (name);
        const auto fast = renderSound (settings);
        juce::AudioBuffer<float> reference;
        {
            KernelOff off;
            reference = renderSound (settings);
        }
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 1.0e-3f);
        EXPECT_GE (separationDb (reference, fast), 80.0);
    }
}
