#include "dsp/voice/SynthSound.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace
{
size_t threadCount()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++n;
    return n;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// The processor is "ORLUNE" with 16 voices (indices 0 to 15) and one sound, and plays on one
// stereo output without inputs only.
TEST (ProcessorLifecycle, IdentityVoicesAndLayouts)
{
    MirewhelpAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ORLUNE"));

    auto& synth = processor.getSynth();
    ASSERT_EQ (synth.getNumVoices(), 16);
    for (int i = 0; i < 16; ++i)
    {
        auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i));
        ASSERT_NE (voice, nullptr);
        EXPECT_EQ (voice->getVoiceIndex(), i);
    }
    ASSERT_EQ (synth.getNumSounds(), 1);
    EXPECT_NE (dynamic_cast<SynthSound*> (synth.getSound (0).get()), nullptr);

    using Set = juce::AudioChannelSet;
    auto layout = [] (std::optional<Set> in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        if (in.has_value())
            l.inputBuses.add (*in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (std::nullopt, Set::stereo())));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout (Set::disabled(), Set::stereo())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (std::nullopt, Set::mono())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
}

// Destroying the processor right after construction, and while notes sound, is prompt and
// leaves no thread of it running.
TEST (ProcessorLifecycle, TeardownIsPromptAndJoinsEveryThread)
{
    // Threads that outlive any one processor (JUCE's shared timer thread, a sanitizer's
    // background thread) start with the first one; count after they exist.
    std::make_unique<MirewhelpAudioProcessor>().reset();
    const auto threadsBefore = threadCount();
    {
        auto processor = std::make_unique<MirewhelpAudioProcessor>();
        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        EXPECT_LT (secondsSince (start), orlune::test::wallClockLimit (1.0));
    }
    EXPECT_EQ (threadCount(), threadsBefore);

    {
        auto processor = std::make_unique<MirewhelpAudioProcessor>();
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (const int note : {48, 60, 64, 67})
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
        for (int i = 0; i < 10; ++i)
        {
            processor->processBlock (buffer, midi);
            midi.clear();
        }
        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        EXPECT_LT (secondsSince (start), orlune::test::wallClockLimit (1.0));
    }
    EXPECT_EQ (threadCount(), threadsBefore);
}

// Every parameter survives a save and a restore into another processor; a state whose root
// is the state type in lower case is accepted, any other root is ignored.
TEST (ProcessorLifecycle, StateRoundTrip)
{
    MirewhelpAudioProcessor source;
    const auto& parameters = source.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // A value each parameter can hold: snapped to its steps and choices.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        const float x = (float)((i * 37) % 101) / 100.0f;
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (x)));
    }
    // The restore keeps the older sync switch in line with the sync mode.
    auto& tree = source.getValueTreeState();
    const bool synced = tree.getRawParameterValue ("SYNC_MODE")->load() > 0;
    tree.getParameter ("OSC_SYNC")->setValueNotifyingHost (synced ? 1.0f : 0.0f);

    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    MirewhelpAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int)blob.getSize());
    const auto& restoredParameters = restored.getParameters();
    ASSERT_EQ (restoredParameters.size(), parameters.size());
    for (int i = 0; i < parameters.size(); ++i)
        ASSERT_NEAR (restoredParameters[i]->getValue(), parameters[i]->getValue(), 1.0e-6f)
            << dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i])->paramID;

    auto blobWithRoot = [&] (const juce::String& tag)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int)blob.getSize());
        xml->setTagName (tag);
        juce::MemoryBlock b;
        juce::AudioProcessor::copyXmlToBinary (*xml, b);
        return b;
    };

    MirewhelpAudioProcessor lowerCase;
    const auto lower = blobWithRoot ("params_v2");
    lowerCase.setStateInformation (lower.getData(), (int)lower.getSize());
    EXPECT_NEAR (lowerCase.getParameters()[5]->getValue(), parameters[5]->getValue(), 1.0e-6f);
    EXPECT_EQ (lowerCase.getValueTreeState().state.getType().toString(), juce::String ("PARAMS_V2"));

    const auto other = blobWithRoot ("SOMETHING_ELSE");
    lowerCase.getParameters()[5]->setValueNotifyingHost (0.0f);
    lowerCase.setStateInformation (other.getData(), (int)other.getSize());
    EXPECT_EQ (lowerCase.getParameters()[5]->getValue(), 0.0f);
}
