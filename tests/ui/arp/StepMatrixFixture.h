#pragma once

#include "dsp/arpeggiator/HeliosController.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/HeliosArpComponent.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// The step matrix on the synthesizer's parameters, with a controller of its own that the
// test plays: holding notes and running it triggers steps, with their notes and real
// trigger times, as the audio block would.
struct StepMatrixFixture : ::testing::Test
{
    MirewhelpAudioProcessor processor;
    juce::AudioProcessorValueTreeState& parameters = processor.getValueTreeState();
    HeliosController helios;
    ProcessorParams playing;
    double blockStart = 0.0;
    juce::ValueTree selection{"ArpSelection"};
    std::unique_ptr<HeliosArpComponent> matrix;

    StepMatrixFixture()
    {
        selection.appendChild (juce::ValueTree ("SelectedSteps"), nullptr);
        matrix = std::make_unique<HeliosArpComponent> (parameters);
        matrix->selectionTree = selection;
        matrix->setController (&helios);
        playing.arp.on = true;
        playing.arp.rateSync = 12; // 1/16: 6000 samples at 120 BPM and 48 kHz
        helios.prepare (48000.0);
    }

    // Holds `notes` and plays `sixteenths` steps from the start of the pattern.
    void playSteps (std::initializer_list<int> notes, int sixteenths)
    {
        juce::MidiBuffer held;
        for (int note : notes)
            held.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
        for (int block = 0; block < sixteenths * 10; ++block)
        {
            helios.applySettings (playing, {blockStart / 24000.0, false, false});
            helios.process (held, blockStart, 600, 120.0);
            held.clear();
            blockStart += 600.0;
        }
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }
    float real (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setReal (const juce::String& id, float value)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
    }

    std::vector<int> selectedIndices() const
    {
        std::vector<int> indices;
        for (const auto& step : selection.getChildWithName ("SelectedSteps"))
            indices.push_back ((int)step["index"]);
        return indices;
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        matrix->mouseDown (orlune::test::ui::mouseEventAt (*matrix, at, mods));
    }
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        matrix->mouseDrag (orlune::test::ui::dragEventAt (*matrix, to, from, mods));
    }
    void release (juce::Point<float> at) { matrix->mouseUp (orlune::test::ui::mouseEventAt (*matrix, at)); }
    // A press, a drag to `to` and a release there.
    void stroke (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        press (from, mods);
        drag (from, to, mods);
        release (to);
    }
};

// Counts the change gestures of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool starting) override { starting ? ++begins : ++ends; }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, writes = 0;
};
