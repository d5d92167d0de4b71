#pragma once

#include "processor/PluginProcessor.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/synth/OrluneKeyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One keyboard at the editor's size (1060 x 112) over a prepared processor of the suite. Tests
// call its mouse handlers and its tick directly and read what the next audio block receives.
// Every test starts with nothing queued, no note held, the macros at 0 and no expression
// target in the sound state.
class KeyboardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        processor->prepareToPlay (48000.0, 256);
    }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        processor->getValueTreeState().state.removeProperty (OrluneKeyboard::expressionTargetProperty, nullptr);
        for (int i = 1; i <= 8; ++i)
            parameter ("MACRO" + juce::String (i)).setValueNotifyingHost (0.0f);
        parameter ("ARP_ON").setValueNotifyingHost (0.0f);
        juce::MidiBuffer releaseAll;
        releaseAll.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        render (releaseAll);
        render();
        keyboard = makeKeyboard();
    }

    void TearDown() override
    {
        keyboard.reset();
        render();
    }

    // A keyboard whose clock runs a second ahead of the real one: an arpeggiator step an
    // earlier test played is long past for it (the suite's arpeggiator keeps the times of its
    // last steps), so no key starts lit. A test of the arpeggiator's light sets its own clock.
    static std::unique_ptr<OrluneKeyboard> makeKeyboard()
    {
        auto made = std::make_unique<OrluneKeyboard> (*processor);
        made->millisecondClock = [] { return juce::Time::getMillisecondCounterHiRes() + 1000.0; };
        made->setBounds (0, 0, 1060, 112);
        made->setVisible (true);
        return made;
    }

    static juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor->getValueTreeState().getParameter (id);
    }

    // Renders one block with `input` and returns the block's MIDI after the keyboard's queue
    // joined it.
    static std::vector<juce::MidiMessage> render (const juce::MidiBuffer& input = {})
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi (input);
        processor->processBlock (audio, midi);
        std::vector<juce::MidiMessage> messages;
        for (const auto event : midi)
        {
            auto message = event.getMessage();
            message.setTimeStamp (event.samplePosition);
            messages.push_back (message);
        }
        return messages;
    }

    // The next block's MIDI as raw bytes, one message a row; each must sit at sample 0.
    static std::vector<std::vector<int>> nextBlockBytes()
    {
        std::vector<std::vector<int>> rows;
        for (const auto& message : render())
        {
            EXPECT_EQ (message.getTimeStamp(), 0.0) << message.getDescription();
            const auto* data = message.getRawData();
            rows.emplace_back (data, data + message.getRawDataSize());
        }
        return rows;
    }

    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    void press (juce::Point<float> at, juce::ModifierKeys mods = left())
    {
        pressedAt = at;
        keyboard->mouseDown (orlune::test::ui::syntheticMouseEvent (*keyboard, at, at, mods));
    }
    void dragTo (juce::Point<float> at, juce::ModifierKeys mods = left())
    {
        keyboard->mouseDrag (orlune::test::ui::syntheticMouseEvent (*keyboard, at, pressedAt, mods));
    }
    void release (juce::Point<float> at)
    {
        keyboard->mouseUp (orlune::test::ui::syntheticMouseEvent (*keyboard, at, pressedAt, {}));
    }

    // A point low on a white key (below the black keys) and the middle of a black key.
    juce::Point<float> onWhiteKey (int index) const
    {
        return keyboard->keys[(size_t)index].bounds.getCentre().withY (100.0f);
    }
    juce::Point<float> onBlackKey (int index) const { return keyboard->keys[(size_t)index].bounds.getCentre(); }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    std::unique_ptr<OrluneKeyboard> keyboard;
    juce::Point<float> pressedAt;
};
