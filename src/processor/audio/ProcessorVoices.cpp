// The voices and the services the processor gives them: MSEG shapes, wheels, filter
// settings version and transport (VoiceHost), wavetables and the on-screen keyboard.
#include "processor/PluginProcessor.h"

#include "dsp/voice/SynthSound.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/params/ProcessorParamsPush.h"
#include "processor/samples/OscillatorSampleSlots.h"

void MirewhelpAudioProcessor::addVoices()
{
    synth.clearVoices();
    for (int i = 0; i < kNumVoices; ++i)
    {
        auto* voice = new SynthVoice();
        voice->setHost (this);
        voice->setVoiceIndex (i);
        voices[(size_t)i] = voice;
        synth.addVoice (voice);
    }
    synth.addSound (new SynthSound());
}

std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> MirewhelpAudioProcessor::getMsegPointSet (int role) const
{
    return envelopes.pointSets().get (role);
}

int32_t MirewhelpAudioProcessor::getFilterSettingsVersion() const noexcept
{
    return voiceParameterPush->getFilterSettingsVersion();
}

// Wavetable assignment plus the hand-over of the sample publications to the voices; frees
// the publications' retired nodes that no voice holds any more.
void MirewhelpAudioProcessor::updateVoiceSourceAssignments()
{
    updateVoiceWavetableAssignments();
    sampleSlots().collectRetired();
    for (auto* voice : voices)
        voice->setSamplePublications (&sampleSlots().publication (1), &sampleSlots().publication (2));
}

void MirewhelpAudioProcessor::enqueueUiMidiMessage (const juce::MidiMessage& message)
{
    updatePerformanceTelemetryFromMidiMessage (message);
    audioBlock.uiMidiQueue.enqueue (message);
}
