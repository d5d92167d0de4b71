/*
 * Checks the decisions that steer the drawing: the render family, whether a shell is allowed and
 * why not, the body, the camera and the resampling budget. Each test sets the inputs through the
 * public setters and then resolves the policy by hand. The first runs a table of previews and
 * settings, the second follows a showcase and its loss when the preview changes, and the third
 * proves that the work is skipped while the inputs stay the same. A resolve updates the policy in
 * place, so references to it remain current.
 */
#include "AtlasTestFixtures.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;
using Family = orlune::ui::WavetableAtlasRenderFamily;
using Body = orlune::ui::WavetableAtlasBodyLevel;
using Projection = orlune::ui::WavetableAtlasProjection;
using orlune::ui::WavetableAtlasQuality;

// The defaults describe a rectangular view without guard at Performance quality. A case built from
// them changes only what it names, and a value-initialised one holds an empty preview.
struct PolicyInputs
{
    Preview preview;
    int viewportShape = 0;
    bool guard = false;
    WavetableAtlasQuality quality = WavetableAtlasQuality::Performance;
};

PolicyInputs real (Class k, float confidence, float worth)
{
    // Only the preview is given; the other members keep their defaults.
    return {makeRealPreview (k, confidence, worth)};
}

TEST (WavetableAtlasRenderPolicy, ResolvesTheSceneShellCameraAndBudgetsOfEachKindOfPreview)
{
    // These helpers take the inputs by value and change one setting. The comma expression assigns
    // first and then returns the changed copy, so they can be wrapped around any case in the
    // table.
    const auto prism = [] (PolicyInputs s) { return s.viewportShape = 1, s; };
    const auto guard = [] (PolicyInputs s) { return s.guard = true, s; };
    const auto highDpi = [] (PolicyInputs s) { return s.quality = WavetableAtlasQuality::HighDPI, s; };
    const auto estimatedEmpty = []
    {
        auto s = real (Class::Structured, 0.6f, 0.7f);
        // The tag says Empty but the estimate flag is set. The flag decides, giving the fallback
        // family and not the empty state.
        s.preview.truth = Truth::Empty;
        s.preview.isEstimated = true;
        return s;
    };
    const auto olderAnalysis = []
    {
        auto s = real (Class::HeroSmooth, 0.9f, 0.9f);
        // The profile now refers to another revision than the preview it travels with. Its 0.9
        // values would otherwise earn a shell, but a profile that doesn't match is treated as no
        // classification at all.
        s.preview.structureProfile.sourcePreviewRevision = 6;
        return s;
    };
    const auto stale = []
    {
        auto s = real (Class::Structured, 0.6f, 0.7f);
        s.preview.fresh = false;
        return s;
    };

    // Neighbouring rows differ in as little as possible, so each shows one rule. At confidence
    // 0.60 a structured table loses its shell when its worth falls from 0.70 to 0.55, and its body
    // drops from Premium to Balanced, yet the partial shell stays. Budgets start at 24 frames of
    // 128 points: the Prism host raises the frames to 26, HighDPI gives 48 by 192 and guard mode
    // cuts to 16 by 96. Where two reasons apply, the class is reported before the guard: a dense
    // table in guard mode says denseBlocksShell, a strong hero guardBudget.
    const struct
    {
        const char* name;
        PolicyInputs setup;
        Family family;
        const char* downgrade;
        const char* block;
        bool shell, partialShell;
        Body body;
        Projection projection;
        int frames, points;
    } cases[] = {
        {"hero, shell worth too low", real (Class::HeroSmooth, 0.60f, 0.65f), Family::LegacyHeroPreserving, "",
         "heroShellWorthTooLow", false, true, Body::Premium, Projection::PremiumCamera, 24, 128},
        {"hero, confidence too low", real (Class::HeroSmooth, 0.50f, 0.75f), Family::LegacyHeroPreserving, "",
         "heroConfidenceTooLow", false, true, Body::Premium, Projection::BalancedCamera, 24, 128},
        {"hero, strong", real (Class::HeroSmooth, 0.80f, 0.80f), Family::LegacyHeroPreserving, "", "", true, true,
         Body::Premium, Projection::PremiumCamera, 24, 128},
        {"structured, strong, Prism host", prism (real (Class::Structured, 0.60f, 0.70f)), Family::StructuredBalanced,
         "", "", true, true, Body::Premium, Projection::BalancedCamera, 26, 128},
        {"structured, HighDPI rectangle", highDpi (real (Class::Structured, 0.60f, 0.70f)), Family::StructuredBalanced,
         "", "", true, true, Body::Premium, Projection::BalancedCamera, 48, 192},
        {"structured, shell worth too low", real (Class::Structured, 0.60f, 0.55f), Family::StructuredBalanced, "",
         "structuredShellWorthTooLow", false, true, Body::Balanced, Projection::BalancedCamera, 24, 128},
        {"dense in guard mode", guard (real (Class::Dense, 0.60f, 0.70f)), Family::GuardMinimal, "guardMode",
         "denseBlocksShell", false, false, Body::Reduced, Projection::BalancedCamera, 16, 96},
        {"strong hero in guard mode", guard (real (Class::HeroSmooth, 0.80f, 0.80f)), Family::GuardMinimal, "guardMode",
         "guardBudget", false, false, Body::Reduced, Projection::BalancedCamera, 16, 96},
        {"turbulent", real (Class::Turbulent, 0.90f, 0.90f), Family::TurbulentPrepared, "", "turbulentBlocksShell",
         false, false, Body::Reduced, Projection::BalancedCamera, 24, 128},
        {"estimated preview tagged Empty", estimatedEmpty(), Family::FallbackPrepared, "analyticFallback",
         "truthNotReal", false, false, Body::Reduced, Projection::AnalyticFlat, 24, 128},
        {"profile of an older revision", olderAnalysis(), Family::RealReduced, "structureUnavailable",
         "truthLedDefaultNoClassification", false, false, Body::Balanced, Projection::BalancedCamera, 24, 128},
        {"stale preview", stale(), Family::RealReduced, "stalePreview", "previewNotFresh", false, false, Body::Reduced,
         Projection::AnalyticFlat, 24, 128},
        {"no preview", PolicyInputs{}, Family::EmptyState, "emptyPreview", "truthOrSourceInvalid", false, false,
         Body::None, Projection::AnalyticFlat, 24, 128},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WavetableAtlasVisualizer atlas;
        // All inputs are in place before the single resolve, so the order of these setters has no
        // bearing on the result.
        atlas.setViewportShape (c.setup.viewportShape);
        atlas.setGuardMode (c.setup.guard);
        atlas.setQuality (c.setup.quality);
        atlas.setAtlasPreview (c.setup.preview);
        WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);

        const auto& policy = WavetableAtlasVisualizerTestAccess::renderPolicy (atlas);
        EXPECT_EQ (policy.family, c.family);
        EXPECT_EQ (policy.downgradeReason, c.downgrade);
        EXPECT_EQ (policy.blockReason, c.block);
        EXPECT_EQ (policy.shell, c.shell);
        EXPECT_EQ (policy.partialShell, c.partialShell);
        EXPECT_EQ (policy.body, c.body);
        EXPECT_EQ (policy.projection, c.projection);
        EXPECT_EQ (policy.resampleFrames, c.frames);
        EXPECT_EQ (policy.resamplePoints, c.points);
        // The policy remembers which preview it was made for, and a resolved policy never has
        // revision 0.
        EXPECT_EQ (policy.previewRevision, c.setup.preview.previewRevision);
        EXPECT_NE (policy.policyRevision, 0u);
        // These two relations must hold in all rows: full materials are the opposite of the
        // analytic guard, and a showcase is legal exactly when the premium camera is granted.
        EXPECT_EQ (policy.fullMaterials, !policy.analyticGuard);
        EXPECT_EQ (policy.showcaseLegal, policy.premiumCamera);
    }
}

