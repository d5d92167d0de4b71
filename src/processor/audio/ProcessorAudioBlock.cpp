// The audio block: MIDI, parameter push, transport, global modulation, arpeggiator, voices, FX
// rack, the community preset preview, master level and meters.
#include "processor/PluginProcessor.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "online/PresetPreviewEngine.h"
#include "processor/midilearn/MidiLearnManager.h"

void MirewhelpAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    publishPlayedNotes (midi);

    // Host controller messages feed the MIDI learn; the on-screen keyboard's do not.
    if (midiLearnManager != nullptr)
        midiLearnManager->processMidi (midi);

    // The on-screen keyboard's messages join the block's MIDI before the block is split, so
    // each part renders its own share.
    audioBlock.uiMidiQueue.mergeInto (midi, numSamples);

    if (audioBlock.preparedBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    if (numSamples <= audioBlock.preparedBlockSize)
    {
        renderBlock (buffer, midi);
        return;
    }

    // A block larger than prepared renders in parts of at most the prepared size.
    const int channels = std::min (buffer.getNumChannels(), (int)audioBlock.subBlockChannels.size());
    for (int start = 0; start < numSamples; start += audioBlock.preparedBlockSize)
    {
        const int length = std::min (audioBlock.preparedBlockSize, numSamples - start);
        for (int ch = 0; ch < channels; ++ch)
            audioBlock.subBlockChannels[(size_t)ch] = buffer.getWritePointer (ch, start);
        juce::AudioBuffer<float> part (audioBlock.subBlockChannels.data(), channels, length);

        audioBlock.subBlockMidi.clear();
        for (const auto event : midi)
            if (event.samplePosition >= start && event.samplePosition < start + length)
                audioBlock.subBlockMidi.addEvent (event.data, event.numBytes, event.samplePosition - start);
        renderBlock (part, audioBlock.subBlockMidi);
    }
}

void MirewhelpAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    // A change of the whole sound: the notes it cuts off end before anything renders.
    const auto soundChange = audioBlock.soundChange.beginBlock (numSamples);
    if (soundChange.endNotes)
        synth.endAllNotesNow();

    audioBlock.parameterPushRequested.store (false);
    updateParamsFromAPVTS();

    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto& transport = audioBlock.hostTransport.advance (getPlayHead(), numSamples, getSampleRate());
    processorParams.transport = {transport.tempo,   transport.ppqPosition, transport.running,
                                 transport.started, transport.jumped,      transport.runningWithTempo};
    processorParams.hostBpm = transport.tempo;
    // The MSEG host sync sees a playing transport while the arpeggiator runs.
    audioBlock.msegHostPosition = transport.positionInfo;
    audioBlock.msegHostPosition.isPlaying = audioBlock.msegHostPosition.isPlaying || processorParams.arp.on;
    if (!transport.freeRunning && (transport.started || transport.jumped))
        heliosController->resynchronise ((double)transport.timeInSamples, transport.tempo);

    applyArpeggiatorSettings (transport);

    setUpVoicesForBlock();
    followPerformanceTelemetry (midi);

    // The keys struck while a change keeps the output silent wait for the new sound, before the
    // arpeggiator: the steps it plays from keys held across the change end with the old sound
    // instead of starting in the new one. The global sources follow the notes the voices play:
    // an LFO in envelope mode restarts at each note's own sample.
    const auto& played = runArpeggiator (audioBlock.soundChange.notesToPlay (midi, soundChange), numSamples, transport);
    globalModulation.renderSources (processorParams, transport.tempo, audioBlock.globalSourceBuffer, numSamples,
                                    played);

    // The voices read the published Key Seal runtime only during the render; it is held from
    // just before to just after it (null before the first publication: no locks).
    const auto* keySealRecord = keySeal.getPublication().acquireReader();
    const auto* keySealRuntime = keySealRecord != nullptr ? &keySealRecord->runtime : nullptr;
    for (auto* voice : voices)
        voice->setKeySealRuntime (keySealRuntime);

    synth.renderNextBlock (buffer, played, 0, numSamples);

    for (auto* voice : voices)
        voice->setKeySealRuntime (nullptr);
    keySeal.getPublication().releaseReader (keySealRecord);

    // The filter view's spectrum shows the voices before the FX rack.
    filterAnalyzer->pushBlock (buffer, numSamples);

    runGlobalModulationAndFx (buffer);
    runVisualizerFeeds (transport.tempo);

    // The old sound fades out, the output stays silent while the change is written.
    audioBlock.soundChange.endBlock (buffer);

    // The community preset preview plays over the sound, under the master level.
    presetPreviewEngine->mixInto (buffer);

    applyMasterLevel (buffer);
    audioBlock.levelMeters.measure (buffer, numSamples, getSampleRate());
}

void MirewhelpAudioProcessor::publishPlayedNotes (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        const auto message = event.getMessage();
        if (message.isNoteOn())
        {
            audioBlock.lastPlayedNote.store (message.getNoteNumber());
            audioBlock.playedNoteCounter.fetch_add (1);
        }
    }
}

void MirewhelpAudioProcessor::followPerformanceTelemetry (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
        updatePerformanceTelemetryFromMidiMessage (event.getMessage());
}

void MirewhelpAudioProcessor::setUpVoicesForBlock() noexcept
{
    synth.setNoteStealingEnabled (true);
    for (auto* voice : voices)
    {
        voice->setParams (&processorParams);
        voice->setGlobalModBuffer (&audioBlock.globalSourceBuffer);
        if (voice->isVoiceActive())
            voice->updateMsegHostSync (audioBlock.msegHostPosition);
    }
}
