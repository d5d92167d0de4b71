/*
 * Turns the atlas's enum values into display text by casting each value to int and using it as an
 * index into a string table local to its function. The tables are static, so each is filled on the
 * first call and the returned reference stays valid until static objects are destroyed at exit.
 * Table order must follow the enum's numeric values: an enumerator inserted or moved without its
 * text gives a wrong label and no compile error. Values outside a table go through one shared
 * helper, to which every function but the boolean one passes its own fallback index.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasLabels.h"

namespace orlune::ui
{
namespace
{
// The label at `index`, or at `fallback` when the index is outside the table.
template <size_t N> const juce::String& pick (const juce::String (&labels)[N], int index, int fallback)
{
    // N is deduced from the array, so a longer table widens the check by itself; `fallback` is not
    // checked and must lie inside the table.
    return labels[index >= 0 && index < (int)N ? index : fallback];
}
} // namespace

const juce::String& getPresentationLabel (WavetableAtlasPresentationMode mode)
{
    // Entry 0 repeats entry 8: named modes count from 1, so the first slot serves the value 0 and
    // the fallback, while 1 gives "Legacy Baseline".
    static const juce::String labels[] = {"Full Presentation V2",
                                          "Legacy Baseline",
                                          "Camera V2",
                                          "Camera V2 + Stable Fallback Revision",
                                          "Full First Milestone",
                                          "Camera V2 + Material V2",
                                          "Camera V2 + Material V2 + Sculpted Fallback",
                                          "Camera V2 + Material V2 + Sculpted Fallback + Runtime Ownership",
                                          "Full Presentation V2"};
    return pick (labels, (int)mode, 0);
}

const juce::String& getFamilyLabel (WavetableAtlasRenderFamily family)
{
    static const juce::String labels[] = {"LegacyHeroPreserving", "RealReduced",       "StructuredBalanced",
                                          "DensePrepared",        "TurbulentPrepared", "FallbackPrepared",
                                          "EmptyState",           "GuardMinimal"};
    return pick (labels, (int)family, 0);
}

const juce::String& getEmphasisLabel (WavetableAtlasEmphasis emphasis)
{
    static const juce::String labels[] = {"Minimal", "Guarded", "Strong", "Hero"};
    // With four texts, a value of 4 or -1 fails the range check and reads entry 2, "Strong".
    return pick (labels, (int)emphasis, 2);
}

const juce::String& getBodyLabel (WavetableAtlasBodyLevel body)
{
    static const juce::String labels[] = {"None", "Reduced", "Balanced", "Premium"};
    return pick (labels, (int)body, 2);
}

const juce::String& getProjectionLabel (WavetableAtlasProjection projection)
{
    static const juce::String labels[] = {"AnalyticFlat", "BalancedCamera", "PremiumCamera"};
    return pick (labels, (int)projection, 1);
}

const juce::String& getProfileLabel (WavetableAtlasRenderProfile profile)
{
    static const juce::String labels[] = {"FrontReadable", "DepthShowcase"};
    return pick (labels, (int)profile, 0);
}

const juce::String& getBudgetTierLabel (WavetableAtlasBudgetTier tier)
{
    static const juce::String labels[] = {"Performance", "HighDPI", "GuardPerformance", "GuardHighDPI"};
    return pick (labels, (int)tier, 0);
}

const juce::String& getHostLabel (WavetableAtlasHostKind host)
{
    static const juce::String labels[] = {"StandardOscillator", "PrismPremium"};
    return pick (labels, (int)host, 0);
}

const juce::String& getShowcaseLevelLabel (WavetableAtlasShowcaseLevel level)
{
    static const juce::String labels[] = {"Disabled", "Restrained", "FullHero"};
    return pick (labels, (int)level, 0);
}

const juce::String& getShowcaseLegalityLabel (bool legal)
{
    static const juce::String labels[] = {"blocked", "legal"};
    // A bool converts to index 0 or 1 here, so no range check is needed.
    return labels[legal ? 1 : 0];
}

const juce::String& getCameraOverrideLabel (WavetableAtlasCameraOverride cameraOverride)
{
    static const juce::String labels[] = {"Auto", "TrueIsometric"};
    return pick (labels, (int)cameraOverride, 0);
}
} // namespace orlune::ui
