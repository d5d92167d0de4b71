#pragma once

#include "core/SequenceCounterRecord.h"
#include "dsp/voice/GranularParams.h"
#include "dsp/voice/UnisonLayoutEngine.h"
#include "dsp/voice/granular/DeterministicNoteContext.h"
#include "dsp/voice/granular/GrainTelemetryFrame.h"
#include "dsp/voice/sampling/SampleAsset.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <random>

namespace ORLUNE::Granular
{
// The grain-field mode of a sample slot: short windowed grains of the sample scattered over a
// region at a density and size, with position spray, pitch spread and stereo scatter whose
// randomness shrinks as the coherence grows. Grains are dealt in turn to the unison voices and
// take their voice's pitch ratio, pan and level. All randomness is seeded per note from the
// note context, so a note repeats exactly. A fixed pool of 48 grains; nothing allocates.
//
// Audio thread only, except setTelemetryEnabled (message thread) and readTelemetry (any
// thread).
class GranularEngine
{
public:
    static constexpr int kMaxGrains = 48;

    struct Grain
    {
        bool active = false;
        double position = 0.0;  // frames
        double increment = 1.0; // frames per output sample, negative when reversed
        double regionStart = 0.0, regionEnd = 0.0; // frames
        int32_t length = 0;    // samples
        int32_t remaining = 0; // samples
        int32_t age = 0;
        float gainL = 0.70710677f, gainR = 0.70710677f;
        float amplitude = 1.0f;
        float startNormalised = 0.0f; // 0..1 of the sample
        int32_t window = 0;
    };

    GranularEngine();

    // Playback preparation: a new rate and no pending grain timing.
    void prepare (double sampleRate) noexcept;
    // Starts a note: grains, timing and counters reset, the random streams seeded from the note.
    void beginNoteWithAsset (const Sampling::SampleAsset* newAsset, const DeterministicNoteContext& context,
                             float seed) noexcept;
    // Stops every grain and forgets the asset.
    void clear() noexcept;

    // One stereo sample. regionA and regionB bound the region (0..1, either order); frequency is
    // the slot's frequency and rootNote the note at which the sample plays untransposed.
    void process (float frequency, float regionA, float regionB, int rootNote, const Params& params,
                  const ModOffsets& offsets, float& outL, float& outR, double sampleRate) noexcept;

    // Moves running grains to a new render rate, keeping their pitch and duration.
    void transitionRenderRate (double newRate) noexcept;

    // The scan restarts and the next grain is due at the next sample (sync).
    void requestReset() noexcept { resetRequested = true; }

    void setShape (float detune, float spread, float blend, float phaseRandom, float drift, int mode) noexcept;
    void setVoiceCount (int count) noexcept;
    // Copied into every telemetry frame; their meaning is the owner's.
    void setStatus (uint8_t requested, uint8_t effective, uint8_t code) noexcept { status = {requested, effective, code}; }
    // Whether frames are published at all: switched from the message thread while the audio
    // thread renders, so a late change only moves capture by one frame.
    void setTelemetryEnabled (bool enabled) noexcept { telemetryEnabled.store (enabled, std::memory_order_relaxed); }
    bool isTelemetryEnabled() const noexcept { return telemetryEnabled.load (std::memory_order_relaxed); }
    // Publishes one frame (stamping its publication number) while telemetry is on: the
    // engine's own call after every 128 rendered samples, or a writer's test frame.
    void publishFrame (GrainTelemetryFrame frame) noexcept;

    // The newest telemetry frame; false when none was published or a copy kept colliding with
    // the writer. Any thread.
    bool readTelemetry (GrainTelemetryFrame& out) const noexcept;

    const Grain& getGrain (int index) const noexcept { return grains[(size_t)index]; }
    int getActiveCount() const noexcept { return activeCount; }
    int getMaxActive() const noexcept { return maxActive; }
    uint64_t getSpawnedCount() const noexcept { return spawnedCount; }
    uint64_t getDroppedCount() const noexcept { return droppedCount; }
    uint64_t getGrainCounter() const noexcept { return grainCounter; }
    double getCountdown() const noexcept { return countdown; }
    double getSampleRate() const noexcept { return sampleRate; }
    const UnisonCoreParams& getCore() const noexcept { return core; }

private:
    struct Resolved;

    double nextDraw() noexcept;
    void spawnGrain (float frequency, int rootNote, const Resolved& r) noexcept;
    void renderGrains (float& outL, float& outR) noexcept;
    void publishTelemetry (const Resolved& r) noexcept;

    std::array<Grain, kMaxGrains> grains{};
    const Sampling::SampleAsset* asset = nullptr;
    UnisonLayoutEngine::Layout layout{};
    int count = 1;
    UnisonCoreParams core;
    std::mt19937 layoutRng{0x47524149u};
    std::mt19937 seededLayoutRng{0x47524149u}; // the note's seeded state: a recompute draws the same
    bool layoutDirty = true;
    double sampleRate = 44100.0;
    double scanPhase = 0.0;
    double countdown = 0.0;
    double lastDensity = 0.0;
    uint64_t grainRng = 0xa0761d6478bd642fULL;
    uint32_t seedValue = 0;
    DeterministicNoteContext noteContext;
    uint64_t grainCounter = 0;
    bool resetRequested = false;
    int32_t activeCount = 0;
    int32_t maxActive = 0;
    uint64_t spawnedCount = 0;
    uint64_t droppedCount = 0;
    uint64_t sampleCounter = 0;
    std::array<uint8_t, 3> status{};
    std::atomic<bool> telemetryEnabled{false};

    // Two frames written in turn; readers copy the newest one (seqlocked per frame).
    std::atomic<uint64_t> publicationCounter{0};
    std::atomic<uint64_t> latestPublication{0};
    std::array<SequenceCounterRecord<GrainTelemetryFrame>, 2> telemetry;
};
} // namespace ORLUNE::Granular
