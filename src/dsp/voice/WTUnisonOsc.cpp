/*
 * Renders the unison voices of a wavetable oscillator and sums them into a left and a right
 * sample. A note start sets the phases from the stack's layout; a Chunk then holds read scopes on
 * the two wavetables while it renders. Chunk::process computes one sample in scalar code, while
 * render and renderRun pass longer runs to WavetableChunkKernel and fall back to process where the
 * kernel does not apply. Both ways advance the same phases in osc.voices and share the cached
 * table levels there, so they can alternate within a block.
 */
#include "dsp/voice/WTUnisonOsc.h"

#include "dsp/voice/SimdTargets.h"

#include <limits>

// Keeps only the fraction, so a start phase of 2.25 begins at 0.25. Clearing the flag lets the
// next sample accept its phase offset as steady instead of comparing it with one from before the
// reset. The chosen table levels stay, since they depend on frequency and not on phase.
void WTUnisonOsc::Voices::reset (size_t v, float startPhase) noexcept
{
    phase[v] = FastMath::fractionalPart (startPhase);
    hasLastPhaseOffset[v] = false;
    lastPhaseOffset[v] = 0.0f;
}

void WTUnisonOsc::noteOn (unsigned int seed, bool)
{
    stack.noteOn (seed);
    const auto& layout = stack.getLayout();
    for (size_t v = 0; v < layout.size(); ++v)
        voices.reset (v, layout[v].phaseOffset);
}

// Puts all voices at phase 0, which also drops the spread of start phases the layout gave them.
void WTUnisonOsc::hardSync() noexcept
{
    for (size_t v = 0; v < (size_t)stack.voiceCount(); ++v)
        voices.reset (v, 0.0f);
}

void WTUnisonOsc::softSync (float amount) noexcept
{
    // Pulls each phase towards 0 by the amount: 0.8 at amount 0.25 becomes 0.6, amount 1 gives 0,
    // and amount 0 keeps the phase but still forgets the last offset.
    for (size_t v = 0; v < (size_t)stack.voiceCount(); ++v)
        voices.reset (v, FastMath::fractionalPart (voices.phase[v] * (1.0f - amount)));
}

WTUnisonOsc::Chunk::Chunk (WTUnisonOsc& engine, int mode, int interpolationMode, double rate) noexcept
    : osc (engine)
    , tableScope (engine.wavetable.read())
    , fluxScope (engine.fluxWavetable.read())
    , warpMode (mode)
    , interpolation (interpolationMode)
    , sampleRate (rate)
{
    // process and render read the layout without refreshing it, so it is brought up to date here,
    // before either can run.
    osc.stack.updateLayoutIfDirty();
    // Without a published table the reader stays empty, and process then writes silence.
    if (tableScope.get() != nullptr)
        table.emplace (*tableScope.get());
    if (fluxScope.get() != nullptr)
        flux.emplace (*fluxScope.get());
}

