/*
 * Writes the diagnostic texts in `metrics` that describe guard state, degrade reasons, active
 * features, update rates and host modifiers. It first hashes the policy, surface and
 * rebuild-reason values behind them and returns early when the hash matches the last one, so
 * unchanged state costs no string building. It reads the policy and surface state as they stand,
 * so it belongs after their updates.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSignature.h"

namespace orlune::ui
{
namespace
{
using Family = WavetableAtlasRenderFamily;

juce::String flag (bool on)
{
    return on ? "1" : "0";
}

// A value as the texts print it, in hundredths.
int32_t hundredths (float v) noexcept
{
    // Rounding to the printed precision keeps unseen changes out of the signature: 1.001 and 1.004
    // both count as 100.
    return juce::roundToInt (v * 100.0f);
}
} // namespace

void WavetableAtlasVisualizer::updatePerformanceStateStrings()
{
    const auto& policy = renderPolicy;
    const auto& a = analyzerSurface;
    const auto& s = showcaseSurface;

    // A value newly shown in one of the texts has to be added here as well, or the text would stay
    // old when that value changes.
    WavetableAtlasSignature signature (0x7a3c1d5e9b2f4861ULL);
    signature.add (guardMode).add (policy.family).add (policy.analyticGuard).add (policy.shell);
    signature.add (policy.partialShell).add (policy.showcaseLegal).add (policy.liveLayers).add (policy.backdrop);
    signature.add (policy.negativeSpace).add (policy.heroShellBias).add (policy.captionRail);
    for (const float modifier : {policy.viewportScale, policy.breathScale, policy.tempoScale, policy.shellExposure,
                                 policy.atmosphere, policy.focus})
        signature.add (hundredths (modifier));
    signature.add (a.showDensityField).add (a.showFrameRibbon).add (a.showMicroSpectrum).add (a.showActiveFramePane);
    signature.add (s.showcaseActive).add (s.showcaseLevel).add (s.showcaseGlowEnabled).add (s.showcaseGlintEnabled);
    signature.add (hundredths (s.showcaseMotion)).add (presentation.frontLite).add (cameraOverride).add (viewportShape);
    // The reasons are hashed by their text; looping over pointers avoids copying the strings.
    for (const auto* reason :
         {&geometryRebuildReason, &shellRebuildReason, &densityRebuildReason, &analyzerRebuildReason})
        signature.add ((uint64_t)reason->hashCode64());
    // getNonZero keeps 0 out of the possible results, so a stored 0 cannot match and the texts are
    // built.
    if (signature.getNonZero() == performanceTextsSignature)
        return;
    performanceTextsSignature = signature.getNonZero();

    auto& m = metrics;
    m.guardState = guardMode ? "guard:shell>atmo>density>motion>paint30" : "normal";

    juce::StringArray reasons;
    // The order of the calls below is the order in the text. Outside guard mode, with glow and
    // glint enabled but neither shell nor showcase allowed, the result is
    // "shellOff|showcaseBlocked".
    const auto note = [&reasons] (bool applies, const char* name)
    {
        if (applies)
            reasons.add (name);
    };
    note (guardMode, "guard");
    note (policy.family == Family::GuardMinimal, "guardMinimal");
    note (policy.analyticGuard, "analyticReduced");
    note (a.showDensityField && guardMode, "densityReducedRes");
    note (!s.showcaseGlowEnabled, "atmosphereOff");
    note (!s.showcaseGlintEnabled, "shellSpecularOff");
    note (!policy.shell, "shellOff");
    note (!policy.showcaseLegal, "showcaseBlocked");
    m.degradeReasons = reasons.joinIntoString ("|");

    m.heavyFeatures = "shell=" + flag (policy.shell) + " partialShell=" + flag (policy.partialShell) +
                      " density=" + flag (a.showDensityField) + " ribbon=" + flag (a.showFrameRibbon) +
                      " micro=" + flag (a.showMicroSpectrum) + " pane=" + flag (a.showActiveFramePane) +
                      " atmo=" + flag (s.showcaseGlowEnabled) + " spec=" + flag (s.showcaseGlintEnabled) +
                      " motion=" + juce::String (s.showcaseMotion, 2) + " frontLite=" + flag (presentation.frontLite);

    // The shell rate is worked out from its interval; the other rates are fixed figures for each
    // mode, such as 1 / 0.18, printed as 5.6 Hz, for density under guard.
    m.cadenceState = "src=30Hz class=revision continuity=policy geo~" + juce::String (guardMode ? 10.0 : 18.0, 1) +
                     "Hz shell~" + juce::String (1.0 / getShellCadenceSeconds(), 1) + "Hz density~" +
                     juce::String (guardMode ? 1.0 / 0.18 : 10.0, 1) + "Hz paint=" + (guardMode ? "30Hz" : "60Hz") +
                     " rebuilds=" + geometryRebuildReason + "/" + shellRebuildReason + "/" + densityRebuildReason +
                     "/" + analyzerRebuildReason;

    // "on" needs the hexagon and the same conditions as isBackdropHazeRaised, so the two should
    // change together. A rectangular view with a backdrop stays "armed".
    juce::String backdropState = policy.backdrop ? "armed" : "off";
    if (viewportShape == 1 && policy.backdrop)
    {
        const bool armed = guardMode || policy.family == Family::FallbackPrepared ||
                           policy.family == Family::EmptyState || policy.analyticGuard ||
                           (!s.showcaseActive && !policy.showcaseLegal && !policy.liveLayers);
        backdropState = armed ? "armed" : "on";
    }
    // heroShellBias prints as 0 in guard mode even while the policy still has it set.
    m.hostModifiers =
        "viewport=" + juce::String (policy.viewportScale, 2) + " breath=" + juce::String (policy.breathScale, 2) +
        " tempo=" + juce::String (policy.tempoScale, 2) + " shellExp=" + juce::String (policy.shellExposure, 2) +
        " atm=" + juce::String (policy.atmosphere, 2) + " focus=" + juce::String (policy.focus, 2) +
        " backdrop=" + backdropState + " negSpace=" + flag (policy.negativeSpace) +
        " heroShellBias=" + flag (policy.heroShellBias && !guardMode) + " captionRail=" + flag (policy.captionRail) +
        " camera=" + getCameraOverrideLabel (cameraOverride);
}
} // namespace orlune::ui
