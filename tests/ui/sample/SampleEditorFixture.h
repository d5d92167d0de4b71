/*
 * Supplies what tests of the sample editor share: a parameter tree that needs no plug-in, a
 * generated sample, and a fixture that owns a full processor. Dock tests can set out-of-range
 * values in the tree or leave parameters out, while tests that need slots and loading use the
 * fixture's processor.
 */
#pragma once

#include "dsp/voice/sampling/SampleAsset.h"
#include "processor/PluginProcessor.h"
#include "support/InertAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace orlune::test::ui
{
// The seven sample parameters the advanced dock reads, for both slots, with ranges wide
// enough to hold values outside the real ones; `without` leaves some out.
class SampleDockParameterTree
{
public:
    // The names in `without` are suffixes such as "SAMPLE_GAIN", so leaving one out removes it
    // from both slots.
    explicit SampleDockParameterTree (std::initializer_list<const char*> without = {})
        : parameters (processor, nullptr, "PARAMS_V2", createLayout (without))
    {
    }

    void set (const juce::String& id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        // A fatal assertion returns from this function only; the calling test runs on, with the
        // failure recorded.
        ASSERT_NE (parameter, nullptr) << id;
        // The host side works in 0..1 over the range -10..400, so 195 is sent as 205 / 410 = 0.5.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout (std::initializer_list<const char*> without)
    {
        struct Spec
        {
            const char* suffix;
            float initial;
        };
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int slot = 1; slot <= 2; ++slot)
            for (const auto& spec : {Spec{"SAMPLE_START", 0.0f}, Spec{"SAMPLE_END", 1.0f}, Spec{"SAMPLE_LOOP_START", 0.0f},
                                     Spec{"SAMPLE_LOOP_END", 1.0f}, Spec{"SAMPLE_GAIN", 1.0f},
                                     Spec{"SAMPLE_LOOP_XFADE_MS", 5.0f}, Spec{"SAMPLE_START_RANDOM", 0.0f}})
            {
                bool skipped = false;
                // Turning one side into a juce::String compares the text; two const char* would
                // compare addresses.
                for (const auto* omitted : without)
                    skipped = skipped || juce::String (omitted) == spec.suffix;
                if (skipped)
                    continue;
                const auto id = "OSC" + juce::String (slot) + "_" + spec.suffix;
                layout.add (std::make_unique<juce::AudioParameterFloat> (
                    juce::ParameterID{id, 1}, id, juce::NormalisableRange<float> (-10.0f, 400.0f), spec.initial));
            }
        return layout;
    }

    // Must stay above the tree, which is built with a reference to it: members are built in this
    // order and destroyed in reverse.
    orlune::test::InertAudioProcessor processor{"SampleDock"};
    juce::AudioProcessorValueTreeState parameters;
};

// A decoded sample of `seconds` at `rate` with `channels` channels: a quiet sine.
inline std::shared_ptr<const ORLUNE::Sampling::SampleAsset> makeSineSampleAsset (const juce::String& name,
                                                                                 double seconds, double rate,
                                                                                 int channels)
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    // Rounds, so a product that falls just below a whole number does not lose its last frame.
    const auto length = (int)std::lround (seconds * rate);
    asset->displayName = name;
    asset->sampleRate = rate;
    asset->numChannels = channels;
    asset->lengthSamples = length;
    asset->buffer.setSize (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            asset->buffer.setSample (c, i, 0.5f * std::sin (2.0f * 3.14159265f * 110.0f * (float)i / (float)rate));
    // Written down, not measured: the sine's amplitude is 0.5 and its RMS 0.5 / sqrt (2), about
    // 0.35.
    asset->peak = 0.5f;
    asset->rms = 0.35f;
    return asset;
}

// A processor per suite, which outlives the popups and docks as in the app.
class SampleEditorFixture : public ::testing::Test
{
protected:
    // Runs once per suite, so samples and parameter values left by one test are still there for
    // the next, which has to set or clear what it relies on.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    static juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }

    // One pointer shared by the suites built on this fixture; they run one after another, and each
    // makes and drops its own processor.
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace orlune::test::ui
