#pragma once

#include "core/RealtimePublication.h"
#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/UnisonStack.h"
#include "dsp/voice/WavetableChunkKernel.h"
#include "dsp/voice/WavetableOscillator.h"

#include <array>
#include <memory>
#include <optional>

// The "Wavetable" engine of an oscillator slot: up to 16 wavetable oscillators laid out by
// the unison layout, with the detune and drift of the analytic engine. While ZOZ flux is on,
// every read cross-fades into a second table.
//
// Tables are installed from other threads (setWavetable, setFluxWavetable) while the audio
// thread renders. The audio thread renders through a Chunk, which takes the tables it finds when
// it starts and plays them until it ends; a replaced table is released by the installing thread,
// never by the audio thread. Everything else is audio thread only.
class WTUnisonOsc
{
public:
    bool wrapped = false;    // unison voice 0 wrapped during the last sample
    bool fluxActive = false; // written by the voice each sample
    float fluxBlend = 0.0f;  // 0..1, written by the voice

    static constexpr int kMaxRunSamples = WavetableChunkKernel::kMaxSamples;
    static constexpr int kRunBufferSize = WavetableChunkKernel::kMaxSamples + WavetableChunkKernel::kPadding;

    WTUnisonOsc() = default;

    void setCore (const UnisonCoreParams& params) noexcept { stack.setCore (params); }

    // Installs the table to play (empty: silence). Any thread but the audio thread; waits at
    // most until the chunk being rendered ends (a voice's chunk spans at most one render call).
    void setWavetable (std::shared_ptr<const WavetableSet> table) { wavetable.publish (std::move (table)); }
    // Installs the second table of ZOZ flux. Same threads as setWavetable.
    void setFluxWavetable (std::shared_ptr<const WavetableSet> table) { fluxWavetable.publish (std::move (table)); }

    // Prepares a note: drift streams, layout (reseeded from the seed when it draws), start
    // phases and phase-modulation memory. The flag has no effect on this engine.
    void noteOn (unsigned int seed, bool);

    // A run of samples rendered with the same tables, warp mode, interpolation and rate: the
    // tables are taken and their levels checked once, when the chunk starts. Without a table the
    // outputs are 0 and nothing advances. Only one chunk of an engine may exist at a time.
    class Chunk
    {
    public:
        // warpMode 0..7; interpolation 1 cubic, otherwise linear.
        Chunk (WTUnisonOsc& engine, int warpMode, int interpolation, double sampleRate) noexcept;

        Chunk (const Chunk&) = delete;
        Chunk& operator= (const Chunk&) = delete;

        // One stereo sample of all unison voices. position 0..1 scans the table; phaseOffset in
        // cycles; warpAmount -1..1. Reads the engine's fluxActive and fluxBlend.
        void process (float frequency, float position, float phaseOffset, float warpAmount, float& outL,
                      float& outR) noexcept;

        // The samples process would give for numSamples (0..kMaxRunSamples) calls with these
        // same arguments, written to outL and outR, which must hold kRunBufferSize samples. A
        // run without drift is rendered with the SIMD kernel (WavetableChunkKernel); a run
        // with drift, or one whose output is not finite, sample by sample. Returns a mask of
        // the samples in which unison voice 0 wrapped.
        uint64_t render (float frequency, float position, float phaseOffset, float warpAmount, float* outL, float* outR,
                         int numSamples) noexcept;

        // The samples of render calls with these same arguments over consecutive stretches of
        // kMaxRunSamples (the last one shorter) making up numSamples, written to outL and
        // outR, which must hold numSamples + WavetableChunkKernel::kPadding samples. No wrap
        // mask; the engine's `wrapped` tells of the last sample.
        void renderRun (float frequency, float position, float phaseOffset, float warpAmount, float* outL, float* outR,
                        int numSamples) noexcept;

