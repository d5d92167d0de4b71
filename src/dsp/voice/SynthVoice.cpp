/*
 * Plays one note at a time: startNote() latches what the note needs, and renderNextBlock() renders
 * it chunk by chunk into voiceBuffer, then filters the buffer and adds it to the output. The loop
 * records one FilterChunkState per chunk, so the filter can run over the finished buffer after any
 * downsampling. Once a chunk rests, renderRestingChunks() takes the remainder of the call.
 * Parameters must have been set first: without them a note is dropped and nothing renders. The
 * voice frees itself when its amplitude envelope is idle.
 */
#include "dsp/voice/SynthVoice.h"

#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/SynthSound.h"
#include "dsp/voice/VoiceHost.h"
#include "dsp/voice/VoiceRunKernel.h"

#include <algorithm>
#include <cmath>

namespace
{
using ORLUNE::Envelopes::OrluneDahdrs;
using ORLUNE::Envelopes::OrluneMseg;
using ORLUNE::Envelopes::PointBuffer;

// The shape an MSEG gets when the host has no points for it: a flat line at level 0.
const std::shared_ptr<const PointBuffer>& defaultMsegShape()
{
    static const auto shape =
        PointBuffer::prepare ({{0.0, 0.0, 0.0f}, {0.001, 0.0, 0.0f}}, {ORLUNE::Envelopes::SegmentShape::Linear});
    return shape;
}

// Salts of the per-engine note seeds, so the engines of one note draw unrelated streams.
constexpr uint32_t kVaSalt[] = {0x11a2b3c4u, 0x55d6e7f8u};
constexpr uint32_t kWavetableSalt[] = {0x13579bdfu, 0x2468ace0u};
constexpr uint32_t kForgeSalt[] = {0xcafebabeu, 0x8badf00du};
} // namespace

SynthVoice::SynthVoice()
    : targets (VoiceLockTargets::get())
{
    // Builds the shared default now, because prepare() allocates; refreshMsegShapes() later only
    // copies a pointer to it.
    defaultMsegShape();
    for (auto* cutoff : {&smoothedFilter1Cutoff, &smoothedFilter2Cutoff})
        cutoff->setCurrentAndTarget (20000.0f);
    glidePitch.setCurrentAndTarget ((float)currentNote);
}

SynthVoice::~SynthVoice() = default;

void SynthVoice::setParams (const ProcessorParams* newParams) noexcept
{
    // Another record may hold other filter values under the same settings version, so the version
    // test in refreshFilterBases() alone would miss the change.
    if (newParams != params)
        filterBaseDirty = true;
    params = newParams;
}

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

void SynthVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int)
{
    // The glide source serves a single note. It is taken and cleared before the early return
    // below, so a dropped note cannot leave it to a later one.
    const bool hasGlideSource = glideSourceValid;
    const float glideSource = glideSourcePitch;
    glideSourceValid = false;
    glideSourcePitch = 0.0f;

    if (params == nullptr)
    {
        // Without this the voice would stay busy for good: renderNextBlock() returns early without
        // parameters and never reaches its idle test.
        clearDown();
        return;
    }

    currentNote = midiNoteNumber;
    velocity = noteVelocity;
    amplitudePrimed = false;

    if (keysealRuntime != nullptr)
    {
        // The generation and the signature record which state of the locks the voice holds;
        // refreshNoteLocks() compares both to see when to take them again.
        const auto& note = keysealRuntime->notes[(size_t)std::clamp (midiNoteNumber, 0, 127)];
        noteLocks = note;
        noteLocksGeneration = keysealRuntime->revision;
        noteLocksRevision = note.signature;
    }
    else
    {
        noteLocks = {};
        noteLocksGeneration = 0;
        noteLocksRevision = 0;
    }

    for (size_t s = 0; s < 2; ++s)
    {
        const auto& osc = params->oscillators[s];
        const auto& t = targets.oscillators[s];
        // The lock is resolved as a float, so the count is rounded before the clamp: 3.6 gives 4
        // voices, 0 gives 1 and 20 gives 16.
        const float voices = std::nearbyint (lockResolved (t.unisonVoices, (float)osc.unisonVoices));
        unisonVoices[s] = (int32_t)std::clamp (voices, 1.0f, 16.0f);
        phaseRandom[s] = std::clamp (lockResolved (t.unisonPhaseRand, osc.unisonPhaseRand), 0.0f, 1.0f);
    }
    latchSampleSettings();
    glideTimeMs = std::max (lockResolved (targets.glideTime, params->glideTime), 0.0f);

    updateTimbralParameters();
    // The shapes as they are now, not as the last render saw them: the choice between DAHDSR
    // and MSEG below depends on them, also for a note at the very first sample.
    refreshMsegShapes();

    // Glide: portamento from the channel's previous note.
    const double rate = hostSampleRate > 0.0 ? hostSampleRate : 44100.0;
    const double glideSeconds = glideTimeMs / 1000.0;
    const auto note = (float)midiNoteNumber;
    const auto rampSamples = (int)std::floor (glideSeconds * rate);
    // A glide needs a source, a different pitch and at least one whole sample of ramp; otherwise
    // the pitch jumps straight to the note.
    if (hasGlideSource && glideSeconds > 0.0 && std::abs (note - glideSource) > 1.0e-6f && rampSamples > 0)
    {
        if (LinearSmoother::approximatelyEqual (note, glideSource))
        {
            glidePitch.setCurrentAndTarget (note);
            glideRate = 0.0f;
        }
        else
        {
            glidePitch.startRamp (glideSource, note, rampSamples);
            // Semitones per second: from note 48 to 60 in 500 ms at 48 kHz the ramp has 24000
            // samples, and the rate is 12 / 0.5 = 24.
            glideRate = (float)(std::abs (note - glideSource) / ((double)rampSamples / rate));
        }
    }
    else
    {
        glidePitch.setCurrentAndTarget (note);
        glideRate = 0.0f;
    }

    if (host != nullptr)
    {
        // The wheels are read afresh at the start of the note. The host's pitch position of 0.5
        // becomes 0, the centre, while 0 and 1 become -1 and 1.
        pitchWheel = std::clamp (2.0f * host->getPitchWheelPosition() - 1.0f, -1.0f, 1.0f);
        modWheel = std::clamp (host->getModWheelValue(), 0.0f, 1.0f);
    }

    dualFilter.reset();

    const auto seed = (uint32_t)juce::Random::getSystemRandom().nextInt();
    vaOsc1.noteOn (seed ^ kVaSalt[0], false);
    vaOsc2.noteOn (seed ^ kVaSalt[1], false);
    wtOsc1.noteOn (seed ^ kWavetableSalt[0], false);
    wtOsc2.noteOn (seed ^ kWavetableSalt[1], false);
    forgeOsc1.noteOn (seed ^ kForgeSalt[0], false);
    forgeOsc2.noteOn (seed ^ kForgeSalt[1], false);
    startSampleEngines (seed);
    // A wait left over from the voice's previous note must not apply to this one.
    releaseWaitsForOneShot = false;

    latchEnvelopes();

    // The voice's first note since a sound was loaded starts as that sound, not where the
    // voice's last note of the sound before left its smoothers and filter glides. A voice that
    // never played has no sound before: it starts from its prepared state, as ever.
    const uint32_t loads = host != nullptr ? host->getSoundLoadCount() : 0u;
    if (loads != soundLoadsHeard) [[unlikely]]
    {
        // The count is stored even if the voice has not played yet, so a load is answered once.
        // playedANote is set only after this test, or the voice's very first note would count as
        // having one before it.
        soundLoadsHeard = loads;
        if (playedANote)
            startAtSoundValues();
    }
    playedANote = true;

    const bool anyMseg = std::any_of (envelopeUsesMseg.begin(), envelopeUsesMseg.end(), [] (bool b) { return b; });
    if (anyMseg && host != nullptr)
        updateMsegHostSync (host->getHostPosition());
}

