/*
 * Steps the table parameter through the catalog's playable built-in and factory tables, takes the
 * atlas preview of each and condenses it into a model. run drives the sequence and calls
 * makeModel, which fills the aggregate first because the brightness estimate reads it, then adds
 * the position curve. The models are collected in memory and serialised only after the whole loop
 * has succeeded; the first failure ends the run.
 */
#include "processor/assets/WavetableBehaviorPrecompute.h"

#include "intent/perception/WavetableBehaviorLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <bitset>
#include <cmath>

namespace ORLUNE::WavetableBehaviorPrecompute
{
namespace
{
using Atlas = Visualization::Atlas::WavetableAtlasPreviewTruth;

// NaN and infinity become 0, since std::clamp would hand a NaN straight through.
float clampUnit (double value) noexcept
{
    return std::isfinite (value) ? (float)std::clamp (value, 0.0, 1.0) : 0.0f;
}

// Brightness per frame (the centroid), roughness per frame (the sample-to-sample change) and
// the trust in them.
const std::vector<float>& brightnessSeries (const Preview& p) noexcept { return p.frameCentroid; }
const std::vector<float>& roughnessSeries (const Preview& p) noexcept { return p.frameSlope; }
float seriesConfidence (const Preview& p) noexcept { return p.truthConfidence; }

// Shared by the completeness check and the series check, so both accept the same kind of preview.
bool hasOwnValidityFlags (const Preview& p) noexcept
{
    return p.truth == Atlas::RealPreview && p.realFrameStack && p.sourceValid && !p.provisional;
}

// At least two frames of a real preview with one brightness and roughness value per frame,
// a positive confidence and brightness values that are finite and at most 1.
bool hasUsableSeries (const Preview& p) noexcept
{
    // A negative count is raised to 0 before the cast, which would otherwise wrap it to a huge
    // size.
    const auto frames = (size_t)std::max (0, p.frameCount);
    const auto& brightness = brightnessSeries (p);
    const float q = seriesConfidence (p);
    if (p.frameCount < 2 || !hasOwnValidityFlags (p) || brightness.size() != frames
        || roughnessSeries (p).size() != frames || !std::isfinite (q) || q <= 0.0f)
        return false;
    return std::all_of (brightness.begin(), brightness.end(), [] (float v) { return std::isfinite (v) && v <= 1.0f; });
}

// For n = 5 the fraction 0.35 gives 1.4 and index 1; for n = 7 the fraction 0.75 gives 4.5 and
// index 4.
int percentileIndex (double fraction, int n) noexcept
{
    const auto index = (int)std::nearbyint (fraction * (double)(n - 1)); // halves to even
    return std::clamp (index, 0, n - 1);
}
} // namespace

// Says nothing of the per-frame series. A preview can pass here without a usable one; its model
// then gets the estimated brightness and the default curve.
bool isCompleteRealPreview (const Preview& preview) noexcept
{
    return preview.isStructurallyValid() && hasOwnValidityFlags (preview);
}

BrightnessProxy computeBrightnessProxy (const Preview& preview, const Perception::WavetableBehaviorAggregate& aggregate)
{
    if (hasUsableSeries (preview))
    {
        double sum = 0.0;
        for (const float v : brightnessSeries (preview))
            sum += clampUnit (v);
        // hasUsableSeries has made sure that frameCount is at least 2 and equals the number of
        // values summed, so this is a true mean and cannot divide by zero.
        return {clampUnit (sum / (double)preview.frameCount), 1.0f};
    }
    // The weights add up to 1, so inputs from 0 to 1 keep the estimate in that range. Roughness
    // 0.5, flatness 0.2 and zero-cross density 0.4 give 0.15 + 0.32 + 0.18 = 0.65.
    const double estimate = 0.3 * aggregate.roughness01 + 0.4 * (1.0 - aggregate.flatness01)
                            + 0.3 * (1.0 - aggregate.zeroCrossDensity01);
    // With a confidence01 of at most 1, as makeModel leaves it, the product ends at 0.45; the 0.49
    // cap acts only on larger values. Either way an estimate ranks below a measured series.
    return {clampUnit (estimate), aggregate.available ? std::min (0.45f * aggregate.confidence01, 0.49f) : 0.0f};
}

// Blends and smooths the two series, takes two thresholds from the sorted result, finds the calm
// run and the onset after it, and turns frame numbers into positions. The curve is filled only
// after the last check, so an early return hands back plain defaults.
Perception::WavetablePositionCurve computePositionCurve (const Preview& preview)
{
    Perception::WavetablePositionCurve curve;
    if (!hasUsableSeries (preview))
        return curve;
    const auto& brightness = brightnessSeries (preview);
    const auto& roughness = roughnessSeries (preview);
    const auto finite = [] (float v) { return std::isfinite (v); };
    // hasUsableSeries checks only the size of the roughness series. A NaN in it would survive the
    // clamp below and break the strict weak order std::sort relies on.
    if (!std::all_of (roughness.begin(), roughness.end(), finite) || !std::all_of (brightness.begin(), brightness.end(), finite))
        return curve;

    const int n = preview.frameCount;
    std::vector<double> blended ((size_t)n), smoothed ((size_t)n);
    for (size_t i = 0; i < (size_t)n; ++i)
        blended[i] = std::clamp (0.55 * brightness[i] + 0.45 * roughness[i], 0.0, 1.0);
    // The end frames have just one neighbour and stay unsmoothed, which lets the loop read i - 1
    // and i + 1 without bounds checks.
    smoothed.front() = blended.front();
    smoothed.back() = blended.back();
    // Blended values 0.2, 0.6 and 0.4 give (0.2 + 1.2 + 0.4) / 4 = 0.45 for the middle frame.
    for (size_t i = 1; i + 1 < (size_t)n; ++i)
        smoothed[i] = (blended[i - 1] + 2.0 * blended[i] + blended[i + 1]) / 4.0;

    // Sorts a copy, because the run search needs the series in frame order.
    auto sorted = smoothed;
    std::sort (sorted.begin(), sorted.end());
    // The small offsets loosen both thresholds, so a frame that differs from the percentile value
    // only by rounding error still counts.
    const double low = sorted[(size_t)percentileIndex (0.35, n)] + 0.000001;
    const double high = sorted[(size_t)percentileIndex (0.75, n)] - 0.000001;

    // The longest run at or below `low`; the first of equally long runs wins, and a run of
    // one frame never replaces the start value [0, 0].
    int calmStart = 0, calmEnd = 0;
    for (int i = 0; i < n;)
    {
        if (smoothed[(size_t)i] > low)
        {
            ++i;
            continue;
        }
        const int runStart = i;
        while (i + 1 < n && smoothed[(size_t)(i + 1)] <= low)
            ++i;
        // Here i is the last frame of the run. With calm frames 1 to 2 and 4 to 6, the first run
        // spans 1 and replaces [0, 0], then the second spans 2 and wins as [4, 6].
        if (i - runStart > calmEnd - calmStart)
        {
            calmStart = runStart;
            calmEnd = i;
        }
        ++i;
    }

    // The search starts behind the calm run, so a high stretch before it is ignored. If no later
    // frame reaches the threshold, as in a constant series whose calm run covers all frames, the
    // onset stays at the last frame.
    int onset = n - 1;
    for (int k = calmEnd + 1; k < n; ++k)
        if (smoothed[(size_t)k] >= high)
        {
            onset = k;
            break;
        }

    // Dividing by n - 1 maps the first frame to 0 and the last to 1. With n = 5, a calm run of
    // frames 1 to 2 and an onset at frame 3 become 0.25, 0.5 and 0.75.
    const double divisor = std::max (n - 1, 1);
    constexpr double regionConfidence = 0.85;
    const double dangerOnset = onset / divisor;
    if (!(dangerOnset <= 1.0 && calmStart <= calmEnd && regionConfidence > 0.0 && regionConfidence <= 1.0))
        return curve;

    curve.points = n;
    for (size_t i = 0; i < (size_t)n; ++i)
    {
        // Stores the preview's own values, clamped but neither blended nor smoothed; the blend
        // serves only to place the regions.
        curve.brightness01.push_back (clampUnit (brightness[i]));
        curve.roughness01.push_back (clampUnit (roughness[i]));
    }
    curve.calmRegionStart01 = (float)(calmStart / divisor);
    curve.calmRegionEnd01 = (float)(calmEnd / divisor);
    curve.dangerOnset01 = (float)dangerOnset;
    curve.curveConfidence01 = clampUnit (regionConfidence * seriesConfidence (preview));
    curve.authoritative = curve.curveConfidence01 > 0.0f;
    return curve;
}

// Rejects nothing itself: a non-finite profile value becomes 0, and run asks the finished model
// whether it is valid.
Perception::WavetableBehaviorModel makeModel (const WavetableCatalog::Entry& entry, const Preview& preview)
{
    Perception::WavetableBehaviorModel model;
    model.slot = entry.slot;
    model.stableId = entry.stableId.trim();
    model.origin = entry.kind;
    model.analysisVersion = kAnalysisVersion;

    const auto& profile = preview.structureProfile;
    auto& a = model.aggregate;
    a.roughness01 = clampUnit (profile.roughness);
    a.flatness01 = clampUnit (profile.flatness);
    a.volatility01 = clampUnit (profile.volatility);
    a.crestFactor01 = clampUnit (profile.crestFactor);
    a.entropy01 = clampUnit (profile.entropy);
    a.centroidJitter01 = clampUnit (profile.centroidJitter);
    a.frameDeltaEnergy01 = clampUnit (profile.frameDelta);
    a.continuity01 = clampUnit (profile.continuity);
    a.correlationMean01 = clampUnit (profile.correlationMean);
    a.correlationMin01 = clampUnit (profile.correlationMin);
    a.zeroCrossDensity01 = clampUnit (profile.zeroCrossDensity);
    a.derivativeEnergy01 = clampUnit (profile.derivativeEnergy);
    a.outlierEnergy01 = clampUnit (profile.outlierEnergy);
    a.resolutionAdequacy01 = clampUnit (profile.coverage);
    a.classMargin01 = clampUnit (profile.classMargin);
    a.shellWorthiness01 = clampUnit (profile.shellWorthiness);
    a.confidence01 = clampUnit (profile.confidence);
    a.displayClass = (int32_t)profile.structureClass;
    // Tests the raw confidence, since clampUnit has hidden a bad one by now: NaN reads as 0 and
    // 1.2 as 1 in the aggregate, yet both must make it unavailable.
    a.available = profile.analysisValid
                  && profile.failureReason == Visualization::Atlas::WavetableAtlasAnalysisFailureReason::none
                  && std::isfinite (profile.confidence) && profile.confidence <= 1.0f;

    // Has to follow the lines above, as the estimate uses the aggregate's values and its available
    // flag.
    const auto proxy = computeBrightnessProxy (preview, a);
    a.brightnessProxy01 = proxy.value;
    a.brightnessConfidence01 = proxy.confidence;
    model.curve = computePositionCurve (preview);
    return model;
}

Outcome run (const juce::String& outputPath, const Host& host)
{
    Outcome outcome;
    const auto path = outputPath.trim();
    if (path.isEmpty())
        return outcome;

    const auto fail = [&outcome] (const juce::String& reason)
    {
        outcome.status = Outcome::Status::Failed;
        outcome.reason = reason;
        outcome.modelCount = 0;
        return outcome;
    };

    // juce::File resolves a relative path against the working directory; only an absolute
    // one says unambiguously where the document goes.
    if (!juce::File::isAbsolutePath (path))
        return fail ("the output path is not absolute: " + path);
    const juce::File output (path);

    auto* parameter = host.tableParameter;
    if (parameter == nullptr)
        return fail ("oscillator 1 has no table parameter");
    const float previousValue = parameter->getValue();
    // Created before the first change of the parameter, so its destructor puts the old value back
    // on each return from here on. getValue and setValueNotifyingHost both use the normalised 0 to
    // 1 range, so no conversion is needed.
    const struct Restore
    {
        juce::RangedAudioParameter* parameter;
        float value;
        ~Restore() { parameter->setValueNotifyingHost (value); }
    } restore{parameter, previousValue};

    const auto entries = host.listEntries();
    std::vector<Perception::WavetableBehaviorModel> models;
    models.reserve (entries.size());
    // One bit more than there are required slots, so a slot number is its own bit index; bit 0
    // stays clear.
    std::bitset<kRequiredBuiltInSlots + 1> produced;

    for (const auto& entry : entries)
    {
        const bool builtInOrFactory = entry.kind == WavetableCatalog::BuiltInBasic
                                      || entry.kind == WavetableCatalog::BuiltInProcedural
                                      || entry.kind == WavetableCatalog::NativeFactory;
        // Entries that cannot play are passed over without failing the run. A required slot lost
        // this way shows up in the count after the loop.
        if (!builtInOrFactory || entry.slot <= 0 || entry.missing || !entry.available)
            continue;

        const auto tableName = "slot " + juce::String (entry.slot) + " (" + entry.stableId + ")";
        // A table that does not load would be analysed as the fallback table in its place.
        if (entry.file != juce::File() && !entry.loaded && !host.ensureLoaded (entry.slot))
            return fail ("the table of " + tableName + " does not load");

        // Must come before the preview is pulled, because the preview is that of the table
        // oscillator 1 plays at that moment.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float)entry.slot));

        Preview preview;
        if (!host.pullPreview (preview) || !isCompleteRealPreview (preview))
            return fail ("the atlas has no complete analysis of " + tableName);

        auto model = makeModel (entry, preview);
        if (!model.isValid())
            return fail ("the model of " + tableName + " is not valid");
        // Higher slots are written to the document too but do not count towards the required ones.
        // A bit per slot also keeps a repeated slot from counting twice.
        if (entry.slot <= kRequiredBuiltInSlots)
            produced.set ((size_t)entry.slot);
        models.push_back (std::move (model));
    }

    const auto builtInCount = (int)produced.count();
    if (builtInCount < kRequiredBuiltInSlots)
        return fail ("only " + juce::String (builtInCount) + " of the " + juce::String (kRequiredBuiltInSlots)
                     + " built-in tables produced a model");

    const auto folder = output.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return fail ("the folder " + folder.getFullPathName() + " cannot be created");

    const auto text = Perception::WavetableBehaviorLibrary::serializeModels (models, "1.0.0");
    // The temporary file is placed beside the target, which is why the folder has to exist by now.
    // Its destructor deletes it if a return comes before the move.
    juce::TemporaryFile temporary (output);
    if (!temporary.getFile().replaceWithText (text, false, false, "\r\n"))
        return fail ("the temporary file " + temporary.getFile().getFullPathName() + " cannot be written");
    if (!temporary.overwriteTargetFileWithTemporary())
        return fail ("the document cannot be moved to " + output.getFullPathName());

    outcome.status = Outcome::Status::Written;
    outcome.modelCount = (int)models.size();
    return outcome;
}
} // namespace ORLUNE::WavetableBehaviorPrecompute
