#pragma once

#include "dsp/voice/sampling/SampleAsset.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace orlune::test
{
// A decoded sample whose channel c, frame i holds value (c, i).
inline std::shared_ptr<ORLUNE::Sampling::SampleAsset> makeSampleAsset (int channels, int frames, double rate,
                                                                       const std::function<float (int, int)>& value)
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->buffer.setSize (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            asset->buffer.setSample (c, i, value (c, i));
    asset->numChannels = channels;
    asset->lengthSamples = frames;
    asset->sampleRate = rate;
    return asset;
}

// A full-scale mono sine.
inline std::shared_ptr<ORLUNE::Sampling::SampleAsset> sineAsset (double hz, int frames, double rate)
{
    return makeSampleAsset (1, frames, rate,
                            [=] (int, int i) { return (float)std::sin (2.0 * std::numbers::pi * hz * i / rate); });
}

// A mono ramp: frame i holds i / frames, so a read tells its position.
inline std::shared_ptr<ORLUNE::Sampling::SampleAsset> rampAsset (int frames, double rate)
{
    return makeSampleAsset (1, frames, rate, [=] (int, int i) { return (float)i / (float)frames; });
}
} // namespace orlune::test
