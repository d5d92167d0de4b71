/*
 * Checks how the performance page turns published pick frames into hover hits, focus, selection
 * and readouts. The tests build rungs by hand with entryAt and frameOf, give them to the renderer
 * with publish, call the page's internal steps through PerformancePagePanelTestAccess and read
 * back focus, readout or renderer values. No GL context is needed: captures and overlay callbacks
 * are called directly, and the readout's time moves through the manual clock. A frame counts only
 * while its identity equals the genome snapshot's revision, so it is published after the capture
 * it belongs to. The processor is shared by the tests, the page is not.
 */
#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PerformanceGenomeFocusTest : public ::testing::Test
{
protected:
    using Entry = orlune::performance::GenomePickEntry;
    using Frame = orlune::performance::GenomePickFrame;
    using Cause = PerformancePagePanel::GenomeFocusState::Cause;
    using Mode = PerformancePagePanel::SemanticReadoutMode;

    // One processor serves the whole suite, so a parameter changed by one test is still changed in
    // the next unless it is put back.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        page = std::make_unique<PerformancePagePanel> (*processor, processor->getPresetManager());
        page->setSize (1000, 600);
        // The renderer's active flag without a context: the genome steps run as in the page.
        PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
        PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
        // A fatal failure here keeps GoogleTest from running the test body, which would otherwise
        // index an empty strand.
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready) << PerformancePagePanelTestAccess::genomeModel (*page).lastError;
    }

    void TearDown() override
    {
        page.reset();
        auto* cutoff = processor->getValueTreeState().getParameter ("FILTER1_CUTOFF");
        cutoff->setValueNotifyingHost (cutoff->getDefaultValue());
    }

    juce::Identifier strandAt (int i) const { return PerformancePagePanelTestAccess::genomeModel (*page).snapshot.strandOrder[(size_t)i]; }

    // A pick frame of the page's size with an identity camera: a rung at page point (x, y) and
    // view depth d sits on the ray through that point.
    Frame frameOf (std::vector<Entry> entries, std::uint64_t identity = 0) const
    {
        Frame frame;
        // Zero stands for the current snapshot's revision, the identity that hit tests accept. Any
        // other value is used as given, which is how a test makes a frame of another snapshot.
        frame.snapshotIdentity = identity != 0 ? identity : PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision;
        frame.sequence = 1;
        frame.viewportWidth = page->getWidth();
        frame.viewportHeight = page->getHeight();
        frame.modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Column-major, as OpenGL lays matrices out: clip w becomes -z and clip z becomes -z -
        // 0.1. A point at (-0.6, 0.5, -3) gets w = 3 and lands at x = -0.2, y = 0.167 in
        // normalised coordinates, the same ones entryAt starts from.
        frame.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.1f, 0};
        frame.entries = std::move (entries);
        return frame;
    }
    Entry entryAt (const juce::Identifier& handle, float x, float y, float depth, float screenRadius = 20.0f) const
    {
        Entry entry;
        entry.parameterId = handle.toString();
        // Turns page pixels into normalised coordinates with y pointing up. On the 1000 by 600
        // page (400, 250) gives nx = 0.8 - 1 = -0.2 and ny = 1 - 0.833 = 0.167.
        const float nx = 2.0f * x / (float)page->getWidth() - 1.0f, ny = 1.0f - 2.0f * y / (float)page->getHeight();
        // Scaling by depth cancels the perspective divide, so entries with the same x and y lie on
        // one ray whatever their depth. At depth 3 the point above is (-0.6, 0.5, -3); at depth 0
        // every point falls on the origin.
        entry.centre = {nx * depth, ny * depth, -depth};
        entry.pickRadius = 0.05f;
        entry.screenX = x;
        entry.screenY = y;
        entry.screenRadius = screenRadius;
        entry.depth = depth;
        return entry;
    }
    void publish (Frame frame)
    {
        PerformancePagePanelTestAccess::renderEngine (*page).publishSemanticPickFrameForTesting (std::make_shared<Frame> (std::move (frame)));
    }

    // The readout's texts once its hover delay has passed.
    const OrluneNativeReadoutOverlay::Payload& shownPayload()
    {
        // The overlay is driven by hand: the clock is moved first, since the callback can only act
        // on time already passed. The reference returned is the overlay's own payload, so read it
        // before another readout is shown.
        clock.advance (400.0);
        PerformancePagePanelTestAccess::readoutOverlay (*page)->timerCallback();
        return PerformancePagePanelTestAccess::readoutOverlay (*page)->getPayload();
    }

    // Shows the pinned readout of a rung whose value cell holds v.
    const OrluneNativeReadoutOverlay::Payload& readoutOf (const juce::String& id, float v)
    {
        auto& cells = PerformancePagePanelTestAccess::genomeModel (*page).valueSnapshot.cells;
        const juce::Identifier handle (id);
        const auto kept = cells;
        // Any captured cell of this rung is removed first, so that the cell added below is the
        // only one a lookup by handle can find.
        cells.erase (std::remove_if (cells.begin(), cells.end(), [&] (const auto& cell) { return cell.handle == handle; }),
                     cells.end());
        cells.push_back ({handle, 0.5f, v, "cell text"});
        PerformancePagePanelTestAccess::showSemanticReadout (*page, entryAt (handle, 500.0f, 300.0f, 3.0f), {500.0f, 300.0f}, Mode::Inspect, true);
        const auto& payload = shownPayload();
        // The cells can go back now, since the payload was filled when the readout was shown.
        cells = kept;
        return payload;
    }

    // Declared before the page, so it exists when SetUp builds the page and is destroyed after it.
    orlune::test::ui::ManualReadoutClock clock;
    std::unique_ptr<PerformancePagePanel> page;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformanceGenomeFocusTest, PickFramesHitTheNearestRungCloseToThePointer)
{
    Frame frame;
    Entry hit;
    // Two rungs at the same spot: the first one is kept.
    publish (frameOf ({entryAt (strandAt (0), 400.0f, 250.0f, 3.0f), entryAt (strandAt (1), 400.0f, 250.0f, 3.0f)}));
    ASSERT_TRUE (PerformancePagePanelTestAccess::hitTestSemanticPickFrame (*page, {400.0f, 250.0f}, frame, hit));
    EXPECT_EQ (hit.parameterId, strandAt (0).toString());
    // The nearer of two rungs on the ray wins.
    publish (frameOf ({entryAt (strandAt (0), 400.0f, 250.0f, 4.0f), entryAt (strandAt (1), 400.0f, 250.0f, 3.0f)}));
    ASSERT_TRUE (PerformancePagePanelTestAccess::hitTestSemanticPickFrame (*page, {400.0f, 250.0f}, frame, hit));
    EXPECT_EQ (hit.parameterId, strandAt (1).toString());

    // A sphere on the ray but its screen position 12 px away at screen radius 5: no hit (the
    // limit is 10 px); 9 px away: a hit.
    for (const auto& [offset, expected] : {std::pair{12.0f, false}, std::pair{9.0f, true}})
    {
        auto entry = entryAt (strandAt (0), 400.0f, 250.0f, 3.0f, 5.0f);
        // Only the stored screen position moves. The centre stays on the pointer's ray, so the ray
        // test passes both times and the 2D limit alone makes the difference: 12 is over 10, 9 is
        // under it.
        entry.screenX += offset;
        publish (frameOf ({entry}));
        EXPECT_EQ (PerformancePagePanelTestAccess::hitTestSemanticPickFrame (*page, {400.0f, 250.0f}, frame, hit), expected) << offset;
    }
    // A frame of another snapshot is ignored.
    publish (frameOf ({entryAt (strandAt (0), 400.0f, 250.0f, 3.0f)}, PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision + 1));
    EXPECT_FALSE (PerformancePagePanelTestAccess::hitTestSemanticPickFrame (*page, {400.0f, 250.0f}, frame, hit));
    EXPECT_FALSE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {400.0f, 250.0f}));
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
}

