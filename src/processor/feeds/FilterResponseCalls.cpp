// The magnitude response the filter display draws: the voice's dual filter with one filter's
// current settings, measured apart from the running voices and their modulation
// (FilterResponseCache), as the dual filter page measures it.
#include "processor/feeds/FilterResponseCalls.h"

#include "dsp/voice/filters/FilterModelFactory.h"
#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/feeds/FilterResponseCache.h"

namespace
{
// Per filter: type, cutoff, resonance, drive, character.
constexpr const char* filterParameterIds[2][5] = {
    {"FILTER1_TYPE", ParamIDs::FILTER1_CUTOFF, ParamIDs::FILTER1_RESONANCE, ParamIDs::FILTER1_DRIVE,
     ParamIDs::FILTER1_CHARACTER},
    {"FILTER2_TYPE", ParamIDs::FILTER2_CUTOFF, ParamIDs::FILTER2_RESONANCE, ParamIDs::FILTER2_DRIVE,
     ParamIDs::FILTER2_CHARACTER},
};
} // namespace

ORLUNE::Visualization::AdvancedFilterAnalyzer& FilterResponseCalls::getFilterAnalyzer() noexcept
{
    return *FeatureParts::filterAnalyzer (*this);
}

// The linear magnitude at `frequency` of filter 0 or 1 with its current parameters (a positive
// `cutoffOverride` replaces its cutoff), measured from the voice's dual filter at the
// processor's rate once per change of settings; 1 before playback preparation, for a type
// outside 0..12 and for any other filter index.
double FilterResponseCalls::getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride)
{
    double magnitude = 1.0;
    getFilterMagnitudeCurve (filterIndex, &frequency, &magnitude, 1, cutoffOverride);
    return magnitude;
}

FilterResponseCalls::FilterCurveParameters FilterResponseCalls::getFilterCurveParameters (int filterIndex)
{
    FilterCurveParameters parameters;
    if (filterIndex != 0 && filterIndex != 1)
        return parameters;
    auto& tree = processorOf (*this).getValueTreeState();
    for (size_t i = 0; i < parameters.values.size(); ++i)
        parameters.values[i] = tree.getRawParameterValue (filterParameterIds[filterIndex][i]);
    parameters.known = true;
    return parameters;
}

FilterResponseCalls::FilterCurveInputs FilterResponseCalls::getFilterCurveInputs (int filterIndex, float cutoffOverride)
{
    return getFilterCurveInputs (getFilterCurveParameters (filterIndex), cutoffOverride);
}

FilterResponseCalls::FilterCurveInputs
FilterResponseCalls::getFilterCurveInputs (const FilterCurveParameters& parameters, float cutoffOverride)
{
    FilterCurveInputs inputs;
    if (!parameters.known)
        return inputs;

    const auto raw = [&parameters] (size_t field)
    {
        const auto* value = parameters.values[field];
        return value != nullptr ? value->load() : 0.0f;
    };
    const float typeValue = raw (0);
    inputs.sampleRate = FeatureParts::preparedSampleRate (*this).load();
    if (!(inputs.sampleRate > 0.0) || !(typeValue >= 0.0f && typeValue < (float)ORLUNEFilters::numFilterTypes))
        return inputs;

    // Both slots take this filter's settings; only the one measured runs.
    auto& settings = inputs.settings;
    settings.typeA = settings.typeB = (int)typeValue;
    settings.cutoffA = settings.cutoffB = cutoffOverride > 0.0f ? cutoffOverride : raw (1);
    settings.resonanceA = settings.resonanceB = raw (2);
    settings.driveA = settings.driveB = raw (3);
    settings.characterA = settings.characterB = (int)raw (4);
    inputs.flat = false;
    return inputs;
}

// The same for `count` frequencies from one model: magnitudes[i] is the magnitude at
// frequencies[i], equal to what getFilterMagnitudeResponse answers for it.
void FilterResponseCalls::getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes,
                                                   int count, float cutoffOverride)
{
    const auto inputs = getFilterCurveInputs (filterIndex, cutoffOverride);
    if (inputs.flat)
    {
        for (int i = 0; i < count; ++i)
            magnitudes[i] = 1.0;
        return;
    }
    FeatureParts::filterResponseCache (*this)->readCurve (filterIndex, inputs.settings, inputs.sampleRate, frequencies,
                                                        magnitudes, count);
}