// Each voice runs the steps of WavetableOscillator::beginRead, the table read and endRead, one
// step for all voices at a time. A voice chooses its table levels again only when its
// level-choosing frequency changed; with steady pitch and no phase modulation it keeps them.
void WTUnisonOsc::Chunk::process (float frequency, float position, float phaseOffset, float warpAmount, float& outL,
                                  float& outR) noexcept
{
    outL = 0.0f;
    outR = 0.0f;
    osc.wrapped = false;
    if (!table.has_value())
        return;

    using Reader = WavetableSet::Reader;
    const WavetableOscillator::SampleSettings settings (phaseOffset, warpMode, warpAmount, sampleRate);
    auto& state = osc.voices;
    const auto& layout = osc.stack.getLayout();
    const size_t n = layout.size();

    UnisonStack::Frequencies frequencies;
    osc.stack.voiceFrequencies (frequency, sampleRate, frequencies);

    // Levels depend on the sample rate too, but the voices compare only frequencies. NaN equals
    // nothing, so filling with it makes every voice choose its levels again. The negated equality
    // also treats a NaN rate as changed.
    if (!(settings.sampleRate == state.levelRate))
    {
        state.levelRate = settings.sampleRate;
        state.levelFrequency.fill (std::numeric_limits<float>::quiet_NaN());
    }

    std::array<float, kMaxVoices> phases;
    std::array<bool, kMaxVoices> wrapped;
    for (size_t v = 0; v < n; ++v)
    {
        // Reads the phase before advancePhase below moves it, so a sample sounds at the phase the
        // previous step left.
        phases[v] = WavetableOscillator::offsetPhase (state.phase[v], settings);
        const float pmStep = WavetableOscillator::phaseModulationStep (settings, state.lastPhaseOffset[v],
                                                                       state.hasLastPhaseOffset[v]);
        // In cycles per sample: 480 Hz at 48000 Hz gives 0.01.
        const float increment = frequencies[v] / settings.sampleRate;
        const float levelFrequency = WavetableOscillator::levelFrequency (frequencies[v], increment, pmStep, settings);
        if (!(levelFrequency == state.levelFrequency[v]))
        {
            state.levelFrequency[v] = levelFrequency;
            state.levels[v] = Reader::levelsFor (levelFrequency, settings.sampleRate);
        }
        wrapped[v] = FastMath::advancePhase (state.phase[v], increment);
    }

    if (settings.warpMode != WavetableOscillator::Off)
        for (size_t v = 0; v < n; ++v)
            phases[v] = WavetableOscillator::warpedPhase (phases[v], settings);
    // Comes after the warp, whose result is what the table read uses and so is what has to be
    // wrapped.
    for (size_t v = 0; v < n; ++v)
        phases[v] = Reader::wrapPhase (phases[v]);

    const auto frames = table->locate (position);
    // At or below the threshold the second table is not read at all, which also covers a negative
    // blend.
    const bool blending = osc.fluxActive && osc.fluxBlend > 1.0e-5f && flux.has_value();
    const float blend = std::clamp (osc.fluxBlend, 0.0f, 1.0f);
    const auto fluxFrames = blending ? flux->locate (position) : Reader::FramePair{};
    for (size_t v = 0; v < n; ++v)
    {
        const auto& levels = state.levels[v];
        // The cached levels follow from frequency and rate alone and are resolved against each
        // table separately, so one choice serves both the main and the flux table.
        float y = table->read (phases[v], frames, table->resolve (levels), interpolation);
        if (blending)
        {
            const float b = flux->read (phases[v], fluxFrames, flux->resolve (levels), interpolation);
            // With y = 0.2, b = 0.6 and blend 0.25 the result is 0.3.
            y = y + (b - y) * blend;
        }
        outL += layout[v].gainL * layout[v].level * y;
        outR += layout[v].gainR * layout[v].level * y;
    }
    // Only voice 0 reports a wrap. The test of n comes first because wrapped is not initialised
    // when there are no voices.
    osc.wrapped = n > 0 && wrapped[0];
}

// Turns a level choice into the frame pointers and weights the kernel reads. It starts from a
// default TableRead, returned as it is when there is nothing to read, and raises the kind to one
// level and then two as frames are found. The pointers lead into the table itself, so the result
// is good only while that table lives.
WavetableChunkKernel::TableRead WTUnisonOsc::Chunk::describe (WavetableSet::Reader& reader,
                                                              const WavetableSet::Reader::FramePair& pair,
                                                              const WavetableSet::Reader::Levels& wanted) noexcept
{
    using WavetableChunkKernel::TableRead;
    TableRead read;
    if (reader.isEmpty())
        return read;

    const auto levels = reader.resolve (wanted);
    const auto richer = reader.framesOf (levels.richer, pair);
    if (richer.first == nullptr)
        return read;
    read.kind = TableRead::oneLevel;
    read.richer = {richer.first, richer.second, richer.size, pair.fraction};
    // With either index negative there are no two levels to blend, so the one-level read stands.
    if (levels.richer < 0 || levels.poorer < 0)
        return read;

    const auto poorer = reader.framesOf (levels.poorer, pair);
    read.kind = TableRead::twoLevels;
    read.poorer = {poorer.first, poorer.second, poorer.size, pair.fraction};
    read.richerWeight = levels.richerWeight;
    return read;
}

