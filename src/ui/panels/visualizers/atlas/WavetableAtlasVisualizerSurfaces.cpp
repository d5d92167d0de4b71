/*
 * Turns the resolved render policy, the shown preview and the camera into two sets of drawing
 * switches and strengths: the analyzer surface and the showcase surface. The analyzer pass builds
 * its opacities from small tables and then multiplies them down or up for host shape, aids, truth,
 * guard mode and camera. The showcase pass starts from a blank state, picks one of a few
 * presentations and then rescales the analyzer's surfaceOpacity, so it has to run after the
 * analyzer pass. Both passes write analyzerSurface, and the later writes win.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"

#include <cmath>

namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using Scan = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;
using Family = WavetableAtlasRenderFamily;
using Level = WavetableAtlasShowcaseLevel;

// The showcase strengths before the camera adjustments, by level, host and shell bias.
struct ShowcaseValues
{
    // The initialisers below are positional, so reordering these fields would silently reassign
    // every number in them.
    float shellOpacity, shellSpecular, glint, stackWeight, accent, glow, motion, scale;
};

// Glow and bias matter only on the prism host; the other host returns before either is read. Bias
// raises the shell opacity, specular and glint and leaves the rest alone.
ShowcaseValues fullHeroValues (bool prism, bool bias, bool glow) noexcept
{
    if (!prism)
        return {0.88f, 0.92f, 0.58f, 0.74f, 0.86f, 0.035f, 0.26f, 1.01f};
    const float g = glow ? 0.06f : 0.028f;
    if (bias)
        return {0.92f, 0.98f, 0.66f, 0.76f, 0.92f, g, 0.34f, 1.04f};
    return {0.88f, 0.94f, 0.60f, 0.76f, 0.92f, g, 0.34f, 1.04f};
}

// Promotion trades shell for stack: on the prism host the shell falls from 0.54 to 0.48 and motion
// from 0.14 to 0.08, while stack weight rises from 0.82 to 0.92 and accent from 0.56 to 0.64.
ShowcaseValues restrainedValues (bool prism, bool promotion) noexcept
{
    if (promotion)
        return prism ? ShowcaseValues{0.48f, 0.56f, 0.20f, 0.92f, 0.64f, 0.012f, 0.08f, 1.04f}
                     : ShowcaseValues{0.40f, 0.50f, 0.16f, 0.88f, 0.58f, 0.008f, 0.05f, 1.01f};
    return prism ? ShowcaseValues{0.54f, 0.58f, 0.24f, 0.82f, 0.56f, 0.015f, 0.14f, 1.04f}
                 : ShowcaseValues{0.46f, 0.52f, 0.18f, 0.80f, 0.50f, 0.008f, 0.08f, 1.01f};
}

void apply (ShowcaseSurfaceState& s, const ShowcaseValues& v) noexcept
{
    s.showcaseShellOpacity = v.shellOpacity;
    s.showcaseShellSpecular = v.shellSpecular;
    s.showcaseGlint = v.glint;
    s.showcaseStackWeight = v.stackWeight;
    s.showcaseAccent = v.accent;
    s.showcaseGlow = v.glow;
    s.showcaseMotion = v.motion;
    s.showcaseScale = v.scale;
}
} // namespace

// A forced diagnostic class wins over the profile. A preview whose profile may not steer is shown
// as Structured, so callers get a usable class without testing the profile themselves.
Class WavetableAtlasVisualizer::getShownClass (const Preview& p) const
{
    if (diagnostics.forceClass)
        return (Class)diagnostics.forcedClass;
    return canSteerByProfile (p) ? p.structureProfile.structureClass : Class::Structured;
}

// A live frame is taken from the preview unless the emphasis is Minimal; otherwise the smoothed
// scan cursor picks the nearest frame. With 9 frames and a cursor of 0.3, 8 * 0.3 = 2.4 gives
// frame 2. An invalid preview yields 0, so callers that index with the result still need their own
// bounds check.
int WavetableAtlasVisualizer::getActiveFrameIndex() const
{
    const auto& r = resampledPreview;
    if (!r.isStructurallyValid())
        return 0;
    if (renderPolicy.emphasis != WavetableAtlasEmphasis::Minimal && hasLiveActiveFrame (r))
        return r.activeFrameIndex;
    const int n = r.frameCount - 1;
    const int m = n >= 2 ? n : 1;
    const int i = (int)std::round ((float)m * clamp01 (cadence.scanCursor));
    // With a single frame m is 1 but n is 0, so a cursor of 0.5 or more would round to 1; the
    // minimum brings it back to frame 0.
    return std::min (i, n);
}

// Steps multiply in sequence, so each later case scales what the earlier ones left. Body level 2
// on a settled prism with aids and a density field gives 0.58 * 1.04 * 0.94, about 0.57, before
// any fallback, guard or camera factor.
void WavetableAtlasVisualizer::updateAnalyzerSurfaceState()
{
    auto& a = analyzerSurface;
    const auto& P = getPreviewInUse();
    const auto truth = getEffectiveTruth();
    const auto& policy = renderPolicy;
    const bool prism = viewportShape == 1, rectangular = !prism, aids = analyzerAidsEnabled;
    const auto k = getShownClass (P);

    a.analyzerSurfaceActive = true;
    a.showModeChip = false;
    a.prismLayout = 0;

    if (P.isStructurallyValid())
    {
        a.showActiveFramePane = aids && rectangular;
        a.showFrameRibbon = aids && policy.ribbonAllowed && rectangular;
        a.showDensityField = policy.densityAllowed;
        a.showMicroSpectrum = aids && policy.microAllowed && rectangular;
    }
    else
    {
        a.showActiveFramePane = a.showFrameRibbon = a.showDensityField = a.showMicroSpectrum = false;
    }
    a.showCaption = aids && rectangular;

    a.echoSuppressed = a.showDensityField || truth == Truth::AnalyticFallback ||
                       policy.family == Family::FallbackPrepared || policy.family == Family::EmptyState;
    // The ghost starts suppressed whatever the policy says; the full hero showcase is the branch
    // below that can lift it.
    a.ghostSuppressed = true;

    static constexpr float emphasisScales[] = {0.70f, 0.82f, 0.94f, 1.0f};
    static constexpr float bodyOpacities[] = {0.30f, 0.42f, 0.58f, 0.70f};
    const int e = (int)policy.emphasis, b = (int)policy.body;
    // The enum values are used as table indices, so their order matters; a value outside the
    // tables falls back to 1.0 here and 0.5 for the body.
    a.emphasisScale = e >= 0 && e < 4 ? emphasisScales[e] : 1.0f;
    a.surfaceOpacity = b >= 0 && b < 4 ? bodyOpacities[b] : 0.5f;
    a.densityOpacity = 0.0f;
    a.microOpacity = 0.0f;

    if (prism)
    {
        const bool settled = truth != Truth::AnalyticFallback && k != Class::Dense && k != Class::Turbulent &&
                             policy.family != Family::RealReduced && policy.family != Family::FallbackPrepared &&
                             P.scanSource == Scan::PreviewFrame;
        a.surfaceOpacity *= settled ? 1.04f : 1.10f;
    }

    const float densityDamp = prism ? 0.94f : 0.90f;
    if (aids)
    {
        if (a.showDensityField)
        {
            a.surfaceOpacity *= densityDamp;
            a.densityOpacity = k == Class::Turbulent ? 0.64f : 0.50f;
        }
    }
    else
    {
        // Without the aids the surface is strengthened to fill the picture, and the density values
        // are the aided ones times 1.06: 0.64 becomes 0.6784 and 0.50 becomes 0.53.
        a.surfaceOpacity *= prism ? 1.12f : 1.18f;
        if (a.showDensityField)
        {
            a.surfaceOpacity *= densityDamp;
            a.densityOpacity = k == Class::Turbulent ? 0.6784f : 0.53f;
        }
    }

    if (a.showMicroSpectrum)
        a.microOpacity = k == Class::HeroSmooth ? 0.36f : k == Class::Structured ? 0.44f : 0.58f;

    if (truth == Truth::AnalyticFallback)
    {
        a.surfaceOpacity *= 0.9f;
        a.densityOpacity *= 0.35f;
        a.microOpacity *= 0.68f;
        a.echoSuppressed = true;
    }

    if (guardMode)
    {
        a.surfaceOpacity *= 0.94f;
        a.densityOpacity *= 0.78f;
        a.microOpacity *= 0.86f;
    }

    // This comes after the density and micro values are set because it clears them again. The
    // emphasis is lifted and limited: 0.70 becomes 0.886, while 1.0 would reach 1.24 and is held
    // at 1.18.
    if (cameraOverride == WavetableAtlasCameraOverride::TrueIsometric)
    {
        a.surfaceOpacity *= prism ? 0.62f : 0.66f;
        a.showFrameRibbon = a.showDensityField = a.showMicroSpectrum = a.showCaption = false;
        a.densityOpacity = a.microOpacity = 0.0f;
        a.emphasisScale = juce::jlimit (0.86f, 1.18f, 1.18f * a.emphasisScale + 0.06f);
        a.echoSuppressed = a.ghostSuppressed = true;
    }

    a.surfaceOpacity = clamp01 (a.surfaceOpacity);
    a.prismLayout = prism ? 1 : 0;

    // Tests the stored preview as well as the truth, so the surface is blanked only when both say
    // there is nothing to show. It follows the clamp and all the scaling, so no later factor in
    // this method touches the zeros.
    if (truth == Truth::Empty && !preview.isStructurallyValid())
    {
        a.surfaceOpacity = a.densityOpacity = a.microOpacity = 0.0f;
        a.showActiveFramePane = a.showFrameRibbon = a.showDensityField = a.showMicroSpectrum = false;
    }

    auto& m = metrics;
    m.analyzerActive = true;
    m.showcaseActive = showcaseSurface.showcaseActive;
    m.showcaseRequested = wantsShowcaseSurface();
    m.showcaseLegal = policy.showcaseLegal;
    m.showcaseTierLabel = getShowcaseLevelLabel (showcaseSurface.showcaseLevel);
    m.showcaseShellOpacity = showcaseSurface.showcaseShellOpacity;
    m.showcaseMotion = showcaseSurface.showcaseMotion;
    m.showcaseWhy = showcaseSurface.showcaseReason;
    m.showcaseLegality = getShowcaseLegalityLabel (policy.showcaseLegal);
    m.densityFieldShown = a.showDensityField;
    m.frameRibbonShown = a.showFrameRibbon;
    m.microSpectrumShown = a.showMicroSpectrum;
    m.activeFramePaneShown = a.showActiveFramePane;
}

void WavetableAtlasVisualizer::updateShowcaseSurfaceState()
{
    auto& s = showcaseSurface;
    auto& a = analyzerSurface;
    const auto& policy = renderPolicy;
    const auto& P = getPreviewInUse();
    // Clearing first means a branch that sets only a reason leaves the showcase inactive, with no
    // switch carried over from the last call.
    s = ShowcaseSurfaceState{};

    if (!P.isStructurallyValid() || policy.analyticGuard || policy.family == Family::EmptyState)
    {
        // Here the downgrade reason is preferred and the block reason is the substitute; the final
        // else further down prefers them the other way round.
        s.showcaseReason = policy.downgradeReason.isNotEmpty() ? policy.downgradeReason : policy.blockReason;
        return;
    }

    const bool prism = policy.host == WavetableAtlasHostKind::PrismPremium;
    const bool isometric = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    const bool hero = wantsHeroShowcase (preview);
    // Excluding hero keeps the cases apart: a hero preview that lacks legality or a full shell
    // does not drop to the structured branch, and can be shown only through the isometric
    // promotion.
    const bool structured = !hero && !guardMode && isStructuredShowcaseCandidate (preview);
    const bool shellAny = policy.shell || policy.partialShell;
    const bool glow = prism && policy.backdrop && !guardMode;
    const bool bias = prism && policy.heroShellBias && !guardMode;

    // The restrained showcase and the isometric promotion share their switches.
    const auto restrain = [&] (float prismGain, float rectangularGain, bool promotion)
    {
        s.showcaseActive = true;
        s.showcaseLevel = Level::Restrained;
        s.showcaseShell = shellAny;
        // A partial shell is enough for showcaseShell, but the solid shell and the glint need the
        // full one.
        s.showcaseSolidShell = s.showcaseGlintEnabled = policy.shell;
        s.showcaseMaterials = true;
        s.showcaseEcho = s.showcaseMotionBoost = s.showcaseGhost = false;
        s.showcaseGlowEnabled = glow && policy.liveLayers;
        apply (s, restrainedValues (prism, promotion));
        a.surfaceOpacity = clamp01 (a.surfaceOpacity * (prism ? prismGain : rectangularGain));
        a.echoSuppressed = a.ghostSuppressed = true;
    };

    if (hero && policy.showcaseLegal && policy.shell)
    {
        s.showcaseActive = true;
        s.showcaseLevel = Level::FullHero;
        s.showcaseShell = s.showcaseSolidShell = s.showcaseGlintEnabled = s.showcaseMaterials = true;
        s.showcaseMotionBoost = true;
        s.showcaseEcho = policy.echoTrail;
        s.showcaseGlowEnabled = glow;
        s.showcaseGhost = policy.unisonGhost;
        apply (s, fullHeroValues (prism, bias, glow));
        a.surfaceOpacity = clamp01 (a.surfaceOpacity * (prism ? 1.12f : 1.05f));
        a.echoSuppressed = !policy.echoTrail;
        a.ghostSuppressed = !policy.unisonGhost;
    }
    else if (structured && shellAny)
    {
        restrain (1.06f, 1.01f, false);
    }
    else if (isometric && P.truth == ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::RealPreview &&
             P.sourceValid && P.fresh && !guardMode &&
             (P.structureProfile.structureClass == Class::HeroSmooth ||
              P.structureProfile.structureClass == Class::Structured))
    {
        // Reached even when no shell is allowed; the showcase is then active with its shell
        // switches off. The class test above reads the profile directly, so a forced diagnostic
        // class has no effect on it.
        restrain (1.06f, 1.03f, true);
        static const juce::String promotion{"isometricPresentationPromotion"};
        s.showcaseReason = promotion;
    }
    else
    {
        s.showcaseReason = policy.blockReason.isNotEmpty() ? policy.blockReason : policy.downgradeReason;
    }

    if (!s.showcaseActive)
        return;
    // Applies on top of whichever showcase was chosen. A biased prism hero goes from a shell
    // opacity of 0.92 to about 0.70, and its accent of 0.92 would become 1.0168, which is why that
    // result is clamped.
    if (isometric)
    {
        s.showcaseShell = shellAny;
        s.showcaseSolidShell = policy.shell && !policy.analyticGuard;
        s.showcaseGlintEnabled = policy.shell;
        s.showcaseMaterials = true;
        s.showcaseShellOpacity *= prism ? 0.76f : 0.80f;
        s.showcaseShellSpecular *= 0.90f;
        s.showcaseGlint *= 0.74f;
        s.showcaseStackWeight *= prism ? 1.0f : 0.98f;
        s.showcaseAccent = clamp01 (1.04f * s.showcaseAccent + 0.06f);
        a.surfaceOpacity *= prism ? 1.0f : 0.98f;
    }
    // An active showcase takes over from the analyzer panes and the caption. The density field is
    // not in this list and keeps the state the analyzer pass gave it.
    a.showActiveFramePane = a.showFrameRibbon = a.showMicroSpectrum = a.showCaption = false;
    a.surfaceOpacity = clamp01 (a.surfaceOpacity);
}
} // namespace orlune::ui
