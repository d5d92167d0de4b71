#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The table-structure classifier's result for one atlas frame stack, carried inside every
// atlas preview. A plain value; any thread may hold a copy.
namespace ORLUNE::Visualization::Atlas
{
enum class WavetableAtlasStructureClass : int32_t
{
    HeroSmooth = 0,
    Structured = 1,
    Dense = 2,
    Turbulent = 3
};

enum class WavetableAtlasAnalysisFailureReason : int32_t
{
    none = 0,
    notRealPreview = 1,
    insufficientFrames = 2,
    insufficientSamples = 3,
    silentTable = 4,
    featureExtractionFailed = 5,
    analysisStale = 6
};

// "HeroSmooth" .. "Turbulent"; "Structured" for a value outside the four classes.
juce::String toDisplayText (WavetableAtlasStructureClass structureClass);
// "none" .. "analysisStale"; "featureExtractionFailed" for a value outside the seven.
juce::String toDisplayText (WavetableAtlasAnalysisFailureReason reason);

// The 21 column names of a profile's CSV row.
extern const char* const kStructureProfileCsvHeader;

// The class, thirteen features and the scores, each 0..1, with the run's revisions, timing,
// reason and CSV text.
struct WavetableAtlasStructureProfile
{
    WavetableAtlasStructureClass structureClass = WavetableAtlasStructureClass::Structured;
    float continuity = 0.0f;
    float roughness = 0.0f;
    float flatness = 0.0f;
    float frameDelta = 0.0f;
    float zeroCrossDensity = 0.0f;
    float centroidJitter = 0.0f;
    float outlierEnergy = 0.0f;
    float correlationMean = 0.0f;
    float correlationMin = 0.0f;
    float derivativeEnergy = 0.0f;
    float crestFactor = 0.0f;
    float entropy = 0.0f;
    float volatility = 0.0f;
    float shellWorthiness = 0.0f; // how well the table suits a solid shell surface
    float confidence = 0.0f;      // in the chosen class
    float coverage = 0.0f;        // whether the data suffice for the analysis
    float classMargin = 0.0f;     // distance of the winner from the runner-up
    bool analysisValid = false;
    WavetableAtlasAnalysisFailureReason failureReason = WavetableAtlasAnalysisFailureReason::none;
    int64_t analysisRevision = 0;      // the provider's count of analyses when this one ended; 0 never
    int64_t sourcePreviewRevision = 0; // previewRevision of the analysed preview
    double analysedAtMs = 0.0;
    double analysisCostMs = 0.0;
    juce::String reason;        // the classifier's reason, or the failure text
    juce::String failureDetail; // the failure text; empty when valid
    juce::String csvHeader;
    juce::String csvRow;

    // The analysis ran to the end without a failure and gave a finite confidence within 0..1.
    // Whoever shows a class, a confidence or the features asks this first.
    bool isUsable() const noexcept;
    // The class as shown: "Unavailable" when the profile is not usable.
    juce::String getClassText() const;
};

// A profile that says why there is no analysis: class Structured, every number 0, `reason`
// and `failureDetail` = text, and a CSV row of zeros written with two decimals.
WavetableAtlasStructureProfile makeUnavailableStructureProfile (WavetableAtlasAnalysisFailureReason reason,
                                                                const juce::String& text);
} // namespace ORLUNE::Visualization::Atlas
