/*
 * Drives the oscillator adapter with chosen waveforms and tables and checks what reaches the atlas
 * inside the shown host. The fixture wires processor, host and adapter to one stepped clock; a
 * test then swaps the adapter's two source functions, pushes a frame and reads the preview that
 * arrived. The adapter's diagnostics go to the standard error stream, which the fixture captures,
 * so a test can also check when a line is written and what it says. Parameter changes are followed
 * by syncModeState before their effect is checked.
 */
#include "ClassicVisualizerFixture.h"

#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace
{
using AdapterPreview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using AdapterTruth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using orlune::ui::WavetableAtlasOscillatorAdapter;
using orlune::ui::WavetableAtlasPresentationMode;

// The standard error stream into a string while it lives.
struct CapturedErrorStream
{
    // rdbuf installs the new buffer and returns the old one, which is kept for the destructor.
    // `text` is declared before `previous`, so its buffer exists by the time it is handed over.
    CapturedErrorStream() : previous (std::cerr.rdbuf (text.rdbuf())) {}
    ~CapturedErrorStream() { std::cerr.rdbuf (previous); }

    // The lines written since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in (text.str());
        while (std::getline (in, line))
            lines.push_back (line);
        // Emptying the buffer is what limits the next call to newer lines.
        text.str ({});
        return lines;
    }

    std::ostringstream text;
    std::streambuf* previous;
};

// A wavetable oscillator 1 with its shown host, the adapter on a clock the test steps and the
// atlas switch on. `waveform` and `pulled` replace the processor's data once a test sets them.
class AtlasAdapterTest : public ::testing::Test
{
protected:
    // The engine type is set before the adapter syncs, and the host is attached before the switch
    // goes on, so the fixture starts with a running atlas. The adapter's own pull function is
    // saved here, before a test can replace it.
    AtlasAdapterTest()
    {
        orlune::test::setRaw (processor, "OSC1_ENGINE_TYPE", 1.0f);
        adapter.attachPrismHost (&host);
        shown = std::make_unique<orlune::test::classicviz::ShownPicture> (host);
        adapter.setPrototypeEnabled (true);
        adapter.syncModeState();
        realPull = adapter.pullPreview;
    }

    // Replaces both data sources: a waveform of `samples` samples (none below 2) and no table.
    void useTestSource (int samples)
    {
        // The saw is made with at least 2 samples and cut down afterwards, so 0 gives an empty
        // buffer and 1 a single sample.
        waveform = orlune::test::classicviz::sawCycle (std::max (samples, 2));
        if (samples < 2)
            waveform.setSize (1, samples);
        // Reads the member at the time of the call, so a test that edits `waveform` afterwards
        // changes what the next push sees.
        adapter.fetchWaveform = [this] (juce::AudioBuffer<float>& out) { out.makeCopyOf (waveform); };
        adapter.pullPreview = [] (AdapterPreview&) { return false; };
    }

    // What arrived in the host's atlas, which may differ from what the sources returned: the
    // adapter can demote a preview or replace bad samples on the way.
    const AdapterPreview& shownPreview() const
    {
        return WavetableAtlasVisualizerTestAccess::preview (host.getWavetableAtlas());
    }

    // Declaration order matters here: the host and the adapter take their clocks from `time`, and
    // the adapter also needs the processor, so these come first.
    orlune::test::classicviz::SteppedClock time;
    MirewhelpAudioProcessor processor;
    PrismOrreryHybrid host{time.clock()};
    WavetableAtlasOscillatorAdapter adapter{processor,          processor.getValueTreeState(),
                                            1,                  "OSC1_WT_POSITION",
                                            "OSC1_ENGINE_TYPE", "osc1_forge_mode",
                                            time.clock()};
    // Built in the constructor's body and declared after the host, so it is gone before the host
    // it shows is destroyed.
    std::unique_ptr<orlune::test::classicviz::ShownPicture> shown;
    std::function<bool (AdapterPreview&)> realPull;
    juce::AudioBuffer<float> waveform;
    ORLUNE::Visualization::VisualizerTelemetry telemetry;
    // Declared last, so it starts capturing once the other members exist and gives the stream back
    // before they are destroyed.
    CapturedErrorStream errors;
};

