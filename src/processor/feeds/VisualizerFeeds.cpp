/*
 * Each block, run() copies what the audio side knows about its delays, tables and display voice
 * into records that the interface polls later. The waveforms and their tables share the wavetable
 * lock: publishing and copying expect it held or wait for it, while the block only tries it. A
 * version counter ties publishing to drawing, since a publication makes the next successful try
 * redraw. Parallax and Rerarera records take another path: they are pulled straight from the
 * module's own ring when the interface asks.
 */
#include "processor/feeds/VisualizerFeeds.h"

#include "dsp/fx/Delay.h"
#include "dsp/fx/Parallax.h"
#include "dsp/fx/Rerarera.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/audio/Synth.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "processor/feeds/VisualizerWaveform.h"
#include "processor/modulation/GlobalModulation.h"

VisualizerFeeds::VisualizerFeeds (const juce::CriticalSection& lock, const ProcessorParams& parameters,
                                  const GlobalModulation& globalModulation, const Synth& synthesiser)
    : wavetableLock (lock), params (parameters), modulation (globalModulation), synth (synthesiser)
{
    {
        const juce::ScopedLock sl (wavetableLock);
        for (auto& buffer : waveforms)
        {
            // The only sizing of these buffers: the block draws into the storage made here, and
            // the drawing takes its point count from it.
            buffer.setSize (1, 256);
            buffer.clear();
        }
    }
    for (auto& feed : delayTelemetry)
        feed = std::make_unique<DelayTelemetryFeed>();
}

VisualizerFeeds::~VisualizerFeeds() = default;

void VisualizerFeeds::publishTables_NoLock (std::array<std::shared_ptr<const WavetableSet>, 2> next)
{
    for (size_t k = 0; k < tables.size(); ++k)
        tables[k].publish (std::move (next[k]));
    // One counter serves both oscillators, so a publication that changes one table also has the
    // other waveform redrawn once.
    ++tablesVersion;
}

void VisualizerFeeds::copyWaveform (int osc, juce::AudioBuffer<float>& out) const
{
    // Held for the whole copy, so a reader gets no half-drawn waveform; a block that ends
    // meanwhile skips its redraw.
    const juce::ScopedLock lock (wavetableLock);
    if (osc == 1 || osc == 2)
        out.makeCopyOf (waveforms[(size_t)(osc - 1)]);
    else if (!out.hasBeenCleared())
        out.clear();
}

void VisualizerFeeds::updateVisualizerBufferForUI (int osc) noexcept
{
    // A message-thread holder of the lock (an atlas rebuild, a table install) never delays the
    // block: the waveform then keeps its previous content.
    const juce::ScopedTryLock lock (wavetableLock);
    if (!lock.isLocked())
        return;

    const auto k = (size_t)(osc == 1 ? 0 : 1);
    const float position = modulation.getModulatedWavetablePosition (osc);
    auto& shown = drawn[k];
    // Without the valid flag the first draw would be skipped at position 0, because version 0 and
    // position 0 equal the initial record. Positions are compared exactly, so the smallest
    // modulation change redraws.
    if (shown.valid && shown.tablesVersion == tablesVersion && shown.position == position)
        return; // the buffer shows this table at this position already

    const auto table = tables[k].read();
    drawVisualizerWaveform (table.get(), position, waveforms[k]);
    // Recorded even when no table was published and the buffer kept its content; the next attempt
    // then comes with a publication or a moved position.
    shown = {true, tablesVersion, position};
}

void VisualizerFeeds::updateDelayTelemetry (double tempo, const ZuzorudivEngine& rack) noexcept
{
    // Each delay fills the record of its own lane with that lane's sync and tone; a lane
    // without a delay keeps its last record.
    const auto& rows = params.fxLanes.delay;
    // The position counts modules along the chain and differs from the lane: a delay third in the
    // chain may sit in lane 5, and then fills record 5 with the sync and tone of row 5.
    for (int position = 0; position < rack.getActiveCount(); ++position)
    {
        const auto* delay = dynamic_cast<const Delay*> (rack.getChainModule (position));
        const int lane = rack.getChainLane (position);
        if (delay == nullptr || lane < 0 || lane >= ProcessorParams::kNumFxLanes)
            continue;
        const auto l = (size_t)lane;
        delayTelemetry[l]->write (*delay, rows.sync[l], tempo, rows.tone[l]);
    }
}

