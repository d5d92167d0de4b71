#include "presets/PresetManager.h"

#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "processor/state/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// A sound far from the defaults: virtual-analogue oscillators, a resonant filter swept by its
// envelope (whose law the preset must carry), DAHDSR envelopes and a detuned second oscillator.
const std::pair<const char*, float> changedParameters[] = {
    {"OSC1_ENGINE_TYPE", 0.0f},     {"OSC2_ENGINE_TYPE", 0.0f},   {"OSC1_WAVE", 1.0f},
    {"OSC2_WAVE", 0.0f},            {"OSC2_SEMITONE", 7.0f},      {"OSC1_FINE", 12.0f},
    {"OSC1_UNISON_VOICES", 3.0f},   {"MIX", 0.35f},               {"PAN", -0.2f},
    {"AMP_MODE_SWITCH", 0.0f},      {"FILTER_MODE_SWITCH", 0.0f}, {"ATTACK", 0.02f},
    {"DECAY", 0.3f},                {"SUSTAIN", 0.6f},            {"RELEASE", 0.2f},
    {"FILTER1_TYPE", 1.0f},         {"FILTER1_CUTOFF", 900.0f},   {"FILTER1_RESONANCE", 0.45f},
    {"FILTER1_ENV_AMOUNT", 3000.0f}, {"FILTER_DECAY", 0.25f},     {"MASTER_LEVEL", -3.0f},
};

void setChangedParameters (MirewhelpAudioProcessor& processor)
{
    for (const auto& [id, value] : changedParameters)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

// A held note for half a second, then its release.
juce::AudioBuffer<float> renderNote (MirewhelpAudioProcessor& processor)
{
    constexpr int length = 140 * blockSize;
    juce::AudioBuffer<float> out (2, length);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < length; start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
        if (start == 94 * blockSize)
            midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
        block.clear();
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, blockSize);
    }
    return out;
}

float peakDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            peak = std::max (peak, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return peak;
}
} // namespace

// Both processors play their first note, from voices that never played: a voice that played
// the sound before a load starts its next note at the loaded sound's values, one whose sound
// was changed by setting parameters glides there from where it was.
TEST (PresetRoundTrip, ASavedPresetLoadedAfterTheInitPatchPlaysLikeItsParametersSetDirectly)
{
    MirewhelpAudioProcessor direct;
    direct.prepareToPlay (sampleRate, blockSize);
    setChangedParameters (direct);
    direct.releaseResources();
    direct.prepareToPlay (sampleRate, blockSize);
    const auto expected = renderNote (direct);
    ASSERT_GT (expected.getMagnitude (0, expected.getNumSamples()), 0.05f);

    MirewhelpAudioProcessor processor;
    auto& manager = processor.getPresetManager();
    processor.prepareToPlay (sampleRate, blockSize);
    setChangedParameters (processor);

    juce::File savedFile;
    manager.savePreset ("Round Trip", [&] (const PresetManager::SaveResult& result) { savedFile = result.savedFile; });
    ASSERT_TRUE (savedFile.existsAsFile());
    const juce::ScopeGuard removePreset{[&]
                                        {
                                            savedFile.deleteFile();
                                            orlune::PresetStorage::metaFileFor (savedFile).deleteFile();
                                        }};

    manager.loadInitPreset();
    ASSERT_EQ (manager.getCurrentPresetName(), "Init");
    auto* cutoff = processor.getValueTreeState().getParameter ("FILTER1_CUTOFF");
    ASSERT_EQ (cutoff->getValue(), cutoff->getDefaultValue()) << "the init patch left the changed sound";

    ASSERT_TRUE (orlune::test::waitForStateLoadClear (processor));
    juce::String error;
    ASSERT_TRUE (manager.tryLoadPreset (orlune::PresetStorage::loadMeta (savedFile), manager.getCurrentSlot(), &error))
        << error;
    EXPECT_EQ (manager.getCurrentPresetName(), "Round Trip");

    processor.releaseResources();
    processor.prepareToPlay (sampleRate, blockSize);
    const auto loaded = renderNote (processor);
    // Parameter values pass through the file's text form: equal to well below audibility.
    EXPECT_LT (peakDifference (loaded, expected), 1.0e-4f);
}
