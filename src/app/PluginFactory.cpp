#include "processor/PluginProcessor.h"

// Entry point the standalone wrapper calls to create the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MirewhelpAudioProcessor();
}