    private:
        // The per-sample path over samples [from, to) of a run; returns its wrap mask.
        uint64_t renderSampleBySample (float frequency, float position, float phaseOffset, float warpAmount,
                                       float* outL, float* outR, int from, int to) noexcept;
        // The kernel over samples [from, to) with the voices' jobs as they stand (the sample by
        // sample path again when a read is not finite); returns its wrap mask.
        uint64_t renderByKernel (float frequency, float position, float phaseOffset, float warpAmount, bool blending,
                                 float* outL, float* outR, int from, int to) noexcept;
        WavetableChunkKernel::TableRead describe (WavetableSet::Reader& reader, const WavetableSet::Reader::FramePair& pair,
                                                  const WavetableSet::Reader::Levels& levels) noexcept;

        WTUnisonOsc& osc;
        const RealtimePublication<WavetableSet>::ReadScope tableScope;
        const RealtimePublication<WavetableSet>::ReadScope fluxScope;
        std::optional<WavetableSet::Reader> table;
        std::optional<WavetableSet::Reader> flux;
        int warpMode;
        int interpolation;
        double sampleRate;
        bool kernelRan = false; // the last render ended in the kernel with finite samples
    };

    // One sample in a chunk of its own: the tables installed now, the given warp mode,
    // interpolation and rate.
    void process (float frequency, float position, float phaseOffset, int warpMode, float warpAmount, int interpolation,
                  float& outL, float& outR, double sampleRate)
    {
        Chunk (*this, warpMode, interpolation, sampleRate).process (frequency, position, phaseOffset, warpAmount, outL,
                                                                    outR);
    }

    // Oscillator sync from another slot: hard sync restarts every unison voice of the layout
    // at phase 0; soft sync scales each phase by (1 - amount), keeping its fractional part.
    // Both forget the phase-modulation history.
    void hardSync() noexcept;
    void softSync (float amount) noexcept;

    void refreshDriftNoiseBlock (double sampleRate) noexcept { stack.refreshDriftNoiseBlock (sampleRate); }

    const UnisonStack& getStack() const noexcept { return stack; }
    // The installed table, for identity checks only: it may be replaced and released at any
    // moment. Any thread.
    const WavetableSet* getInstalledWavetable() const noexcept { return wavetable.read().get(); }
    // Unison voice v's phase in cycles, 0..1.
    float getPhase (int v) const noexcept { return voices.phase[(size_t)v]; }

private:
    static constexpr size_t kMaxVoices = (size_t)UnisonStack::kMaxVoices;

    // The state of a WavetableOscillator for every unison voice, one array per member, so that
    // each step of a read runs over all voices in one tight loop.
    struct Voices
    {
        std::array<float, kMaxVoices> phase{};
        std::array<float, kMaxVoices> lastPhaseOffset{};
        std::array<bool, kMaxVoices> hasLastPhaseOffset{};

        // The levels each voice read last and the frequency that chose them at levelRate: a
        // voice whose level-choosing frequency has not changed keeps its levels.
        std::array<float, kMaxVoices> levelFrequency{};
        std::array<WavetableSet::Reader::Levels, kMaxVoices> levels{};
        float levelRate = 0.0f;

        void reset (size_t v, float startPhase) noexcept;
    };

    // What the voices' kernel jobs of the last run were made from. A run whose inputs, tables
    // (by publication) and layout (by revision) are the same reads the same levels and frames
    // with the same increments and gains, so it takes the jobs as they are.
    struct JobInputs
    {
        uint64_t tablePublication = 0, fluxPublication = 0;
        const WavetableSet* table = nullptr;
        const WavetableSet* flux = nullptr;
        uint32_t layoutRevision = 0;
        bool blending = false;
        int32_t warpMode = 0;
        float frequency = 0.0f, position = 0.0f, phaseOffset = 0.0f, warpAmount = 0.0f;
        double sampleRate = 0.0;

        bool operator== (const JobInputs&) const noexcept = default;
    };

    struct Jobs
    {
        bool valid = false;
        JobInputs inputs;
        std::array<WavetableChunkKernel::VoiceJob, kMaxVoices> voices;
    };

    Voices voices;
    Jobs jobs;
    UnisonStack stack;
    RealtimePublication<WavetableSet> wavetable;
    RealtimePublication<WavetableSet> fluxWavetable;
};