TEST_F (AtlasAdapterTest, TheAtlasRunsOnlyWithTheSwitchOnForAWavetableOrDedavOscillator)
{
    ASSERT_TRUE (adapter.isRuntimeActive());
    EXPECT_TRUE (host.isWavetableAtlasEnabled());

    adapter.setPrototypeEnabled (false);
    EXPECT_FALSE (host.isWavetableAtlasEnabled());
    EXPECT_FALSE (adapter.isRuntimeActive());
    // With the switch off a push neither logs a line nor delivers a preview; the revision stays at
    // 0.
    adapter.pushFrame (telemetry);
    EXPECT_TRUE (errors.take().empty());
    EXPECT_EQ (shownPreview().previewRevision, 0u);

    // A virtual-analog oscillator counts as Dedav only above 0.5.
    adapter.setPrototypeEnabled (true);
    orlune::test::setRaw (processor, "OSC1_ENGINE_TYPE", 0.0f);
    // The closing 0.0 follows a value that turned the atlas on, so the way back to off is covered
    // too.
    for (const auto& [forge, on] : {std::pair{0.5f, false}, std::pair{0.51f, true}, std::pair{0.0f, false}})
    {
        SCOPED_TRACE (forge);
        // The stored value takes effect through the syncModeState call that follows.
        processor.getValueTreeState().getRawParameterValue ("osc1_forge_mode")->store (forge);
        adapter.syncModeState();
        EXPECT_EQ (host.isWavetableAtlasEnabled(), on);
    }

    // The oscillator index is clamped; an unknown parameter reads 0.
    WavetableAtlasOscillatorAdapter low (processor, processor.getValueTreeState(), 0, "X", "NO_SUCH", "NOR_THIS");
    WavetableAtlasOscillatorAdapter high (processor, processor.getValueTreeState(), 5, "X", "NO_SUCH", "NOR_THIS");
    EXPECT_EQ (low.oscillatorIndex, 1);
    EXPECT_EQ (high.oscillatorIndex, 2);
    EXPECT_FALSE (low.isRuntimeActive());
}

TEST_F (AtlasAdapterTest, DiagnosticsLineFollowsTheTruthOfWhatIsShown)
{
    useTestSource (0);
    adapter.pushFrame (telemetry);
    // The whole line is compared, so a new, renamed or reordered field has to be changed here as
    // well.
    EXPECT_EQ (errors.take(),
               std::vector<std::string>{"[ATLAS][osc=1] truth=Empty source=No Preview Data previewRev=0 tableRev=0 "
                                        "fresh=0 sourceValid=0 shellEligible=0 class=Unavailable classConf=0.00 "
                                        "shellWorth=0.00 analysisFail=notRealPreview analysisCostMs=0.000 "
                                        "reason=noPreviewData"});
    EXPECT_EQ (shownPreview().truth, AdapterTruth::Empty);
    // The same state pushed again is not logged again, neither at the same time nor 16 ms later.
    adapter.pushFrame (telemetry);
    time.advance (16.0);
    adapter.pushFrame (telemetry);
    EXPECT_TRUE (errors.take().empty());

    // A waveform without a table: the analytic stand-in.
    useTestSource (256);
    adapter.pushFrame (telemetry);
    auto lines = errors.take();
    ASSERT_EQ (lines.size(), 1u);
    // The empty preview before it had revision 0, so the first waveform takes revision 1.
    EXPECT_NE (lines[0].find ("truth=AnalyticFallback source=Analytic Legacy Waveform previewRev=1 "), std::string::npos)
        << lines[0];
    EXPECT_NE (lines[0].find (" fresh=0 sourceValid=1 shellEligible=0 "), std::string::npos) << lines[0];
    EXPECT_NE (lines[0].find (" analysisFail=notRealPreview "), std::string::npos) << lines[0];
    // The reason must end the line. It is 23 characters long, and the size check keeps the
    // subtraction from wrapping on a shorter line.
    EXPECT_TRUE (lines[0].size() > 23 && lines[0].substr (lines[0].size() - 23) == "reason=noRealFrameStack")
        << lines[0];
    EXPECT_EQ (shownPreview().truth, AdapterTruth::AnalyticFallback);
    // A single waveform is spread into a stack of 32 frames.
    EXPECT_EQ (shownPreview().frameCount, 32);
    EXPECT_FLOAT_EQ (shownPreview().truthConfidence, 0.2f);

    // The processor's multi-frame library table.
    adapter.pullPreview = realPull;
    adapter.pushFrame (telemetry);
    lines = errors.take();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_NE (lines[0].find ("truth=RealPreview source=Library "), std::string::npos) << lines[0];
    EXPECT_NE (lines[0].find (" fresh=1 sourceValid=1 shellEligible=1 "), std::string::npos) << lines[0];
    EXPECT_EQ (shownPreview().truth, AdapterTruth::RealPreview);
    EXPECT_GE (shownPreview().frameCount, 2);
    EXPECT_EQ (shownPreview().baseFrameIndex, 1) << "the engine type";
}

