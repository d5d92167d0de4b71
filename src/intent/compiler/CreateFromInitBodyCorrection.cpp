// The direct-body balance of a sound created from the init template: the weaker oscillator's
// direct contribution (its level, scaled by its share of the oscillator mix) must reach at
// least 0.35 of the stronger one's, so both oscillators stay audible.

#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <algorithm>

namespace orlune::intent
{
namespace
{
constexpr float kTargetRatio = 0.35f;
constexpr float kTolerance = 0.000001f;

struct DirectBody
{
    float level1 = 1.0f;
    float level2 = 1.0f;
    float mix = 0.5f;

    float direct1() const noexcept { return level1 * (1.0f - mix); }
    float direct2() const noexcept { return level2 * mix; }

    float ratio() const noexcept
    {
        const float a = direct1(), b = direct2();
        const float stronger = std::max (a, b);
        return stronger <= kTolerance ? 1.0f : std::min (a, b) / stronger;
    }
};

juce::String formatRatio (float ratio)
{
    return juce::String (ratio, 4);
}
} // namespace

void OrlunePatchCompiler::applyCreateFromInitBodyCorrection (juce::ValueTree& state, const IntentParameterCatalog& catalog,
                                                             OrluneCompileReport& report) const
{
    // Absent values keep what they held before (the layout defaults on the first read).
    const auto readBody = [&] (DirectBody body)
    {
        body.level1 = readParam (state, "OSC1_LEVEL").value_or (body.level1);
        body.level2 = readParam (state, "OSC2_LEVEL").value_or (body.level2);
        body.mix = std::clamp (readParam (state, "MIX").value_or (body.mix), 0.0f, 1.0f);
        return body;
    };

    auto body = readBody ({});
    float ratio = body.ratio();

    if (ratio + kTolerance < kTargetRatio)
    {
        GuardedParamWriter writer (*this, catalog, state, report);
        const float a = body.direct1(), b = body.direct2();
        const float m = body.mix;
        if (a >= b)
        {
            // Oscillator 2 is the weaker: raise its level, or else move the mix towards it.
            if (m > kTolerance && kTargetRatio * a / m <= 1.0f)
                writer.writeDirectBodyParam ("OSC2_LEVEL", std::clamp (kTargetRatio * a / m, 0.0f, 1.0f));
            else
            {
                float level2 = body.level2;
                if (level2 <= kTolerance)
                {
                    writer.writeDirectBodyParam ("OSC2_LEVEL", 1.0f);
                    level2 = 1.0f;
                }
                const float share1 = kTargetRatio * body.level1;
                writer.writeDirectBodyParam ("MIX", std::clamp (share1 / (level2 + share1), 0.0f, 1.0f));
            }
        }
        else
        {
            // Oscillator 1 is the weaker.
            if (1.0f - m > kTolerance && kTargetRatio * b / (1.0f - m) <= 1.0f)
                writer.writeDirectBodyParam ("OSC1_LEVEL", std::clamp (kTargetRatio * b / (1.0f - m), 0.0f, 1.0f));
            else
            {
                float level1 = body.level1;
                if (level1 <= kTolerance)
                {
                    writer.writeDirectBodyParam ("OSC1_LEVEL", 1.0f);
                    level1 = 1.0f;
                }
                writer.writeDirectBodyParam ("MIX", std::clamp (level1 / (level1 + kTargetRatio * body.level2), 0.0f, 1.0f));
            }
        }

        // The write path may have guarded, clamped or refused a value: measure again.
        body = readBody (body);
        ratio = body.ratio();
        report.appliedActions.add ("A2 GENERIC_CREATE_DUAL_BODY correction applied; direct-body ratio=" + formatRatio (ratio) + ".");
        if (ratio + kTolerance < kTargetRatio)
            addError (report, "A2 generic direct-body invariant could not be satisfied with bounded OSC1/OSC2 level and Mix controls.");
    }

    report.appliedActions.add ("A2 oscillator body classifier=GENERIC_CREATE_DUAL_BODY; direct-body ratio=" + formatRatio (ratio) + ".");
}
} // namespace orlune::intent
