// The audio block: MIDI, parameter push, transport, voices, FX rack.
#include "processor/PluginProcessor.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"

void MirewhelpAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    publishPlayedNotes (midi);

    // Still to come: the MIDI-learn capture and application.

    // The on-screen keyboard's messages join the block's MIDI before the block is split, so
    // each part renders its own share.
    uiMidiQueue.mergeInto (midi, numSamples);

    if (preparedBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    if (numSamples <= preparedBlockSize)
    {
        renderBlock (buffer, midi);
        return;
    }

    // A block larger than prepared renders in parts of at most the prepared size.
    const int channels = std::min (buffer.getNumChannels(), (int)subBlockChannels.size());
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = std::min (preparedBlockSize, numSamples - start);
        for (int ch = 0; ch < channels; ++ch)
            subBlockChannels[(size_t)ch] = buffer.getWritePointer (ch, start);
        juce::AudioBuffer<float> part (subBlockChannels.data(), channels, length);

        subBlockMidi.clear();
        for (const auto event : midi)
            if (event.samplePosition >= start && event.samplePosition < start + length)
                subBlockMidi.addEvent (event.data, event.numBytes, event.samplePosition - start);
        renderBlock (part, subBlockMidi);
    }
}

void MirewhelpAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    parameterPushRequested.store (false);
    updateParamsFromAPVTS();

    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto& transport = hostTransport.advance (getPlayHead(), numSamples, getSampleRate());
    processorParams.transport = {transport.tempo,   transport.ppqPosition, transport.running,
                                 transport.started, transport.jumped,      transport.runningWithTempo};
    processorParams.hostBpm = transport.tempo;
    msegHostPosition = transport.positionInfo;

    // Still to come: the global LFOs and macros in the global source buffer, and the
    // arpeggiator's settings (with its transport resynchronisation).

    setUpVoicesForBlock();
    followWheels (midi);

    // Still to come: the arpeggiator, which replaces the block's MIDI while it is on, and the
    // LFO retrigger.

    // The voices read the published Key Seal runtime only during the render; it is held from
    // just before to just after it (null before the first publication: no locks).
    const auto* keySealRecord = keySealPublication.acquireReader();
    const auto* keySealRuntime = keySealRecord != nullptr ? &keySealRecord->runtime : nullptr;
    for (auto* voice : voices)
        voice->setKeySealRuntime (keySealRuntime);

    synth.renderNextBlock (buffer, midi, 0, numSamples);

    for (auto* voice : voices)
        voice->setKeySealRuntime (nullptr);
    keySealPublication.releaseReader (keySealRecord);

    // Still to come: the filter analyzer feed.

    // Global modulation, first pass: the global matrix is not evaluated yet, so the FX
    // modules see no modulation. Then the first FX command drain and the FX modulation.
    zuzorudivEngine->drainCommands();
    zuzorudivEngine->applyModulationToChain (globalTargets, processorParams);

    // Still to come: the display envelopes and the second matrix pass.

    // FX rack: parameters on each module's lane, the second drain and the audio pass.
    zuzorudivEngine->updateChainParameters (processorParams);
    zuzorudivEngine->processChain (buffer, processorParams, globalTargets);

    // Still to come: the FX telemetry, the visualizer and performance feeds, the preview
    // mix, the master level and the meters.
}

void MirewhelpAudioProcessor::publishPlayedNotes (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        const auto message = event.getMessage();
        if (message.isNoteOn())
        {
            lastPlayedNote.store (message.getNoteNumber());
            playedNoteCounter.fetch_add (1);
        }
    }
}

void MirewhelpAudioProcessor::followWheels (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        const auto message = event.getMessage();
        if (message.isPitchWheel())
            pitchWheelPosition.store ((float)message.getPitchWheelValue() / 16383.0f);
        else if (message.isControllerOfType (1))
            modWheelValue.store ((float)message.getControllerValue() / 127.0f);
    }
}

void MirewhelpAudioProcessor::setUpVoicesForBlock() noexcept
{
    synth.setNoteStealingEnabled (true);
    for (auto* voice : voices)
    {
        voice->setParams (&processorParams);
        voice->setGlobalModBuffer (&globalSourceBuffer);
        if (voice->isVoiceActive())
            voice->updateMsegHostSync (msegHostPosition);
    }
}