TEST (WavetableAtlasRenderPolicy, AStrongHeroGetsThePremiumShowcaseAndThePrismHostItsModifiers)
{
    WavetableAtlasVisualizer atlas;
    atlas.setViewportShape (1);
    atlas.setAtlasPreview (makeRealPreview (Class::HeroSmooth, 0.8f, 0.8f));
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    const auto& policy = WavetableAtlasVisualizerTestAccess::renderPolicy (atlas);
    // Class, confidence, worth and view all favour the hero here, which makes this the case where
    // everything is granted: premium camera, live layers, echo trail and ghost.
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::wantsShowcaseSurface (atlas));
    EXPECT_TRUE (policy.premiumCamera && policy.showcaseLegal && policy.liveLayers && policy.hero);
    EXPECT_EQ (policy.profile, orlune::ui::WavetableAtlasRenderProfile::DepthShowcase);
    EXPECT_EQ (policy.emphasis, orlune::ui::WavetableAtlasEmphasis::Hero);
    EXPECT_TRUE (policy.echoTrail && policy.unisonGhost);
    EXPECT_EQ (policy.host, orlune::ui::WavetableAtlasHostKind::PrismPremium);
    EXPECT_EQ (policy.viewportScale, 1.18f);
    EXPECT_EQ (policy.focus, 1.08f);
    EXPECT_TRUE (policy.backdrop && policy.negativeSpace && policy.heroShellBias && !policy.captionRail);
    EXPECT_EQ (policy.resampleFrames, 26);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getRenderProfileLabel (atlas), "DEPTHSHOWCASE");

    // Without the showcase a requested premium camera drops to the balanced one, front-readable.
    atlas.setAtlasPreview (makeRealPreview (Class::Structured, 0.7f, 0.7f));
    // Resolved again on the same atlas, so the earlier showcase must be withdrawn and not just
    // left unset. The reference taken above now shows the new policy.
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::wantsShowcaseSurface (atlas));
    EXPECT_EQ (policy.projection, Projection::BalancedCamera);
    EXPECT_EQ (policy.profile, orlune::ui::WavetableAtlasRenderProfile::FrontReadable);

    WavetableAtlasVisualizer empty;
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (empty);
    // An atlas without a preview has a label of its own, so the text doesn't suggest that a
    // profile was chosen.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::getRenderProfileLabel (empty), "EMPTY_STATE");
}