// Chooses between DAHDSR and MSEG for each role at note start and starts only the chosen envelope.
// It relies on the shapes having been refreshed just before.
void SynthVoice::latchEnvelopes() noexcept
{
    for (int role = 0; role < ProcessorParams::kNumEnvelopes; ++role)
    {
        const auto r = (size_t)role;
        const bool msegReady = msegRoleReady (role);
        int mode = params->envelopes[r].modeSwitch;
        // A lock counts only when it can be played: 0 as it is, 1 with a ready MSEG. Any other
        // value leaves the parameter's mode in force, and a mode of 1 without a ready MSEG still
        // ends up as DAHDSR.
        const int locked = resolveKeysealDiscrete (targets.envelopes[r].modeSwitch, mode);
        if (locked == 0 || (locked == 1 && msegReady))
            mode = locked;

        envelopeUsesMseg[r] = mode == 1 && msegReady;
        if (envelopeUsesMseg[r])
        {
            // An amplitude MSEG always runs as an envelope, so note-off ends the note.
            if (role == ProcessorParams::kAmpEnvelope)
                msegs[r].setPlayMode (OrluneMseg::Envelope);
            msegs[r].noteOn();
        }
        else
        {
            dahdrs[r].noteOn();
        }
    }
}

// Without a tail the voice is freed at once. With one, the envelopes are released and
// renderNextBlock() frees the voice when the amplitude envelope has become idle.
void SynthVoice::stopNote (float, bool allowTailOff)
{
    if (!allowTailOff)
    {
        clearDown();
        return;
    }

    // A One-Shot sample plays its region out before the note releases.
    if (oneShotHoldsRelease())
    {
        // The envelopes run on as if the key were held. While the flag is set, the render loop
        // calls releaseAfterOneShot() before each chunk and does not start a resting run.
        releaseWaitsForOneShot = true;
        return;
    }
    releaseEnvelopes();
}

// Both kinds get the note-off, whichever one each role uses, so envelopeUsesMseg need not be
// consulted.
void SynthVoice::releaseEnvelopes() noexcept
{
    for (auto& envelope : dahdrs)
        envelope.noteOff();
    for (auto& envelope : msegs)
        envelope.noteOff();
}

void SynthVoice::clearDown() noexcept
{
    clearSampleEngines();
    releaseWaitsForOneShot = false;
    // Tells the JUCE synthesiser that this voice is free for another note; a voice that skipped it
    // would stay active.
    clearCurrentNote();
}

void SynthVoice::pitchWheelMoved (int newValue)
{
    // The 14-bit wheel value is centred on 8192 and scaled by about 1/8192: 0 gives -1, 8192 gives
    // 0 and 16383 just under 1.
    pitchWheel = std::clamp ((float)(newValue - 8192) * 0.00012207031f, -1.0f, 1.0f);
}

