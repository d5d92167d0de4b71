/*
 * Plays one impulse through a private DualFilter and keeps the magnitude spectrum of each output
 * channel for later lookup. prepare sizes the buffers and drops the old measurement when the rate
 * changes; measure sets the filter up, lets it settle, fires the impulse and leaves both spectra
 * in work, where magnitudeAt reads them.
 */
#include "dsp/voice/filters/DualFilterResponse.h"

#include "dsp/voice/filters/DualFilter.h"

#include <cmath>

namespace
{
constexpr float referenceHz = 261.6256f; // note 60: key tracking leaves the cutoffs alone
// JUCE's frequency-only transform works in place and needs 2 x fftSize floats per channel, though
// the impulse output fills just the first fftSize.
constexpr int halfWork = 2 * DualFilterResponse::fftSize;
} // namespace

DualFilterResponse::DualFilterResponse()
    : work ((size_t)(2 * halfWork), 0.0f)
    , filter (std::make_unique<DualFilter>())
{
}

DualFilterResponse::~DualFilterResponse() = default;

int DualFilterResponse::preRollLengthFor (double sampleRate) noexcept
{
    return juce::jlimit (512, 4096, juce::roundToInt (juce::jmax (sampleRate, 8000.0) * 0.05));
}

void DualFilterResponse::prepare (double sampleRate)
{
    const double rate = juce::jmax (sampleRate, 8000.0);
    if (rate == preparedRate)
        return;
    filter->prepare ({rate, (juce::uint32)fftSize, 2});
    preRoll.setSize (2, preRollLengthFor (rate));
    impulse.setSize (2, fftSize);
    preparedRate = rate;
    measured = false;
}

void DualFilterResponse::measure (const Settings& s, int routing, float balance)
{
    using Character = DualFilter::Character;
    if (preparedRate <= 0.0)
        prepare (44100.0);
    filter->setType (0, s.typeA);
    filter->setType (1, s.typeB);
    // The reset comes before setParams, so glides started by the new settings begin in the
    // pre-roll rather than under the impulse.
    filter->reset();
    filter->setRouting (routing == 1 ? 1 : 0);
    filter->setParams (s.cutoffA, s.resonanceA, s.driveA, (Character)juce::jlimit (0, 3, s.characterA), s.cutoffB,
                       s.resonanceB, s.driveB, (Character)juce::jlimit (0, 3, s.characterB), balance, s.linked, 60.0f,
                       s.keytrack, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    preRoll.clear();
    filter->processBlock (preRoll, referenceHz);
    impulse.clear();
    impulse.setSample (0, 0, impulseLevel);
    impulse.setSample (1, 0, impulseLevel);
    filter->processBlock (impulse, referenceHz);

    std::fill (work.begin(), work.end(), 0.0f);
    float* left = work.data();
    float* right = work.data() + halfWork;
    std::copy_n (impulse.getReadPointer (0), fftSize, left);
    std::copy_n (impulse.getReadPointer (1), fftSize, right);
    fft.performFrequencyOnlyForwardTransform (left);
    fft.performFrequencyOnlyForwardTransform (right);
    measured = true;
}

float DualFilterResponse::magnitudeAt (double frequencyHz) const noexcept
{
    if (!measured)
        return 1.0f;
    const float* left = work.data();
    const float* right = work.data() + halfWork;
    const double position = juce::jmax (0.0, frequencyHz) / (preparedRate / fftSize);
    // At 44100 Hz a bin is about 5.38 Hz wide, so 1000 Hz sits at 185.76: k is 185 and t 0.76. The
    // cap of 4095 keeps k + 1 at the Nyquist bin, which higher frequencies read too, as t stops at
    // 1.
    const int k = juce::jlimit (0, fftSize / 2 - 1, (int)std::floor (position));
    const float t = (float)juce::jmin (1.0, position - k);
    // An unchanged impulse has a flat spectrum at impulseLevel, so the division turns a plain
    // pass-through into 1.
    const float mL = (left[k] + (left[k + 1] - left[k]) * t) / impulseLevel;
    const float mR = (right[k] + (right[k + 1] - right[k]) * t) / impulseLevel;
    return std::sqrt ((mL * mL + mR * mR) / 2.0f);
}
