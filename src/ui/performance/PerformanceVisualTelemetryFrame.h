#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

// One picture of the sound engine for the performance page's scene: a flat record the
// telemetry bridge fills on the message thread and hands to the GL thread as an immutable
// shared frame. Readers copy it whole.
struct PerformanceVisualTelemetryFrame
{
    // Bits of validMask: which groups the capture filled.
    enum ValidBits : std::uint32_t
    {
        osc1Valid = 1u << 0,
        osc2Valid = 1u << 1,
        macrosValid = 1u << 2,
        performanceValid = 1u << 3, // pitch bend, mod wheel, tempo and playhead
        parallaxValid = 1u << 4,
        rerareraValid = 1u << 5,
        levelsValid = 1u << 6,
    };

    // One oscillator's picture, slot by slot (see PerformanceTelemetryBridge::captureNow):
    // 0 level, 1 detune (cents), 2 cutoff (Hz), 3 cutoff on a 20 Hz..20 kHz log scale,
    // 4 resonance, 5 FM, 6 warp, 7 mutate, 8 unison spread, 9 unison voices (0..1),
    // 10, 11 two further values, 12..15 LFO phases, 16 FM activity, 17 warp activity,
    // 18 mutate activity, 19 cutoff motion, 20 note onset, 21 raw value, 22, 23 further values.
    using OscFrame = std::array<float, 24>;

    static constexpr OscFrame defaultOscFrame()
    {
        OscFrame frame{};
        frame[2] = 20000.0f;
        frame[3] = 1.0f;
        return frame;
    }

    // The Rerarera module's state, in the order the module publishes it.
    struct RerareraView
    {
        float progress = 0.0f;                 // 0..1 inside the current repeat event
        std::array<std::uint8_t, 4> modeFlags{}; // flag 0: a repeat event runs
        std::uint8_t engaged = 0;
        std::uint8_t auxFlag = 0;
        std::int32_t gridIndex = 0; // 0..15
        float level = 0.0f;         // 0..1
        float rawValue = 0.0f;
        float amount = 0.0f; // 0..1
        std::int32_t count = 1;
        std::array<float, 2> xy{}; // 0..1
        std::uint32_t eventCounter = 0; // changes once per new repeat event
        std::array<float, 16> stepB{};
        std::array<float, 16> stepA{};
        std::array<std::uint8_t, 16> stepFlagA{};
        std::array<std::uint8_t, 16> stepFlagB{};
    };

    std::uint64_t sequence = 0;
    double captureTimeMs = 0.0;
    std::uint32_t validMask = 0;
    OscFrame osc1 = defaultOscFrame();
    OscFrame osc2 = defaultOscFrame();
    std::array<float, 8> macros{};
    float pitchBend = 0.5f;
    float modWheel = 0.0f;
    float rmsLevel = 0.0f;
    float peakLevel = 0.0f;
    double bpm = 120.0;
    double playheadSeconds = 0.0;
    bool hasParallax = false;
    std::array<float, 4> parallaxUnipolar{};
    std::array<float, 4> parallaxBipolar{};
    std::array<float, 4> parallaxMixed{};
    bool hasRerarera = false;
    RerareraView rerarera;
    float energy = 0.0f;
    float spread = 0.0f;
    float motion = 0.0f;
    float drive = 0.0f;
    bool active = false;
};

static_assert (std::is_trivially_copyable_v<PerformanceVisualTelemetryFrame>);