// Starts from the processor's real table, spoils one property per case and expects the adapter to
// deliver it as an estimate with the reason attached.
TEST_F (AtlasAdapterTest, RealPreviewsThatCannotBeTrustedAreDemoted)
{
    struct Case
    {
        const char* name;
        std::function<void (AdapterPreview&)> spoil;
        const char* code;
        ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason failure;
    };
    using Failure = ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason;
    orlune::test::classicviz::SteppedClock& clock = time;
    const Case cases[] = {
        {"aged 200 ms", [&clock] (AdapterPreview& p) { p.createdAtMs = *clock.ms - 200.0; }, "stalePreview",
         Failure::analysisStale},
        {"one frame",
         [] (AdapterPreview& p)
         {
             // The per-frame arrays are cut along with the count, so the preview stays consistent
             // and a single frame is its one defect.
             p.frameCount = 1;
             p.samples.resize ((size_t)p.samplesPerFrame);
             p.frameRms.resize (1);
             p.frameSlope.resize (1);
             p.frameCentroid.resize (1);
         },
         "invalidRealFrameStack", Failure::notRealPreview},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        adapter.pullPreview = [&] (AdapterPreview& p)
        {
            const bool pulled = realPull (p);
            // Confidence and scan source start at values other than those expected below, so 0.58
            // and None must be the adapter's doing.
            p.truthConfidence = 0.9f;
            p.scanSource = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource::PreviewFrame;
            p.hasActiveFrame = false;
            c.spoil (p);
            return pulled;
        };
        adapter.pushFrame (telemetry);
        const auto& p = shownPreview();
        EXPECT_EQ (p.truth, AdapterTruth::AnalyticFallback);
        EXPECT_EQ (p.statusCode, c.code);
        EXPECT_FLOAT_EQ (p.truthConfidence, 0.58f);
        EXPECT_FALSE (p.fresh || p.multiFrameSource || p.hasRealSamples);
        EXPECT_TRUE (p.isEstimated);
        EXPECT_EQ (p.scanSource, ORLUNE::Visualization::Atlas::WavetableAtlasScanSource::None);
        EXPECT_EQ (p.structureProfile.failureReason, c.failure);
        EXPECT_EQ (p.structureProfile.reason, c.code);
        const auto lines = errors.take();
        // The two cases have different reasons, and each push logs one line.
        ASSERT_EQ (lines.size(), 1u);
        EXPECT_NE (lines[0].find (std::string ("reason=") + c.code), std::string::npos) << lines[0];
    }
}

TEST_F (AtlasAdapterTest, AnUnchangedWaveformKeepsItsRevisionWhereTheModeKeepsFallbacksStable)
{
    useTestSource (256);
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
    {
        SCOPED_TRACE (mode);
        adapter.setPresentationMode ((WavetableAtlasPresentationMode)mode);
        adapter.pushFrame (telemetry);
        const auto first = shownPreview().previewRevision;
        time.advance (33.0);
        adapter.pushFrame (telemetry);
        // Modes 1 and 2 give the same waveform a new revision on the second push; mode 0 and modes
        // 3 to 9 keep the first one.
        EXPECT_EQ (shownPreview().previewRevision == first, mode >= 3 || mode < 1);
    }

    // A new waveform is new content; the same content again after a mode without stable
    // revisions is forgotten and takes a new revision.
    adapter.setPresentationMode (WavetableAtlasPresentationMode::FullFirstMilestone);
    adapter.pushFrame (telemetry);
    const auto settled = shownPreview().previewRevision;
    // Halving the samples changes the content that is compared, although length and source stay
    // the same.
    waveform.applyGain (0.5f);
    adapter.pushFrame (telemetry);
    EXPECT_NE (shownPreview().previewRevision, settled);
    adapter.setPresentationMode (WavetableAtlasPresentationMode::LegacyBaseline);
    // A remembered hash of 0 means that there is nothing to match, so the next push counts as new
    // content.
    EXPECT_EQ (adapter.lastFallbackContentHash, 0u);
    adapter.setPresentationMode (WavetableAtlasPresentationMode::FullFirstMilestone);
    adapter.pushFrame (telemetry);
    const auto afterForgetting = shownPreview().previewRevision;
    adapter.pushFrame (telemetry);
    EXPECT_EQ (shownPreview().previewRevision, afterForgetting);
    // Revisions count upwards, so an old number is not handed out again for content seen before.
    EXPECT_GT (afterForgetting, settled);

    // Non-finite samples count as 0 in the content, and the atlas is never handed them.
    waveform.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    adapter.pushFrame (telemetry);
    EXPECT_TRUE (std::isfinite (shownPreview().samples[3]));
}
} // namespace