TEST_F (PerformanceGenomeFocusTest, WithoutAFocusTheRungNearestTheScreenCentreInFrontIsChosen)
{
    // At the centre but at view depth 0 (scores at least 5000), against one 100 px off.
    publish (frameOf ({entryAt (strandAt (2), 500.0f, 300.0f, 0.0f), entryAt (strandAt (3), 600.0f, 300.0f, 3.0f)}));
    PerformancePagePanelTestAccess::resetGenomeFocus (*page);
    // The last argument asks for the choice by screen centre. That centre is (500, 300), so the
    // rung at (600, 300) is 100 px off and still beats the one right on it, whose depth of 0 costs
    // it at least 5000.
    PerformancePagePanelTestAccess::resolveGenomeFocus (*page, Cause::Refresh, true);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).handle, strandAt (3));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, 3);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).mode, PerformancePagePanel::GenomeFocusMode::Tracked);

    // Without screen-centre choice the window's middle is focused.
    PerformancePagePanelTestAccess::resetGenomeFocus (*page);
    PerformancePagePanelTestAccess::resolveGenomeFocus (*page, Cause::Capture, false);
    const auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
    // With a window of 53 rungs from 10, say, 53 / 2 = 26 in whole numbers and the focus is rung
    // 36, in slot 26.
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, snapshot.windowStart + snapshot.windowSize / 2);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).windowSlot, PerformancePagePanelTestAccess::focus (*page).index - snapshot.windowStart);
}

