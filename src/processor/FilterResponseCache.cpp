/*
 * Serves each curve request in two steps under one lock: it measures the chosen filter again if
 * its entry is out of date, then looks up every requested frequency.
 */
#include "processor/FilterResponseCache.h"

FilterResponseCache::FilterResponseCache() = default;
FilterResponseCache::~FilterResponseCache() = default;

void FilterResponseCache::readCurve (int filterIndex, const DualFilterResponse::Settings& settings, double sampleRate,
                                     const double* frequencies, double* magnitudes, int count)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto& entry = measured[filterIndex == 1 ? 1 : 0];
    if (entry.response == nullptr)
        entry.response = std::make_unique<DualFilterResponse>();

    auto& response = *entry.response;
    // The rate is compared after the same floor of 8000, so a request at 4000 matches a response
    // that reports 8000.
    if (! entry.valid || ! (entry.settings == settings) || response.getSampleRate() != juce::jmax (sampleRate, 8000.0))
    {
        response.prepare (sampleRate);
        if (filterIndex == 1)
            response.measure (settings, 1, 1.0f);
        else
            response.measure (settings, 0, 0.0f);
        entry.settings = settings;
        entry.valid = true;
    }

    for (int i = 0; i < count; ++i)
        magnitudes[i] = (double) response.magnitudeAt (frequencies[i]);
}
