#pragma once

#include "dsp/voice/PlaybackParams.h"
#include "dsp/voice/sampling/SampleAsset.h"

#include <cstdint>

namespace ORLUNE::Sampling
{
// One playhead of the sample player: a region and a loop in frames, three loop modes
// (One-Shot, Gate, Loop), reverse, random start, an equal-power loop cross-fade and
// four-point cubic reads. A note start is pending until the first processed sample, which
// resolves the markers from the settings valid at that moment; they then hold for the note.
//
// Audio thread only. The asset is borrowed: its publication keeps it alive while held.
class SampleOscillator
{
public:
    static constexpr int kMinimumLoopFrames = 64;

    enum LoopMode : int32_t
    {
        OneShot = 0,
        Gate = 1,
        Loop = 2,
    };

    bool looped = false; // the playhead wrapped in the loop during the last process call

    // Starts a note: markers are resolved on the first process call. rngSeed seeds the
    // random-start chain; playedNote is the root when the root-note setting is below 1.
    void start (const SampleAsset* newAsset, uint32_t rngSeed, int playedNote) noexcept;
    // Stops and forgets the asset.
    void stop() noexcept;
    // Jumps back to where the note started (sync): the region start, or the loop start in
    // Loop mode, mirrored when reversed. Only a resolved, playing playhead moves.
    void restart() noexcept;

    // One stereo sample. The offsets are modulation added to the start, the cross-fade time in
    // ms and the random-start amount.
    void process (float frequency, const PlaybackParams& params, float startOffset, float crossfadeOffsetMs,
                  float startRandomOffset, double sampleRate, float& outL, float& outR) noexcept;

    // The stereo sample at a position with the loop cross-fade applied; the right channel is the
    // left one for a mono asset.
    void renderAtPosition (const SampleAsset& source, double pos, float& outL, float& outR) const noexcept;
    // The same without the cross-fade.
    static void renderRawAtPosition (const SampleAsset& source, double pos, float& outL, float& outR) noexcept;
    // The Catmull-Rom cubic through the four frames around pos, indices clamped to the buffer
    // (no wrap) and non-finite frames read as 0.
    static float interpolateChannel (const juce::AudioBuffer<float>& buffer, int channel, double pos,
                                     int frameCount) noexcept;

    // Moves the playhead by increment frames, wrapping in the loop or finishing at the region's end.
    void advance (double increment) noexcept;

    bool isFinished() const noexcept { return finished; }
    bool isPending() const noexcept { return pendingStart; }
    bool hasAsset() const noexcept { return asset != nullptr; }
    double getPosition() const noexcept { return position; }
    int32_t getLoopMode() const noexcept { return loopMode; }
    double getRegionStart() const noexcept { return regionStart; }
    double getRegionEnd() const noexcept { return regionEnd; }
    double getLoopStart() const noexcept { return loopStart; }
    double getLoopEnd() const noexcept { return loopEnd; }
    double getCrossfadeFrames() const noexcept { return crossfadeFrames; }
    bool isReversed() const noexcept { return reverse; }
    bool isFirstPass() const noexcept { return firstPass; }

private:
    void resolveMarkers (const PlaybackParams& params, float startOffset, float crossfadeOffsetMs,
                         float startRandomOffset) noexcept;
    double loopLength() const noexcept { return loopEnd - loopStart; }

    const SampleAsset* asset = nullptr;
    double position = 0.0;
    int32_t loopMode = Gate;
    double regionStart = 0.0, regionEnd = 0.0;
    double loopStart = 0.0, loopEnd = 0.0;
    double crossfadeFrames = 0.0;
    int32_t rootNote = 60;
    bool reverse = false;
    bool pendingStart = false;
    bool finished = true;
    bool firstPass = true;
    uint32_t rngState = 0x9e3779b9u;
    int32_t noteRoot = 60;

    // Resolved with the markers: the cross-fade width in frames (0 when the loop does not fade),
    // whether the fade's partner lies one loop length away (there is region to fade from before
    // the loop, after it when reversed), and where a wrap lands inside the loop.
    double fadeFrames = 0.0;
    bool fadeFromOutsideLoop = false;
    double wrapInset = 0.0;
    double rootHz = 261.6255653;
};
} // namespace ORLUNE::Sampling
