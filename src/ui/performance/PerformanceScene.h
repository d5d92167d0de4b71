#pragma once

#include "ui/performance/PerformanceVisualTelemetryFrame.h"

#include <array>
#include <cstdint>
#include <vector>

// The audio-state values the scene derives from a telemetry frame (one per shader lane).
struct PerformanceSceneAudioState
{
    float amplitude = 0.0f, cutoff = 0.5f, resonance = 0.0f, fmActivity = 0.0f; // uAudioState0
    float warp = 0.0f, mutate = 0.0f, unisonSpread = 0.0f, unisonVoices = 0.0f; // uAudioState1
    float parallaxWidth = 0.0f, parallaxDepth = 0.0f, rerareraGate = 0.0f, modWheel = 0.0f; // uAudioState2
    float transient = 0.0f, warpActivity = 0.0f, mutateActivity = 0.0f, rerareraEvent = 0.0f; // uAudioState3
    float parallaxOffsetA = 0.0f, parallaxOffsetB = 0.0f;
    float bend = 0.0f; // -1..1
};

// The look values the shaders and the page's overlay read.
struct PerformanceSceneLook
{
    float morph = 0.0f, energy = 0.0f, texture = 0.0f, space = 0.0f, flow = 0.0f, chaos = 0.0f;
    float exposureTarget = 0.0f, bloomTarget = 0.0f;
    float shimmer = 0.0f, glintEnergy = 0.0f, pulseEnergy = 0.0f;
    float overlaySpread = 0.0f, overlayDepth = 0.0f;
};

// What other threads may read of the scene: its audio state, motion and look values, copied
// once per rendered frame.
struct PerformanceSceneReadout
{
    PerformanceSceneAudioState audio;
    float motionA = 0.0f, motionB = 0.0f, motionEnergy = 0.0f;
    float attackEnvelope = 0.0f; // the note-attack swell, 0..1
    PerformanceSceneLook look;
    float exposure = 0.92f, bloomStrength = 0.45f;
    int qualityTier = 1, gridWidth = 80, gridHeight = 45, particleCount = 74, nodeCount = 24;
    bool bloomEnabled = true;
    std::uint32_t seed = 99383825u;
    double time = 0.0;
};

// The CPU side of the performance page's animated background: an energy field fed by soft
// deposits that decays and diffuses every frame, up to 24 travelling pulses, smoothed macros,
// and the audio-state and look values the shaders read. GL thread only.
class PerformanceScene
{
public:
    struct Pulse
    {
        float x = 0.0f;        // 0..1 across the field
        float strength = 0.0f;
        float speed = 0.0f;    // field widths per second
        float age = 0.0f;      // seconds
        float life = 0.0f;     // seconds
    };

    static constexpr int maxPulses = 24;
    static constexpr float maxCellEnergy = 2.2f;
    static constexpr float heartbeatSeconds = 0.46875f;
    static constexpr std::uint32_t initialSeed = 99383825u;

    PerformanceScene();

    // Adds a soft disc of energy at (x, y) (0..1 in the field) whose radius is a fraction of
    // the field's width (at least one cell).
    void depositEnergy (float x, float y, float amount, float radius);

    // Derives the audio state and look values from a frame, takes its macros as targets, emits
    // a pulse for a new Rerarera event and makes the frame's deposits.
    void applyTelemetryFrame (const PerformanceVisualTelemetryFrame& frame);

    // Starts over from a frame: no pulses, empty fields, the frame's macros as they are and its
    // sequence and Rerarera event as seen; then the frame is applied.
    void resetFromFrame (const PerformanceVisualTelemetryFrame& frame);

    // Moves the scene on by `seconds` (clamped to 0..0.05).
    void advance (double seconds);

    // Tier 0..3 (clamped): field 80 x 45 for 0 and 1, 128 x 72 for 2 and 3; a changed size
    // empties the field.
    void setQualityTier (int tier);

    // A new seed, empty fields, no pulses, the clock at 0 and the audio state at rest.
    void reseedAndClear();

    PerformanceSceneReadout readout() const;

    int gridWidth = 80, gridHeight = 45;
    std::array<float, 8> macros, macroTargets, macroVelocity{}, macroPhases;
    std::vector<float> energyField, scratchField;
    std::vector<Pulse> pulses;
    int qualityTier = 1;
    int particleCount = 74, nodeCount = 24, strandCount = 7;
    double time = 0.0;
    float pulseClock = 0.0f;
    std::uint64_t lastSequence = 0;
    std::uint32_t lastRerareraEvent = 0;
    float previousAmplitude = 0.0f, attackEnvelope = 0.0f, energyEnvelope = 0.0f;
    float exposure = 0.92f, bloomStrength = 0.45f;
    float brightnessOffset = 0.0f, bloomAmountOffset = 0.0f; // -0.3..0.3
    bool bloomEnabled = true, hdrEnabled = false;
    std::uint32_t seed = initialSeed;
    std::uint32_t rng = initialSeed;
    PerformanceSceneAudioState audio;
    float motionA = 0.0f, motionB = 0.0f, motionEnergy = 0.0f;
    PerformanceSceneLook look;

    static constexpr std::array<float, 8> initialMacros{0.473409f, 0.499527f, 0.485008f, 0.43727f,
                                                        0.380708f, 0.344223f, 0.34646f,  0.386274f};

private:
    float nextRandom() noexcept;
    void addPulse (const Pulse& pulse);
    void resizeFieldForTier();
    void refreshCounts();
    void computeVisualFunctions (const PerformanceVisualTelemetryFrame& frame);
};
