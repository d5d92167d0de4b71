// The stages of the audio block around the voices: the arpeggiator, the global modulation
// passes with the FX rack, and the master level.
#include "processor/PluginProcessor.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"

namespace
{
// Levels at or below this many dB play as silence.
constexpr float kSilenceDb = -100.0f;
} // namespace

void MirewhelpAudioProcessor::applyArpeggiatorSettings (const HostTransport::Block& transport)
{
    heliosController->applySettings (processorParams,
                                     {transport.lastPpqPosition, transport.advancing, transport.started || transport.jumped});

    if (processorParams.arp.on != audioBlock.previousArpOn)
    {
        // Switching the arpeggiator on or off releases what sounds and forgets what it queued.
        synth.allNotesOff (0, true);
        heliosController->discardPendingEvents();
        performanceTelemetry.clearHeldNotes();
        audioBlock.previousArpOn = processorParams.arp.on;
    }
}

const juce::MidiBuffer& MirewhelpAudioProcessor::runArpeggiator (const juce::MidiBuffer& midi, int numSamples,
                                                                 const HostTransport::Block& transport)
{
    const auto& played = heliosController->process (midi, (double)transport.timeInSamples, numSamples, transport.tempo);
    audioBlock.currentArpStep.store (heliosController->getArpeggiator().getStepIndex());
    audioBlock.arpRateIndex.store (heliosController->getArpeggiator().getRateIndex());
    audioBlock.hostTempo.store (transport.tempo);
    audioBlock.playheadSeconds.store (transport.timeInSeconds, std::memory_order_relaxed);
    return played;
}

void MirewhelpAudioProcessor::runGlobalModulationAndFx (juce::AudioBuffer<float>& buffer)
{
    // First pass over the global routes; the FX commands queued so far; the macro offsets
    // (they reach the voices with the next block) and the modulation of every FX module.
    const auto& targets = globalModulation.runFirstPass (processorParams);
    zuzorudivEngine->drainCommands();
    globalModulation.applyMacroOffsets (processorParams);
    zuzorudivEngine->applyModulationToChain (targets, processorParams);

    globalModulation.updateDisplay (dynamic_cast<const SynthVoice*> (synth.getLastStartedVoice()), processorParams);

    // FX rack: parameters on each module's lane, the second drain and the audio pass.
    zuzorudivEngine->updateChainParameters (processorParams);
    zuzorudivEngine->processChain (buffer, processorParams, targets);
}

void MirewhelpAudioProcessor::applyMasterLevel (juce::AudioBuffer<float>& buffer) noexcept
{
    const float db = masterLevelParameter != nullptr ? masterLevelParameter->load() : 0.0f;
    const float gain = db > kSilenceDb ? std::pow (10.0f, db / 20.0f) : 0.0f;
    if (!buffer.hasBeenCleared())
        buffer.applyGain (gain);
}