void SynthVoice::controllerMoved (int controllerNumber, int newValue)
{
    if (controllerNumber == 1)
        modWheel = std::clamp ((float)newValue / 127.0f, 0.0f, 1.0f);
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (params == nullptr)
        return;

    // Comes before the activity test, so an idle voice also follows shape changes.
    refreshMsegShapes();

    if (!isVoiceActive())
        return;

    // The locks come first, because the filter bases are checked against their generation and
    // signature. The matrix must be built before its sources are read below.
    refreshNoteLocks();
    refreshFilterBases();
    updateTimbralParameters();
    updateFilterTypes();
    updateOversampling();
    buildMatrix();
    matrixSourcesRead = voiceMatrix.sourcesRead();

    const int channels = std::min (output.getNumChannels(), numOutputChannels);
    if (channels <= 0)
        return;

    numSamples = std::max (numSamples, 0);
    globalModStart = std::max (startSample, 0);
    // The last argument keeps memory that is already large enough, so a call no larger than
    // earlier ones does not allocate. The old contents are not wiped by this, hence the clear().
    voiceBuffer.setSize (channels, numSamples, false, false, true);
    voiceBuffer.clear();

    lastTargetsValid = false;
    // Resting is judged anew in each call, so the first chunk always takes the full path and a
    // resting run can begin at the second at the earliest.
    restingChunk.valid = false;
    chunkStates.clear();
    // Counts the chunks of this call, including a short first one. If chunks had 64 samples, with
    // 10 left to the grid and 100 to render, (64 - 10 + 100 + 63) / 64 gives 3: chunks of 10, 64
    // and 26.
    chunkStates.reserve ((size_t)(kChunkSize - samplesToChunkGrid (0) + numSamples + kChunkSize - 1) / kChunkSize);

    if (numSamples > 0)
    {
        juce::dsp::AudioBlock<float> voiceBlock (voiceBuffer);
        auto* downsampler = oversamplingIndex > 0 ? &downsamplers[(size_t)oversamplingIndex - 1] : nullptr;
        juce::dsp::AudioBlock<float> renderBlock = voiceBlock;
        int factor = 1;
        if (downsampler != nullptr)
        {
            factor = downsampler->getFactor();
            renderBlock = downsampler->renderBlock ((size_t)numSamples);
        }

        // The first chunk only reaches to the grid, so chunk borders do not depend on how the host
        // splits its blocks. Offsets and lengths count host-rate samples; only positions in
        // renderBlock are multiplied by factor.
        for (int offset = 0, length = std::min (samplesToChunkGrid (0), numSamples); offset < numSamples;
             offset += length, length = std::min (kChunkSize, numSamples - offset))
        {
            if (RestingRun::nextChunksRest (restingChunk.valid, matrixSourcesRead, releaseWaitsForOneShot))
            {
                renderRestingChunks (renderBlock, offset, numSamples - offset, factor);
                break;
            }
            if (releaseWaitsForOneShot) [[unlikely]]
                releaseAfterOneShot();
            const ModTargets& t = updateSmoothers (offset, length);
            updateEnvelopeParameters (t);

            FilterChunkState state;
            fillFilterChunkState (state, offset, length);

            const auto start = (size_t)(offset * factor);
            const auto count = (size_t)(length * factor);
            // A chunk that would run past the render block is not rendered, but its state is still
            // recorded, so the states go on covering the whole call.
            if (start + count <= renderBlock.getNumSamples())
            {
                auto view = renderBlock.getSubBlock (start, count);
                processBlock (view, t);
            }

            // Read after processBlock(), so the state holds the frequency as the chunk leaves it.
            state.frequencyHz = (float)currentFrequencyHz;
            chunkStates.push_back (state);
        }

        // Must precede filterChunks(), which works on voiceBuffer at the host rate.
        if (downsampler != nullptr)
            downsampler->processDown (voiceBlock);

        filterChunks();
        mixIntoOutput (output, startSample, numSamples, channels);
    }

    // Tested after the mix, so the end of the release is still heard before the voice is freed.
    if (amplitudeEnvelopeIdle())
        clearDown();
}

void SynthVoice::refreshMsegShapes() noexcept
{
    if (host == nullptr)
        return;

    for (int role = 0; role < ProcessorParams::kNumEnvelopes; ++role)
    {
        auto set = host->getMsegPointSet (role);
        auto& kept = msegPointSets[(size_t)role];
        // Comparing pointers is enough, because a point set is immutable and a new shape comes as
        // a new object. What is kept is the host's own answer, null included, and not the default
        // put in its place; an unchanged null is therefore not handed over again.
        if (set == kept)
            continue;

        msegs[(size_t)role].setPointsLockFree (set != nullptr && !set->points.empty() ? set : defaultMsegShape());
        kept = std::move (set);
    }
}

void SynthVoice::refreshNoteLocks() noexcept
{
    if (keysealRuntime != nullptr)
    {
        const auto& note = keysealRuntime->notes[(size_t)std::clamp (currentNote, 0, 127)];
        // The locks are taken again when the runtime's revision or this note's signature has
        // moved, so an edit reaches a note that is already sounding.
        if (keysealRuntime->revision != noteLocksGeneration || note.signature != noteLocksRevision)
        {
            noteLocks = note;
            noteLocksGeneration = keysealRuntime->revision;
            noteLocksRevision = note.signature;
        }
    }
    else if (noteLocksGeneration != 0 || noteLocks.lockCount != 0)
    {
        noteLocks = {};
        noteLocksGeneration = 0;
        noteLocksRevision = 0;
    }
}

