#pragma once

#include "dsp/voice/DeltaModulator.h"
#include "dsp/voice/ForgeWTUnisonOsc.h"
#include "dsp/voice/LinearSmoother.h"
#include "dsp/voice/ModMatrix.h"
#include "dsp/voice/OrluneDahdrs.h"
#include "dsp/voice/OrluneMseg.h"
#include "dsp/voice/Oscillator.h"
#include "dsp/voice/ProcessorParams.h"
#include "dsp/voice/RestingRun.h"
#include "dsp/voice/UnisonOsc.h"
#include "dsp/voice/VoiceDownsampler.h"
#include "dsp/voice/VoiceLockTargets.h"
#include "dsp/voice/WTUnisonOsc.h"
#include "dsp/voice/filters/DualFilter.h"
#include "dsp/voice/granular/GranularEngine.h"
#include "dsp/voice/sampling/SampleAssetPublication.h"
#include "dsp/voice/sampling/SampleUnisonOsc.h"
#include "keyseal/Runtime.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class VoiceHost;
class WavetableSet;

// One of the 16 voices. It plays one note at a time through two oscillator slots (virtual
// analogue, wavetable, sample player or granular engine), a sub oscillator, noise and the
// Delta modulator with FM and sync between the slots, four envelopes (DAHDSR or
// multi-segment, chosen per note), its own modulation matrix with the note's Key Seal locks,
// and the dual filter, optionally oversampled 2x or 4x.
//
// Per block the owner hands the voice its parameter record, the global modulation buffer and
// the Key Seal runtime; the voice renders in control chunks of at most 16 samples: per chunk
// it resolves locks, evaluates its matrix and sets smoother targets and envelope and filter
// coefficients; per sample it runs oscillators and the mix at the render rate (host rate
// times the oversampling factor). Once a chunk rests (steady controls and pitch, slots read a
// whole chunk at a time) and nothing the matrix reads can move within the call, the rest of
// the call renders as one run with the same samples. Envelopes, glide and smoothers run at the host rate (under
// oversampling a control value holds for the render samples of its host sample, and the
// amplitude envelope is drawn as straight lines between its host samples), and so do the
// filter and the pan.
//
// A note whose slot plays a sample takes the oscillator's published asset at note start and
// holds it through the publication's reader count until the note ends or the next starts; it
// never frees an asset.
//
// Threads: everything is audio thread only unless marked otherwise. prepare runs while no
// audio is rendered. Nothing on the audio thread allocates once the voice is prepared for the
// block size it is given; the only lock it takes is the host's MSEG mutex (VoiceHost).
class SynthVoice : public juce::SynthesiserVoice
{
public:
    using TargetId = ORLUNE::KeySeal::TargetId;

    static constexpr int kChunkSize = 16;
    static constexpr int kMaxOversamplingIndex = 2;

    // The filter settings of one control chunk, applied after the chunk's samples (start and
    // length in host samples). In a resting run whose filter does not follow its envelope,
    // every chunk keeps the envelope value of the run's first.
    using FilterChunkState = DualFilter::Chunk;

    SynthVoice();
    ~SynthVoice() override;

    // Wiring by the owner before audio runs (message thread).
    void setHost (VoiceHost* newHost) noexcept { host = newHost; }
    void setVoiceIndex (int index) noexcept { voiceIndex = index; }
    int getVoiceIndex() const noexcept { return voiceIndex; }

    // Per-block inputs, set by the owner before the synthesiser renders. A new parameter
    // record pointer makes the voice refresh its filter settings.
    void setParams (const ProcessorParams* newParams) noexcept;
    const ProcessorParams* getParams() const noexcept { return params; }
    // Channels 0..7 hold LFO 1..8 per sample; null or empty leaves the LFO sources at 0.
    void setGlobalModBuffer (const juce::AudioBuffer<float>* buffer) noexcept { globalModBuffer = buffer; }
    // The runtime acquired for this block, or null when Key Seal is off.
    void setKeySealRuntime (const ORLUNE::KeySeal::Runtime* runtime) noexcept { keysealRuntime = runtime; }
    // The previous note of the channel, written just before a note starts and cleared after.
    void setGlideSource (bool valid, float pitch) noexcept
    {
        glideSourceValid = valid;
        glideSourcePitch = pitch;
    }