void VisualizerFeeds::updateOscillatorTelemetry() noexcept
{
    OscillatorTelemetryFeed::DisplayVoice shown;
    if (const auto* voice = dynamic_cast<const SynthVoice*> (synth.getLastStartedVoice()))
    {
        // A voice that was started once still counts as existing after it falls silent; active
        // tells the two apart. With no such voice the defaults of the struct go to the feed.
        shown.exists = true;
        shown.active = voice->isVoiceActive();
        shown.amplitudeEnvelope = modulation.getDisplayEnvelopes (0).amp;
        shown.visualValues = {voice->telemetryPitch, voice->telemetryCutoff1, voice->telemetryResonance1,
                              voice->telemetryFmAtoB, voice->telemetryWarp1};
    }

    std::array<OscillatorTelemetryFeed::Oscillator, 2> oscillators;
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        const auto& o = params.oscillators[k];
        oscillators[k] = {o.unisonSpread, o.unisonVoices, o.zozFluxAmount};
    }

    oscillatorTelemetry.update (shown, oscillators,
                                {modulation.getLfoPhase (0), modulation.getLfoPhase (1), modulation.getLfoPhase (2),
                                 modulation.getLfoPhase (3)});
}

// Each waveform tries the lock for itself, so one oscillator may be redrawn while the other keeps
// its old picture until a later block.
void VisualizerFeeds::run (double tempo, const ZuzorudivEngine& rack) noexcept
{
    updateDelayTelemetry (tempo, rack);
    updateVisualizerBufferForUI (1);
    updateVisualizerBufferForUI (2);
    updateOscillatorTelemetry();
}

bool VisualizerFeeds::readDelayTelemetry (int lane, DelayTelemetry& out) const noexcept
{
    // The check has to precede the cast: lane -1 would become a huge index.
    if (lane < 0 || lane >= ProcessorParams::kNumFxLanes)
        return false;
    return delayTelemetry[(size_t)lane]->read (out);
}

uint32_t VisualizerFeeds::getDelayTelemetryWriteCount (int lane) const noexcept
{
    if (lane < 0 || lane >= ProcessorParams::kNumFxLanes)
        return 0;
    return delayTelemetry[(size_t)lane]->getWriteCount();
}

namespace
{
// Takes the oldest telemetry record out of the ring of the module of that type the editor
// shows; false when there is none or nothing waits.
template <typename Module, typename Record>
bool readEditorTargetTelemetry (ZuzorudivEngine* rack, const juce::String& type, Record& telemetry)
{
    auto* module = rack != nullptr ? dynamic_cast<Module*> (rack->getEditorTargetModuleForType (type)) : nullptr;
    // A null rack, or no shown module of this type, ends here with false and leaves the caller's
    // record untouched.
    return module != nullptr
           && module->getTelemetrySnapshots().readOldest ([&telemetry] (const Record& record) { telemetry = record; });
}
} // namespace

bool VisualizerFeeds::readParallaxTelemetry (ZuzorudivEngine* rack, ORLUNE::Visualization::ParallaxTelemetry& telemetry)
{
    // The type names are made once: the page and the panels ask every 33 ms.
    static const juce::String type ("Parallax");
    return readEditorTargetTelemetry<Parallax> (rack, type, telemetry);
}

bool VisualizerFeeds::readRerareraTelemetry (ZuzorudivEngine* rack, ORLUNE::Visualization::RerareraTelemetry& telemetry)
{
    static const juce::String type ("Rerarera");
    return readEditorTargetTelemetry<Rerarera> (rack, type, telemetry);
}
