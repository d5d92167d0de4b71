#pragma once

#include "ui/panels/visualizers/atlas/WavetableAtlasPresentation.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasRenderPolicy.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSettings.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSurfaceStates.h"

#include <juce_core/juce_core.h>

// The display texts of the atlas's enums, as the metrics record and its overlay show them. Each
// returns a string made once, so copying it into a record allocates nothing.
namespace orlune::ui
{
// "Legacy Baseline" .. "Full Presentation V2"; a value outside 1..8 reads "Full Presentation V2".
const juce::String& getPresentationLabel (WavetableAtlasPresentationMode);
// "LegacyHeroPreserving" .. "GuardMinimal"; out of range "LegacyHeroPreserving".
const juce::String& getFamilyLabel (WavetableAtlasRenderFamily);
// "Minimal" .. "Hero"; out of range "Strong".
const juce::String& getEmphasisLabel (WavetableAtlasEmphasis);
// "None" .. "Premium"; out of range "Balanced".
const juce::String& getBodyLabel (WavetableAtlasBodyLevel);
// "AnalyticFlat", "BalancedCamera", "PremiumCamera"; out of range "BalancedCamera".
const juce::String& getProjectionLabel (WavetableAtlasProjection);
// "FrontReadable" for every value but DepthShowcase.
const juce::String& getProfileLabel (WavetableAtlasRenderProfile);
// "Performance" .. "GuardHighDPI"; out of range "Performance".
const juce::String& getBudgetTierLabel (WavetableAtlasBudgetTier);
// "PrismPremium" or "StandardOscillator".
const juce::String& getHostLabel (WavetableAtlasHostKind);
// "Disabled", "Restrained", "FullHero"; out of range "Disabled".
const juce::String& getShowcaseLevelLabel (WavetableAtlasShowcaseLevel);
// "legal" or "blocked".
const juce::String& getShowcaseLegalityLabel (bool legal);
// "TrueIsometric" or "Auto".
const juce::String& getCameraOverrideLabel (WavetableAtlasCameraOverride);
} // namespace orlune::ui
