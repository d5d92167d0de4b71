#include "processor/ProcessorTestSupport.h"
#include "support/MessagePump.h"
#include "support/SeededSystemRandom.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cmath>

// A loaded sound plays its own Dedav tables from its first block: what a user hears right
// after loading a preset is what they hear a while later.
namespace
{
using orlune::test::render;

juce::ValueTree factoryPreset (const juce::String& name)
{
    const auto file = juce::File (ORLUNE_FACTORY_PRESETS_DIR).getChildFile (name + ".orlpreset");
    const auto xml = juce::parseXML (file);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// A3 at velocity 100 from the first block, held for half a second, then released into half a
// second of silence: the mean square of the held half second, in dB. The note's phases are
// seeded, so two takes of one sound start alike.
double heldLevelDb (MirewhelpAudioProcessor& processor)
{
    constexpr int rate = 48000;
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 57), rate / 2);
    const orlune::test::SeededSystemRandom seeded (179);
    const auto out = render (processor, rate, 512, notes);
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < rate / 2; ++i)
            sum += (double)out.getSample (ch, i) * out.getSample (ch, i);
    return 10.0 * std::log10 (std::max (sum / rate, 1.0e-30));
}

// Plays silence until the output is silent (at most a minute of it): the next note starts
// from rest, as the first one after a load does.
void playUntilSilent (MirewhelpAudioProcessor& processor)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer none;
    for (int i = 0; i < 60 * 48000 / 512; ++i)
    {
        processor.processBlock (block, none);
        if (block.getMagnitude (0, block.getNumSamples()) < 1.0e-6f)
            return;
    }
    ADD_FAILURE() << "the sound never fell silent";
}

// Until every Dedav render asked for has been installed by the processor's timer.
bool dedavRendersInstalled (MirewhelpAudioProcessor& processor)
{
    const auto c = processor.forgeTables().getForgeJobCounts();
    return c.pendingForge == 0 && c.completedForge == 0 && !c.workerBusy;
}

struct LoadedSound
{
    const char* preset;
    const char* plays;
};

// Presets that play Dedav tables on one oscillator or both, and one that plays none. (Each
// plays its held note alike from take to take; a sound whose free-running LFO moves its level
// would not.)
constexpr LoadedSound kLoadedSounds[] = {
    {"Glass Pluck", "Dedav tables on both oscillators"},
    {"Glass Whistle", "Dedav tables on both oscillators"},
    {"Crystal Keys", "a Dedav table on oscillator 1"},
    {"Dedav Neuro", "a Dedav table on oscillator 1"},
    {"Marimba", "no Dedav table"},
};
} // namespace

TEST (RestoredForgeTables, ALoadedSoundPlaysItsSettledLevelFromItsFirstBlock)
{
    for (const auto& sound : kLoadedSounds)
    {
        SCOPED_TRACE (juce::String (sound.preset) + ", " + sound.plays);
        const auto state = factoryPreset (sound.preset);
        ASSERT_TRUE (state.isValid()) << ORLUNE_FACTORY_PRESETS_DIR;

        // A processor as the app starts it, then the preset loaded and played at once.
        MirewhelpAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (orlune::test::restore (processor, state));
        const auto first = heldLevelDb (processor);

        // The same note once whatever the load left to finish has finished.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return dedavRendersInstalled (processor); },
                                                      (int)(orlune::test::wallClockLimit (30.0) * 1000.0)));
        playUntilSilent (processor);
        const auto settled = heldLevelDb (processor);

        EXPECT_NEAR (first, settled, 1.0) << "first take " << first << " dB, settled " << settled << " dB";
    }
}

// The same sound restored again (an undo, a preview undone, a preset loaded twice) plays the
// very tables it played, rendered once; and a render that was under way for an oscillator when
// a restore gave it its design never replaces that design's table.
TEST (RestoredForgeTables, ARestoredDesignIsRenderedOnceAndNoEarlierRenderReplacesIt)
{
    const auto state = factoryPreset ("Glass Pluck");
    ASSERT_TRUE (state.isValid()) << ORLUNE_FACTORY_PRESETS_DIR;
    MirewhelpAudioProcessor processor;
    ASSERT_TRUE (orlune::test::restore (processor, state));
    const auto osc1 = processor.forgeTables().getForgeWavetableForOsc (1);
    const auto osc2 = processor.forgeTables().getForgeWavetableForOsc (2);
    ASSERT_EQ (osc1->frames.size(), 256u);

    // Another design asked for oscillator 1 (a slow one, still rendering), then the sound
    // restored again over it.
    ORLUNE::OrluneForgePreset other;
    for (auto& corner : other.corners)
        corner.recipe = "Spectral Lattice Resonator";
    processor.requestForgeWavetableUpdateFromPreset (other, 1);
    ASSERT_TRUE (orlune::test::waitForGenerationWorker (processor, [] (const auto& c) { return c.workerBusy; }));
    ASSERT_TRUE (orlune::test::restore (processor, state));
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (1), osc1);
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (2), osc2);

    // Whatever the worker finished of the other design is dropped.
    ASSERT_TRUE (orlune::test::waitForGenerationWorker (processor, [] (const auto& c) { return !c.workerBusy; }));
    for (int tick = 0; tick < 3; ++tick)
        processor.runGenerationTimerStep();
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (1), osc1);
}
