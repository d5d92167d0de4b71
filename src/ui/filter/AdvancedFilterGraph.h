#pragma once

#include <array>
#include <cstdint>

// The live response graph of the dual filter view. For now it keeps whether its live work
// (timer, analyzer feed, response requests) is switched on, and the records its response
// workers measure with (AdvancedFilterGraphResponseWorker.h). Message thread.
class AdvancedFilterGraph
{
public:
    // Everything one measurement of the dual filter needs, copied by value.
    struct ResponseRequest
    {
        double sampleRate = 44100.0;
        std::int32_t typeA = 0, typeB = 0;       // 0..12
        float cutoffA = 20000.0f, cutoffB = 20000.0f; // Hz as stored; under link B is a code
        float resonanceA = 0.0f, resonanceB = 0.0f;
        float driveA = 0.0f, driveB = 0.0f;
        std::int32_t characterA = 0, characterB = 0; // clamped to 0..3 when used
        std::int32_t routing = 0;                    // 0 serial, 1 parallel
        float balance = 0.5f;
        bool linked = false;
        float keytrack = 1.0f;
        std::uint64_t generation = 0; // copied into the result
    };

    // The answer to one request. Point i of each curve lies at 20 * (top / 20)^(i / 255) Hz.
    struct ResponseResult
    {
        static constexpr int numPoints = 256;
        // dB, -60..+24: filter A alone, filter B alone, both with the routing and balance.
        std::array<std::array<float, numPoints>, 3> curves{};
        // The effective cutoffs of A and B after the link rules, 20..20000 Hz.
        std::array<float, 2> markerHz{20000.0f, 20000.0f};
        // The highest measured frequency (the last point): 20 kHz at 44.1 kHz and above.
        float topHz = 20000.0f;
        std::uint64_t generation = 0;
    };

    class ResponseWorker;

    // Starts or stops the live work; the current state again is harmless.
    void setRuntimeActive (bool active) noexcept { runtimeActive = active; }
    bool isRuntimeActive() const noexcept { return runtimeActive; }

private:
    bool runtimeActive = false;
};