    // Prepares for a host rate, a largest block and a channel count (at least 1 each),
    // returns to the host rate without oversampling and takes the host's MSEG shapes.
    // Allocates; no audio may run.
    void prepare (double sampleRate, int blockSize, int numChannels);

    // Seeds the voice's own random sources, each seeded randomly when the voice is made: the
    // noise and the Delta modulator's noise (a note's seed comes from the process's generator).
    // So an offline render plays the same every time. No audio may run.
    void reseedRandomSources (juce::int64 seed) noexcept;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int controllerNumber, int newValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Moves the oscillators, the sample players and the Delta modulator to a new render rate;
    // a running note carries on.
    void syncVoiceRateDomain (double newRenderRate) noexcept;
    // Passes the host tempo to the multi-segment envelopes and aligns those in LFO Sync mode
    // with the host position. Called once per block for every active voice.
    void updateMsegHostSync (const juce::AudioPlayHead::CurrentPositionInfo& info) noexcept;

    // The step grid of an envelope role's MSEG: a tempo-synced cycle lasts the sync division
    // times the step count. Any thread.
    void setMsegStepGrid (int role, bool enabled, int steps) noexcept
    {
        msegs[(size_t)role].setStepGrid (enabled, steps);
    }

    // Table installs for slot 1 (osc 1) or slot 2 (any other value). Any thread but the audio
    // thread; a replaced table is released on the calling thread.
    void setWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table);
    void setForgeWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table);
    void setZOZFluxWavetableForOsc (int osc, std::shared_ptr<const WavetableSet> table);

    // The sample publications of oscillators 1 and 2 (either may be null) that notes take their
    // samples from. Any thread; a note started afterwards reads the new ones.
    void setSamplePublications (const ORLUNE::Sampling::SampleAssetPublication* osc1,
                                const ORLUNE::Sampling::SampleAssetPublication* osc2) noexcept;

    // Display values of the envelopes in use: the last output, never advancing the envelope,
    // so reading them leaves the sound alone. Audio thread (the owner publishes them).
    float getAmpEnvValue() const noexcept;
    float getFilterEnvValue() const noexcept;
    float getModEnv1Value() const noexcept;
    float getModEnv2Value() const noexcept;

    // Per-note Key Seal rules.
    bool keysealContextEligible (TargetId target) const noexcept;
    bool keysealDiscreteValueAllowed (TargetId target, int value) const noexcept;
    bool keysealGrainfieldEffective (int oscillator) const noexcept;
    // A note without locks keeps every base value; that test is inline, the lookup is not.
    int resolveKeysealDiscrete (TargetId target, int base) const noexcept
    {
        return noteLocks.lockCount == 0 ? base : resolveKeysealDiscreteByLock (target, base);
    }

    // Values published for the display of the most recently started voice, written at the
    // end of every chunk. Audio thread.
    float telemetryWtPosition1 = 0.0f;
    float telemetryWtPosition2 = 0.0f;
    float telemetryPitch = 0.0f;
    float telemetryCutoff1 = 0.0f;
    float telemetryResonance1 = 0.0f;
    float telemetryFmAtoB = 0.0f;
    float telemetryWarp1 = 0.0f;

    // State reads for the owner and for tests.
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    double getRenderSampleRate() const noexcept { return renderSampleRate; }
    int getOversamplingIndex() const noexcept { return oversamplingIndex; }
    double getCurrentFrequencyHz() const noexcept { return currentFrequencyHz; }
    float getGlideRate() const noexcept { return glideRate; }
    float getPitchWheel() const noexcept { return pitchWheel; }
    float getModWheel() const noexcept { return modWheel; }
    float getVelocity() const noexcept { return velocity; }
    bool usesMseg (int role) const noexcept { return envelopeUsesMseg[(size_t)role]; }
    const ORLUNE::Envelopes::OrluneDahdrs& getDahdrs (int role) const noexcept { return dahdrs[(size_t)role]; }
    const ORLUNE::Envelopes::OrluneMseg& getMseg (int role) const noexcept { return msegs[(size_t)role]; }
    const std::vector<FilterChunkState>& getChunkStates() const noexcept { return chunkStates; }
    const ORLUNE::KeySeal::RuntimeNote& getNoteLocks() const noexcept { return noteLocks; }
    const UnisonOsc& getUnisonOsc (int slot) const noexcept { return slot == 0 ? vaOsc1 : vaOsc2; }
    const WTUnisonOsc& getWavetableOsc (int slot) const noexcept { return slot == 0 ? wtOsc1 : wtOsc2; }
    const ForgeWTUnisonOsc& getForgeWavetableOsc (int slot) const noexcept { return slot == 0 ? forgeOsc1 : forgeOsc2; }
    const ORLUNE::Sampling::SampleUnisonOsc& getSampleOsc (int slot) const noexcept
    {
        return slot == 0 ? sampleOsc1 : sampleOsc2;
    }
    const ORLUNE::Granular::GranularEngine& getGranularEngine (int slot) const noexcept
    {
        return slot == 0 ? granular1 : granular2;
    }
    // For tests that publish telemetry frames of their own.
    ORLUNE::Granular::GranularEngine& getGranularEngine (int slot) noexcept { return slot == 0 ? granular1 : granular2; }
    // Switches the grain telemetry of slot 0 or 1 on or off; the message thread's one write
    // into a playing voice.
    void setGrainTelemetryCapture (int slot, bool enabled) noexcept { getGranularEngine (slot).setTelemetryEnabled (enabled); }
    // The asset the note plays in slot 0 or 1, null when none.
    const ORLUNE::Sampling::SampleAsset* getHeldSampleAsset (int slot) const noexcept;
    const DeltaModulator& getDeltaModulator() const noexcept { return delta; }
    const DualFilter& getDualFilter() const noexcept { return dualFilter; }
    const ModMatrix& getMatrix() const noexcept { return voiceMatrix; }

