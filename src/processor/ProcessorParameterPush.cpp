// The parameter push: the engine's parameter record refilled from the parameter tree.
#include "processor/PluginProcessor.h"

#include "dsp/voice/SynthVoice.h"
#include "processor/FxLaneParameterPush.h"
#include "processor/ProcessorParamsPush.h"

void MirewhelpAudioProcessor::updateParamsFromAPVTS() noexcept
{
    voiceParameterPush->push (processorParams);
    fxLaneParameterPush->push();

    // Still to come: the route slots from the route mirror and the dynamic-EQ lanes, the
    // LFOs, the arpeggiator and the fixed effects.

    for (auto* voice : voices)
        if (voice != nullptr)
            voice->setParams (&processorParams);
}
