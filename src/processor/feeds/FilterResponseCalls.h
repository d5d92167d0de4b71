#pragma once

#include "dsp/voice/filters/DualFilterResponse.h"

#include <array>
#include <atomic>

class MirewhelpAudioProcessor;

namespace ORLUNE::Visualization
{
class AdvancedFilterAnalyzer;
}

// What the processor gives the dual filter view: the filter responses (FilterResponseCalls.cpp
// says what each answers; any thread but the audio thread: a measurement allocates), and the
// view's spectrum analyzer, kept for the processor's whole life (message thread for its switches
// and readers). MirewhelpAudioProcessor inherits it.
class FilterResponseCalls
{
public:
    // What the curve of filter 0 or 1 is measured from: its settings as they stand (a positive
    // cutoff override in place of its cutoff) and the processor's rate; `flat` when it would be
    // flat (no rate yet, a type out of range, another filter). Equal inputs give equal curves,
    // so a view can keep its drawing while they stay the same.
    struct FilterCurveInputs
    {
        DualFilterResponse::Settings settings;
        double sampleRate = 0.0;
        bool flat = true;

        bool operator== (const FilterCurveInputs&) const = default;
    };
    FilterCurveInputs getFilterCurveInputs (int filterIndex, float cutoffOverride);

    // The raw values the inputs of filter 0 or 1 are read from (type, cutoff, resonance, drive,
    // character), looked up once for a caller that asks on every tick; `known` is false for any
    // other filter, whose inputs stay flat.
    struct FilterCurveParameters
    {
        std::array<const std::atomic<float>*, 5> values{};
        bool known = false;
    };
    FilterCurveParameters getFilterCurveParameters (int filterIndex);
    FilterCurveInputs getFilterCurveInputs (const FilterCurveParameters&, float cutoffOverride);
    double getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride);
    void getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes, int count,
                                  float cutoffOverride);
    ORLUNE::Visualization::AdvancedFilterAnalyzer& getFilterAnalyzer() noexcept;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    FilterResponseCalls() = default;
    ~FilterResponseCalls() = default;
    FilterResponseCalls (const FilterResponseCalls&) = delete;
    FilterResponseCalls& operator= (const FilterResponseCalls&) = delete;
};
