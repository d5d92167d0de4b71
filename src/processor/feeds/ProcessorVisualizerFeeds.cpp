// The records the interface polls while the engine plays: the performance telemetry of the
// played MIDI, the oscillators' display waveforms and telemetry records, and each lane's delay
// tap pattern. The audio block fills them at its end; the message thread resolves and publishes
// the tables the display waveforms draw.
#include "processor/PluginProcessor.h"

#include "dsp/fx/Delay.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "processor/feeds/VisualizerWaveform.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"

#include <cmath>

void MirewhelpAudioProcessor::updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept
{
    if (performanceTelemetry.follow (message))
        globalModulation.setModWheel (performanceTelemetry.getModWheel());
}

std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::resolveVisualizerWavetableSetForOsc_NoLock (int osc) const
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    const auto* forgeMode = forgeModeParameters[k];
    if (forgeMode != nullptr && forgeMode->load() > 0.5f)
        return osc == 1 || osc == 2 ? forgeState->getForgeWavetableForOsc_NoLock (osc) : nullptr;

    if (auto mutated = mutationState->getPlayedMutatedWavetable_NoLock ((int)k + 1))
        return mutated;

    int index = -1;
    if (const auto* table = wavetableTableParameters[k]; table != nullptr)
        if (const float value = table->load(); std::isfinite (value))
            index = (int)std::clamp (value, -1.0e6f, 1.0e6f) - 1;
    return getWavetableSet (index);
}

void MirewhelpAudioProcessor::publishVisualizerWavetables()
{
    // Resolved and published under the lock, so two threads publishing at once leave the
    // newer choice in place.
    const juce::ScopedLock lock (wavetableSetsMutex);
    for (int osc = 1; osc <= 2; ++osc)
        visualizerWavetables[(size_t)(osc - 1)].publish (resolveVisualizerWavetableSetForOsc_NoLock (osc));
    ++visualizerTablesVersion;
}

void MirewhelpAudioProcessor::updateVisualizerBufferForUI (int osc) noexcept
{
    // A message-thread holder of the lock (an atlas rebuild, a table install) never delays the
    // block: the waveform then keeps its previous content.
    const juce::ScopedTryLock lock (wavetableSetsMutex);
    if (!lock.isLocked())
        return;

    const auto k = (size_t)(osc == 1 ? 0 : 1);
    const float position = globalModulation.getModulatedWavetablePosition (osc);
    auto& drawn = drawnVisualizerWaveforms[k];
    if (drawn.valid && drawn.tablesVersion == visualizerTablesVersion && drawn.position == position)
        return; // the buffer shows this table at this position already

    const auto table = visualizerWavetables[k].read();
    drawVisualizerWaveform (table.get(), position, oscVisualizerBuffers[k]);
    drawn = {true, visualizerTablesVersion, position};
}

void MirewhelpAudioProcessor::updateDelayTelemetry (double tempo) noexcept
{
    // Each delay fills the record of its own lane with that lane's sync and tone; a lane
    // without a delay keeps its last record.
    const auto& rows = processorParams.fxLanes.delay;
    for (int position = 0; position < zuzorudivEngine->getActiveCount(); ++position)
    {
        const auto* delay = dynamic_cast<const Delay*> (zuzorudivEngine->getChainModule (position));
        const int lane = zuzorudivEngine->getChainLane (position);
        if (delay == nullptr || lane < 0 || lane >= ProcessorParams::kNumFxLanes)
            continue;
        const auto l = (size_t)lane;
        delayTelemetry[l]->write (*delay, rows.sync[l], tempo, rows.tone[l]);
    }
}

void MirewhelpAudioProcessor::updateOscillatorTelemetry() noexcept
{
    OscillatorTelemetryFeed::DisplayVoice shown;
    if (const auto* voice = dynamic_cast<const SynthVoice*> (synth.getLastStartedVoice()))
    {
        shown.exists = true;
        shown.active = voice->isVoiceActive();
        shown.amplitudeEnvelope = globalModulation.getDisplayEnvelopes (0).amp;
        shown.visualValues = {voice->telemetryPitch, voice->telemetryCutoff1, voice->telemetryResonance1,
                              voice->telemetryFmAtoB, voice->telemetryWarp1};
    }

    std::array<OscillatorTelemetryFeed::Oscillator, 2> oscillators;
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        const auto& o = processorParams.oscillators[k];
        oscillators[k] = {o.unisonSpread, o.unisonVoices, o.zozFluxAmount};
    }

    oscillatorTelemetry.update (shown, oscillators,
                                {globalModulation.getLfoPhase (0), globalModulation.getLfoPhase (1),
                                 globalModulation.getLfoPhase (2), globalModulation.getLfoPhase (3)});
}

void MirewhelpAudioProcessor::runVisualizerFeeds (double tempo) noexcept
{
    updateDelayTelemetry (tempo);
    updateVisualizerBufferForUI (1);
    updateVisualizerBufferForUI (2);
    updateOscillatorTelemetry();
}

bool MirewhelpAudioProcessor::readDelayTelemetry (int lane, DelayTelemetry& out) const noexcept
{
    if (lane < 0 || lane >= ProcessorParams::kNumFxLanes)
        return false;
    return delayTelemetry[(size_t)lane]->read (out);
}

uint32_t MirewhelpAudioProcessor::getDelayTelemetryWriteCount (int lane) const noexcept
{
    if (lane < 0 || lane >= ProcessorParams::kNumFxLanes)
        return 0;
    return delayTelemetry[(size_t)lane]->getWriteCount();
}
