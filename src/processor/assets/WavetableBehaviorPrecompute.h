#pragma once

#include "core/WavetableAtlasPreview.h"
#include "intent/perception/WavetableBehaviorModel.h"
#include "processor/assets/WavetableCatalog.h"

#include <functional>
#include <vector>

namespace juce
{
class RangedAudioParameter;
}

// The developer tool that writes the wavetable behaviour document: each built-in and factory
// table is played on oscillator 1, analysed by the wavetable atlas and turned into a
// behaviour model; the models of all tables go into one JSON file. Runs from the processor's
// constructor only when ORLUNE_WAVETABLE_BEHAVIOR_PRECOMPUTE_OUTPUT names a file. Message
// thread only.
namespace ORLUNE::WavetableBehaviorPrecompute
{
using Preview = Visualization::Atlas::WavetableAtlasPreview;

inline constexpr const char* kOutputVariable = "ORLUNE_WAVETABLE_BEHAVIOR_PRECOMPUTE_OUTPUT";
inline constexpr const char* kAnalysisVersion = "atlas-structure-r1_behavior-r2_regions-provisional-1";
inline constexpr int kRequiredBuiltInSlots = 34;

// A real frame stack of the table itself, complete and not provisional.
bool isCompleteRealPreview (const Preview& preview) noexcept;

// The table's brightness as the mean of the per-frame centroids when the preview carries
// them (confidence 1); otherwise estimated from the aggregate's roughness, flatness and
// zero-cross density, with a confidence of at most 0.49 (0 when the aggregate is not
// available).
struct BrightnessProxy
{
    float value = 0.0f;
    float confidence = 0.0f;
};
BrightnessProxy computeBrightnessProxy (const Preview& preview, const Perception::WavetableBehaviorAggregate& aggregate);

// Brightness (per-frame centroid) and roughness (per-frame sample-to-sample change) along the
// position, with the longest calm run below the 35th percentile of the blended, smoothed
// series and the first position after it that reaches the 75th percentile. The default curve
// when the preview lacks usable per-frame series.
Perception::WavetablePositionCurve computePositionCurve (const Preview& preview);

// The model of one catalog entry from its analysed preview.
Perception::WavetableBehaviorModel makeModel (const WavetableCatalog::Entry& entry, const Preview& preview);

// What the main sequence works with: the catalog listing and lazy loading, oscillator 1's
// table parameter, and the atlas preview of the table oscillator 1 plays.
struct Host
{
    std::function<std::vector<WavetableCatalog::Entry>()> listEntries;
    std::function<bool (int slot)> ensureLoaded;
    juce::RangedAudioParameter* tableParameter = nullptr;
    std::function<bool (Preview&)> pullPreview;
};

struct Outcome
{
    enum class Status
    {
        NotRequested,
        Written,
        Failed
    };
    Status status = Status::NotRequested;
    juce::String reason; // why it failed
    int modelCount = 0;
};

// Analyses every playable built-in and factory table and writes the document to the absolute
// path `outputPath` (trimmed; blank: nothing happens) with CR LF line ends, through a
// temporary file, so that an existing file is replaced only by a complete document. Fails on
// any table that does not load or analyse, on any invalid model and when one of the built-in
// slots 1 to 34 is missing. The table parameter ends at its value from before.
Outcome run (const juce::String& outputPath, const Host& host);
} // namespace ORLUNE::WavetableBehaviorPrecompute