uint64_t WTUnisonOsc::Chunk::renderSampleBySample (float frequency, float position, float phaseOffset,
                                                   float warpAmount, float* outL, float* outR, int from,
                                                   int to) noexcept
{
    uint64_t wraps = 0;
    for (int i = from; i < to; ++i)
    {
        process (frequency, position, phaseOffset, warpAmount, outL[i], outR[i]);
        // Bit i counts from the start of outL, not from from, so the masks of neighbouring parts
        // can be joined with an or. This needs run indices below 64, as a wider shift is
        // undefined.
        if (osc.wrapped)
            wraps |= uint64_t{1} << i;
    }
    return wraps;
}

uint64_t WTUnisonOsc::Chunk::render (float frequency, float position, float phaseOffset, float warpAmount,
                                     float* outL, float* outR, int numSamples) noexcept
{
    // Cleared first, so that each early return below counts as a run the kernel did not finish.
    kernelRan = false;
    // A longer request is cut and its remaining samples stay unwritten; renderRun splits its runs
    // for this reason.
    numSamples = std::clamp (numSamples, 0, kMaxRunSamples);
    if (numSamples == 0)
        return 0;
    // The kernel works with one increment per voice for a whole run, which drifting voices do not
    // keep.
    if (!SimdTargets::enabled() || !table.has_value() || osc.stack.drifts (sampleRate) ||
        !std::isfinite (phaseOffset))
        return renderSampleBySample (frequency, position, phaseOffset, warpAmount, outL, outR, 0, numSamples);

    auto& state = osc.voices;
    const auto& layout = osc.stack.getLayout();
    const size_t n = layout.size();

    // A phase offset that moved since the previous sample changes the first sample's level
    // choice; that sample takes the scalar path and the others start from a steady offset.
    int start = 0;
    for (size_t v = 0; v < n; ++v)
        if (state.hasLastPhaseOffset[v] && !(state.lastPhaseOffset[v] == phaseOffset))
            start = 1;
    uint64_t wraps = renderSampleBySample (frequency, position, phaseOffset, warpAmount, outL, outR, 0, start);
    if (start == numSamples)
        return wraps;

    using Reader = WavetableSet::Reader;
    const WavetableOscillator::SampleSettings settings (phaseOffset, warpMode, warpAmount, sampleRate);
    // Repeated from process, which has not run in this call when start is 0.
    if (!(settings.sampleRate == state.levelRate))
    {
        state.levelRate = settings.sampleRate;
        state.levelFrequency.fill (std::numeric_limits<float>::quiet_NaN());
    }

    const bool blending = osc.fluxActive && osc.fluxBlend > 1.0e-5f && flux.has_value();
    // The jobs hold raw table pointers and outlive the chunk, so the key includes the publication
    // and address of both tables. The blend amount and the interpolation are left out because
    // renderByKernel passes them afresh on each run.
    const JobInputs inputs{tableScope.publication(),
                           fluxScope.publication(),
                           tableScope.get(),
                           fluxScope.get(),
                           osc.stack.getRevision(),
                           blending,
                           warpMode,
                           frequency,
                           position,
                           phaseOffset,
                           warpAmount,
                           sampleRate};
    auto& jobs = osc.jobs;
    if (!jobs.valid || !(jobs.inputs == inputs))
    {
        UnisonStack::Frequencies frequencies;
        osc.stack.voiceFrequencies (frequency, sampleRate, frequencies);

        const auto frames = table->locate (position);
        const auto fluxFrames = blending ? flux->locate (position) : Reader::FramePair{};
        for (size_t v = 0; v < n; ++v)
        {
            auto& job = jobs.voices[v];
            job.increment = frequencies[v] / settings.sampleRate;
            // The phase modulation step is 0 because the offset is steady from here on. A scalar
            // sample just before may have chosen levels for a moving offset, so the comparison
            // below can still find a change.
            const float levelFrequency =
                WavetableOscillator::levelFrequency (frequencies[v], job.increment, 0.0f, settings);
            if (!(levelFrequency == state.levelFrequency[v]))
            {
                state.levelFrequency[v] = levelFrequency;
                state.levels[v] = Reader::levelsFor (levelFrequency, settings.sampleRate);
            }
            job.table = describe (*table, frames, state.levels[v]);
            job.flux = blending ? describe (*flux, fluxFrames, state.levels[v]) : WavetableChunkKernel::TableRead{};
            job.gainL = layout[v].gainL * layout[v].level;
            job.gainR = layout[v].gainR * layout[v].level;
        }
        jobs.inputs = inputs;
        jobs.valid = true;
    }

    // The scalar sample's wrap, if any, is in bit 0; the kernel's bits begin at start.
    return wraps | renderByKernel (frequency, position, phaseOffset, warpAmount, blending, outL, outR, start, numSamples);
}