TEST (WavetableAtlasRenderPolicy, ResolvesOnlyWhenAnInputChanged)
{
    SteppingClock clock;
    // The average works as a counter here. It starts at 0 and each resolve blends in one tenth of
    // its 1 ms: 0.1 after the first, 0.9 * 0.1 + 0.1 = 0.19 after the second and 0.271 after the
    // third. An unchanged average therefore means that no resolve ran.
    clock.stepMs = 1.0; // every resolution measures 1 ms
    WavetableAtlasVisualizer atlas (clock.make());
    atlas.setAtlasPreview (makeRealPreview());

    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    EXPECT_DOUBLE_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).policyMsAvg, 0.1);
    const auto revision = WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).policyRevision;

    // The same inputs, a new copy of the same preview and settings that the policy does not
    // read: no resolution, flags left as they are.
    WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    atlas.setAtlasPreview (makeRealPreview());
    atlas.setAnalyzerAidsEnabled (true);
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    EXPECT_DOUBLE_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).policyMsAvg, 0.1);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas));

    // Guard mode is an input.
    atlas.setGuardMode (true);
    // Cleared after the setter and before the resolve, so that flags raised by the setter itself
    // can't be mistaken for those raised by the new policy.
    WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) =
        WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    EXPECT_DOUBLE_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).policyMsAvg, 0.19);
    EXPECT_NE (WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).policyRevision, revision);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas)); // 24 x 128 became 16 x 96

    // A new analysis of the same preview is one too.
    auto reanalysed = makeRealPreview();
    // The samples and the preview revision are the same as before. Only the profile's analysis
    // counter moves, and that alone must bring about a new resolve.
    reanalysed.structureProfile.analysisRevision = 2;
    atlas.setAtlasPreview (reanalysed);
    // Taking in the new preview may have raised this flag, so it is cleared again. Guard mode is
    // still on and the budget stays at 16 by 96, so the resolve has no cause to ask for another
    // resample.
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::resolveRenderPolicyIfNeeded (atlas);
    EXPECT_DOUBLE_EQ (WavetableAtlasVisualizerTestAccess::metrics (atlas).policyMsAvg, 0.9 * 0.19 + 0.1);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas)); // same budgets
}
} // namespace