TEST_F (PerformanceGenomeFocusTest, TheReadoutNamesTheRungItsValueAndItsRange)
{
    const auto& cutoff = readoutOf ("FILTER1_CUTOFF", 1500.0f);
    EXPECT_EQ (cutoff.title, PerformancePagePanelTestAccess::genomeModel (*page).findDescriptor (juce::Identifier ("FILTER1_CUTOFF"))->display);
    EXPECT_EQ (cutoff.value, "1.5 kHz");
    EXPECT_EQ (cutoff.note, "20 Hz - 20 kHz");
    EXPECT_EQ (cutoff.badge, "FILTER");
    EXPECT_EQ (cutoff.accentColour, juce::Colour (255, 128, 9));

    EXPECT_EQ (readoutOf ("zuzorudiv_0_dyn_mode", 2.0f).note, "Choice 3 / 5");
    EXPECT_EQ (readoutOf ("zuzorudiv_0_dyn_mode", 2.0f).value, "Glue");
    // Percentages are limited and trimmed: 1.2 stops at 100%, 0.04% is written as 0%, and 37.5%
    // keeps its one decimal.
    EXPECT_EQ (readoutOf ("OSC1_UNISON_BLEND", 1.2f).value, "100%");
    EXPECT_EQ (readoutOf ("OSC1_UNISON_BLEND", 0.0004f).value, "0%");
    EXPECT_EQ (readoutOf ("OSC2_WT_POSITION", 0.375f).value, "37.5%");
    EXPECT_EQ (readoutOf ("OSC1_UNISON_MODE", 9.0f).note, "Mode 7 / 7");
    // This rung's value is a position from 0 to 1, not an index, so 0.5 is the middle one of five
    // patterns.
    EXPECT_EQ (readoutOf ("DELAY_RHYTHM", 0.5f).note, "Pattern 3 / 5");
    EXPECT_EQ (readoutOf ("FILTER1_ENV_AMOUNT", 0.0f).note, "-10 kHz - +10 kHz");
    EXPECT_EQ (readoutOf ("OSC1_SEMITONE", 0.0f).note, "-48..48") << "the catalog's range";

    // A wavetable slot whose parameter the tree does not know.
    orlune::performance::GenomeParameterDescriptor orphan;
    orphan.id = "osc1_wt_table";
    orphan.handle = juce::Identifier (orphan.id);
    orphan.display = "Orphan";
    orphan.region = "OSC";
    // The descriptor goes into the page's own snapshot, so it is gone with the page at the end of
    // the test.
    PerformancePagePanelTestAccess::genomeModel (*page).snapshot.descriptors.push_back (orphan);
    EXPECT_EQ (readoutOf ("osc1_wt_table", 0.0f).note, "Slot 1 / 4096");

    // No value cell: no readout.
    PerformancePagePanelTestAccess::clearSemanticHover (*page);
    PerformancePagePanelTestAccess::showSemanticReadout (*page, entryAt (juce::Identifier ("VOICES"), 10.0f, 10.0f, 3.0f), {10.0f, 10.0f}, Mode::Inspect, true);
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
}

