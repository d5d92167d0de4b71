// Playback preparation and the properties the host and the standalone wrapper ask for.
#include "processor/PluginProcessor.h"

#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"
#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "online/PresetPreviewEngine.h"

void MirewhelpAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The block's transport and meters read the processor's rate; a caller that prepares it
    // directly (an offline render) has not set it.
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);

    // Only the community preset preview gets a limited rate (8000..192000 Hz); everything else
    // runs at the host's rate. A real rate change stops the preview.
    presetPreviewEngine->prepare (sampleRate);
    preparedSampleRate.store (sampleRate);

    synth.allNotesOff (0, false);
    synth.setCurrentPlaybackSampleRate (sampleRate);

    heliosController->prepare (sampleRate);

    const int voiceBlockSize = std::max (samplesPerBlock, 1);
    const int channels = std::max (getTotalNumOutputChannels(), 1);
    for (auto* voice : voices)
        voice->prepare (sampleRate, voiceBlockSize, channels);

    globalModulation.prepare (sampleRate);

    zuzorudivEngine->prepareToPlay (
        {sampleRate, (juce::uint32)voiceBlockSize, (juce::uint32)getTotalNumOutputChannels()});
    zuzorudivEngine->setAudioCallbackRunning (true);

    // The analyzers lay their bands out for the new rate; the filter view switches its
    // analyzer on again when it shows.
    eqAnalyzer->setRequestedSampleRate (sampleRate);
    filterAnalyzer->setActive (false);
    filterAnalyzer->setSampleRate (sampleRate);

    audioBlock.globalSourceBuffer.setSize (kGlobalSourceChannels, voiceBlockSize);
    audioBlock.globalSourceBuffer.clear();
    audioBlock.preparedBlockSize = voiceBlockSize;
    audioBlock.subBlockChannels.assign ((size_t)std::max (channels, getTotalNumOutputChannels()), nullptr);
    audioBlock.subBlockMidi.ensureSize (UiMidiQueue::kReservedBytes);
    audioBlock.soundChange.prepare (sampleRate, voiceBlockSize);

    audioBlock.hostTransport.reset();

    audioBlock.levelMeters.reset();

    // No audio runs now, so the requested push has this one writer.
    audioBlock.parameterPushRequested.store (false);
    updateParamsFromAPVTS();
}

void MirewhelpAudioProcessor::releaseResources()
{
    presetPreviewEngine->release();
    filterAnalyzer->setActive (false);
    synth.allNotesOff (0, false);
    // A change of the sound made from now on waits for no block.
    audioBlock.soundChange.stopped();
    performanceTelemetry.clearHeldNotes(); // no key stays lit once the device has stopped
    zuzorudivEngine->setAudioCallbackRunning (false);
}

double MirewhelpAudioProcessor::getTailLengthSeconds() const
{
    // The longest ring-out of the lanes' delays and reverbs that are mixed in: 20 s for a
    // delay, 15 s for a reverb, 30 s for a frozen one. Read from the parameter tree, which
    // any thread may read, rather than from the audio block's record.
    constexpr float kAudibleMix = 0.0005f;
    const auto value = [this] (int lane, int type, const char* suffix)
    {
        const auto* raw = apvts.getRawParameterValue (
            Orlune::ZuzorudivParams::makeLaneParamId (lane, Zuzorudiv::getModuleTypeName (type), suffix));
        return raw != nullptr ? raw->load() : 0.0f;
    };

    double tail = 0.0;
    for (int lane = 0; lane < ProcessorParams::kNumFxLanes; ++lane)
    {
        if (value (lane, Zuzorudiv::Delay, "mix") > kAudibleMix)
            tail = std::max (tail, 20.0);
        if (value (lane, Zuzorudiv::Reverb, "mix") > kAudibleMix)
            tail = std::max (tail, value (lane, Zuzorudiv::Reverb, "freeze") > 0.5f ? 30.0 : 15.0);
    }
    return tail;
}

bool MirewhelpAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled() &&
           layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
