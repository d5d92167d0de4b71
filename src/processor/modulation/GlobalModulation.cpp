/*
 * Evaluates the modulation routes once per block, renders LFOs and macros into a source buffer and
 * publishes values for display. runFirstPass routes the stored LFO values and wheel into targets;
 * applyMacroOffsets copies the macro part of targets into the params; renderSources then needs
 * both, the LFO rate offsets from targets and the macro offsets from the params. It stores each
 * LFO's last sample, which the next first pass reads back, so LFO-to-LFO modulation arrives one
 * render later. updateDisplay routes once more with a voice's envelopes added and leaves targets
 * alone.
 */
#include "processor/modulation/GlobalModulation.h"

#include "core/BeatSync.h"
#include "core/OrluneParameterTravel.h"
#include "core/PerceptualCutoff.h"
#include "dsp/voice/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Destinations of the filter group: cutoff 1, resonance 1, drive 1, cutoff 2, resonance 2,
// drive 2 and the filter balance.
constexpr int kFirstFilterDestination = 8;
constexpr int kLastFilterDestination = 14;

// Samples [from, to) of one LFO into `out` and its trace. Inlined: it runs once or a few times
// per LFO and block.
[[gnu::always_inline]] inline void renderLfoRun (LFO& lfo, LfoTrace& trace, float* out, int from, int to,
                                                 int blockLength) noexcept
{
    // A piece of samples at a time: the LFO's phases and outputs, then the trace.
    constexpr int kPiece = 64;
    std::array<float, kPiece> phases;
    for (int start = from; start < to; start += kPiece)
    {
        const int count = std::min (kPiece, to - start);
        // Read before render moves the LFO on, so the trace knows the phase this piece started
        // from.
        const float phaseBefore = lfo.getPhase();
        lfo.render (out + start, phases.data(), count);
        // The last argument is true only for the piece that reaches the block's end: a run of 0 to
        // 100 in a 100-sample block gives pieces 0..64 and 64..100, and the second is flagged. An
        // empty run records nothing.
        trace.recordRun (phases.data(), out + start, count, phaseBefore, lfo.getEnvelopeMode(),
                         start + count == blockLength);
    }
}
} // namespace

// Synced, the rate is beats per second over the beats of one cycle: tempo 120 with 0.5 beats gives
// 120 / 60 / 0.5 = 4 Hz. An index outside the table counts as one beat, and a tempo of zero or
// less falls back to the free rate. The offset is added in Hz before the clamp.
float GlobalModulation::lfoRateFor (const ProcessorParams::Lfo& lfo, double tempo, float rateOffset) noexcept
{
    float rate = lfo.rate;
    if (lfo.sync && tempo > 0.0)
    {
        const float beats =
            lfo.rateSync >= 0 && lfo.rateSync < (int)BeatSync::kDurations.size() ? BeatSync::kDurations[(size_t)lfo.rateSync] : 1.0f;
        if (beats > 0.0f)
            rate = (float)(tempo / 60.0 / (double)beats);
    }
    return std::clamp (rate + rateOffset, kMinLfoRate, kMaxLfoRate);
}

// Modulation moves the cutoff by a share of the travel left in its direction, on the perceptual
// scale. From position 0.4, +0.5 gives 0.4 + 0.5 * 0.6 = 0.7 and -0.5 gives 0.2, so +1 and -1 land
// exactly on the ends.
float GlobalModulation::modulatedCutoff (float cutoffHz, float modulation) noexcept
{
    const float p = PerceptualCutoff::toPosition (cutoffHz);
    const float m = std::clamp (modulation, -1.0f, 1.0f);
    return PerceptualCutoff::toHz (std::clamp (m >= 0.0f ? p + m * (1.0f - p) : p + m * p, 0.0f, 1.0f));
}