TEST_F (PerformanceGenomeFocusTest, HoveringTheShownRungAgainDoesNotForceItsReadout)
{
    const auto first = strandAt (1), second = strandAt (2);
    publish (frameOf ({entryAt (first, 300.0f, 200.0f, 3.0f), entryAt (second, 600.0f, 200.0f, 3.0f)}));
    ASSERT_TRUE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {300.0f, 200.0f}));
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutHandle (*page), first);
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutForced (*page)) << "a rung not shown yet";
    EXPECT_EQ (shownPayload().title, PerformancePagePanelTestAccess::genomeModel (*page).findDescriptor (first)->display);

    // 2 px right and 1 px down is still the same rung: at depth 3 that moves the ray by about
    // 0.016, well inside the pick radius of 0.05.
    ASSERT_TRUE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {302.0f, 201.0f}));
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutForced (*page)) << "the rung on show";
    PerformancePagePanelTestAccess::showSemanticReadout (*page, entryAt (first, 300.0f, 200.0f, 3.0f), {300.0f, 200.0f}, Mode::Inspect, true);
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutForced (*page)) << "pinned";
    ASSERT_TRUE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {600.0f, 200.0f}));
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutForced (*page)) << "another rung";
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutHandle (*page), second);

    // Off every rung: hidden.
    EXPECT_FALSE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {900.0f, 550.0f}));
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutHandle (*page).isNull());
}

TEST_F (PerformanceGenomeFocusTest, AFocusedRungThatLeavesTheStrandMovesIntoItsRegionsRun)
{
    auto& tree = processor->getValueTreeState();
    auto* engine = tree.getParameter ("OSC1_ENGINE_TYPE");
    const auto defaultEngine = engine->getValue();
    const auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
    const int wave = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier ("OSC1_WAVE"));
    engine->setValueNotifyingHost (0.0f); // virtual analog: the wave rung is in
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    const int index = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier ("OSC1_WAVE"));
    ASSERT_GE (index, 0) << wave;
    PerformancePagePanelTestAccess::setGenomeFocusFromIndex (*page, index, PerformancePagePanel::GenomeFocusMode::Tracked, Cause::Refresh, false);

    engine->setValueNotifyingHost (1.0f); // samples: the wave rung leaves
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    // Put back before the fatal checks below, because a failed one leaves the test at once and
    // TearDown restores only the cutoff. The strand keeps the sample engine's shape until another
    // capture.
    engine->setValueNotifyingHost (defaultEngine);
    ASSERT_LT (PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier ("OSC1_WAVE")), 0);
    const auto& run = snapshot.regionRuns.front();
    ASSERT_EQ (run.region, "OSC");
    // The old index is kept if it lies in the run and otherwise moved to the nearer end. For a run
    // of 10 from 0, index 4 stays 4 and index 12 becomes 9.
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, juce::jlimit (run.start, run.start + run.count - 1, index));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).region, "OSC");
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).topologyRevision, snapshot.topologyRevision);
}

