/*
 * Turns the shown preview, the render policy and the two surface structs into one set of colours,
 * gains, targets, labels and font sizes in continuityState, then eases analyzerSurface and
 * showcaseSurface towards those targets. A signature taken at the start ends the call early when
 * it equals the last one. Some of the eased values are themselves signed, so one change of state
 * is worked off over several calls. Guard mode acts twice, on the targets before the easing and on
 * the eased values after it.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSignature.h"

namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using Family = WavetableAtlasRenderFamily;

// An empty state wins over the class, and a class value outside 0..3 reads as "Structured", so the
// array index stays in range. The labels are static, which keeps the returned reference valid
// after the call.
const juce::String& classLabelOf (bool empty, Class k)
{
    static const juce::String labels[] = {"Hero", "Structured", "Dense", "Turbulent", "Empty"};
    if (empty)
        return labels[4];
    const int i = (int)k;
    return labels[i >= 0 && i < 4 ? i : 1];
}

// A truth value other than the two tested here gives "WT NO DATA".
const juce::String& badgeTextOf (Truth truth)
{
    static const juce::String texts[] = {"WT NO DATA", "WT REAL", "WT ESTIMATED"};
    return texts[truth == Truth::RealPreview ? 1 : truth == Truth::AnalyticFallback ? 2 : 0];
}
} // namespace

void WavetableAtlasVisualizer::updateContinuityState()
{
    const auto truth = getEffectiveTruth();
    const auto& P = getPreviewInUse();
    const auto& policy = renderPolicy;
    auto& a = analyzerSurface;
    auto& s = showcaseSurface;
    const auto k = getShownClass (P);

    WavetableAtlasSignature signature ((uint64_t)0x9fb21c651e98df25 + (uint64_t)(int64_t)truth);
    signature.add (P.scanSource).add (k).add (policy.family).add (policy.profile).add (s.showcaseLevel);
    signature.add (policy.host).add (guardMode).add (a.showDensityField).add (s.showcaseActive);
    signature.add (P.sourceValid).add (P.fresh);
    signature.add (accentPrimary.getARGB()).add (accentSecondary.getARGB()).add (screenBase.getARGB());
    // These four are inputs and are also changed by the easing below. While a call still moves
    // them, the next call sees a different signature and takes another step; once they settle,
    // calls return early.
    signature.add (a.emphasisScale).add (a.surfaceOpacity).add (s.showcaseShellOpacity).add (s.showcaseMotion);
    if (signature.get() == continuitySignature)
        return;
    // Holds the values from before the easing. Signing them after it would make the next call
    // match at once and stop the easing after one step.
    continuitySignature = signature.get();
    const double startMs = nowMs();

    // empty and fallback can both be true, since truth and policy family are tested separately,
    // and busy can join showcase. The order of the tests in each chain below therefore decides:
    // strokeGain takes 1.54 for a dense showcase, while bodyTarget takes the busy 0.34.
    const bool empty = truth == Truth::Empty || policy.family == Family::EmptyState;
    const bool fallback = truth == Truth::AnalyticFallback || policy.family == Family::FallbackPrepared;
    const bool showcase = !empty && !fallback && s.showcaseActive;
    const bool dense = k == Class::Dense, turbulent = k == Class::Turbulent, busy = dense || turbulent;
    const bool prism = policy.host == WavetableAtlasHostKind::PrismPremium;
    const bool settledSource = P.fresh && P.sourceValid;

    auto& c = continuityState;
    const auto a1 = accentPrimary, a2 = accentSecondary, bg = screenBase;
    const juce::Colour steel (150, 166, 188), mist (176, 186, 200), ink (244, 247, 252);
    c.paletteMuted = bg.interpolatedWith (steel, 0.10f).brighter (0.04f);
    c.paletteFallback = a1.interpolatedWith (bg, 0.22f).interpolatedWith (mist, 0.58f);
    // Built from paletteMuted or paletteFallback, so those two must be set first.
    c.palettePrimary = empty      ? c.paletteMuted.interpolatedWith (a1, 0.06f)
                       : fallback ? c.paletteFallback.interpolatedWith (a1, 0.16f)
                       : busy     ? a1.interpolatedWith (bg, 0.08f)
                                  : a1;
    c.paletteSecondary = fallback ? a2.interpolatedWith (mist, 0.30f).interpolatedWith (steel, 0.08f)
                         : busy   ? a2.interpolatedWith (ink, 0.04f)
                                  : a2;
    c.paletteHighlight = ink;
    c.paletteBase = bg.interpolatedWith (steel, prism ? 0.05f : 0.03f);
    c.paletteShade = a1.interpolatedWith (bg.interpolatedWith (steel, 0.26f), dense ? 0.20f : 0.10f);
    c.paletteGloss = a2.interpolatedWith (ink, turbulent ? 0.12f : 0.05f);

    c.strokeGain = empty ? 1.06f : showcase ? 1.54f : busy ? 1.38f : fallback ? 1.24f : 1.22f;
    c.styleGlow = fallback ? 0.74f : busy ? 0.78f : showcase ? 0.84f : 0.82f;
    c.emphasisTarget = empty ? 1.10f : showcase ? 1.40f : busy ? 1.34f : fallback ? 1.24f : 1.16f;
    c.surfaceStrength = empty ? 1.10f : fallback ? 1.22f : showcase ? 1.34f : busy ? 1.28f : 1.16f;
    c.shellTarget = (empty || fallback) ? 0.0f
                    : showcase          ? (s.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero ? 0.76f : 0.5f)
                                        : 0.08f;
    c.densityTarget = dense ? 0.78f : turbulent ? 0.86f : fallback ? 0.20f : 0.0f;
    c.pulseAmount = empty ? 0.0f : showcase ? 0.12f : fallback ? 0.04f : 0.06f;
    c.captionAlpha = !empty && !fallback && settledSource ? 0.90f : 1.0f;
    c.bodyTarget = fallback ? 0.26f : busy ? 0.34f : showcase ? 0.42f : 0.40f;
    c.scanStrength = busy ? 0.62f : showcase ? 0.72f : fallback ? 0.38f : 0.54f;
    c.motionTarget = busy ? 0.20f : showcase ? 0.28f : 0.18f;
    c.pulseEnabled = !empty && prism;
    c.distanceTrim = prism ? 0.92f : 1.0f;
    c.distanceTrimEnabled = showcase;
    c.captionFontSize = prism ? 9.4f : 9.0f;
    c.captionShadeAlpha = fallback || !settledSource ? 0.34f : 0.20f;
    c.labelFontSize = prism ? 10.4f : 10.0f;
    c.statusFontSize = prism ? 10.2f : 10.0f;
    c.cameraScaleTrim = (prism ? 0.99f : 1.0f) * policy.viewportScale;
    c.cameraLift = prism ? 1.04f : 1.0f;
    c.cameraSpread = (prism ? 1.03f : 1.0f) * policy.breathScale;
    c.pulseScale = prism ? 1.04f : 1.0f;
    c.shellExposureTrim = (showcase ? 1.02f : 1.0f) * policy.shellExposure;
    c.cameraYawBias = prism ? 1.08f : 1.04f;
    c.classLabel = classLabelOf (empty, k);
    c.badgeText = badgeTextOf (truth);

    // Lowers the targets before the easing reads them: a FullHero shell target of 0.76 becomes
    // 0.684.
    if (guardMode)
    {
        c.pulseAmount *= 0.78f;
        c.shellTarget *= 0.9f;
        c.scanStrength *= 0.9f;
    }

    // The surface values move towards the new targets.
    s.showcaseShellOpacity = clamp01 (0.24f * s.showcaseShellOpacity + 0.76f * c.shellTarget * c.shellExposureTrim);
    s.showcaseScale = juce::jlimit (0.86f, 1.22f, 0.28f * s.showcaseScale + 0.72f * c.cameraLift);
    // The weights of old value and target add up to 1 in these steps, so a value that meets no
    // limit settles on its target. For a showcase on the Prism host the target is 1.40 * 1.08 =
    // 1.512, and a start at 1.0 goes to 1.461, then 1.507.
    a.emphasisScale = juce::jlimit (1.0f, 1.58f, 0.10f * a.emphasisScale + 0.90f * c.emphasisTarget * c.cameraYawBias);
    a.surfaceOpacity = juce::jlimit (0.08f, 0.64f, 0.12f * a.surfaceOpacity + 0.88f * c.bodyTarget);
    a.densityOpacity = clamp01 (0.16f * a.densityOpacity + 0.84f * c.densityTarget);
    a.microOpacity = clamp01 (0.12f * a.microOpacity + 0.88f * (0.34f * c.scanStrength + 0.12f));
    s.showcaseShellSpecular =
        juce::jlimit (0.0f, 1.16f, 0.22f * s.showcaseShellSpecular + 0.78f * (0.46f * c.surfaceStrength + 0.42f));
    s.showcaseGlint = clamp01 (0.24f * s.showcaseGlint + 0.76f * (0.36f * c.scanStrength + 0.10f));
    s.showcaseStackWeight =
        juce::jlimit (0.52f, 0.92f, 0.16f * s.showcaseStackWeight + 0.84f * (0.18f * c.bodyTarget + 0.56f));
    s.showcaseAccent = clamp01 (0.10f * s.showcaseAccent + 0.90f * c.surfaceStrength * c.cameraYawBias);
    s.showcaseGlow = clamp01 (0.18f * s.showcaseGlow + 0.82f * c.pulseAmount * c.pulseScale);
    s.showcaseMotion = clamp01 (0.26f * s.showcaseMotion + 0.74f * c.motionTarget);
    // Can clear the flag but not set it; outside a showcase the boost ends here.
    s.showcaseMotionBoost = s.showcaseMotionBoost && c.distanceTrimEnabled;

    // Runs after the easing, so the lowered values are what the next call starts from. With a
    // motion target of 0.28 the motion settles near 0.080 instead of 0.28.
    if (guardMode)
    {
        s.showcaseGlintEnabled = s.showcaseGlowEnabled = s.showcaseMotionBoost = false;
        c.distanceTrimEnabled = false;
        s.showcaseMotion *= 0.35f;
        s.showcaseGlow = 0.0f;
        s.showcaseShellSpecular *= 0.72f;
        s.showcaseGlint *= 0.25f;
    }

    metrics.continuityMs = nowMs() - startMs;
    metrics.continuityMsAvg = 0.9 * metrics.continuityMsAvg + 0.1 * metrics.continuityMs;
}
} // namespace orlune::ui
