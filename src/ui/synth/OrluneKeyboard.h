#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The on-screen keyboard band under the pages. For now the editor's placeholder of the
// keyboard; its 16 ms timer runs from construction (the key lights will follow it) and the
// editor stops and restarts it around the performance page. Message thread.
class OrluneKeyboard : public juce::Component, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 16;

    explicit OrluneKeyboard (MirewhelpAudioProcessor&) { startTimer (timerIntervalMs); }
    ~OrluneKeyboard() override { stopTimer(); }

    void paint (juce::Graphics&) override;
    void timerCallback() override {}
};
