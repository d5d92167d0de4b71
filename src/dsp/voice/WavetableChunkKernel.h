#pragma once

#include <cstddef>
#include <cstdint>

// The SIMD inner loops of the wavetable unison engine for a run of samples whose frequency,
// table position, warp and phase offset hold still: the phases of all unison voices advance
// together, lane by lane, and each voice then reads its levels and frames for several samples
// at once. The arithmetic is that of the scalar read (WavetableOscillator's steps and
// WavetableSet::Reader::read) step for step, so both give the same samples. The kernel is
// compiled for several instruction sets (SSE4, AVX2, AVX-512 and a portable one) and runs the
// one SimdTargets picks.
//
// Audio thread only; allocates nothing.
namespace WavetableChunkKernel
{
// The longest run one call renders: a 16-sample control chunk at 4x oversampling.
inline constexpr int kMaxSamples = 64;
// Voices and samples are padded to whole vectors of the widest instruction set.
inline constexpr int kPadding = 16;
inline constexpr int kMaxVoices = 16;

// One band-limited level (or the raw frames) of a table at a table position: two frames of
// `size` samples (a power of two) faded by `fraction`.
struct LevelFrames
{
    const float* first = nullptr;
    const float* second = nullptr;
    int32_t size = 0;
    float fraction = 0.0f;
};

// What one voice reads from one table: silence, one level, or two levels faded with weight
// `richerWeight` on the richer one.
struct TableRead
{
    enum Kind : int32_t
    {
        silent,
        oneLevel,
        twoLevels,
    };

    Kind kind = silent;
    LevelFrames richer;
    LevelFrames poorer;
    float richerWeight = 1.0f;
};

// One unison voice of a run.
struct VoiceJob
{
    float increment = 0.0f; // cycles per sample
    TableRead table;
    TableRead flux;         // read only while the run fades into the flux table
    float gainL = 0.0f;     // pan gain times level
    float gainR = 0.0f;
};

// A run of samples for all voices of an engine.
struct Job
{
    int32_t numVoices = 0;
    int32_t numSamples = 0;  // 1..kMaxSamples
    float phaseOffset = 0.0f;
    int32_t warpMode = 0;    // 0 Off; 1..7 bend the read phase (WavetableOscillator::warp)
    float warpAmount = 0.0f;
    int32_t interpolation = 0; // 1 cubic, otherwise linear
    bool fluxBlending = false;
    float fluxBlend = 0.0f;
    float* phases = nullptr;   // numVoices phases in cycles, advanced in place
    const VoiceJob* voices = nullptr;
    float* outL = nullptr;     // kMaxSamples + kPadding samples each, written
    float* outR = nullptr;
    uint64_t wrapsOfVoice0 = 0; // out: bit i set when voice 0's phase wrapped in sample i
    bool finite = true;         // out: every output sample of the run is finite
};

// Renders the run: the read phases of every sample, the phase advance, the reads, the level
// and flux fades and the pan. Non-finite reads are not cleared here; the caller checks
// `finite` and renders the run again with the scalar read when it is false. Runs the
// build SimdTargets chose; callers keep to the scalar read while SimdTargets is off.
void render (Job& job) noexcept;
} // namespace WavetableChunkKernel