uint64_t WTUnisonOsc::Chunk::renderByKernel (float frequency, float position, float phaseOffset, float warpAmount,
                                             bool blending, float* outL, float* outR, int from, int to) noexcept
{
    auto& state = osc.voices;
    const size_t n = osc.stack.getLayout().size();
    std::array<float, kMaxVoices> phasesBefore;
    // The kernel advances state.phase in place, so the phases are saved in case the run has to be
    // rendered again.
    std::copy_n (state.phase.begin(), n, phasesBefore.begin());

    WavetableChunkKernel::Job job;
    job.numVoices = (int32_t)n;
    job.numSamples = to - from;
    job.phaseOffset = phaseOffset;
    job.warpMode = warpMode;
    job.warpAmount = warpAmount;
    job.interpolation = interpolation;
    job.fluxBlending = blending;
    job.fluxBlend = std::clamp (osc.fluxBlend, 0.0f, 1.0f);
    job.phases = state.phase.data();
    job.voices = osc.jobs.voices.data();
    job.outL = outL + from;
    job.outR = outR + from;
    WavetableChunkKernel::render (job);

    // A non-finite read is silenced read by read on the scalar path: the whole run is
    // rendered there again.
    kernelRan = job.finite;
    if (!job.finite)
    {
        // Without this the second rendering would begin where the failed run ended. The last phase
        // offsets need no restoring, as they are written only after this check.
        std::copy_n (phasesBefore.begin(), n, state.phase.begin());
        return renderSampleBySample (frequency, position, phaseOffset, warpAmount, outL, outR, from, to);
    }

    // The job carries no last offsets, so they are recorded here; otherwise the next render would
    // compare with an outdated one and could send its first sample to the scalar path.
    for (size_t v = 0; v < n; ++v)
    {
        state.hasLastPhaseOffset[v] = true;
        state.lastPhaseOffset[v] = phaseOffset;
    }
    // The kernel counts from its own first sample: with from = 1 its bit 3 becomes bit 4 of the
    // run.
    const uint64_t wraps = job.wrapsOfVoice0 << from;
    // Reports the last sample of the run, as process would have left it. to must be at least 1 for
    // the shift.
    osc.wrapped = (wraps >> (to - 1) & 1u) != 0;
    return wraps;
}

void WTUnisonOsc::Chunk::renderRun (float frequency, float position, float phaseOffset, float warpAmount, float* outL,
                                    float* outR, int numSamples) noexcept
{
    // After a run that render took to the kernel's end, the next with the same arguments would
    // pass all of its checks the same way (the tables, layout, levels and phase offset stay),
    // so it goes to the kernel at once.
    kernelRan = false;
    const bool blending = osc.fluxActive && osc.fluxBlend > 1.0e-5f && flux.has_value();
    // The wrap masks are dropped here, so a caller that needs them has to use render.
    for (int start = 0; start < numSamples; start += kMaxRunSamples)
    {
        const int count = std::min (kMaxRunSamples, numSamples - start);
        // renderByKernel sets kernelRan anew each time, so a run with a non-finite read sends the
        // next one back through render and its checks.
        if (kernelRan)
            renderByKernel (frequency, position, phaseOffset, warpAmount, blending, outL + start, outR + start, 0,
                            count);
        else
            render (frequency, position, phaseOffset, warpAmount, outL + start, outR + start, count);
    }
}
