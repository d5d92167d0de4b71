// The magnitude response the filter display draws: one freshly prepared model of a filter's
// current settings, apart from the running voices and their modulation.
#include "processor/PluginProcessor.h"

#include "dsp/voice/filters/FilterModelFactory.h"

namespace
{
// Per filter: type, cutoff, resonance, drive, character.
constexpr const char* filterParameterIds[2][5] = {
    {"FILTER1_TYPE", ParamIDs::FILTER1_CUTOFF, ParamIDs::FILTER1_RESONANCE, ParamIDs::FILTER1_DRIVE,
     ParamIDs::FILTER1_CHARACTER},
    {"FILTER2_TYPE", ParamIDs::FILTER2_CUTOFF, ParamIDs::FILTER2_RESONANCE, ParamIDs::FILTER2_DRIVE,
     ParamIDs::FILTER2_CHARACTER},
};

// The key-tracking reference the model is set up with: middle C.
constexpr float referenceFrequency = 261.63f;
} // namespace

double MirewhelpAudioProcessor::getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride)
{
    double magnitude = 1.0;
    getFilterMagnitudeCurve (filterIndex, &frequency, &magnitude, 1, cutoffOverride);
    return magnitude;
}

void MirewhelpAudioProcessor::getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes,
                                                       int count, float cutoffOverride)
{
    const auto flat = [&]
    {
        for (int i = 0; i < count; ++i)
            magnitudes[i] = 1.0;
    };
    if (filterIndex != 0 && filterIndex != 1)
        return flat();

    const auto& ids = filterParameterIds[filterIndex];
    const auto raw = [this] (const char* id)
    {
        const auto* value = apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    };
    const float typeValue = raw (ids[0]);
    const float cutoff = cutoffOverride > 0.0f ? cutoffOverride : raw (ids[1]);
    const float resonance = raw (ids[2]);
    const float drive = raw (ids[3]);
    const int character = (int)raw (ids[4]);

    const double sampleRate = preparedSampleRate.load();
    if (!(sampleRate > 0.0) || !(typeValue >= 0.0f && typeValue < (float)ORLUNEFilters::numFilterTypes))
        return flat();

    auto model = ORLUNEFilters::createFilterModel ((int)typeValue);
    model->prepare ({sampleRate, 512, 2});
    model->setParams (cutoff, resonance, drive, character, referenceFrequency);
    for (int i = 0; i < count; ++i)
        magnitudes[i] = model->getMagnitudeForFrequency (frequencies[i], sampleRate);
}
