/*
 * Checks how wavetable previews become behavior models and how a full run writes them to a JSON
 * document. The first tests feed hand-made previews straight into the brightness, curve and model
 * functions and compare the results with fixed numbers. The later ones call run() on a fake
 * catalog, where the table parameter links the steps: the run sets it to a slot, and the preview
 * it then pulls depends on that value. Runs are judged by their status, the output on disk and
 * whether the parameter is back at its start value.
 */
#include "processor/assets/WavetableBehaviorPrecompute.h"

#include "intent/perception/WavetableBehaviorLibrary.h"
#include "support/TempFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <set>

namespace
{
namespace Precompute = ORLUNE::WavetableBehaviorPrecompute;
using Precompute::Preview;
using Entry = ORLUNE::WavetableCatalog::Entry;
using Status = Precompute::Outcome::Status;

// A complete real frame stack with the given brightness (centroid) and roughness (slope) per
// frame and series confidence q.
Preview makePreview (const std::vector<float>& brightness, const std::vector<float>& roughness, float q)
{
    // Everything that marks a preview as usable is filled in here, so a test can spoil one field
    // and know which condition it exercises. Both series need one value per frame; the frame count
    // is taken from brightness alone.
    Preview p;
    p.frameCount = (int)brightness.size();
    p.samplesPerFrame = 8;
    p.sourceSamplesPerFrame = 8;
    p.samples.assign ((size_t)p.frameCount * 8, 0.25f);
    p.frameCentroid = brightness;
    p.frameSlope = roughness;
    p.frameRms.assign (brightness.size(), 0.5f);
    p.truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::RealPreview;
    p.truthConfidence = q;
    p.realFrameStack = p.sourceValid = p.hasRealSamples = true;
    auto& profile = p.structureProfile;
    profile.analysisValid = true;
    profile.roughness = 0.2f;
    profile.flatness = 0.5f;
    profile.zeroCrossDensity = 0.4f;
    profile.confidence = 0.9f;
    profile.coverage = 0.7f;
    profile.classMargin = 0.3f;
    return p;
}

TEST (WavetableBehaviorPrecompute, CurveAndProxyFromTheFrameSeries)
{
    // The five frames lie at positions 0, 0.25, 0.5, 0.75 and 1. The proxy is the mean, (3 * 0.1 +
    // 2 * 0.9) / 5 = 0.42, and its confidence is 1 although the preview's is only 0.8.
    const std::vector<float> series = {0.1f, 0.1f, 0.1f, 0.9f, 0.9f};
    const auto preview = makePreview (series, series, 0.8f);
    ORLUNE::Perception::WavetableBehaviorAggregate aggregate;
    const auto proxy = Precompute::computeBrightnessProxy (preview, aggregate);
    EXPECT_NEAR (proxy.value, 0.42f, 1.0e-6f);
    EXPECT_EQ (proxy.confidence, 1.0f);

    const auto curve = Precompute::computePositionCurve (preview);
    EXPECT_EQ (curve.points, 5);
    EXPECT_EQ (curve.brightness01, series);
    EXPECT_EQ (curve.roughness01, series);
    EXPECT_FLOAT_EQ (curve.calmRegionStart01, 0.0f);
    // The region ends at frame 1 (1 / 4), not at frame 2: that frame has the same raw 0.1 but sits
    // beside the jump to 0.9, which smoothing spreads into it. The onset is frame 3, at 3 / 4.
    EXPECT_FLOAT_EQ (curve.calmRegionEnd01, 0.25f);
    EXPECT_FLOAT_EQ (curve.dangerOnset01, 0.75f);
    // 0.85 times the preview's 0.8; the next curve, with a confidence of 1, gets the full 0.85.
    EXPECT_NEAR (curve.curveConfidence01, 0.68f, 1.0e-6f);
    EXPECT_TRUE (curve.authoritative);
    EXPECT_TRUE (curve.isValid());

    // Brightness and roughness are separate lists; the blend decides the region.
    const auto split = Precompute::computePositionCurve (makePreview ({0.2f, 0.2f, 0.2f, 0.2f}, {0.9f, 0.0f, 0.0f, 0.9f}, 1.0f));
    EXPECT_EQ (split.brightness01, (std::vector<float>{0.2f, 0.2f, 0.2f, 0.2f}));
    EXPECT_EQ (split.roughness01, (std::vector<float>{0.9f, 0.0f, 0.0f, 0.9f}));
    // Brightness is flat, so roughness alone shapes the blend: frames 1 and 2 of 0 to 3 are calm,
    // giving 1 / 3 and 2 / 3, and frame 3 is the onset.
    EXPECT_FLOAT_EQ (split.calmRegionStart01, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (split.calmRegionEnd01, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (split.dangerOnset01, 1.0f);
    EXPECT_FLOAT_EQ (split.curveConfidence01, 0.85f);

    // Two frames: the divisor is 1, the ends are not smoothed, a one-frame run never becomes
    // the calm region, and the second frame is the onset.
    const auto two = Precompute::computePositionCurve (makePreview ({0.2f, 0.8f}, {0.4f, 0.6f}, 1.0f));
    EXPECT_EQ (two.points, 2);
    EXPECT_EQ (two.calmRegionStart01, 0.0f);
    EXPECT_EQ (two.calmRegionEnd01, 0.0f);
    EXPECT_EQ (two.dangerOnset01, 1.0f);
    const auto falling = Precompute::computePositionCurve (makePreview ({0.9f, 0.1f}, {0.9f, 0.1f}, 1.0f));
    EXPECT_EQ (falling.calmRegionEnd01, 0.0f);
    EXPECT_EQ (falling.dangerOnset01, 1.0f) << "no frame after the region reaches the upper level: the last one";
}

TEST (WavetableBehaviorPrecompute, WithoutUsableSeriesTheAggregateEstimatesBrightness)
{
    ORLUNE::Perception::WavetableBehaviorAggregate aggregate;
    aggregate.roughness01 = 0.2f;
    aggregate.flatness01 = 0.5f;
    aggregate.zeroCrossDensity01 = 0.4f;
    aggregate.confidence01 = 0.9f;

    struct Case
    {
        const char* what;
        Preview preview;
    };
    const std::vector<float> three = {0.3f, 0.4f, 0.5f};
    auto provisional = makePreview (three, three, 1.0f);
    provisional.provisional = true;
    auto notReal = makePreview (three, three, 1.0f);
    notReal.truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::AnalyticFallback;
    auto shortSeries = makePreview (three, three, 1.0f);
    // Two roughness values for three frames: the length mismatch rules out the whole series,
    // brightness included.
    shortSeries.frameSlope.pop_back();
    const Case cases[] = {
        {"one frame", makePreview ({0.5f}, {0.5f}, 1.0f)},
        {"no confidence", makePreview (three, three, 0.0f)},
        {"brightness above 1", makePreview ({0.3f, 1.5f, 0.5f}, three, 1.0f)},
        {"brightness not finite", makePreview ({0.3f, NAN, 0.5f}, three, 1.0f)},
        {"provisional", provisional},
        {"not a real preview", notReal},
        {"roughness series short", shortSeries},
    };
    for (const auto& c : cases)
    {
        // Availability touches only the confidence: the estimate stays 0.44, while an unavailable
        // aggregate gives it a confidence of 0.
        for (const bool available : {true, false})
        {
            aggregate.available = available;
            const auto proxy = Precompute::computeBrightnessProxy (c.preview, aggregate);
            EXPECT_NEAR (proxy.value, 0.44f, 1.0e-6f) << c.what;
            EXPECT_NEAR (proxy.confidence, available ? 0.405f : 0.0f, 1.0e-6f) << c.what;
        }
        const auto curve = Precompute::computePositionCurve (c.preview);
        EXPECT_EQ (curve.points, 0) << c.what;
        EXPECT_FALSE (curve.authoritative) << c.what;
        // An empty curve counts as valid, so a caller must look at points or authoritative to
        // learn whether there is one.
        EXPECT_TRUE (curve.isValid()) << c.what;
    }

    // A roughness value that is not finite leaves the proxy to the series but drops the curve.
    const auto roughNaN = makePreview (three, {0.1f, NAN, 0.1f}, 1.0f);
    // The loop above left aggregate.available false, so the fallback would report confidence 0
    // here; the 1 shows that the brightness series was used.
    EXPECT_EQ (Precompute::computeBrightnessProxy (roughNaN, aggregate).confidence, 1.0f);
    EXPECT_EQ (Precompute::computePositionCurve (roughNaN).points, 0);
}

TEST (WavetableBehaviorPrecompute, ModelTakesTheEntryAndTheClampedProfile)
{
    Entry entry;
    entry.slot = 38;
    entry.stableId = " native:pack:file:a.wav ";
    entry.kind = ORLUNE::WavetableCatalog::NativeFactory;
    auto preview = makePreview ({0.2f, 0.4f}, {0.1f, 0.1f}, 1.0f);
    auto& profile = preview.structureProfile;
    profile.structureClass = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass::Dense;
    // Out-of-range values are pulled to the nearest end of 0 to 1 (1.7 to 1, -0.2 to 0), NaN
    // becomes 0, and 0.33 passes unchanged.
    profile.entropy = 1.7f;
    profile.volatility = -0.2f;
    profile.crestFactor = NAN;
    profile.frameDelta = 0.33f;

    auto model = Precompute::makeModel (entry, preview);
    EXPECT_EQ (model.slot, 38);
    EXPECT_EQ (model.stableId, "native:pack:file:a.wav");
    EXPECT_EQ (model.origin, 2);
    EXPECT_EQ (model.analysisVersion, "atlas-structure-r1_behavior-r2_regions-provisional-1");
    EXPECT_EQ (model.aggregate.displayClass, 2);
    EXPECT_EQ (model.aggregate.entropy01, 1.0f);
    EXPECT_EQ (model.aggregate.volatility01, 0.0f);
    EXPECT_EQ (model.aggregate.crestFactor01, 0.0f);
    EXPECT_EQ (model.aggregate.frameDeltaEnergy01, 0.33f);
    // Comes from the profile's coverage, 0.7 in makePreview().
    EXPECT_EQ (model.aggregate.resolutionAdequacy01, 0.7f);
    EXPECT_EQ (model.aggregate.classMargin01, 0.3f);
    EXPECT_EQ (model.aggregate.confidence01, 0.9f);
    EXPECT_TRUE (model.aggregate.available);
    EXPECT_NEAR (model.aggregate.brightnessProxy01, 0.3f, 1.0e-6f);
    EXPECT_EQ (model.curve.points, 2);
    EXPECT_TRUE (model.isValid());

    profile.failureReason = ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason::analysisStale;
    EXPECT_FALSE (Precompute::makeModel (entry, preview).aggregate.available);
    // Cleared again so that the next check depends on the confidence alone: 1.5 is out of range
    // and makes the aggregate unavailable.
    profile.failureReason = {};
    profile.confidence = 1.5f;
    EXPECT_FALSE (Precompute::makeModel (entry, preview).aggregate.available);
}

// The main sequence against a fake catalog: the 34 built-in slots (plus any extra entries),
// a table parameter that records every value it is set to, and previews made from the slot
// oscillator 1 plays.
struct FakeCatalog
{
    // 7 is the start value that run() has to put back after stepping the parameter through the
    // slots.
    juce::AudioParameterInt table{juce::ParameterID{"OSC1_WT_TABLE", 1}, "Table", 1, 4096, 7};
    std::vector<Entry> entries;
    std::set<int> failingPreviews, failingLoads, loaded;
    int writes = 0;

    // Counts each notified change, the restoring one included, so a test can tell an untouched
    // parameter from one that was changed and put back.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int& writes;
        explicit Counter (int& w) : writes (w) {}
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
    } counter{writes};

    FakeCatalog()
    {
        table.addListener (&counter);
        // entries[i] holds slot i + 1; the failure test relies on this to pick a slot by index.
        for (int slot = 1; slot <= 34; ++slot)
            entries.push_back (ORLUNE::WavetableCatalog::makeBuiltInEntry (slot, "Table " + juce::String (slot)));
    }
    // counter is declared after table and so destroyed first; it must be removed while both still
    // exist.
    ~FakeCatalog() { table.removeListener (&counter); }

    void addEntry (int slot, int kind, bool withFile = true)
    {
        Entry e;
        e.slot = slot;
        e.kind = kind;
        e.stableId = "native:pack:file:" + juce::String (slot) + ".wav";
        if (withFile)
            e.file = juce::File ("/nowhere/" + juce::String (slot) + ".wav");
        entries.push_back (e);
    }

    Precompute::Host host()
    {
        // The callbacks capture this and tableParameter points into the fake, so the fake must
        // outlive the host.
        Precompute::Host h;
        h.listEntries = [this] { return entries; };
        h.ensureLoaded = [this] (int slot)
        {
            loaded.insert (slot);
            return failingLoads.count (slot) == 0;
        };
        h.tableParameter = &table;
        h.pullPreview = [this] (Preview& out)
        {
            // The slot is read from the parameter, not passed in: a run that pulls before it sets
            // the table would get the previous table's preview.
            const int slot = table.get();
            if (failingPreviews.count (slot) > 0)
                return false;
            // Only the last digit of the slot counts: 3 gives 0.3, and so do 13 and 23.
            const float b = (float)(slot % 10) / 10.0f;
            out = makePreview ({b, b, 0.9f, 0.9f}, {0.1f, 0.2f, 0.3f, 0.4f}, 1.0f);
            return true;
        };
        return h;
    }
};

TEST (WavetableBehaviorPrecompute, NothingHappensWithoutAnAbsolutePath)
{
    orlune::test::TempFolder folder;
    for (const juce::String value : {"", "   ", "relative/models.json", "models.json"})
    {
        FakeCatalog fake;
        const auto outcome = Precompute::run (value, fake.host());
        // Blank text means that no run was asked for, while a relative path is a request that
        // fails. In neither case may the table move or a document land in the working directory.
        EXPECT_EQ (outcome.status, value.trim().isEmpty() ? Status::NotRequested : Status::Failed) << value;
        EXPECT_EQ (fake.writes, 0) << value;
        EXPECT_EQ (fake.table.get(), 7) << value;
    }
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("models.json").exists());
}

TEST (WavetableBehaviorPrecompute, FailuresWriteNothingAndRestoreTheTable)
{
    struct Case
    {
        const char* what;
        std::function<void (FakeCatalog&)> arrange;
    };
    const Case cases[] = {
        {"a factory table at slot 35 fails analysis",
         [] (FakeCatalog& f)
         {
             f.addEntry (35, ORLUNE::WavetableCatalog::NativeFactory);
             f.failingPreviews.insert (35);
         }},
        {"a factory table does not load",
         [] (FakeCatalog& f)
         {
             f.addEntry (36, ORLUNE::WavetableCatalog::NativeFactory);
             f.failingLoads.insert (36);
         }},
        {"33 built-in models and a factory model",
         [] (FakeCatalog& f)
         {
             // entries[11] is slot 12. With the factory table the total is 34 again, so a check on
             // the total alone would miss the lost built-in table.
             f.entries[11].available = false;
             f.addEntry (35, ORLUNE::WavetableCatalog::NativeFactory);
         }},
        {"a built-in table fails analysis", [] (FakeCatalog& f) { f.failingPreviews.insert (20); }},
        {"no table parameter", [] (FakeCatalog&) {}},
    };
    for (const auto& c : cases)
    {
        orlune::test::TempFolder folder;
        const auto output = folder / "models.json";
        output.replaceWithText ("previous");
        FakeCatalog fake;
        c.arrange (fake);
        auto host = fake.host();
        if (juce::String (c.what) == "no table parameter")
            host.tableParameter = nullptr;

        const auto outcome = Precompute::run (output.getFullPathName(), host);
        EXPECT_EQ (outcome.status, Status::Failed) << c.what;
        EXPECT_TRUE (outcome.reason.isNotEmpty()) << c.what;
        EXPECT_EQ (output.loadFileAsString(), "previous") << c.what;
        // One child means that no temporary file stays beside the output.
        EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;
        EXPECT_EQ (fake.table.get(), 7) << c.what;
    }
}

TEST (WavetableBehaviorPrecompute, WritesTheDocumentOfBuiltInAndFactoryTables)
{
    orlune::test::TempFolder folder;
    const auto output = folder / "new/deeper/models.json";
    FakeCatalog fake;
    // Of the five extra entries only slot 35 gets a model: 36 and 37 are of other kinds, 38 is
    // missing and 0 is not a slot. That makes 34 + 1 = 35 models.
    fake.addEntry (35, ORLUNE::WavetableCatalog::NativeFactory);
    fake.addEntry (36, ORLUNE::WavetableCatalog::UserWavetable);
    fake.addEntry (37, ORLUNE::WavetableCatalog::GeneratedFromSample);
    fake.addEntry (38, ORLUNE::WavetableCatalog::NativeFactory);
    fake.entries.back().missing = true;
    fake.addEntry (0, ORLUNE::WavetableCatalog::NativeFactory);

    const auto outcome = Precompute::run ("  " + output.getFullPathName() + " ", fake.host());
    ASSERT_EQ (outcome.status, Status::Written) << outcome.reason;
    EXPECT_EQ (outcome.modelCount, 35);
    EXPECT_EQ (fake.loaded, (std::set<int>{35})) << "only the file-backed table that is not loaded yet";
    EXPECT_EQ (fake.table.get(), 7);
    EXPECT_EQ (fake.writes, 36) << "each table, then the old value";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (output.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // With the next check: the document is a single line closed by CR LF, with no other line feed
    // inside.
    EXPECT_TRUE (text.endsWith ("]}\r\n"));
    EXPECT_EQ (text.indexOfChar ('\n'), text.length() - 1);

    ORLUNE::Perception::WavetableBehaviorLibrary library;
    juce::String error;
    ASSERT_TRUE (library.loadFromJson (text, &error)) << error;
    EXPECT_EQ (library.getSchemaVersion(), "1.0.0");
    ASSERT_EQ (library.models().size(), 35u);
    for (const auto& model : library.models())
        EXPECT_EQ (model.analysisVersion, "atlas-structure-r1_behavior-r2_regions-provisional-1");
    EXPECT_EQ (library.findBySlot (35)->origin, 2);
    EXPECT_EQ (library.findBySlot (1)->origin, 0);
    // Slot 3 has the frames 0.3, 0.3, 0.9, 0.9, a mean of 0.6. Pulling the preview of slot 4 by
    // mistake would give 0.65.
    EXPECT_NEAR (library.findBySlot (3)->aggregate.brightnessProxy01, (0.3f + 0.3f + 0.9f + 0.9f) / 4.0f, 1.0e-6f);

    // A second run replaces the file.
    fake.entries.pop_back();
    // The two removed entries, slots 0 and 38, never had a model, so the count stays at 35.
    fake.entries.pop_back();
    ASSERT_EQ (Precompute::run (output.getFullPathName(), fake.host()).status, Status::Written);
    ASSERT_TRUE (library.loadFromJson (output.loadFileAsString()));
    EXPECT_EQ (library.models().size(), 35u);
}
} // namespace
