// The parameter push: the engine's parameter record refilled from the parameter tree.
#include "processor/PluginProcessor.h"

#include "dsp/voice/SynthVoice.h"
#include "processor/params/FxLaneParameterPush.h"
#include "processor/params/OrluneEQLanePush.h"
#include "processor/params/ProcessorParamsPush.h"

// Refills ProcessorParams from the parameter tree: the voice fields, the FX lane rows and
// the dynamic EQ's lane snapshots.
// Runs where nothing else writes the record: the audio block, playback preparation, and
// the constructor before audio starts.
void MirewhelpAudioProcessor::updateParamsFromAPVTS() noexcept
{
    voiceParameterPush->push (processorParams);
    fxLaneParameterPush->push();
    for (int slot = 0; slot < ORLUNE::DSP::OrluneEQModRouting::kNumRoutes; ++slot)
        processorParams.modRoutes[(size_t)slot] = eqModRouting.readRoute (slot);

    eqLanePush->push();

    // Still to come: the fixed effects.

    for (auto* voice : voices)
        if (voice != nullptr)
            voice->setParams (&processorParams);
}
