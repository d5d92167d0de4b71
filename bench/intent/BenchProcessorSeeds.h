#pragma once

#include "processor/PluginProcessor.h"

// A fresh processor's parameter tree (the init sound) and its canonical whole-sound state
// (2139 parameters and its child trees), made once per benchmark run.
struct ProcessorSeeds
{
    juce::ValueTree init, canonical;
};

inline const ProcessorSeeds& processorSeeds()
{
    static const ProcessorSeeds seeds = []
    {
        juce::ScopedJuceInitialiser_GUI juce;
        MirewhelpAudioProcessor processor;
        return ProcessorSeeds{processor.getValueTreeState().state.createCopy(), processor.createCanonicalFullSoundState()};
    }();
    return seeds;
}
