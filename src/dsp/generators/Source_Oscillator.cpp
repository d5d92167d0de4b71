/*
 * Renders one frame of a basic waveform from a cycle count and, for the square, a pulse width that
 * follows the morph. Current values drive the sound, while base values keep what the constructor
 * was given. Setters and mutate change only the current ones, and mutate spreads around the base,
 * so repeated mutations do not drift. Access by id forwards to access by key, which keeps the
 * range limits in one place.
 */
#include "dsp/generators/Source_Oscillator.h"

#include "dsp/voice/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
const juce::String kRatioKey ("ratio");
const juce::String kPulseWidthKey ("pulsewidth");

// Keeps the sign, so -0.25 stays -0.25; a caller that needs a phase from 0 up must first make its
// argument non-negative.
inline float fractionalPart (float x) noexcept
{
    return x - std::trunc (x);
}
} // namespace

// The arguments are stored without clamping, and the base width comes from the start width alone.
Source_Oscillator::Source_Oscillator (Waveform shape, float cycles, float pulseWidthAtStart, float pulseWidthAtEnd)
    : waveform (shape)
    , pulseWidthStart (pulseWidthAtStart)
    , pulseWidthEnd (pulseWidthAtEnd)
    , ratio (cycles)
    , basePulseWidth (pulseWidthAtStart)
    , baseRatio (cycles)
{
}

void Source_Oscillator::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    buffer.setNotClear();
    const int n = buffer.getNumSamples();
    // Leaves before the divisions by n below.
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    float* out = buffer.getWritePointer (0);
    // Phase advance per sample, which polyBlep needs to size its correction around a step: ratio 2
    // over 2048 samples gives about 0.00098.
    const float dt = ratio / (float)n;
    // Widths 0.5 to 0.05 at morph 0.5 give 0.275.
    const float pw = pulseWidthStart + morph * (pulseWidthEnd - pulseWidthStart);

    for (int i = 0; i < n; ++i)
    {
        // Computed from i each time rather than accumulated, so rounding errors do not add up
        // along the frame.
        const float x = ((float)i / (float)n) * ratio;
        const float t = fractionalPart (x);
        switch (waveform)
        {
        case Waveform::Saw:
            out[i] = (2.0f * t - 1.0f) - ::Oscillator::polyBlep (t, dt);
            break;
        case Waveform::Square:
        {
            const float s = t < pw ? 1.0f : -1.0f;
            // Phase since the falling edge at pw; the added 1 keeps it from going negative. With
            // pw = 0.25, t = 0.1 gives 0.85 and t = 0.3 gives 0.05. The correction is added at the
            // rising edge and subtracted at the falling one.
            const float t2 = fractionalPart (t - pw + 1.0f);
            out[i] = s + ::Oscillator::polyBlep (t, dt) - ::Oscillator::polyBlep (t2, dt);
            break;
        }
        case Waveform::Sine:
            out[i] = std::sin (juce::MathConstants<float>::twoPi * x);
            break;
        case Waveform::Triangle:
            // Runs from 1 at t = 0 down to -1 at 0.5 and back up, with no jump to correct.
            out[i] = 4.0f * std::abs (t - 0.5f) - 1.0f;
            break;
        default:
            out[i] = 0.0f;
            break;
        }
    }
}

juce::String Source_Oscillator::getRecipeName() const
{
    switch (waveform)
    {
    case Waveform::Saw:
        return "Saw";
    case Waveform::Square:
        return "Square";
    case Waveform::Sine:
        return "Sine";
    case Waveform::Triangle:
        return "Triangle";
    default:
        return "Oscillator";
    }
}

void Source_Oscillator::mutate (float amount)
{
    juce::Random random;
    random.setSeedRandomly();
    const float r1 = random.nextFloat();
    const float r2 = random.nextFloat();
    const float r3 = random.nextFloat();
    const float r4 = random.nextFloat();

    // For an amount of 1 the spread lies between 0.2 and 0.22, and r3 then picks a point between
    // minus and plus that spread.
    const float ratioSpread = 0.2f * amount * (1.0f + 0.1f * r1);
    const float widthSpread = 0.4f * amount * (1.0f + 0.1f * r2);

    // Kept inside the setter's range, so a saved snapshot restores the same ratio.
    ratio = std::clamp (baseRatio + ratioSpread * (2.0f * r3 - 1.0f), kMinRatio, kMaxRatio);
    const float width = std::clamp (basePulseWidth + widthSpread * (2.0f * r4 - 1.0f), kMinPulseWidth, kMaxPulseWidth);
    // Equal ends mean that morph no longer moves the width after a mutation.
    pulseWidthStart = width;
    pulseWidthEnd = width;
}

std::vector<ParameterInfo> Source_Oscillator::getParameterInfo() const
{
    // The default reported is the base value, not the current one.
    std::vector<ParameterInfo> infos{{kRatioId, kRatioKey, "Ratio", kMinRatio, kMaxRatio, baseRatio}};
    if (waveform == Waveform::Square)
        infos.push_back ({kPulseWidthId, kPulseWidthKey, "Shape/PW", kMinPulseWidth, kMaxPulseWidth, basePulseWidth});
    return infos;
}

void Source_Oscillator::setParameter (int id, float value)
{
    if (id == kRatioId)
        setParameter (kRatioKey, value);
    else if (id == kPulseWidthId)
        setParameter (kPulseWidthKey, value);
}

float Source_Oscillator::getParameterValue (int id)
{
    if (id == kRatioId)
        return getParameterValue (kRatioKey);
    if (id == kPulseWidthId)
        return getParameterValue (kPulseWidthKey);
    return 0.0f;
}

void Source_Oscillator::setParameter (const juce::String& key, float value)
{
    if (key == kRatioKey)
    {
        ratio = std::clamp (value, kMinRatio, kMaxRatio);
    }
    else if (key == kPulseWidthKey)
    {
        pulseWidthStart = std::clamp (value, kMinPulseWidth, kMaxPulseWidth);
        // Setting the width replaces a start-to-end sweep with one fixed width.
        pulseWidthEnd = pulseWidthStart;
    }
}

float Source_Oscillator::getParameterValue (const juce::String& key)
{
    if (key == kRatioKey)
        return ratio;
    if (key == kPulseWidthKey)
        return pulseWidthStart;
    return 0.0f;
}

int Source_Oscillator::resolveParameterIdForKey (const juce::String& key) const
{
    if (key == kRatioKey)
        return kRatioId;
    if (key == kPulseWidthKey)
        return kPulseWidthId;
    return -1;
}

std::vector<ParameterSnapshot> Source_Oscillator::getParameterSnapshots()
{
    // The width is saved for every waveform, though getParameterInfo lists it for Square only.
    return {{kRatioId, kRatioKey, ratio}, {kPulseWidthId, kPulseWidthKey, pulseWidthStart}};
}
} // namespace ORLUNE::Generators