void SynthVoice::refreshFilterBases() noexcept
{
    const int32_t epoch = host != nullptr ? host->getFilterSettingsVersion() : 0;
    // The bases are read again only after a new parameter record, a new settings version from the
    // host, or a change of the note's locks. A new input to the code below also needs a way to
    // trigger this test.
    if (!filterBaseDirty && epoch == filterBaseEpoch && noteLocksGeneration == filterBaseGeneration &&
        noteLocksRevision == filterBaseRevision)
        return;

    const auto& f1 = params->filters[0];
    const auto& f2 = params->filters[1];
    // Cutoff, resonance, drive and balance are stored here as plain parameter values. Locks are
    // resolved in this method only from keytrack onwards.
    filter1CutoffBase = f1.cutoff;
    filter1ResonanceBase = f1.resonance;
    filter2CutoffBase = f2.cutoff;
    filter2ResonanceBase = f2.resonance;
    filter1DriveBase = f1.drive;
    filter2DriveBase = f2.drive;
    filterBalanceBase = params->filterBalance;
    keytrackAmount = lockResolved (targets.keytrack, params->keytrack);
    filter1EnvAmount = lockResolved (targets.filters[0].envAmount, f1.envAmount);
    filter2EnvAmount = lockResolved (targets.filters[1].envAmount, f2.envAmount);
    filter1Character = resolveKeysealDiscrete (targets.filters[0].character, f1.character);
    filter2Character = resolveKeysealDiscrete (targets.filters[1].character, f2.character);
    filterLink = resolveKeysealDiscrete (targets.filterLink, params->filterLink ? 1 : 0) != 0;

    filterBaseEpoch = epoch;
    filterBaseGeneration = noteLocksGeneration;
    filterBaseRevision = noteLocksRevision;
    filterBaseDirty = false;
}

void SynthVoice::updateFilterTypes() noexcept
{
    if (host == nullptr)
        return;

    filter1Type = params->filters[0].type;
    filter2Type = params->filters[1].type;
    dualFilter.setType (0, filter1Type);
    dualFilter.setType (1, filter2Type);
}

void SynthVoice::updateOversampling() noexcept
{
    const int index = std::clamp ((int)params->oversampling, 0, kMaxOversamplingIndex);
    const double factor = index > 0 ? (double)downsamplers[(size_t)index - 1].getFactor() : 1.0;
    const double rate = factor * hostSampleRate;
    // Comparing the rate as well as the index also catches a new host rate. Index 2 (4x) uses
    // downsamplers[1], since index 0 has none; at 48 kHz it renders at 192 kHz.
    if (index != oversamplingIndex || std::abs (rate - renderSampleRate) > 1.0e-9)
    {
        oversamplingIndex = index;
        oversamplingFactor = (int32_t)factor;
        amplitudePrimed = false;
        granular1.transitionRenderRate (rate);
        granular2.transitionRenderRate (rate);
        syncVoiceRateDomain (rate);
    }
}

void SynthVoice::fillFilterChunkState (FilterChunkState& state, int offset, int length) noexcept
{
    state.start = offset;
    state.length = length;

    auto advance = [length] (LinearSmoother& smoother)
    {
        // The skip comes before the read, so the state holds each smoother's value at the end of
        // the chunk. It also means this method must run once per chunk, in order: a second call
        // would move the smoothers too far.
        smoother.skip (length);
        return smoother.getCurrentValue();
    };
    state.cutoff1 = advance (smoothedFilter1Cutoff);
    state.resonance1 = advance (smoothedFilter1Resonance);
    state.drive1 = advance (smoothedFilter1Drive);
    state.cutoff2 = advance (smoothedFilter2Cutoff);
    state.resonance2 = advance (smoothedFilter2Resonance);
    state.drive2 = advance (smoothedFilter2Drive);
    state.balance = advance (smoothedFilterBalance);
    state.envValue = filterEnvValue;
    state.sweep1 = phaseFilterSweep[0];
    state.sweep2 = phaseFilterSweep[1];
}