// Fingerprints which sources feed which filter destinations, in route order. Only source and
// destination enter the hash, so a change to anything else in a route keeps the value. Zero is
// reserved for no filter route at all.
uint64_t GlobalModulation::hashFilterRoutes (const std::array<ModRoute, ModMatrix::kRouteCount>& routes) noexcept
{
    uint64_t h = 0x14650fb0739d0383ull;
    bool any = false;
    for (const auto& route : routes)
    {
        if (route.source == 0 || route.destination < kFirstFilterDestination ||
            route.destination > kLastFilterDestination)
            continue;

        any = true;
        const auto source = (uint32_t)route.source;
        for (int byte = 0; byte < 4; ++byte)
            h = (h ^ ((source >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
        h = (h ^ (uint64_t)(uint32_t)route.destination) * 0x9ffaac085635bc91ull;
    }
    if (!any)
        return 0;
    // A real hash that happens to be 0 becomes 1, to stay distinct from the empty case.
    return h == 0 ? 1 : h;
}

void GlobalModulation::prepare (double sampleRate)
{
    for (auto& lfo : lfos)
        lfo.prepare ({sampleRate, 1, 1});
}

void GlobalModulation::reseed (juce::int64 seed) noexcept
{
    // Each LFO gets its own seed, so seed 100 gives 100, 101 and so on.
    for (size_t i = 0; i < lfos.size(); ++i)
        lfos[i].reseed (seed + (juce::int64)i);
}

void GlobalModulation::renderSources (const ProcessorParams& params, double tempo, juce::AudioBuffer<float>& sources,
                                      int numSamples, const juce::MidiBuffer& played) noexcept
{
    for (size_t k = 0; k < lfos.size(); ++k)
    {
        const auto& settings = params.lfos[k];
        auto& lfo = lfos[k];
        // The rate is set once here and holds for the whole block, offset by the last
        // runFirstPass.
        lfo.setRate (lfoRateFor (settings, tempo, targets.lfoRate[k]));
        lfo.setShape (settings.shape);
        lfo.setBipolar (settings.bipolar);
        lfo.setEnvelopeMode (settings.envelopeMode);
    }

    sources.clear();
    // Samples past n, and channels without a source, keep the zeros from the clear.
    const int n = std::min (numSamples, sources.getNumSamples());
    const int lfoChannels = std::min (kNumLfos, sources.getNumChannels());
    for (int k = 0; k < lfoChannels; ++k)
    {
        auto& lfo = lfos[(size_t)k];
        auto& trace = traces[(size_t)k];
        const bool envelopeMode = lfo.getEnvelopeMode();
        // Has to follow the setters above, because it reads shape, polarity and mode back from the
        // LFO.
        trace.beginBlock (lfo.getShape(), lfo.getBipolar(), envelopeMode);

        // Up to each note-on an LFO in envelope mode restarts at, then on from its restart; a
        // note after the block restarts it for the next one.
        float* out = sources.getWritePointer (k);
        int start = 0;
        if (envelopeMode)
        {
            for (const auto event : played)
            {
                if (!isPlayedNoteOn (event))
                    continue;
                // The lower bound keeps runs from going backwards. Notes at 20 and 50 in a
                // 64-sample block render 0..20, 20..50 and 50..64, with a restart between runs; a
                // second note at 20 adds an empty run and another restart.
                const int at = std::clamp (event.samplePosition, start, n);
                renderLfoRun (lfo, trace, out, start, at, n);
                start = at;
                lfo.trigger();
            }
        }
        renderLfoRun (lfo, trace, out, start, n, n);
    }

    for (int m = 0; m < kNumMacros && kNumLfos + m < sources.getNumChannels(); ++m)
    {
        // A macro is constant over the block; its offset is the one applyMacroOffsets wrote into
        // the params.
        const float value = std::clamp (params.macros[(size_t)m] + params.macroModulation[(size_t)m], 0.0f, 1.0f);
        juce::FloatVectorOperations::fill (sources.getWritePointer (kNumLfos + m), value, n);
    }

    for (int k = 0; k < lfoChannels; ++k)
    {
        // An empty block has no last sample, so the previous value stays.
        if (n > 0)
            lastLfoValues[(size_t)k].store (sources.getSample (k, n - 1));
        lfoPhases[(size_t)k].store (lfos[(size_t)k].getPhase());
    }
}

bool GlobalModulation::isPlayedNoteOn (const juce::MidiMessageMetadata& event) noexcept
{
    // A note-on of velocity 0 is a note-off.
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] != 0;
}

ModSources GlobalModulation::lfoAndWheelSources() const noexcept
{
    ModSources sources;
    for (size_t k = 0; k < sources.lfo.size(); ++k)
        sources.lfo[k] = lastLfoValues[k].load();
    sources.modWheel = modWheel.load();
    return sources;
}

ModTargets GlobalModulation::applyGlobalRoutes (const ProcessorParams& params, const ModSources& sources) noexcept
{
    ModMatrix matrix;
    matrix.routes = params.modRoutes;
    return matrix.apply (sources);
}

// Macros enter here without their modulation, since this pass is what computes it. Envelopes,
// velocity and note stay at their ModSources defaults. The returned reference is to targets, which
// the next call overwrites.
const ModTargets& GlobalModulation::runFirstPass (const ProcessorParams& params) noexcept
{
    auto sources = lfoAndWheelSources();
    sources.macro = params.macros;
    targets = applyGlobalRoutes (params, sources);
    return targets;
}

// Call after runFirstPass and before anything that reads params.macroModulation, which is
// overwritten here.
void GlobalModulation::applyMacroOffsets (ProcessorParams& params) noexcept
{
    params.macroModulation = targets.macroValue;
    for (size_t m = 0; m < macroValues.size(); ++m)
    {
        macroValues[m].store (params.macros[m]);
        macroModulationOffsets[m].store (params.macroModulation[m]);
    }
}

void GlobalModulation::updateDisplay (const SynthVoice* displayVoice, const ProcessorParams& params) noexcept
{
    const bool active = displayVoice != nullptr && displayVoice->isVoiceActive();
    if (active)
    {
        // The envelopes' last outputs: reading them never moves the voice's envelopes on.
        const EnvelopeValues values{displayVoice->getAmpEnvValue(), displayVoice->getFilterEnvValue(),
                                    displayVoice->getModEnv1Value(), displayVoice->getModEnv2Value()};
        displayEnvelopes[0].store (values);
        // The second set is written only while a voice is active, so it keeps the last values
        // after the voice stops, while the first is reset below.
        displayEnvelopes[1].store (values);
        for (int role = 0; role < 4; ++role)
        {
            double seconds = 0.0;
            if (displayVoice->usesMseg (role))
            {
                seconds = displayVoice->getMseg (role).getPosition();
            }
            else
            {
                const auto& dahdsr = displayVoice->getDahdrs (role);
                // 24000 samples run at 48000 Hz show as 0.5 s; without a sample rate the time
                // stays 0.
                if (dahdsr.getSampleRate() > 0.0)
                    seconds = (double)dahdsr.getSamplesRun() / dahdsr.getSampleRate();
            }
            elapsedSeconds[(size_t)role].store (seconds);
        }
        // Stored before lfoAndWheelSources reads it below, so this pass already sees the new
        // wheel.
        modWheel.store (displayVoice->getModWheel());
    }
    else
    {
        // A voice that stopped keeps the wheel it had when it stopped: the wheel of the MIDI
        // stays the source until a voice plays again.
        displayEnvelopes[0].store ({});
    }

    auto sources = lfoAndWheelSources();
    const auto envelopes = displayEnvelopes[0].load();
    sources.ampEnv = envelopes.amp;
    sources.filterEnv = envelopes.filter;
    sources.modEnv1 = envelopes.mod1;
    sources.modEnv2 = envelopes.mod2;
    if (active)
    {
        sources.velocity = displayVoice->getVelocity();
        // Centred on note 60: 60 gives 0, 72 gives 0.2 and 48 gives -0.2.
        sources.note = (float)(displayVoice->getCurrentlyPlayingNote() - 60) / 60.0f;
    }
    for (size_t m = 0; m < sources.macro.size(); ++m)
        sources.macro[m] = std::clamp (params.macros[m] + params.macroModulation[m], 0.0f, 1.0f);

    // Kept local, because targets must still hold the first pass's result for renderSources.
    const ModTargets shown = applyGlobalRoutes (params, sources);

    wavetablePositions[0].store (
        std::clamp (params.oscillators[0].wtPosition + shown.wtPos1 + shown.forge1Pos, 0.0f, 1.0f));
    wavetablePositions[1].store (
        std::clamp (params.oscillators[1].wtPosition + shown.wtPos2 + shown.forge2Pos, 0.0f, 1.0f));

    const juce::NormalisableRange<float> unitRange (0.0f, 1.0f);
    FilterDisplay display;
    display.routeHash = hashFilterRoutes (params.modRoutes);
    display.cutoff1 = modulatedCutoff (params.filters[0].cutoff, shown.cutoff1);
    display.cutoff2 = modulatedCutoff (params.filters[1].cutoff, shown.cutoff2);
    display.resonance1 =
        OrluneParameterTravel::applySignedNormalisedTravel (params.filters[0].resonance, shown.reso1, unitRange);
    display.resonance2 =
        OrluneParameterTravel::applySignedNormalisedTravel (params.filters[1].resonance, shown.reso2, unitRange);
    display.drive1 = std::clamp (params.filters[0].drive + shown.drive1, 0.0f, 1.0f);
    display.drive2 = std::clamp (params.filters[1].drive + shown.drive2, 0.0f, 1.0f);
    display.balance = std::clamp (params.filterBalance + shown.filterBalance, 0.0f, 1.0f);
    filterDisplay.write (display);
    cutoffs[0].store (display.cutoff1);
    cutoffs[1].store (display.cutoff2);
}

GlobalModulation::EnvelopeValues GlobalModulation::getDisplayEnvelopes (int set) const noexcept
{
    // Any set other than 0 selects the second one.
    return displayEnvelopes[set == 0 ? 0 : 1].load();
}

void GlobalModulation::PublishedEnvelopes::store (const EnvelopeValues& v) noexcept
{
    amp.store (v.amp);
    filter.store (v.filter);
    mod1.store (v.mod1);
    mod2.store (v.mod2);
}

GlobalModulation::EnvelopeValues GlobalModulation::PublishedEnvelopes::load() const noexcept
{
    return {amp.load(), filter.load(), mod1.load(), mod2.load()};
}
