#pragma once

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
    double getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride);
    void getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes, int count,
                                  float cutoffOverride);
    ORLUNE::Visualization::AdvancedFilterAnalyzer& getFilterAnalyzer() noexcept;

protected:
    FilterResponseCalls() = default;
    ~FilterResponseCalls() = default;
};