// Takes the remainder of the call after a resting chunk: first one filter state per chunk, then
// the sound in a single run, then the envelopes that have not been moved yet.
void SynthVoice::renderRestingChunks (juce::dsp::AudioBlock<float>& renderBlock, int offset, int length,
                                      int factor) noexcept
{
    // Each chunk's filter settings, with the filter envelope's value at its start (what the
    // chunk's sources would read); the envelope moves chunk by chunk only while the filter
    // follows it. While neither the envelope nor a filter smoother moves, every chunk's
    // settings are the first's.
    const bool filterFollowsEnvelope = dualFilter.readsEnvelope (filterBlockSettings());
    const bool filterSmoothersRamp = smoothedFilter1Cutoff.isRamping() | smoothedFilter1Resonance.isRamping() |
                                     smoothedFilter1Drive.isRamping() | smoothedFilter2Cutoff.isRamping() |
                                     smoothedFilter2Resonance.isRamping() | smoothedFilter2Drive.isRamping() |
                                     smoothedFilterBalance.isRamping();
    const bool settingsHold = !filterFollowsEnvelope && !filterSmoothersRamp;
    FilterChunkState state;
    const int end = offset + length;
    int start = offset;
    for (int chunkLength = std::min (samplesToChunkGrid (offset), length); start < end;
         start += chunkLength, chunkLength = std::min (kChunkSize, end - start))
    {
        // The first pass always runs, because it makes the state the others copy. Smoothers that
        // stand still need no further skips.
        if (settingsHold && start != offset)
            break;
        // Read before the envelope advances, so the state gets the value at the start of its
        // chunk.
        filterEnvValue = modulationEnvelopeValue ((size_t)ProcessorParams::kFilterEnvelope);
        fillFilterChunkState (state, start, chunkLength);
        state.frequencyHz = (float)currentFrequencyHz;
        chunkStates.push_back (state);
        if (filterFollowsEnvelope)
            advanceModulationEnvelope ((size_t)ProcessorParams::kFilterEnvelope, chunkLength);
    }
    if (start < end)
    {
        // The settings hold: the chunks after the first, on the grid, take its settings; all
        // but the last are whole.
        state.length = kChunkSize;
        // If 150 samples were left in chunks of 64, this would add two whole ones and leave 22 for
        // the last. A remainder of exactly one chunk also goes to the last, so no empty state is
        // added.
        for (; end - start > kChunkSize; start += kChunkSize)
        {
            state.start = start;
            chunkStates.push_back (state);
        }
        state.start = start;
        state.length = end - start;
        chunkStates.push_back (state);
    }

    const auto first = (size_t)(offset * factor);
    const auto count = (size_t)(length * factor);
    if (first + count <= renderBlock.getNumSamples())
    {
        auto view = renderBlock.getSubBlock (first, count);
        renderRestingRun (view);
    }

    // The loop above has already advanced the filter envelope if the filter follows it; starting
    // at 1 then would move it twice. The others can cover the run in one step, since the matrix
    // reads no envelope while chunks rest. The amplitude envelope, index 0, is not moved here.
    for (size_t r = filterFollowsEnvelope ? 2 : 1; r < dahdrs.size(); ++r)
        advanceModulationEnvelope (r, length);
}

// Used both for the filtering and for deciding whether the filter follows its envelope in a
// resting run, so the two cannot disagree on the settings.
DualFilter::BlockSettings SynthVoice::filterBlockSettings() const noexcept
{
    DualFilter::BlockSettings settings;
    settings.characterA = (DualFilter::Character)filter1Character;
    settings.characterB = (DualFilter::Character)filter2Character;
    settings.linked = filterLink;
    settings.noteNumber = (float)currentNote;
    settings.keytrack = keytrackAmount;
    settings.envAmountA = filter1EnvAmount;
    settings.envAmountB = filter2EnvAmount;
    // Law versions below 2 select the older envelope law; a voice without a host uses the newer
    // one.
    settings.legacyEnvelopeLaw = host != nullptr && host->getCutoffEnvLawVersion() < 2;
    return settings;
}

void SynthVoice::filterChunks() noexcept
{
    dualFilter.processChunks (voiceBuffer, chunkStates.data(), chunkStates.size(), filterBlockSettings());
}