TEST_F (PerformanceGenomeFocusTest, RegionRunsArePublishedOverTheRenderersSlots)
{
    auto& model = PerformancePagePanelTestAccess::genomeModel (*page);
    auto& snapshot = model.snapshot;
    // A strand of 30 rungs in three regions: OSC 0..9, FILTER 10..19, LFO 20..29.
    snapshot.strandOrder.clear();
    // Takes ten descriptors from each of three stretches of the catalog: 0 to 9, 210 to 219 and
    // 420 to 429. The catalog's order therefore matters, and it must hold at least 430 entries.
    for (int i = 0; i < 30; ++i)
        snapshot.strandOrder.push_back (snapshot.descriptors[(size_t)(i < 10 ? i : (i < 20 ? 200 + i : 400 + i))].handle);
    // The order matters: the window is worked out anew from the edited strand, then the runs from
    // the new topology, and the raised revision marks it as changed before the focus call
    // publishes it.
    snapshot.windowSize = 0;
    model.updateVisibleWindowSnapshot();
    model.rebuildRegionRunsForCurrentTopology();
    ++snapshot.topologyRevision;
    ASSERT_EQ (snapshot.windowSize, 30);
    PerformancePagePanelTestAccess::setGenomeFocusFromIndex (*page, 12, PerformancePagePanel::GenomeFocusMode::Tracked, Cause::Refresh, false);

    const int runs = PerformancePagePanelTestAccess::regionRunRecordCount (*page);
    ASSERT_GE (runs, 2);
    // 30 rungs centred in 53 slots start at slot 26 - 15 = 11.
    const float step = 1.0f / 52.0f;
    const auto& first = PerformancePagePanelTestAccess::regionRunRecords (*page)[0];
    // 53 slots have 52 gaps between them, so a step is 1/52. A run begins half a step before its
    // first rung: 10.5 / 52 = 0.202.
    EXPECT_NEAR (first.from, 11.0f * step - 0.5f * step, 1.0e-5f);
    // Rung 12 sits in display slot 12 + 11 = 23, at 23 / 52 = 0.442, while the slot number
    // published next stays 12, counted from the window's start.
    EXPECT_NEAR (PerformancePagePanelTestAccess::renderEngine (*page).focusS01.load(), (12.0f + 11.0f) * step, 1.0e-5f);
    EXPECT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).semanticFocusSlot.load(), 12);
    EXPECT_FLOAT_EQ (first.intensity, 1.1f);
    const auto& group = PerformancePagePanelTestAccess::displayGroupFor (model.findDescriptor (snapshot.strandOrder[0])->region);
    EXPECT_FLOAT_EQ (first.red, group.colour[0]);

    PerformancePagePanelTestAccess::setGenomeSelectionFromHandle (*page, snapshot.strandOrder[29]);
    EXPECT_EQ (PerformancePagePanelTestAccess::selectionIndex (*page), 29);
    EXPECT_EQ (PerformancePagePanelTestAccess::selectionSlot (*page), 29);
    EXPECT_NEAR (PerformancePagePanelTestAccess::renderEngine (*page).selectedS01.load(), 40.0f * step, 1.0e-5f);
    PerformancePagePanelTestAccess::setGenomeSelectionFromHandle (*page, juce::Identifier ("NOT_IN_THE_STRAND"));
    EXPECT_FALSE (PerformancePagePanelTestAccess::selectionValid (*page));
    // -1 lies outside the strip's 0 to 1 and so stands for no selection.
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).selectedS01.load(), -1.0f);

    EXPECT_EQ (PerformancePagePanelTestAccess::displayGroupFor ("delta_fm").label, "OSCILLATOR");
    EXPECT_EQ (PerformancePagePanelTestAccess::displayGroupFor ("ARP").label, "TAIL");
    EXPECT_EQ (PerformancePagePanelTestAccess::displayGroupFor ("odd").label, "ODD");

    EXPECT_EQ (PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page), juce::Rectangle<float> (44.0f, 118.0f, 286.0f, 38.0f));
    page->setSize (219, 600);
    EXPECT_TRUE (PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).isEmpty());
    page->setSize (400, 179);
    EXPECT_TRUE (PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).isEmpty());
}