private:
    // The smoothed control values of one oscillator slot.
    struct SlotSmoothers
    {
        LinearSmoother pitchOffset, fine, wtPosition, pulseWidth, level;
        LinearSmoother unisonDetune, unisonSpread, unisonBlend, unisonPhaseRand, unisonDrift;
        LinearSmoother warpAmount, zozFluxAmount;
        LinearSmoother sampleGain; // stepped only while the slot runs the granular engine
    };

    // What a slot renders in a chunk.
    enum class SlotEngine
    {
        virtualAnalog,
        wavetable,
        forge,
        sample,
        granular,
        silent,
    };

    // What a sample slot plays with in a chunk: the playback and grain settings after locks,
    // and their modulation.
    struct SampleSlotChunk
    {
        ORLUNE::Sampling::PlaybackParams playback;
        float startOffset = 0.0f;
        float gainOffset = 0.0f;
        float crossfadeOffsetMs = 0.0f;
        float startRandomOffset = 0.0f;
        ORLUNE::Granular::Params grain;
        ORLUNE::Granular::ModOffsets grainOffsets;
        float regionA = 0.0f; // the sample start and end settings, unlocked
        float regionB = 1.0f;
    };

    // Everything the sample loop reads once per chunk.
    struct ChunkSetup
    {
        std::array<SlotEngine, 2> engines{};
        std::array<int, 2> warpModes{};
        int syncMode = 0;
        float syncAmount = 0.0f;
        int wtQuality = 0;
    };

    // The most render samples the amplitude envelope's gains come in at a time, and a chunk
    // mixed in one pass holds: a 16-sample chunk at 4x oversampling.
    static constexpr int kAmplitudeRun = 64;
    static_assert (kAmplitudeRun <= WTUnisonOsc::kMaxRunSamples);
    using RunBuffers = std::array<std::array<float, WTUnisonOsc::kRunBufferSize>, 2>;

    // What the last chunk mixed in one pass rested with (valid only while the chunk before was
    // one): its setup, which slots it rendered whole (the others are silent), their
    // frequencies, positions, warps and flux, the slot levels and the mix.
    struct RestingChunk
    {
        bool valid = false; // mixed in one pass (RestingRun::mixesInOnePass)
        ChunkSetup setup;
        std::array<bool, 2> rendered{};
        std::array<float, 2> frequencies{}, positions{}, warps{}, fluxes{}, levels{};
        float mix = 0.0f;
    };

    // Lifecycle (SynthVoice.cpp).
    void clearDown() noexcept;
    void releaseEnvelopes() noexcept;
    void refreshNoteLocks() noexcept;
    void refreshMsegShapes() noexcept;
    void refreshFilterBases() noexcept;
    void updateFilterTypes() noexcept;
    void updateOversampling() noexcept;
    void latchEnvelopes() noexcept;
    void fillFilterChunkState (FilterChunkState& state, int offset, int length) noexcept;
    DualFilter::BlockSettings filterBlockSettings() const noexcept;
    void filterChunks() noexcept;
    // The chunks from `offset` on, `length` host samples, when the chunk before them was mixed
    // in one pass and the matrix reads no source that moves: their controls rest as that
    // chunk's did, so they render as one run (renderRestingRun) and their modulation
    // envelopes advance once for the run, the filter envelope chunk by chunk while the filter
    // follows it. The same samples, filter settings and envelope states as chunk by chunk.
    void renderRestingChunks (juce::dsp::AudioBlock<float>& renderBlock, int offset, int length, int factor) noexcept;
    void mixIntoOutput (juce::AudioBuffer<float>& output, int startSample, int numSamples, int numChannels) noexcept;
    bool amplitudeEnvelopeIdle() const noexcept;

    // Per-note locks (SynthVoiceLocks.cpp).
    float lockResolved (TargetId target, float base) const noexcept
    {
        return noteLocks.lockCount == 0 ? base : lockResolvedByLock (target, base);
    }
    float lockResolvedByLock (TargetId target, float base) const noexcept;
    int resolveKeysealDiscreteByLock (TargetId target, int base) const noexcept;
    bool msegRoleReady (int role) const noexcept;
    int engineTypeOf (int oscillator) const noexcept;

    // Control rate (SynthVoiceControl.cpp). Within one render call the sound's values, the
    // note's locks and the wheels hold still, so a chunk whose matrix output equals the
    // previous chunk's sets no smoother and no envelope again (controlsMoved false). A chunk
    // whose read sources equal the previous chunk's skips the matrix: its output cannot differ.
    const ModTargets& updateSmoothers (int startSample, int numSamples) noexcept;
    // The smoothers' targets for the matrix output `t` (the sound's own values where t is 0).
    void setSmootherTargets (const ModTargets& t) noexcept;
    // A note's start at the sound's unmodulated values: every smoother there at once, and the
    // filters started at the values they give with cleared memory. The note's first control
    // update moves on from there as any update does.
    void startAtSoundValues() noexcept;
    void updateTimbralParameters() noexcept;
    void updateEnvelopeParameters (const ModTargets& targets) noexcept;
    ModSources buildSources (int startSample, int numSamples) noexcept;
    // What the matrix reads from an envelope, and a modulation envelope's (role 1..3) step
    // over a chunk or a run.
    // Inline here, so that where the unity batches put the files that call them decides nothing.
    float modulationEnvelopeValue (size_t role) const noexcept
    {
        return envelopeUsesMseg[role] ? msegs[role].getLastOutput() : dahdrs[role].getModulationValue();
    }
    void advanceModulationEnvelope (size_t role, int hostSamples) noexcept
    {
        if (envelopeUsesMseg[role])
            msegs[role].advance (hostSamples);
        else
            dahdrs[role].advance (hostSamples);
    }
    void buildMatrix() noexcept;

    // Sample loop (SynthVoiceSampleLoop.cpp).
    ChunkSetup prepareChunk (const ModTargets& modulation) noexcept;
    void processBlock (juce::dsp::AudioBlock<float>& block, const ModTargets& modulation) noexcept;
    void applySync (const ChunkSetup& setup) noexcept;
    // The amplitude envelope's gains of the next `count` render samples (at most
    // kAmplitudeRun): each the gain its sample takes (0 for a non-finite one, at most 1). Under
    // oversampling it runs at the host rate, one host sample ahead, and each render sample
    // takes the straight line between the gains of its host sample and the next.
    void renderAmplitudeGains (float* amplitude, int count) noexcept;
    void nextAmplitudeGains (float* gains, int count) noexcept; // host samples
    // The one-pass mix of the slots' rendered samples (a silent slot's are zeros) with the
    // resting levels and mix, times the amplitude gains; notes slot B's last output.
    void mixRestingSlots (const float* aLeft, const float* aRight, const float* bLeft, const float* bRight,
                          const float* amplitude, float* outLeft, float* outRight, int count) noexcept;
    // A resting run's render samples, with the tables taken once for the run.
    void renderRestingRun (juce::dsp::AudioBlock<float>& block) noexcept;

    // Sample and granular slots (SynthVoiceSampleEngines.cpp).
    void latchSampleSettings() noexcept;
    void startSampleEngines (uint32_t seed) noexcept;
    void clearSampleEngines() noexcept;
    void releaseHeldSampleAssets() noexcept;
    void setSampleEngineVoiceCounts() noexcept;
    void setSampleEngineShapes (size_t slot, const UnisonCoreParams& core) noexcept;
    SlotEngine sampleEngineFor (size_t slot) const noexcept;
    void prepareSampleSlot (size_t slot, const ModTargets& modulation) noexcept;
    // controlTick: the first render sample of a host sample, where smoothers step.
    bool renderSampleSlot (size_t slot, SlotEngine engine, float frequency, bool controlTick, float& left,
                           float& right) noexcept;
    void syncSampleSlotB (const ChunkSetup& setup) noexcept;
    bool oneShotHoldsRelease() const noexcept;
    void releaseAfterOneShot() noexcept; // while releaseWaitsForOneShot

    // Rate domain (SynthVoiceRateDomain.cpp).
    std::array<LinearSmoother*, 35> fiveMsSmoothers() noexcept;
    // The filter's cutoff, resonance and drive of both slots and the balance (5 ms ramps).
    std::array<LinearSmoother*, 7> filterSmoothers() noexcept;
    // Moves envelopes, glide and the 5 ms smoothers to the host rate; a held note carries on.
    void syncControlRate() noexcept;

    const VoiceLockTargets& targets;
    VoiceHost* host = nullptr;
    const ProcessorParams* params = nullptr;
    const juce::AudioBuffer<float>* globalModBuffer = nullptr;
    // Where the render call in progress starts in the block, and so in globalModBuffer.
    int globalModStart = 0;
    // The control chunks lie on one grid of kChunkSize samples from the block's start, however
    // the synthesiser splits the block at MIDI events: a span that starts between two grid
    // lines begins with a shorter chunk, so a voice's chunks, and its sound, do not depend on
    // where the host's blocks and the events fall. The samples from `offset` of the render
    // call to the next grid line (1 to kChunkSize); every later chunk is kChunkSize long.
    int samplesToChunkGrid (int offset) const noexcept
    {
        static_assert ((kChunkSize & (kChunkSize - 1)) == 0);
        return kChunkSize - ((globalModStart + offset) & (kChunkSize - 1));
    }
    const ORLUNE::KeySeal::Runtime* keysealRuntime = nullptr;

    ORLUNE::KeySeal::RuntimeNote noteLocks;
    uint64_t noteLocksGeneration = 0;
    uint32_t noteLocksRevision = 0;

    std::array<int32_t, 2> unisonVoices{1, 1};
    std::array<float, 2> phaseRandom{};
    std::array<int32_t, 2> sampleRootNotes{60, 60};
    std::array<int32_t, 2> sampleModes{1, 1}; // 0 One-Shot, 1 Gate, 2 Loop
    std::array<bool, 2> sampleReverses{};
    float glideTimeMs = 0.0f;

    // 2x and 4x; the voice renders straight into the one in use.
    std::array<VoiceDownsampler, 2> downsamplers;
    int32_t oversamplingIndex = 0;
    int32_t oversamplingFactor = 1; // render samples per host sample
    int32_t numOutputChannels = 2;

    UnisonOsc vaOsc1, vaOsc2;
    Oscillator subOsc;
    juce::Random noiseRandom;
    WTUnisonOsc wtOsc1, wtOsc2;
    ForgeWTUnisonOsc forgeOsc1, forgeOsc2;
    ORLUNE::Sampling::SampleUnisonOsc sampleOsc1, sampleOsc2;
    ORLUNE::Granular::GranularEngine granular1, granular2;
    std::array<std::atomic<const ORLUNE::Sampling::SampleAssetPublication*>, 2> samplePublications{};
    // The publication nodes the note holds (one reader count each), null when none.
    std::array<const ORLUNE::Sampling::SampleAssetPublication::Node*, 2> heldSampleNodes{};
    // The current chunk's settings of the slots that play samples.
    std::array<SampleSlotChunk, 2> sampleChunks{};
    // A note-off that waits for a One-Shot sample to play its region out.
    bool releaseWaitsForOneShot = false;

    DualFilter dualFilter;
    ModMatrix voiceMatrix;
    std::array<ORLUNE::Envelopes::OrluneDahdrs, 4> dahdrs; // amp, filter, mod 1, mod 2
    std::array<ORLUNE::Envelopes::OrluneMseg, 4> msegs;
    std::array<std::shared_ptr<const ORLUNE::Envelopes::PointBuffer>, 4> msegPointSets;
    std::array<bool, 4> envelopeUsesMseg{};
    std::array<bool, 4> msegLoopCache{};

    double hostSampleRate = 44100.0;
    double renderSampleRate = 0.0;
    int32_t currentNote = 60;
    int32_t voiceIndex = 0;
    uint32_t noteSerial = 0;
    float velocity = 1.0f;
    float noiseState = 0.0f;
    // Under oversampling the amplitude envelope runs one host sample ahead of the audio: the
    // gain at the start of the next host sample, rendered already (once primed for the note).
    float amplitudeAhead = 0.0f;
    bool amplitudePrimed = false;
    RestingChunk restingChunk;
    ModTargets lastTargets{};
    ModSources lastSources{}; // the sources lastTargets was evaluated from
    uint32_t matrixSourcesRead = 0; // voiceMatrix.sourcesRead(), refreshed with the matrix
    bool lastTargetsValid = false; // false at the start of each render call
    bool controlsMoved = true;
    float pitchWheel = 0.0f;
    float modWheel = 0.0f;
    double currentFrequencyHz = 440.0;
    bool glideSourceValid = false;
    uint32_t soundLoadsHeard = 0; // the host's sound load count at this voice's last note start
    bool playedANote = false;
    float glideSourcePitch = 0.0f;
    float glideRate = 0.0f;
    LinearSmoother glidePitch;
    // The slot frequencies of the last chunk whose pitch rested, with what they came from
    // (glide pitch, then each slot's offset, fine tune and semitone cents).
    struct RestingPitch
    {
        std::array<float, 7> inputs{};
        bool valid = false;
        double frequencyHz = 0.0;
        float fA = 0.0f, fB = 0.0f;
    };
    RestingPitch restingPitch;

    std::array<SlotSmoothers, 2> slots;
    LinearSmoother smoothedMix, smoothedSubLevel, smoothedNoiseLevel, smoothedNoiseColor;
    LinearSmoother smoothedPan;
    LinearSmoother smoothedFilter1Cutoff, smoothedFilter1Resonance, smoothedFilter1Drive;
    LinearSmoother smoothedFilter2Cutoff, smoothedFilter2Resonance, smoothedFilter2Drive;
    LinearSmoother smoothedFilterBalance;
    LinearSmoother smoothedDeltaRatio, smoothedDeltaFeedback, smoothedDeltaLevel, smoothedDeltaAmount;
    LinearSmoother smoothedSyncAmount;
    LinearSmoother smoothedFmAtoB, smoothedFmBtoA, smoothedFmDtoA, smoothedFmDtoB;

    // Filter bases: the voice's copies of the filter parameters, refreshed when the
    // parameters, the filter settings version or the note's locks change.
    float filter1CutoffBase = 20000.0f, filter1ResonanceBase = 0.0f;
    float filter2CutoffBase = 20000.0f, filter2ResonanceBase = 0.0f;
    float filter1DriveBase = 0.0f, filter2DriveBase = 0.0f, filterBalanceBase = 0.0f;
    float keytrackAmount = 0.0f, filter1EnvAmount = 0.0f, filter2EnvAmount = 0.0f;
    int32_t filter1Character = 0, filter2Character = 0;
    bool filterLink = false;
    bool filterBaseDirty = true;
    int32_t filterBaseEpoch = 0;
    uint64_t filterBaseGeneration = 0;
    uint32_t filterBaseRevision = 0;
    std::array<float, 2> phaseFilterSweep{};
    float filterEnvValue = 0.0f;
    int32_t filter1Type = 0, filter2Type = 0;

    juce::AudioBuffer<float> voiceBuffer;
    std::vector<FilterChunkState> chunkStates;

    DeltaModulator delta;
    float lastOscBOutput = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
