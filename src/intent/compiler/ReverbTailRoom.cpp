// The release a new sound with a reverb leaves to its reverb.

#include "intent/compiler/OrlunePatchCompiler.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
void OrlunePatchCompiler::applyReverbTailRoom (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                               const IntentParameterCatalog& catalog,
                                               OrluneCompileReport& report) const
{
    const auto& style = recipe.candidatePlan.fxPlan.reverbStyle;
    if (style == "none" || style.isEmpty())
        return;
    const auto mix = readParam (state, "REVERB_MIX");
    if (!mix.has_value() || *mix <= 0.00001f || readParam (state, "REVERB_BYPASS").value_or (0.0f) >= 0.5f ||
        readParam (state, "AMP_MODE_SWITCH").value_or (0.0f) >= 0.5f)
        return;

    // The reverb's decay to -60 dB, from its size as the Legacy network's comb feedback
    // (0.7 + 0.28 x size) over its mean comb length (31 ms) gives it; a release of up to 45 %
    // of it ends while the reverb is still heard.
    const float size = std::clamp (readParam (state, "REVERB_SIZE").value_or (0.5f), 0.0f, 1.0f);
    const float decaySeconds = -3.0f * 0.0306f / std::log10 (0.7f + 0.28f * size);
    const float longest = std::max (0.3f, 0.45f * decaySeconds);
    const auto row = catalog.find ("RELEASE");
    const auto release = readParam (state, "RELEASE");
    if (!row || !release.has_value() || *release <= longest)
        return;
    if (setApprovedParamNative (state, *row, longest, report))
        report.appliedActions.add ("Reverb tail room: RELEASE " + juce::String (*release, 3) + " -> " +
                                   juce::String (longest, 3) + " s under the " + style + " reverb.");
}
} // namespace orlune::intent