TEST_F (PerformanceGenomeFocusTest, StopResetAndBrowsingClearTheGenomeState)
{
    const auto handle = strandAt (1);
    // Brings the page into the state each of the three clearing calls must undo. A fatal check in
    // here leaves only the lambda, not the test, and requires that it returns nothing.
    const auto readoutAndFocus = [&]
    {
        publish (frameOf ({entryAt (handle, 300.0f, 200.0f, 3.0f)}));
        ASSERT_TRUE (PerformancePagePanelTestAccess::updateSemanticHover (*page, {300.0f, 200.0f}));
        ASSERT_GE (PerformancePagePanelTestAccess::focus (*page).index, 0);
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeSnapshotPushed (*page));
    };
    Frame frame;

    readoutAndFocus();
    const auto revision = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision;
    // Raising the revision is enough to retire the frame published above: it still carries the old
    // number, so the hit test at the same point misses.
    page->resetPerformanceVisualStateAfterPresetLoad();
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision, revision + 1) << "the next build has a new revision";
    Entry hit;
    EXPECT_FALSE (PerformancePagePanelTestAccess::hitTestSemanticPickFrame (*page, {300.0f, 200.0f}, frame, hit)) << "the old snapshot's frame";

    // The active flag is set again before the capture, since an inactive renderer makes the
    // capture clear the genome instead of filling it.
    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    readoutAndFocus();
    page->suspendLiveViewForBrowser();
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, -1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomeSnapshotPushed (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::renderEngine (*page).copySemanticPickFrame (frame));

    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    readoutAndFocus();
    page->stopPerformanceMode();
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, -1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomeModel (*page).enabled);
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomeSnapshotPushed (*page));
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).focusS01.load(), -1.0f);
    EXPECT_FALSE (PerformancePagePanelTestAccess::renderEngine (*page).copySemanticPickFrame (frame));

    // The next tick of an inactive renderer keeps it all cleared.
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, -1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::selectionValid (*page));
}

TEST_F (PerformanceGenomeFocusTest, TheCutoffReadoutOnTheLiveGenomeIsDrawn)
{
    auto* cutoff = processor->getValueTreeState().getParameter ("FILTER1_CUTOFF");
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (2400.0f));
    const juce::Identifier handle ("FILTER1_CUTOFF");
    const int index = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (handle);
    ASSERT_GE (index, 0);
    // The window is moved first and the capture run second, so the capture reads the values with
    // the rung in the window and the new cutoff in place.
    PerformancePagePanelTestAccess::genomeModel (*page).centerWindowOnIndex (index);
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    ASSERT_NE (PerformancePagePanelTestAccess::genomeModel (*page).findValueCell (handle), nullptr);

    // Published after the capture, because a frame made earlier could carry an older revision and
    // be ignored.
    publish (frameOf ({entryAt (handle, 560.0f, 320.0f, 3.0f)}));
    PerformancePagePanelTestAccess::setGenomeFocusFromHandle (*page, handle, PerformancePagePanel::GenomeFocusMode::Picked, Cause::Pick, true);
    PerformancePagePanelTestAccess::showFocusedSemanticReadout (*page);
    const auto& payload = shownPayload();
    EXPECT_EQ (payload.title, PerformancePagePanelTestAccess::genomeModel (*page).findDescriptor (handle)->display);
    EXPECT_EQ (payload.value, "2.4 kHz");
    EXPECT_EQ (payload.note, "20 Hz - 20 kHz");
    EXPECT_EQ (payload.badge, "FILTER");
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutPosition (*page), juce::Point<float> (560.0f, 320.0f));
    // The overlay moves on only when its callback runs, so 800 more on the clock are handed out in
    // 20 steps before the picture is taken.
    for (int i = 0; i < 20; ++i)
    {
        clock.advance (40.0);
        PerformancePagePanelTestAccess::readoutOverlay (*page)->timerCallback();
    }
    ASSERT_TRUE (PerformancePagePanelTestAccess::readoutOverlay (*page)->isVisible());

    const auto picture = orlune::test::ui::paintToImage (*page);
    orlune::test::ui::writeToGallery (picture, "genome-readout.png");
    const auto box = PerformancePagePanelTestAccess::readoutOverlay (*page)->getBounds();
    // The outer 4 px are left out, so the count of pixels unlike the page's ground comes from
    // inside the box and not from its edge.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, box.reduced (4), juce::Colour (PerformancePagePanel::unattachedFill)), 40);
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, box, juce::Colour (255, 128, 9)), 60) << "the filter's accent";
}
