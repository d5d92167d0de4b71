#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <memory>
#include <vector>

class DualFilter;

// The magnitude response of the voice's dual filter as the voice plays it, measured rather
// than modelled: an impulse of 0.01 through a private DualFilter set up like the voice's
// (after a pre-roll of silence that lets its glides settle), its output through an 8192-point
// FFT. So every view of a filter draws what it sounds like, the ladder's cutoff-dependent
// pre-drive and each type's own character included; the models' closed forms are
// approximations that missed both by several dB.
//
// One object per thread. prepare allocates when the rate changes; a measurement then
// allocates nothing.
class DualFilterResponse
{
public:
    static constexpr int fftOrder = 13, fftSize = 1 << fftOrder;
    static constexpr float impulseLevel = 0.01f;

    // The filter's settings, as its parameters hold them.
    struct Settings
    {
        std::int32_t typeA = 0, typeB = 0;            // 0..12
        float cutoffA = 20000.0f, cutoffB = 20000.0f; // Hz as stored; under link B is a code
        float resonanceA = 0.0f, resonanceB = 0.0f;
        float driveA = 0.0f, driveB = 0.0f;
        std::int32_t characterA = 0, characterB = 0; // clamped to 0..3 when used
        bool linked = false;
        float keytrack = 1.0f;

        bool operator== (const Settings&) const = default;
    };

    DualFilterResponse();
    ~DualFilterResponse();

    // Sets the rate (at least 8000 Hz is used) the filter runs at.
    void prepare (double sampleRate);
    double getSampleRate() const noexcept { return preparedRate; }

    // Measures one path of the filter: `routing` 1 parallel, any other value serial, with the
    // balance (0: A alone in serial, 1: B alone in parallel).
    void measure (const Settings& settings, int routing, float balance);

    // The linear magnitude of the last measurement at `frequencyHz`, interpolated between the
    // FFT's bins (the two channels' mean power); 1 before any measurement.
    float magnitudeAt (double frequencyHz) const noexcept;

    // The pre-roll of silence before the impulse: sr x 0.05 samples, 512..4096 (sr at least
    // 8000).
    static int preRollLengthFor (double sampleRate) noexcept;

    DualFilterResponse (const DualFilterResponse&) = delete;
    DualFilterResponse& operator= (const DualFilterResponse&) = delete;

private:
    juce::dsp::FFT fft{fftOrder};
    std::vector<float> work; // two halves of 2 x fftSize: left, right
    std::unique_ptr<DualFilter> filter;
    juce::AudioBuffer<float> preRoll, impulse;
    double preparedRate = 0.0;
    bool measured = false;
};
