#pragma once

#include "dsp/voice/filters/DualFilterResponse.h"

#include <array>
#include <memory>
#include <mutex>

// The filter display's response curves: filter A's or filter B's path of the voice's dual
// filter, measured (DualFilterResponse) once for its settings and rate and read at any
// frequencies until they change. So a display that redraws its curve every tick measures only
// when the filter moves. Any thread but the audio thread (a measurement allocates the first
// time and runs the filter over some 10,000 samples); one lock for both filters.
class FilterResponseCache
{
public:
    FilterResponseCache();
    ~FilterResponseCache();

    // magnitudes[i] = the linear magnitude at frequencies[i] of filter `filterIndex` (0: A alone
    // in serial, 1: B alone in parallel) with `settings` at `sampleRate`.
    void readCurve (int filterIndex, const DualFilterResponse::Settings& settings, double sampleRate,
                    const double* frequencies, double* magnitudes, int count);

private:
    struct Measured
    {
        std::unique_ptr<DualFilterResponse> response;
        DualFilterResponse::Settings settings;
        bool valid = false;
    };

    std::mutex lock;
    std::array<Measured, 2> measured;
};