void SynthVoice::mixIntoOutput (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                                int numChannels) noexcept
{
    // A mono output takes the first channel without pan, and the pan smoother does not advance.
    if (numChannels < 2)
    {
        output.addFrom (0, startSample, voiceBuffer, 0, 0, numSamples);
        return;
    }

    const float* left = voiceBuffer.getReadPointer (0);
    const float* right = voiceBuffer.getReadPointer (1);
    float* outL = output.getWritePointer (0, startSample);
    float* outR = output.getWritePointer (1, startSample);

    if (!smoothedPan.isRamping())
    {
        // Pan only turns the far side down and never boosts the near one: 0.25 gives left 0.75 and
        // right 1, -0.25 gives left 1 and right 0.75. A steady pan needs one gain per channel for
        // the whole call; the loop below applies the same law sample by sample.
        const float p = smoothedPan.getCurrentValue();
        const auto count = (size_t)std::max (numSamples, 0);
        VoiceRunKernel::addScaled (outL, left, p > 0.0f ? 1.0f - p : 1.0f, count);
        VoiceRunKernel::addScaled (outR, right, p > 0.0f ? 1.0f : 1.0f + p, count);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float p = smoothedPan.getNextValue();
        outL[i] += (p > 0.0f ? 1.0f - p : 1.0f) * left[i];
        outR[i] += (p > 0.0f ? 1.0f : 1.0f + p) * right[i];
    }
}

bool SynthVoice::amplitudeEnvelopeIdle() const noexcept
{
    const auto amp = (size_t)ProcessorParams::kAmpEnvelope;
    // Only the kind this note started is asked, as the other's state says nothing about the note.
    return envelopeUsesMseg[amp] ? msegs[amp].getState() == OrluneMseg::Idle
                                 : dahdrs[amp].getStage() == OrluneDahdrs::Idle;
}

// The slot number counts from 1; any value other than 1 selects the second slot. The two setters
// below follow the same rule.
void SynthVoice::setWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table)
{
    (osc == 1 ? wtOsc1 : wtOsc2).setWavetable (std::move (table));
}

void SynthVoice::setForgeWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table)
{
    (osc == 1 ? forgeOsc1 : forgeOsc2).setWavetable (std::move (table));
}

void SynthVoice::setZOZFluxWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table)
{
    auto& plain = osc == 1 ? wtOsc1 : wtOsc2;
    auto& forge = osc == 1 ? forgeOsc1 : forgeOsc2;
    // The slot's plain and forge oscillators share one table, so it is there whichever of them
    // plays. The copy must come before the move, which gives the pointer away.
    plain.setFluxWavetable (table);
    forge.setFluxWavetable (std::move (table));
}

namespace
{
float lastOutputOf (bool usesMseg, const OrluneMseg& mseg, const OrluneDahdrs& dahdrs) noexcept
{
    return usesMseg ? mseg.getLastOutput() : dahdrs.getLastOutput();
}
} // namespace

// The index here and in the three getters below is the envelope role from ProcessorParams.
float SynthVoice::getAmpEnvValue() const noexcept
{
    return lastOutputOf (envelopeUsesMseg[0], msegs[0], dahdrs[0]);
}

float SynthVoice::getFilterEnvValue() const noexcept
{
    return lastOutputOf (envelopeUsesMseg[1], msegs[1], dahdrs[1]);
}

float SynthVoice::getModEnv1Value() const noexcept
{
    return lastOutputOf (envelopeUsesMseg[2], msegs[2], dahdrs[2]);
}

float SynthVoice::getModEnv2Value() const noexcept
{
    return lastOutputOf (envelopeUsesMseg[3], msegs[3], dahdrs[3]);
}

void SynthVoice::reseedRandomSources (juce::int64 seed) noexcept
{
    // Both seeds are drawn from one generator in a fixed order, so the same seed repeats the same
    // noise and Delta streams; swapping the two lines would change them. The oscillator seeds that
    // startNote() takes from the system generator are not affected.
    juce::Random seeds (seed);
    noiseRandom.setSeed (seeds.nextInt64());
    delta.reseed (seeds.nextInt64());
}
