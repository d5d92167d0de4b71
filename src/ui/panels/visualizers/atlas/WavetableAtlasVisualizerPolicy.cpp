/*
 * Decides from the preview's truth, freshness and structure scores which kind of scene may be
 * drawn, with which layers, camera and sampling budget. resolveRenderPolicyIfNeeded compares a
 * hash of its inputs, builds a new policy in ordered stages, swaps it into renderPolicy and marks
 * the dependent caches dirty. The showcase tests feed that decision, while the label and alpha
 * functions read its outcome. Those readers need a resolved policy, and the alpha scales also need
 * current analyzer and showcase surfaces.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSignature.h"

#include <algorithm>
#include <cmath>

namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using Scan = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;
using Family = WavetableAtlasRenderFamily;
using Emphasis = WavetableAtlasEmphasis;
using Body = WavetableAtlasBodyLevel;
using Projection = WavetableAtlasProjection;
using Profile = WavetableAtlasRenderProfile;

// A score as the thresholds read it: NaN and negative values count as 0, values above 1 as 1.
float unitScore (float v) noexcept
{
    // A comparison with NaN is false, so NaN takes the 0 branch; testing for v <= 0 first would
    // let it through.
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

// The policy's texts, made once so that storing them in a policy allocates nothing.
struct PolicyTexts
{
    const juce::String emptyState{"empty_state"}, emptyPreview{"emptyPreview"},
        truthOrSourceInvalid{"truthOrSourceInvalid"};
    const juce::String fallbackPrepared{"fallback_prepared"}, analyticFallback{"analyticFallback"},
        truthNotReal{"truthNotReal"};
    const juce::String realReduced{"real_reduced"}, stalePreview{"stalePreview"}, previewNotFresh{"previewNotFresh"},
        structureUnavailable{"structureUnavailable"}, noClassification{"truthLedDefaultNoClassification"};
    const juce::String heroDefault{"hero_preserving_default"}, heroWorthLow{"heroShellWorthTooLow"},
        heroConfidenceLow{"heroConfidenceTooLow"};
    const juce::String structuredBalanced{"structured_balanced"}, structuredWorthLow{"structuredShellWorthTooLow"},
        structuredConfidenceLow{"structuredConfidenceTooLow"};
    const juce::String densePrepared{"dense_prepared"}, denseBlocks{"denseBlocksShell"};
    const juce::String turbulentPrepared{"turbulent_prepared"}, turbulentBlocks{"turbulentBlocksShell"};
    const juce::String guardMinimal{"guard_minimal"}, guardModeReason{"guardMode"}, guardBudget{"guardBudget"};
    const juce::String emptyStateLabel{"EMPTY_STATE"}, analyticGuardLabel{"ANALYTIC_GUARD"},
        depthShowcaseLabel{"DEPTHSHOWCASE"}, frontReadableLabel{"FRONTREADABLE"};
};

const PolicyTexts& texts()
{
    // Built on the first call and kept for the rest of the run, so the references handed out stay
    // valid.
    static const PolicyTexts instance;
    return instance;
}

bool isFallbackOrEmpty (Family family) noexcept
{
    return family == Family::FallbackPrepared || family == Family::EmptyState;
}
} // namespace

// The diagnostic switches win over the data, and forced empty wins over forced estimated. A
// preview marked Empty that still has a valid structure is judged by isEstimated instead.
WavetableAtlasVisualizer::PreviewTruth WavetableAtlasVisualizer::getEffectiveTruth() const
{
    if (diagnostics.forceEmpty)
        return Truth::Empty;
    if (diagnostics.forceEstimated)
        return Truth::AnalyticFallback;
    if (preview.truth != Truth::Empty)
        return preview.truth;
    if (preview.isStructurallyValid())
        return preview.isEstimated ? Truth::AnalyticFallback : Truth::RealPreview;
    return Truth::Empty;
}

// Returns a reference to a member, not a copy, so its contents can change with the next rebuild.
const WavetableAtlasVisualizer::Preview& WavetableAtlasVisualizer::getPreviewInUse() const
{
    return resampledPreview.isStructurallyValid() ? resampledPreview : preview;
}

// Live layers need a real, final stack of at least two frames and an active frame that lies within
// it; a scan position from another source does not count.
bool WavetableAtlasVisualizer::hasLiveActiveFrame (const Preview& p)
{
    return p.isStructurallyValid() && p.truth == Truth::RealPreview && p.frameCount >= 2 && p.samplesPerFrame > 0 &&
           p.realFrameStack && !p.provisional && p.hasActiveFrame && p.scanSource == Scan::PreviewFrame &&
           p.activeFrameIndex >= 0 && p.activeFrameIndex < p.frameCount;
}

// Diagnostics can switch the profile off here, which sends a fresh, real preview down the path
// without classification.
bool WavetableAtlasVisualizer::canSteerByProfile (const Preview& p) const
{
    return !diagnostics.structureProfileDisabled && ORLUNE::Visualization::Atlas::canUseStructureProfile (p);
}

bool WavetableAtlasVisualizer::wantsHeroShowcase (const Preview& p) const
{
    if (guardMode || p.truth != Truth::RealPreview || !p.sourceValid || !p.fresh || !canSteerByProfile (p))
        return false;
    const auto& f = p.structureProfile;
    const auto k = f.structureClass;
    // The short route: a smooth class passes on worthiness and confidence alone.
    if (k == Class::HeroSmooth && f.shellWorthiness >= 0.38f && f.confidence >= 0.52f)
        return true;
    // The second route accepts slightly lower scores and the Structured class, but adds shape
    // limits. The worst of the four scores decides, and it may not exceed about 0.48. A HeroSmooth
    // profile with worthiness 0.36 and confidence 0.55 fails above and can still pass here if it
    // is continuous and calm enough.
    const float roughest = std::max ({f.outlierEnergy, f.volatility, f.flatness, f.roughness});
    return (k == Class::HeroSmooth || k == Class::Structured) && f.confidence >= 0.50f && f.shellWorthiness >= 0.34f &&
           f.continuity >= 0.68f && 1.0f - roughest >= 0.52f && f.zeroCrossDensity <= 0.46f &&
           f.centroidJitter <= 0.36f;
}

// Asks for more confidence and worthiness than the second hero route but tolerates rougher
// material, up to 0.64. Guard mode is not tested here; wantsShowcaseSurface adds that.
bool WavetableAtlasVisualizer::isStructuredShowcaseCandidate (const Preview& p) const
{
    if (p.truth != Truth::RealPreview || !p.sourceValid || !p.fresh || !canSteerByProfile (p))
        return false;
    const auto& f = p.structureProfile;
    const float roughest = std::max ({f.outlierEnergy, f.volatility, f.flatness, f.roughness});
    return f.structureClass == Class::Structured && f.confidence >= 0.54f && f.shellWorthiness >= 0.36f &&
           roughest <= 0.64f && f.centroidJitter <= 0.40f && f.continuity >= 0.60f;
}

bool WavetableAtlasVisualizer::wantsShowcaseSurface() const
{
    if (wantsHeroShowcase (preview))
        return true;
    return !guardMode && isStructuredShowcaseCandidate (preview);
}

// Works in stages that build on one another: shared inputs, scene path, forced family, guard mode,
// showcase limits, shell, then storing. Later stages override earlier ones, so moving one changes
// the outcome.
void WavetableAtlasVisualizer::resolveRenderPolicyIfNeeded()
{
    const auto truth = getEffectiveTruth();
    const auto& p = preview;
    const auto& f = p.structureProfile;
    const auto& d = diagnostics;

    // An input newly used below has to be added here, or the old policy stays in force when it
    // changes. Profile scores not listed, such as continuity, count through the revisions, so a
    // changed profile must come with a new revision.
    WavetableAtlasSignature signature ((uint64_t)0x51ed270b27cd8c45 + (uint64_t)(int64_t)truth);
    signature.add (p.previewRevision).add (p.sourceRevision).add (p.sourceGeneration).add (p.tableRevision);
    signature.add (p.sourceValid).add (p.fresh).add (p.scanSource).add (p.oscIndex);
    signature.add (quality).add (guardMode).add (requestedProfile).add (requestedProjection).add (viewportShape);
    signature.add (d.structureProfileDisabled).add (d.forceEstimated).add (d.forceEmpty);
    // While no class is forced, -1 stands in, so changing the unused forced value does not trigger
    // a new policy.
    signature.add (d.forceClass ? d.forcedClass : -1).add (d.forceFamily).add (d.forcedFamily);
    signature.add (f.analysisValid).add (f.structureClass).add (f.analysisRevision).add (f.sourcePreviewRevision);
    signature.add (f.confidence).add (f.shellWorthiness);
    // A stored policy has a revision other than 0, so the second test lets the first call through
    // whatever the hash.
    if (signature.get() == policyInputSignature && renderPolicy.policyRevision != 0)
        return;
    policyInputSignature = signature.get();
    // Taken after the early return, so policyMs keeps the cost of the last real resolve.
    const double startMs = nowMs();

    const auto& t = texts();
    WavetableAtlasRenderPolicy next;

    // Shared inputs.
    const bool showcase = wantsShowcaseSurface();
    const bool realFreshValid = truth == Truth::RealPreview && p.sourceValid && p.fresh;
    const bool usable = realFreshValid && canSteerByProfile (p);
    // Without a usable profile the class falls back to Structured. A forced class replaces it in
    // both cases, but picks a scene path only when the profile is usable, because that is tested
    // earlier.
    auto k = usable ? f.structureClass : Class::Structured;
    if (d.forceClass)
        k = (Class)d.forcedClass;
    const float conf = unitScore (f.confidence), worth = unitScore (f.shellWorthiness);
    // HeroSmooth qualifies by class alone; Structured needs both scores, so confidence 0.60 with
    // worthiness 0.63 passes and 0.60 with 0.61 does not.
    const bool heroFlag =
        usable && (k == Class::HeroSmooth || (k == Class::Structured && conf >= 0.58f && worth >= 0.62f));
    const auto scan = p.scanSource;
    const auto defaultEmphasis = scan == Scan::PreviewFrame ? Emphasis::Hero
                                 : scan != Scan::None       ? Emphasis::Guarded
                                                            : Emphasis::Minimal;
    const bool highDpi = quality == WavetableAtlasQuality::HighDPI;
    // Guard mode adds 2 and high DPI adds 1, so the four combinations map to 0 to 3; guard mode
    // with high DPI gives 3.
    next.budgetTier = (WavetableAtlasBudgetTier)((guardMode ? 2 : 0) + (highDpi ? 1 : 0));
    if (viewportShape == 1)
    {
        // Besides these modifiers, the host kind gives the two well-formed scenes 8 % more frames
        // further down: 24 become 26.
        next.host = WavetableAtlasHostKind::PrismPremium;
        next.viewportScale = 1.18f;
        next.breathScale = 1.10f;
        next.tempoScale = 0.92f;
        next.shellExposure = 1.10f;
        next.atmosphere = 1.08f;
        next.focus = 1.08f;
        next.backdrop = next.negativeSpace = next.heroShellBias = true;
    }
    // Guard mode has its own budgets, whatever the quality setting.
    next.resampleFrames = guardMode ? guardFrameBudget : frameBudget[highDpi ? 1 : 0];
    next.resamplePoints = guardMode ? guardPointBudget : pointBudget[highDpi ? 1 : 0];
    // Anything below 2, zero and negative values included, becomes a budget of 1.
    if (next.resampleFrames < 2)
        next.resampleFrames = 1;
    if (next.resamplePoints < 2)
        next.resamplePoints = 1;

    // The scene path: the first that applies.
    bool shellCand = false, partialCand = false, premiumCand = false, heroDefault = true;
    // A requested projection of value 0 is raised to 1 for the two classes that use this; higher
    // values stand.
    const auto requestedAtLeastBalanced = (Projection)std::max ((int)requestedProjection, 1);
    // Sets the eight fields that each path must choose. The other flags keep their defaults unless
    // the branch sets them after the call.
    const auto scene = [&next] (Family family, const juce::String& templateName, const juce::String& downgrade,
                                const juce::String& block, Emphasis emphasis, Body body, Projection projection,
                                Profile profile)
    {
        next.family = family;
        next.templateName = templateName;
        next.downgradeReason = downgrade;
        next.blockReason = block;
        next.emphasis = emphasis;
        next.body = body;
        next.projection = projection;
        next.profile = profile;
    };
    const juce::String none;
    // The order carries meaning: each later branch relies on the earlier tests having failed. From
    // the freshness test on, the truth is RealPreview and the source is valid.
    if (truth == Truth::Empty || !p.sourceValid)
    {
        scene (Family::EmptyState, t.emptyState, t.emptyPreview, t.truthOrSourceInvalid, Emphasis::Minimal, Body::None,
               Projection::AnalyticFlat, Profile::FrontReadable);
        next.analyticGuard = true;
        heroDefault = false;
    }
    else if (truth != Truth::RealPreview)
    {
        scene (Family::FallbackPrepared, t.fallbackPrepared, t.analyticFallback, t.truthNotReal,
               scan != Scan::None ? Emphasis::Guarded : Emphasis::Minimal, Body::Reduced, Projection::AnalyticFlat,
               Profile::FrontReadable);
        next.analyticGuard = true;
        next.ribbonRequested = !showcase;
        heroDefault = false;
    }
    else if (!p.fresh)
    {
        scene (Family::RealReduced, t.realReduced, t.stalePreview, t.previewNotFresh, defaultEmphasis, Body::Reduced,
               Projection::AnalyticFlat, Profile::FrontReadable);
        next.analyticGuard = true;
    }
    else if (!usable)
    {
        // Real and fresh but without a class to steer by: unlike the stale path it sets no
        // analytic guard, so it keeps a camera.
        scene (Family::RealReduced, t.realReduced, t.structureUnavailable, t.noClassification, defaultEmphasis,
               Body::Balanced, Projection::BalancedCamera, Profile::FrontReadable);
        next.echoTrail = next.unisonGhost = scan == Scan::PreviewFrame;
    }
    else if (k == Class::HeroSmooth)
    {
        // Worthiness 0.60 with confidence 0.80 is not strong, so there is no full shell, but a
        // partial one remains possible from 0.58. When both scores fall short, the block reason
        // names worthiness.
        const bool strong = conf >= 0.55f && worth >= 0.70f;
        scene (Family::LegacyHeroPreserving, t.heroDefault, none,
               strong ? none : (worth < 0.70f ? t.heroWorthLow : t.heroConfidenceLow),
               scan == Scan::PreviewFrame ? Emphasis::Hero : Emphasis::Strong, Body::Premium, requestedAtLeastBalanced,
               requestedProfile);
        shellCand = strong;
        partialCand = strong || worth >= 0.58f;
        premiumCand = heroFlag && strong;
        next.liveLayers = strong || requestedProfile == Profile::DepthShowcase;
        next.echoTrail = scan == Scan::PreviewFrame;
        next.unisonGhost = scan == Scan::PreviewFrame && next.liveLayers;
        next.ribbonRequested = !showcase;
    }
    else if (k == Class::Structured)
    {
        // Worthiness 0.55 with confidence 0.60 misses the full shell, keeps the partial one and
        // gets the Balanced body with the worthiness reason.
        const bool strongS = worth >= 0.64f && conf >= 0.58f;
        scene (Family::StructuredBalanced, t.structuredBalanced, none,
               strongS ? none : (worth < 0.64f ? t.structuredWorthLow : t.structuredConfidenceLow),
               scan == Scan::PreviewFrame ? Emphasis::Strong
               : scan == Scan::LiveScan   ? Emphasis::Guarded
                                          : Emphasis::Minimal,
               strongS ? Body::Premium : Body::Balanced, requestedAtLeastBalanced, requestedProfile);
        shellCand = strongS;
        partialCand = conf >= 0.52f && worth >= 0.52f;
        premiumCand = heroFlag;
        next.liveLayers = heroFlag || strongS || requestedProfile == Profile::DepthShowcase;
        next.echoTrail = scan == Scan::PreviewFrame;
        next.unisonGhost = scan == Scan::PreviewFrame && next.liveLayers;
        next.ribbonRequested = !showcase;
        next.microRequested = !showcase && conf >= 0.48f;
    }
    else if (k == Class::Dense || k == Class::Turbulent)
    {
        const bool dense = k == Class::Dense;
        scene (dense ? Family::DensePrepared : Family::TurbulentPrepared, dense ? t.densePrepared : t.turbulentPrepared,
               none, dense ? t.denseBlocks : t.turbulentBlocks, defaultEmphasis, dense ? Body::Balanced : Body::Reduced,
               Projection::BalancedCamera, Profile::FrontReadable);
        next.echoTrail = dense && scan == Scan::PreviewFrame && conf >= 0.45f;
        // These classes leave the shell candidates false and ask for all three analyzer views
        // instead, with or without a showcase; the showcase check comes later.
        next.densityRequested = next.ribbonRequested = next.microRequested = true;
    }
    else
    {
        scene (Family::LegacyHeroPreserving, t.heroDefault, none, none, defaultEmphasis, Body::Balanced,
               requestedProjection, requestedProfile);
    }

    // Replaces family and template name alone; flags set by the path above stay. Guard mode still
    // overrides the forced family.
    if (d.forceFamily)
    {
        next.family = (Family)d.forcedFamily;
        next.templateName = "debug_forced_" + getFamilyLabel (next.family);
    }

    // Guard mode keeps the scene minimal whatever the path.
    if (guardMode)
    {
        next.family = Family::GuardMinimal;
        next.templateName = t.guardMinimal;
        // Reasons given by the scene path are kept, so the text shows the earlier cause and not
        // just guard mode.
        if (next.downgradeReason.isEmpty())
            next.downgradeReason = t.guardModeReason;
        if (next.blockReason.isEmpty())
            next.blockReason = t.guardBudget;
        // Relies on the order of the Emphasis values: weaker ones are raised to Strong, while a
        // stronger one stays.
        next.emphasis = std::max (next.emphasis, Emphasis::Strong);
        next.body = Body::Reduced;
        next.projection = next.analyticGuard ? Projection::AnalyticFlat : Projection::BalancedCamera;
        next.profile = Profile::FrontReadable;
        // Clearing the candidates here also rules out shell, premium camera and legal showcase
        // below, since they are derived from them.
        shellCand = partialCand = premiumCand = false;
        next.liveLayers = next.echoTrail = next.unisonGhost = false;
    }

    // The Prism host shows a few more slices of the well-formed scenes.
    if (!guardMode && next.host == WavetableAtlasHostKind::PrismPremium &&
        (next.family == Family::LegacyHeroPreserving || next.family == Family::StructuredBalanced) &&
        next.resampleFrames > 0)
        next.resampleFrames =
            std::max (next.resampleFrames, (int32_t)std::nearbyint ((float)next.resampleFrames * 1.08f));

    // Without a showcase the profile becomes front readable whatever was requested, and a premium
    // camera drops to the balanced one.
    if (!showcase)
    {
        next.profile = Profile::FrontReadable;
        if (isFallbackOrEmpty (next.family) || next.analyticGuard)
            next.projection = Projection::AnalyticFlat;
        else if (next.projection == Projection::PremiumCamera)
            next.projection = Projection::BalancedCamera;
    }
    // What was requested is kept beside what is allowed; an active showcase wish blocks all three
    // views.
    next.densityAllowed = next.densityRequested && !showcase;
    next.ribbonAllowed = next.ribbonRequested && !showcase;
    next.microAllowed = next.microRequested && !showcase;
    const bool framedScene = next.family == Family::LegacyHeroPreserving || next.family == Family::StructuredBalanced;
    // heroDefault is false just on the empty and fallback paths, so hero can be false there alone;
    // on those, a forced well-formed family without a showcase still sets it.
    next.hero = (!showcase && framedScene) || heroDefault;

    // The shell.
    if (usable)
    {
        const bool busy = k == Class::Dense || k == Class::Turbulent;
        next.shell = shellCand && !busy;
        next.partialShell = partialCand && !busy;
    }
    else
    {
        next.shell = realFreshValid && shellCand;
        next.partialShell = partialCand;
    }
    // Both flags share one value and need the hero flag, the full shell and the premium candidate
    // together.
    next.premiumCamera = next.showcaseLegal = heroFlag && next.shell && premiumCand;
    // Comes after the shell stage so that it has the last word, also for a family that was forced
    // to fallback or empty.
    if (isFallbackOrEmpty (next.family))
        next.echoTrail = next.unisonGhost = next.shell = next.partialShell = next.premiumCamera = next.showcaseLegal =
            next.liveLayers = false;
    next.fullMaterials = !next.analyticGuard;
    next.occupancy = true;

    // Store and signal.
    next.previewRevision = p.previewRevision;
    // Hashes the outcome and not the inputs. The preview revision is part of it, so a new preview
    // changes the revision even if the choices stay the same.
    WavetableAtlasSignature revision ((uint64_t)0x2545f4914f6cdd1d + (uint64_t)(int64_t)next.family);
    revision.add (next.shell).add (next.partialShell).add (next.premiumCamera).add (next.liveLayers);
    revision.add (next.showcaseLegal).add (next.analyticGuard).add (next.fullMaterials).add (next.echoTrail);
    revision.add (next.unisonGhost).add (next.emphasis).add (next.body).add (next.projection).add (next.profile);
    revision.add (next.resampleFrames).add (next.resamplePoints).add (next.resampleFrames).add (next.budgetTier);
    revision.add (next.host).add (next.previewRevision);
    next.policyRevision = revision.getNonZero();

    // Has to be compared before the swap; afterwards `next` holds the old policy.
    const bool budgetChanged =
        next.resampleFrames != renderPolicy.resampleFrames || next.resamplePoints != renderPolicy.resamplePoints;
    std::swap (renderPolicy, next); // the old strings go with `next`
    if (budgetChanged)
        resampledPreviewDirty = true;
    // Set on each resolve that gets this far, even when the new policy equals the old one.
    projectedPathsDirty = shellMeshDirty = true;
    activeFramePaneDirty = frameRibbonDirty = densityFieldDirty = microSpectrumDirty = true;

    metrics.policyMs = nowMs() - startMs;
    metrics.policyMsAvg = 0.9 * metrics.policyMsAvg + 0.1 * metrics.policyMs;
}

juce::String WavetableAtlasVisualizer::getRenderProfileLabel() const
{
    const auto& t = texts();
    // Emptiness wins over the analytic guard. The empty path sets both, so testing the guard first
    // would hide the empty label.
    if (renderPolicy.family == Family::EmptyState || (preview.truth == Truth::Empty && !preview.isStructurallyValid()))
        return t.emptyStateLabel;
    if (renderPolicy.analyticGuard)
        return t.analyticGuardLabel;
    return requestedProfile == Profile::DepthShowcase ? t.depthShowcaseLabel : t.frontReadableLabel;
}

juce::Colour WavetableAtlasVisualizer::getTruthBadgeColour() const
{
    const auto& c = continuityState;
    // An unknown value is shown like Empty, muted and at an alpha of 0xc2, about 0.76.
    switch (getEffectiveTruth())
    {
    case Truth::RealPreview:
        return c.paletteHighlight.interpolatedWith (c.palettePrimary, 0.10f);
    case Truth::AnalyticFallback:
        return c.paletteFallback.interpolatedWith (c.paletteHighlight, 0.28f);
    case Truth::Empty:
    default:
        return c.paletteMuted.interpolatedWith (c.paletteHighlight, 0.32f).withAlpha ((juce::uint8)0xc2);
    }
}

// The shared gate for ghost and echo: one failed condition hides the layer. showcaseFlag counts
// just while a showcase is active; otherwise it is ignored.
bool WavetableAtlasVisualizer::liveLayerAllowed (bool policyFlag, bool suppressed, bool showcaseFlag) const
{
    return policyFlag && !suppressed && getEffectiveTruth() != Truth::Empty &&
           renderPolicy.emphasis != Emphasis::Minimal && hasLiveActiveFrame (getPreviewInUse()) &&
           renderPolicy.liveLayers && (!showcaseSurface.showcaseActive || showcaseFlag);
}

// Returns 0 when the layer must not show. In a showcase with the front-readable profile the
// factors multiply to 0.72 * 0.74, about 0.53.
float WavetableAtlasVisualizer::getUnisonGhostAlphaScale() const
{
    if (!liveLayerAllowed (renderPolicy.unisonGhost, analyzerSurface.ghostSuppressed, showcaseSurface.showcaseGhost))
        return 0.0f;
    const float scale = showcaseSurface.showcaseActive ? 0.72f : 1.0f;
    return scale * (renderPolicy.profile == Profile::FrontReadable ? 0.74f : 1.0f);
}

float WavetableAtlasVisualizer::getEchoAlphaScale() const
{
    if (!liveLayerAllowed (renderPolicy.echoTrail, analyzerSurface.echoSuppressed, showcaseSurface.showcaseEcho))
        return 0.0f;
    // In a showcase the echo grows with motion, from 0.42 at motion 0 to 0.80 at 1; the
    // front-readable profile then lowers 0.80 to about 0.58.
    const float scale = showcaseSurface.showcaseActive ? showcaseSurface.showcaseMotion * 0.38f + 0.42f : 1.0f;
    return scale * (renderPolicy.profile == Profile::FrontReadable ? 0.72f : 1.0f);
}
} // namespace orlune::ui
