#pragma once

#include "dsp/voice/PointBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace ORLUNE::Envelopes
{
// The drawable multi-segment envelope. It plays a prepared point set (PointBuffer) in one of
// three modes: as an envelope that holds its last point until release (or loops), as an LFO
// restarted by every note, or as an LFO locked to the host's tempo and position. The point set
// is replaced as a whole by switching one pointer, so a sample never reads a half-built set.
//
// Everything runs on the audio thread except the members marked "any thread".
class OrluneMseg
{
public:
    enum State : int32_t
    {
        Idle = 0,
        Running,
        Releasing,
    };

    enum PlayMode : int32_t
    {
        Envelope = 0,
        LfoRetrigger,
        LfoSync,
    };

    OrluneMseg();

    // Installs a prepared point set (null installs the empty set); takes effect at the next
    // sample and keeps the running position. Allocates nothing. The envelope holds a reference
    // to the set; the caller keeps its own so that replacing a set never frees memory here.
    void setPointsLockFree (std::shared_ptr<const PointBuffer> prepared) noexcept;

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setRate (float timelineRate) noexcept { rate = timelineRate; }
    void setReleaseFactor (float perSampleFactor) noexcept { releaseFactor = perSampleFactor; }
    void setPlayMode (int mode) noexcept { playMode = mode; }
    void setLoopEnabled (bool shouldLoop) noexcept { loopEnabled = shouldLoop; }
    void setBpm (double newBpm) noexcept { bpm = newBpm; }
    void setSyncDivision (int divisionIndex) noexcept { syncDivision = divisionIndex; }
    // The step grid multiplies a tempo-synced cycle by the step count. Any thread.
    void setStepGrid (bool enabled, int steps) noexcept;
    bool isStepGridEnabled() const noexcept { return stepGridEnabled.load (std::memory_order_relaxed); }
    int getStepGridSteps() const noexcept { return stepGridSteps.load (std::memory_order_relaxed); }

    // Opens the gate. LFO Sync keeps a running position; everything else restarts at 0.
    void noteOn() noexcept;
    // Closes the gate; only the Envelope mode starts releasing, the LFO modes keep running.
    void noteOff() noexcept;

    // Passes the host tempo on and, in LFO Sync mode, follows the host transport and aligns
    // the position with the host's position in beats.
    void syncToHost (double hostBpm, double beats, bool isPlaying) noexcept;

    // Advances one sample and returns the output (not clamped).
    float getNextSample() noexcept;

    // Advances as many samples as `samples` calls of getNextSample would and leaves the same
    // state and last output, but works out the curve's value only for the last one: for
    // envelopes read once per control chunk.
    void advance (int samples) noexcept;

    // Writes the outputs of as many getNextSample calls as `samples` and leaves the same state:
    // for the amplitude envelope, a chunk at a time. A free-running envelope works out its
    // cycle, step and mode once for the run.
    void render (float* out, int samples) noexcept;

    // The output of the last getNextSample call (0 before the first). Never advances the
    // envelope, so display reads leave the sound alone. Any thread.
    float getLastOutput() const noexcept { return lastOutput.load (std::memory_order_relaxed); }

    State getState() const noexcept { return state; }
    double getPosition() const noexcept { return position; }
    double getHostBeats() const noexcept { return hostBeats; }
    int getPlayMode() const noexcept { return playMode; }
    const PointBuffer& getPoints() const noexcept { return *active; }

private:
    // Length of one tempo-synced cycle in beats, step grid included.
    double cycleBeats() const noexcept;
    // Seconds of one pass through the points (a tempo-synced cycle for the LFO modes); sets
    // the cycle's length in beats, 0 when it is not tempo-synced.
    double cycleSeconds (double& beatsPerCycle) const noexcept;
    // Moves a running, free-running (not host-following) envelope's position by that many
    // samples, wrapping or holding as single samples do, without working out any value.
    void skipRunning (int samples) noexcept;
    // One sample of the state machine; the curve's value is worked out only when asked for.
    float step (bool evaluate) noexcept;
    float runningSample (bool evaluate) noexcept;
    // True while the position only moves by the rate: running, not following the host, with
    // points to play.
    bool isFreeRunning() const noexcept;
    // The curve's value at timeline position u; moves the segment hint along.
    double valueAt (const PointBuffer& set, double u) noexcept;
    bool isLfo() const noexcept { return playMode == LfoRetrigger || playMode == LfoSync; }

    State state = Idle;
    double sampleRate = 44100.0;
    std::atomic<bool> stepGridEnabled{false};
    std::atomic<int32_t> stepGridSteps{16};
    double position = 0.0;
    int32_t segmentHint = 0;
    int32_t playMode = Envelope;
    double bpm = 120.0;
    int32_t syncDivision = 6;
    float rate = 1.0f;
    bool loopEnabled = false;
    float releaseFactor = 0.9995f;
    double hostBeats = 0.0;
    bool hostPlaying = false;
    std::shared_ptr<const PointBuffer> current;
    const PointBuffer* active = nullptr;
    float lastValue = 0.0f;
    bool gate = false;
    std::atomic<float> lastOutput{0.0f};
};
} // namespace ORLUNE::Envelopes
