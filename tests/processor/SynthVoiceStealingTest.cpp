/*
 * Runs the processor's synthesiser and the plain JUCE one side by side through the same random
 * note starts, then asks both which voice they would steal. The voices make no sound, since the
 * choice is compared from note, age, key and pedal state alone.
 */
#include "processor/audio/Synth.h"

#include <gtest/gtest.h>

namespace
{
struct AnySound final : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

// A voice that only keeps the note state the synthesiser gives it.
struct SilentVoice final : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    // Frees the voice at once, with no tail; startVoice gets here when a round draws a voice that
    // is already playing.
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};

// The using declarations make the protected steal and start calls public, so a test can pick the
// exact voice to start.
template <typename Base>
struct StealProbe : Base
{
    StealProbe()
    {
        for (int i = 0; i < 16; ++i)
            this->addVoice (new SilentVoice());
        this->addSound (new AnySound());
    }
    using Base::findVoiceToSteal;
    using Base::startVoice;
};
} // namespace

// The processor's synthesiser steals the very voice the base class would, over random mixes
// of held, released and pedal-held notes.
TEST (SynthVoiceStealing, ChoosesTheVoiceTheBaseClassWould)
{
    juce::Random random (0x57ea1);
    for (int round = 0; round < 2000; ++round)
    {
        StealProbe<Synth> ours;
        StealProbe<juce::Synthesiser> base;
        const int started = 1 + random.nextInt (16);
        for (int v = 0; v < started; ++v)
        {
            // Drawn once per start, outside the inner loop, so both synthesisers get identical
            // state in the same order.
            const int voice = random.nextInt (16);
            const int note = 36 + random.nextInt (12);
            const bool keyDown = random.nextInt (3) != 0;
            const bool pedal = random.nextBool();
            for (juce::Synthesiser* synth : {(juce::Synthesiser*)&ours, (juce::Synthesiser*)&base})
            {
                auto* target = synth->getVoice (voice);
                if (synth == &ours)
                    ours.startVoice (target, ours.getSound (0).get(), 1, note, 0.8f);
                else
                    base.startVoice (target, base.getSound (0).get(), 1, note, 0.8f);
                // Set after startVoice, which writes both flags itself and would overwrite earlier
                // values.
                target->setKeyDown (keyDown);
                target->setSustainPedalDown (pedal);
            }
        }

        const int wanted = 36 + random.nextInt (12);
        auto* fromOurs = ours.findVoiceToSteal (ours.getSound (0).get(), 1, wanted);
        auto* fromBase = base.findVoiceToSteal (base.getSound (0).get(), 1, wanted);
        // The two synthesisers own separate voices, so positions are compared, not pointers.
        const auto indexIn = [] (juce::Synthesiser& synth, juce::SynthesiserVoice* v)
        {
            for (int i = 0; i < synth.getNumVoices(); ++i)
                if (synth.getVoice (i) == v)
                    return i;
            return -1;
        };
        ASSERT_EQ (indexIn (ours, fromOurs), indexIn (base, fromBase)) << "round " << round;
    }
}
