/*
 * Turns structure profiles into text and decides when one counts as a result. getClassText names a
 * class only after isUsable agrees, and makeUnavailableStructureProfile builds the failed
 * counterpart with a CSV row laid out to match the shared header.
 */
#include "core/WavetableAtlasStructureProfile.h"

#include <cmath>

namespace ORLUNE::Visualization::Atlas
{
// The row built further down matches these columns by position alone, so adding or moving a name
// here needs the same change there.
const char* const kStructureProfileCsvHeader =
    "analysisValid,class,confidence,shellWorthiness,failureReason,analysisRevision,sourcePreviewRevision,"
    "analysisCostMs,continuity,roughness,flatness,frameDelta,zeroCrossDensity,centroidJitter,outlierEnergy,"
    "correlationMean,correlationMin,derivativeEnergy,crestFactor,entropy,volatility";

juce::String toDisplayText (WavetableAtlasStructureClass structureClass)
{
    switch (structureClass)
    {
    case WavetableAtlasStructureClass::HeroSmooth:
        return "HeroSmooth";
    case WavetableAtlasStructureClass::Dense:
        return "Dense";
    case WavetableAtlasStructureClass::Turbulent:
        return "Turbulent";
    case WavetableAtlasStructureClass::Structured:
    // Sharing the label with default gives a number cast from outside the enum a text too.
    default:
        return "Structured";
    }
}

juce::String toDisplayText (WavetableAtlasAnalysisFailureReason reason)
{
    using R = WavetableAtlasAnalysisFailureReason;
    switch (reason)
    {
    case R::none:
        return "none";
    case R::notRealPreview:
        return "notRealPreview";
    case R::insufficientFrames:
        return "insufficientFrames";
    case R::insufficientSamples:
        return "insufficientSamples";
    case R::silentTable:
        return "silentTable";
    case R::analysisStale:
        return "analysisStale";
    case R::featureExtractionFailed:
    default:
        return "featureExtractionFailed";
    }
}

bool WavetableAtlasStructureProfile::isUsable() const noexcept
{
    // A default-constructed profile has reason none but analysisValid false, so it is not usable.
    return analysisValid && failureReason == WavetableAtlasAnalysisFailureReason::none && std::isfinite (confidence) &&
           confidence >= 0.0f && confidence <= 1.0f;
}

juce::String WavetableAtlasStructureProfile::getClassText() const
{
    return isUsable() ? toDisplayText (structureClass) : juce::String ("Unavailable");
}

WavetableAtlasStructureProfile makeUnavailableStructureProfile (WavetableAtlasAnalysisFailureReason reason,
                                                                const juce::String& text)
{
    // analysisValid keeps its default of false, so the result is unusable even if the reason
    // passed is none.
    WavetableAtlasStructureProfile profile;
    profile.failureReason = reason;
    profile.reason = text;
    profile.failureDetail = text;
    profile.csvHeader = kStructureProfileCsvHeader;
    // Writes the first seven columns, up to sourcePreviewRevision; the loop adds 14 more to reach
    // 21. The free text stays out of the row, so a comma in it cannot shift the columns.
    profile.csvRow = "0,Unavailable,0.00,0.00," + toDisplayText (reason) + ",0,0";
    for (int column = 0; column < 14; ++column) // the cost and the thirteen features
        profile.csvRow << ",0.00";
    return profile;
}
} // namespace ORLUNE::Visualization::Atlas
