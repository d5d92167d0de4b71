/*
 * Pins what a host sees of a freshly constructed processor: name, MIDI in only, no audio input,
 * two output channels and its state's type.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

TEST (PluginProcessor, IdentityAndBusLayout)
{
    MirewhelpAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ORLUNE"));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getValueTreeState().state.getType().toString(), juce::String ("PARAMS_V2"));
}
