/*
 * Drives the genome view of the performance page without a graphics context: the camera's stages
 * and transitions, the map strip, the region picker and the snipe panel. Tests change the page's
 * inner state through an access class, call the controller, the layout or the painter by hand, and
 * read the result from the engine's camera, the layout vectors or a painted picture. Time is a
 * plain number that the fixture advances, so transitions run exactly as far as a test wants. Pick
 * frames, which tell where a rung is on the screen, are published by the tests and have to carry
 * the model's current revision to count.
 */
#include "processor/PluginProcessor.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A fresh page per test over one shared processor. Setup leaves a ready genome model, an active
// engine and a camera that the controller has published once.
class PerformanceGenomeCameraTest : public ::testing::Test
{
protected:
    using Stage = orlune::performance::GenomeCameraStage;

    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        page = std::make_unique<PerformancePagePanel> (*processor, processor->getPresetManager());
        page->setSize (1000, 600);
        // The clock goes in before the first controller run, so that no transition is ever timed
        // by the real one. It reads the fixture's own number through this.
        PerformancePagePanelTestAccess::cameraClock (*page) = [this] { return nowMs; };
        // Has to be on before the controller runs, which does nothing while the engine is
        // inactive.
        PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
        PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
        // A fatal failure in the setup keeps the test body from running on a model that is not
        // there.
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready);
        PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    }

    // Lets the running transition end and publishes its pose.
    void settle()
    {
        // Longer than the longest transition tested here, 220 ms, so one controller call lands on
        // the end pose and clears the running flag.
        nowMs += 1000.0;
        PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    }
    float publishedDistance() const { return PerformancePagePanelTestAccess::renderEngine (*page).camera.distance.load(); }

    // A pick frame that holds the focused rung at a world position.
    void publishFocusAt (std::array<float, 3> centre)
    {
        auto frame = std::make_shared<orlune::performance::GenomePickFrame>();
        // The entry counts only under the model's current revision, and it names the rung focused
        // at this moment. After a change of focus the frame has to be published again.
        frame->snapshotIdentity = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision;
        frame->viewportWidth = 1000;
        frame->viewportHeight = 600;
        orlune::performance::GenomePickEntry entry;
        entry.parameterId = PerformancePagePanelTestAccess::focus (*page).handle.toString();
        entry.centre = centre;
        entry.screenX = 500.0f;
        entry.screenY = 300.0f;
        entry.screenRadius = 20.0f;
        entry.depth = 3.0f;
        frame->entries.push_back (entry);
        PerformancePagePanelTestAccess::renderEngine (*page).publishSemanticPickFrameForTesting (frame);
    }

    // The strand's region runs replaced by these, one after the other from index 0.
    void useRuns (const std::vector<std::pair<const char*, int>>& runs)
    {
        // Works on the model in place. The strand's order and the snapshot revision stay as they
        // were, so the run lengths need not add up to the strand, and pick frames published
        // earlier still match.
        auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
        snapshot.regionRuns.clear();
        int start = 0;
        for (const auto& [region, count] : runs)
        {
            orlune::performance::GenomeRegionRun run;
            run.region = region;
            // Starts follow from the lengths: runs of 3, 2, 4 and 5 start at 0, 3, 5 and 9.
            run.start = start;
            run.count = run.activeCount = count;
            snapshot.regionRuns.push_back (run);
            start += count;
        }
        // The layout is rebuilt only if needed, so the replaced runs get a new topology revision
        // to be told apart from the ones before.
        ++snapshot.topologyRevision;
    }

    // Declared before the page and so destroyed after it: the page's clock reads this number for
    // as long as the page lives.
    double nowMs = 1000.0;
    orlune::test::ui::ManualReadoutClock readoutClock;
    std::unique_ptr<PerformancePagePanel> page;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformanceGenomeCameraTest, EachGuidedStageFramesTheFocusAtItsDistance)
{
    // The stages differ in distance alone; the angles and view offsets checked below are the same
    // for all four. Overview comes last.
    const std::tuple<Stage, float> stages[] = {
        {Stage::Region, 3.25f}, {Stage::Detail, 1.58f}, {Stage::Inspection, 1.06f}, {Stage::Overview, 6.35f}};
    for (const auto& [stage, distance] : stages)
    {
        SCOPED_TRACE ((int)stage);
        // The request only starts the transition. The published camera reaches the stage's
        // distance once it has been settled.
        PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, stage, false);
        settle();
        const auto& camera = PerformancePagePanelTestAccess::renderEngine (*page).camera;
        EXPECT_FLOAT_EQ (publishedDistance(), distance);
        EXPECT_FLOAT_EQ (camera.yawDegrees.load(), -18.0f);
        EXPECT_FLOAT_EQ (camera.pitchDegrees.load(), 8.0f);
        EXPECT_FLOAT_EQ (camera.rollDegrees.load(), -11.5f);
        EXPECT_FLOAT_EQ (camera.viewOffsetX.load(), -0.08f);
        EXPECT_FLOAT_EQ (camera.viewOffsetY.load(), -0.04f);
        EXPECT_FLOAT_EQ (camera.pivotWeight.load(), 0.0f) << "no anchor known";
        // The stage is handed to the engine as a float that holds the enum's number.
        EXPECT_FLOAT_EQ (camera.stage.load(), (float)(int)stage);
    }
    // With the focused rung in the pick frame the close stages centre on it; Overview never.
    publishFocusAt ({0.1f, 0.2f, 0.3f});
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Region, false);
    settle();
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).camera.pivotWeight.load(), 1.0f);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).camera.pivotY.load(), 0.2f);
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Overview, false);
    settle();
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).camera.pivotWeight.load(), 0.0f);

    // Without a genome, or with the renderer inactive, the controller does nothing.
    PerformancePagePanelTestAccess::renderEngine (*page).camera.distance = 2.0f;
    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = false;
    PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    EXPECT_FLOAT_EQ (publishedDistance(), 2.0f);
    // Switched on again so that the missing genome is the one reason left for the controller to
    // stay idle. The model is reset last because nothing after it could use the page's genome.
    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
    PerformancePagePanelTestAccess::genomeModel (*page).reset();
    PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    EXPECT_FLOAT_EQ (publishedDistance(), 2.0f);
}

TEST_F (PerformanceGenomeCameraTest, TransitionsEaseOverTheirStagesLengths)
{
    const std::tuple<Stage, double> lengths[] = {
        {Stage::Region, 180.0}, {Stage::Detail, 180.0}, {Stage::Inspection, 220.0}, {Stage::Overview, 180.0}};
    for (const auto& [stage, length] : lengths)
    {
        SCOPED_TRACE ((int)stage);
        // Each stage starts from where the one before came to rest. From Region to Detail that is
        // 3.25 to 1.58, so 2.415 is due after 90 of 180 ms.
        const float from = publishedDistance();
        PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, stage, false);
        EXPECT_TRUE (PerformancePagePanelTestAccess::cameraTransitionActive (*page));
        EXPECT_DOUBLE_EQ (PerformancePagePanelTestAccess::transitionDurationMs (*page), length);
        nowMs += length / 2.0;
        PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
        const float to = PerformancePagePanelTestAccess::cameraTo (*page).distance;
        // The easing 6t^5 - 15t^4 + 10t^3 gives 0.1875 - 0.9375 + 1.25 = 0.5 at t = 0.5.
        EXPECT_NEAR (publishedDistance(), from + (to - from) * 0.5f, 1.0e-4f) << "smootherstep is 0.5 halfway";
        settle();
        EXPECT_FALSE (PerformancePagePanelTestAccess::cameraTransitionActive (*page));
    }
    // A target within the tolerance starts no transition.
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {0.001f, 0.0f};
    PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    EXPECT_FALSE (PerformancePagePanelTestAccess::cameraTransitionActive (*page));
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {0.01f, 0.0f};
    PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    EXPECT_TRUE (PerformancePagePanelTestAccess::cameraTransitionActive (*page));
}

TEST_F (PerformanceGenomeCameraTest, ReturnMovesInAndStagesRestartOrHoldAsAsked)
{
    // The first call goes to Detail and makes the focus a picked selection, the second goes on to
    // Inspection, and the third has no closer stage to go to and starts Inspection again.
    PerformancePagePanelTestAccess::enterDetailOnFocusedRung (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Detail);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).mode, PerformancePagePanel::GenomeFocusMode::Picked);
    EXPECT_TRUE (PerformancePagePanelTestAccess::selectionValid (*page));
    settle();
    PerformancePagePanelTestAccess::enterDetailOnFocusedRung (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Inspection);
    EXPECT_DOUBLE_EQ (PerformancePagePanelTestAccess::transitionDurationMs (*page), 220.0);
    settle();
    // Offsets as a user's drag would leave them, to see whether the third call keeps them. The
    // rung gets a place in a pick frame as well before that call, whose readout is checked below.
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {5.0f, 2.0f};
    publishFocusAt ({0.0f, 0.0f, 0.0f});
    PerformancePagePanelTestAccess::enterDetailOnFocusedRung (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Inspection);
    EXPECT_TRUE (PerformancePagePanelTestAccess::cameraTransitionActive (*page)) << "forced: the transition starts again";
    EXPECT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page), juce::Point<float> (5.0f, 2.0f)) << "and the offsets stay";
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutShowing (*page)) << "the focused readout is pinned again";

    // The same guided stage again: a fresh 180 ms transition and no offsets.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Detail, false);
    settle();
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {4.0f, 1.0f};
    // Unlike the repeated call above, a request for the stage already shown drops the user's
    // offsets and goes back to the plain pose of the stage.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Detail, false);
    EXPECT_TRUE (PerformancePagePanelTestAccess::cameraTransitionActive (*page));
    EXPECT_DOUBLE_EQ (PerformancePagePanelTestAccess::transitionDurationMs (*page), 180.0);
    EXPECT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page), juce::Point<float>());

    // Free in Free changes nothing; a snipe from Free returns to Free at the pose of its start.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Free, false);
    // In Free the pose lives in the engine's camera, so it is written there directly. 33 and 2.5
    // are unlike the values of the guided stages, so finding them again later proves that the
    // start pose was restored.
    PerformancePagePanelTestAccess::renderEngine (*page).camera.yawDegrees = 33.0f;
    PerformancePagePanelTestAccess::renderEngine (*page).camera.distance = 2.5f;
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Free, false);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Free);
    PerformancePagePanelTestAccess::beginSnipeZoom (*page);
    ASSERT_TRUE (PerformancePagePanelTestAccess::snipeActive (*page));
    settle();
    // The snipe's own distance, closer than Inspection's 1.06 and still above the guided lower
    // limit of 1.02.
    EXPECT_FLOAT_EQ (publishedDistance(), 1.035f);
    PerformancePagePanelTestAccess::finishSnipeReturn (*page);
    EXPECT_DOUBLE_EQ (PerformancePagePanelTestAccess::transitionDurationMs (*page), 150.0);
    // The return is a transition too: the stage is Free again and the returning flag is cleared
    // after it has ended.
    settle();
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Free);
    EXPECT_FALSE (PerformancePagePanelTestAccess::snipeReturning (*page));
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).camera.yawDegrees.load(), 33.0f);
    EXPECT_FLOAT_EQ (publishedDistance(), 2.5f);

    // Space let go during a rung press keeps the snipe until the press ends.
    PerformancePagePanelTestAccess::beginSnipeZoom (*page);
    PerformancePagePanelTestAccess::rungPressed (*page) = true;
    // The press is on the focused rung, which the snipe was started on. While it lasts the snipe
    // may not move the view away under the edit.
    PerformancePagePanelTestAccess::pressedPickEntry (*page).parameterId = PerformancePagePanelTestAccess::focus (*page).handle.toString();
    PerformancePagePanelTestAccess::snipeHeldByKey (*page) = true; // the tick sees the key up (no key is down under the test)
    PerformancePagePanelTestAccess::timerCallback (*page);
    EXPECT_TRUE (PerformancePagePanelTestAccess::snipeActive (*page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::snipeReturnPending (*page));
    const auto* sniped = PerformancePagePanelTestAccess::genomeModel (*page).findDescriptor (PerformancePagePanelTestAccess::snipeHandle (*page));
    const auto* snipedCell = PerformancePagePanelTestAccess::genomeModel (*page).findValueCell (PerformancePagePanelTestAccess::snipeHandle (*page));
    // Stops here if either lookup failed, because both pointers are dereferenced next.
    ASSERT_TRUE (sniped != nullptr && snipedCell != nullptr);
    EXPECT_EQ (PerformancePagePanelTestAccess::snipeHudText (*page, *sniped, *snipedCell).returnText, "Returns after edit");
    // The pending return is picked up by the next tick after the press has ended, not by the end
    // of the press itself.
    PerformancePagePanelTestAccess::rungPressed (*page) = false;
    PerformancePagePanelTestAccess::timerCallback (*page);
    EXPECT_FALSE (PerformancePagePanelTestAccess::snipeActive (*page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::snipeReturning (*page));
    EXPECT_DOUBLE_EQ (PerformancePagePanelTestAccess::transitionDurationMs (*page), 150.0);
}

TEST_F (PerformanceGenomeCameraTest, AGuidedDragTurnsOrPansWithinTheStagesLimits)
{
    const auto drag = [this] (float dx, float dy, juce::ModifierKeys mods)
    {
        // The drag is measured from this stored position. It is set anew for each call, so the
        // distance of a drag is exactly dx and dy, whatever the call before left behind.
        PerformancePagePanelTestAccess::guidedDragLastPosition (*page) = {500.0f, 300.0f};
        PerformancePagePanelTestAccess::applyGuidedCameraDrag (*page, orlune::test::ui::dragEventAt (*page, {500.0f + dx, 300.0f + dy}, {500.0f, 300.0f}, mods));
    };
    PerformancePagePanelTestAccess::cameraStage (*page) = Stage::Overview;
    // Turning is -0.3 per pixel: 100 px ask for -30 and are held at -12, while 10 px give -3. The
    // engine's yaw follows at once without a controller call, the stage's -18 plus -12.
    drag (100.0f, 0.0f, {});
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page).x, -12.0f) << "-30 limited to the overview's 12";
    EXPECT_TRUE (PerformancePagePanelTestAccess::renderEngine (*page).camera.manual.load());
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::renderEngine (*page).camera.yawDegrees.load(), -30.0f);
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {};
    drag (10.0f, 0.0f, {});
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page).x, -3.0f);
    // With shift held the drag pans by 0.0016 per pixel, with x reversed and y not: 100 gives
    // -0.16 and -50 gives -0.08.
    drag (100.0f, -50.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::guidedPanOffset (*page).x, -0.16f);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::guidedPanOffset (*page).y, -0.08f);
    // Offsets add up from drag to drag. Another 1000 px would bring x to -1.76, and the limit
    // holds it at -0.3.
    drag (1000.0f, 0.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::guidedPanOffset (*page).x, -0.3f);
    for (const auto stage : {Stage::Snipe, Stage::Free})
    {
        PerformancePagePanelTestAccess::cameraStage (*page) = stage;
        // Cleared first, so the zeros below show that neither the turn nor the pan added anything
        // in these stages.
        PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = PerformancePagePanelTestAccess::guidedPanOffset (*page) = {};
        drag (100.0f, 40.0f, {});
        drag (100.0f, 40.0f, juce::ModifierKeys::shiftModifier);
        EXPECT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page), juce::Point<float>());
        EXPECT_EQ (PerformancePagePanelTestAccess::guidedPanOffset (*page), juce::Point<float>());
    }

    // The published distance keeps its limits: 1.02 to 8 guided, from 1.25 free.
    for (const auto& [distance, published] : {std::pair{0.9f, 1.02f}, std::pair{9.0f, 8.0f}})
    {
        PerformancePagePanel::GenomeCameraTarget pose;
        pose.stage = Stage::Detail;
        pose.distance = distance;
        PerformancePagePanelTestAccess::cameraStage (*page) = Stage::Detail;
        // Start, end and return pose are one and the same, so the published distance does not
        // depend on how far the transition has run. This way a distance outside the range reaches
        // the limit, which none of the stages' own distances would do.
        PerformancePagePanelTestAccess::snipeReturnTarget (*page) = PerformancePagePanelTestAccess::cameraFrom (*page) = PerformancePagePanelTestAccess::cameraTo (*page) = pose;
        PerformancePagePanelTestAccess::snipeReturning (*page) = PerformancePagePanelTestAccess::cameraTransitionActive (*page) = true;
        PerformancePagePanelTestAccess::transitionStartMs (*page) = nowMs;
        PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
        EXPECT_FLOAT_EQ (publishedDistance(), published) << distance;
    }
    // The return has to be ended first, or the controller would go on with its pose instead of the
    // free camera's own.
    PerformancePagePanelTestAccess::snipeReturning (*page) = false;
    PerformancePagePanelTestAccess::cameraStage (*page) = Stage::Free;
    PerformancePagePanelTestAccess::renderEngine (*page).camera.distance = 0.9f;
    PerformancePagePanelTestAccess::updateGenomeCameraController (*page);
    EXPECT_FLOAT_EQ (publishedDistance(), 1.25f);
}

TEST_F (PerformanceGenomeCameraTest, TheMapTilesTheStrandsRunsAcrossTheStrip)
{
    // Widths come from 860 px inside the strip: 14 px for each run, and the rest by length. Here
    // 860 - 3 * 14 = 818 px are left, so a run of 1 in 100 gets 14 + 8.18 = 22.18 and the run of
    // 98 gets 14 + 801.64 = 815.64. The base keeps short runs visible.
    useRuns ({{"OSC", 1}, {"FILTER", 1}, {"LFO", 98}});
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::genomeMapBounds (*page), juce::Rectangle<float> (60.0f, 516.0f, 880.0f, 66.0f));
    ASSERT_EQ (PerformancePagePanelTestAccess::genomeMapSegments (*page).size(), 3u);
    const auto& segments = PerformancePagePanelTestAccess::genomeMapSegments (*page);
    EXPECT_FLOAT_EQ (segments[0].bounds.getX(), 70.0f);
    EXPECT_FLOAT_EQ (segments[0].bounds.getY(), 534.0f);
    EXPECT_FLOAT_EQ (segments[0].bounds.getHeight(), 42.0f);
    EXPECT_NEAR (segments[0].bounds.getWidth(), 22.18f, 0.01f);
    EXPECT_NEAR (segments[2].bounds.getWidth(), 815.64f, 0.01f);
    EXPECT_EQ (segments[0].label, "OSCILLATOR");
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::genomeMapXForIndex (*page, 0), 70.0f + segments[0].bounds.getWidth() * 0.5f) << "a run of one: its centre";

    // Folding keeps the bottom edge at 582, so the strip shrinks from the top: 16 px high, with
    // segments of 4 px.
    PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = true;
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    EXPECT_EQ (PerformancePagePanelTestAccess::genomeMapBounds (*page), juce::Rectangle<float> (60.0f, 566.0f, 880.0f, 16.0f));
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].bounds.getY(), 572.0f);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].bounds.getHeight(), 4.0f);
    PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = false;

    // Seventy bases of 14 px would need 980 px, more than the 860 there are. The equal runs then
    // share the strip, about 12.29 px each.
    std::vector<std::pair<const char*, int>> many (70, {"OSC", 2});
    useRuns (many);
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    EXPECT_NEAR (PerformancePagePanelTestAccess::genomeMapSegments (*page)[5].bounds.getWidth(), 860.0f / 70.0f, 0.01f);

    // Two runs of one group apart: one picker entry, counts summed, the first start.
    useRuns ({{"OSC", 3}, {"FILTER", 2}, {"MIXER", 4}, {"ARP", 5}});
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    ASSERT_EQ (PerformancePagePanelTestAccess::genomePickerEntries (*page).size(), 3u);
    EXPECT_EQ (PerformancePagePanelTestAccess::genomePickerEntries (*page)[0].label, "OSCILLATOR");
    EXPECT_EQ (PerformancePagePanelTestAccess::genomePickerEntries (*page)[0].activeCount, 7);
    EXPECT_EQ (PerformancePagePanelTestAccess::genomePickerEntries (*page)[0].firstStart, 0);
    // Start 10, count 5: index 10 on the left edge, 14 on the right.
    const auto& arp = PerformancePagePanelTestAccess::genomeMapSegments (*page)[3];
    // The starts are 0, 3, 5 and 9, so this run holds indices 9 to 13. Its first and last rung sit
    // on the segment's edges with four steps between them, unlike a run of one, which sits at the
    // centre.
    ASSERT_EQ (arp.start, 9);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::genomeMapXForIndex (*page, 9), arp.bounds.getX());
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::genomeMapXForIndex (*page, 13), arp.bounds.getRight());

    // Index for x over two hand-placed segments.
    PerformancePagePanelTestAccess::genomeMapSegments (*page).resize (2);
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].start = 0;
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].count = 10;
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].bounds = {100.0f, 0.0f, 200.0f, 10.0f};
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[1].start = 10;
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[1].count = 5;
    PerformancePagePanelTestAccess::genomeMapSegments (*page)[1].bounds = {320.0f, 0.0f, 100.0f, 10.0f};
    // The first segment spans x 100 to 300, the second 320 to 420. Left of both gives the first
    // index and right of both the last; the gap between them gives -1. At 200, halfway through ten
    // rungs, 4.5 of nine steps gives 4.
    for (const auto& [x, index] : {std::pair{50.0f, 0}, std::pair{200.0f, 4}, std::pair{310.0f, -1}, std::pair{450.0f, 14}})
        EXPECT_EQ (PerformancePagePanelTestAccess::mapStrandIndexForX (*page, x), index) << x;
    PerformancePagePanelTestAccess::genomeMapSegments (*page).clear();
    EXPECT_EQ (PerformancePagePanelTestAccess::mapStrandIndexForX (*page, 200.0f), -1);

    // Too narrow for a map: the rebuild has to leave both the bounds and the segments empty, not
    // the ones from the wider page.
    page->setSize (359, 600);
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    EXPECT_TRUE (PerformancePagePanelTestAccess::genomeMapBounds (*page).isEmpty());
    EXPECT_TRUE (PerformancePagePanelTestAccess::genomeMapSegments (*page).empty());
}

TEST_F (PerformanceGenomeCameraTest, TheChipTheMapAndThePickerAreDrawn)
{
    const int filter = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier ("FILTER1_CUTOFF"));
    ASSERT_GE (filter, 0);
    // Focus and selection are put on different rungs, so the picture shows a mark for each.
    PerformancePagePanelTestAccess::jumpFocusToStrandIndex (*page, filter, PerformancePagePanel::GenomeFocusState::Cause::Refresh);
    PerformancePagePanelTestAccess::setGenomeSelectionFromHandle (*page, PerformancePagePanelTestAccess::genomeModel (*page).snapshot.strandOrder[2]);
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Detail, false);
    settle();
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    PerformancePagePanelTestAccess::genomePickerOpen (*page) = true;
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).region, "FILTER");

    const auto picture = orlune::test::ui::paintToImage (*page);
    orlune::test::ui::writeToGallery (picture, "performance-genome.png");
    // The fill the page shows with no graphics surface attached. The areas below are compared with
    // it, so a pixel counts when something was drawn over it.
    const juce::Colour ground (PerformancePagePanel::unattachedFill);
    const auto chip = PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).toNearestInt();
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, {chip.getX() + 20, chip.getY() + 7, 120, 15}, ground, 60), 30)
        << "the region's name";
    // The legend stands right below the map, whose bottom edge is at 582.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, {60, 583, 300, 11}, ground, 40), 10) << "the legend";
    const auto& first = PerformancePagePanelTestAccess::genomeMapSegments (*page).front();
    // The inset of 3 px keeps the segment's outline out. The fill is not exactly the darkened
    // region colour, hence the wide tolerance.
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, first.bounds.reduced (3.0f).toNearestInt(),
                                                  juce::Colour::fromFloatRGBA (first.r, first.g, first.b, 1.0f).darker (0.6f)),
               80);

    // Too small for the map and the stage widget, not for the chip; 219 wide: none.
    page->setSize (300, 200);
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    EXPECT_TRUE (PerformancePagePanelTestAccess::genomeMapBounds (*page).isEmpty());
    EXPECT_FALSE (PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).isEmpty());
    page->setSize (219, 200);
    EXPECT_TRUE (PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).isEmpty());
}

TEST_F (PerformanceGenomeCameraTest, TheSnipePanelFollowsItsReticle)
{
    page->setSize (1000, 700);
    auto& model = PerformancePagePanelTestAccess::genomeModel (*page);
    const auto handle = model.snapshot.visibleHandles[3];
    // The handle and its strand index are set together, as they describe the same rung.
    PerformancePagePanelTestAccess::snipeHandle (*page) = handle;
    PerformancePagePanelTestAccess::snipeIndex (*page) = model.strandIndexOf (handle);
    const auto publishAt = [&] (float x, float y, std::uint64_t identity)
    {
        auto frame = std::make_shared<orlune::performance::GenomePickFrame>();
        frame->snapshotIdentity = identity;
        frame->viewportWidth = 1000;
        frame->viewportHeight = 700;
        orlune::performance::GenomePickEntry entry;
        entry.parameterId = handle.toString();
        entry.screenX = x;
        entry.screenY = y;
        frame->entries.push_back (entry);
        PerformancePagePanelTestAccess::renderEngine (*page).publishSemanticPickFrameForTesting (frame);
    };
    const auto revision = model.snapshot.revision;
    publishAt (900.0f, 100.0f, revision);
    auto hud = PerformancePagePanelTestAccess::snipeHudGeometry (*page);
    EXPECT_EQ (hud.reticle, juce::Point<float> (900.0f, 100.0f));
    // The panel hangs 32 px below the reticle, at 132 for a reticle at 100. Its right side is held
    // at 960, so with a width of 278 its left is at 682.
    EXPECT_EQ (hud.panel, juce::Rectangle<float> (682.0f, 132.0f, 278.0f, 150.0f));
    publishAt (300.0f, 650.0f, revision);
    // 650 + 32 would be 682 and run off the page of 700. The panel is held so that it ends at 642
    // and therefore lies over the reticle's height.
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::snipeHudGeometry (*page).panel.getY(), 492.0f);
    publishAt (300.0f, 650.0f, revision + 1);
    // The identity does not match the model's revision, so the entry's position is ignored and the
    // reticle falls back to the middle of the 1000 by 700 page.
    EXPECT_EQ (PerformancePagePanelTestAccess::snipeHudGeometry (*page).reticle, juce::Point<float> (500.0f, 350.0f)) << "a stale frame";

    // A rung without a value cell: the reticle alone.
    PerformancePagePanelTestAccess::snipeHandle (*page) = juce::Identifier ("__zuzorudiv_header_9_none");
    EXPECT_TRUE (PerformancePagePanelTestAccess::snipeHudGeometry (*page).panel.isEmpty());

    // The value line of a choice: its name at the nearest index, limited to the choices.
    const auto* engine = model.findDescriptor (juce::Identifier ("OSC1_ENGINE_TYPE"));
    ASSERT_NE (engine, nullptr);
    // 2.6 rounds to choice 3, and -1 is held at choice 0. The cell's own text, x, must not appear:
    // the name is looked up from the index.
    EXPECT_EQ (PerformancePagePanelTestAccess::semanticPrimaryText (*page, *engine, {engine->handle, 1.0f, 2.6f, "x"}), "Sample");
    EXPECT_EQ (PerformancePagePanelTestAccess::semanticPrimaryText (*page, *engine, {engine->handle, 0.0f, -1.0f, "x"}), "Virtual Analog");

    // Drawn while a snipe runs over a live surface.
    PerformancePagePanelTestAccess::snipeHandle (*page) = handle;
    PerformancePagePanelTestAccess::snipeActive (*page) = true;
    publishAt (400.0f, 300.0f, revision);
    const auto picture = orlune::test::ui::paintToImage (*page);
    const auto panel = PerformancePagePanelTestAccess::snipeHudGeometry (*page).panel.toNearestInt();
    // The panel's border is left out by the inset, so the counted pixels come from what is drawn
    // inside it.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, panel.reduced (20), juce::Colour (PerformancePagePanel::unattachedFill), 40), 50);
}

TEST_F (PerformanceGenomeCameraTest, TheChipsSubtitleCountsTheFocusedRunAndItsPlace)
{
    auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
    snapshot.strandOrder.resize (5);
    snapshot.regionRuns.clear();
    // The run keeps its default start and covers four of the strand's five rungs, three of them
    // active.
    orlune::performance::GenomeRegionRun run;
    run.region = "FILTER";
    run.count = 4;
    run.activeCount = 3;
    snapshot.regionRuns.push_back (run);
    // Written in mixed case, while the title is expected in capitals. It stays FILTER for indices
    // outside the run too, so it comes from the focus and not from the run found.
    PerformancePagePanelTestAccess::focus (*page).region = "Filter";
    struct Case
    {
        int focusIndex;
        const char* subtitle;
    };
    // Places are shown from 1: index 1 is 2 of 5. Index 4 lies behind the run of four, so no
    // active rungs are counted for it. Index 7 is past the strand's end and is shown as the last
    // place, 5 of 5.
    for (const auto& c : {Case{1, "3 active  |  2 / 5"}, Case{4, "0 active  |  5 / 5"}, Case{7, "0 active  |  5 / 5"}})
    {
        PerformancePagePanelTestAccess::focus (*page).index = c.focusIndex;
        const auto text = PerformancePagePanelTestAccess::semanticRegionLabelText (*page);
        EXPECT_EQ (text.title, "FILTER");
        EXPECT_EQ (text.subtitle, juce::String (c.subtitle)) << "focus " << c.focusIndex;
    }
}

TEST_F (PerformanceGenomeCameraTest, TheMapAndThePickerPaintByTheirRules)
{
    // Pixels of a picture as the probes read them.
    const auto brightPixels = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // The brightest channel decides, so coloured text counts as well as grey.
                count += std::max ({c.getRed(), c.getGreen(), c.getBlue()}) > 70 ? 1 : 0;
            }
        return count;
    };
    // Ticks along a segment's foot: clusters of pixels lighter than the darkest of the row,
    // the two at the segment's ends (under its outline) counted by hand.
    const auto ticksOf = [] (const juce::Image& image, const PerformancePagePanel::GenomeMapSegment& segment)
    {
        const auto& b = segment.bounds;
        // Three pixels above the bottom is where the ticks are, clear of the outline. The focus,
        // the window and the selection must lie in other segments, or their marks would be counted
        // as ticks.
        const int y = (int)b.getBottom() - 3;
        const int left = (int)std::ceil (b.getX()) + 2, right = (int)std::floor (b.getRight()) - 2;
        int darkest = 255 * 3;
        for (int x = left; x < right; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // The darkest pixel of the row stands for the bare fill, so the same test works for
            // regions of any colour.
            darkest = std::min (darkest, c.getRed() + c.getGreen() + c.getBlue());
        }
        int clusters = 0;
        bool inTick = false;
        for (int x = left; x < right; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const bool lit = c.getRed() + c.getGreen() + c.getBlue() > darkest + 12;
            // A tick may be smeared over two pixels; only the step from unlit to lit counts, which
            // makes it one.
            clusters += lit && ! inTick ? 1 : 0;
            inTick = lit;
        }
        return clusters + 2;
    };
    const auto barShows = [] (const juce::Image& image, const PerformancePagePanel::GenomePickerEntry& entry, float rowTop)
    {
        // The bar is drawn with an alpha of 0.9, and the colour looked for is what that gives on
        // black.
        const auto colour = juce::Colours::black.overlaidWith (juce::Colour::fromFloatRGBA (entry.r, entry.g, entry.b, 0.9f));
        return orlune::test::ui::nearestDistance (image, {50, (int)rowTop + 7, 4, 12}, colour) < 30;
    };
    auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
    const auto focusAndWindow = [&] (int focusIndex, int windowStart, int windowSize)
    {
        PerformancePagePanelTestAccess::focus (*page).index = focusIndex;
        snapshot.windowStart = windowStart;
        snapshot.windowSize = windowSize;
        // Without a valid selection no selection mark gets into the measured rows.
        PerformancePagePanelTestAccess::selectionValid (*page) = false;
    };
    // Tall enough that the macro banks end above the map.
    page->setSize (1000, 800);
    const auto paint = [this]
    {
        PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
        return orlune::test::ui::paintToImage (*page);
    };

    {
        SCOPED_TRACE ("the 42 px label limit");
        // A thousand rungs share 818 px above the bases: 33 of them give 14 + 26.99 = 40.99 px and
        // 35 give 14 + 28.63 = 42.63 px, one on each side of the limit. Focus and window are far
        // off in the third run.
        useRuns ({{"OSC", 33}, {"FILTER", 35}, {"LFO", 932}});
        focusAndWindow (500, 490, 20);
        const auto picture = paint();
        const auto& s = PerformancePagePanelTestAccess::genomeMapSegments (*page);
        ASSERT_NEAR (s[0].bounds.getWidth(), 41.0f, 0.1f);
        ASSERT_GT (s[1].bounds.getWidth(), 42.5f);
        const auto labelArea = [this] (const PerformancePagePanel::GenomeMapSegment& segment)
        {
            // The labels stand in the band above the segments, which starts 5 px below the map's
            // top. The area is 1 px narrower at both sides so that a neighbour's label is not
            // counted.
            return juce::Rectangle<float> (segment.bounds.getX() + 1.0f, PerformancePagePanelTestAccess::genomeMapBounds (*page).getY() + 5.0f,
                                           segment.bounds.getWidth() - 2.0f, 12.0f).toNearestInt();
        };
        EXPECT_EQ (brightPixels (picture, labelArea (s[0])), 0) << "41 px: no label";
        EXPECT_GT (brightPixels (picture, labelArea (s[1])), 10) << "42.6 px: its label";
    }
    {
        SCOPED_TRACE ("tick counts");
        useRuns ({{"OSC", 12}, {"FILTER", 20}, {"LFO", 21}});
        focusAndWindow (40, 34, 5);
        auto picture = paint();
        ASSERT_NEAR (PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].bounds.getWidth(), 199.2f, 0.1f);
        // The number of ticks is the smallest of the rungs, one per 4 px and 40. Here 199 px would
        // allow 49, and 12 rungs are fewer than that.
        EXPECT_EQ (ticksOf (picture, PerformancePagePanelTestAccess::genomeMapSegments (*page)[0]), 12) << "199 px of 12 rungs: one per rung";

        useRuns ({{"OSC", 30}, {"FILTER", 12}, {"LFO", 400}});
        focusAndWindow (35, 30, 10);
        picture = paint();
        ASSERT_NEAR (PerformancePagePanelTestAccess::genomeMapSegments (*page)[0].bounds.getWidth(), 69.5f, 0.1f);
        // 69.5 / 4 is 17.4, so 17 ticks stand for 30 rungs. In the third segment 754 px would
        // allow 188, and the cap of 40 decides.
        EXPECT_EQ (ticksOf (picture, PerformancePagePanelTestAccess::genomeMapSegments (*page)[0]), 17) << "69.5 px of 30 rungs: one per 4 px";
        EXPECT_EQ (ticksOf (picture, PerformancePagePanelTestAccess::genomeMapSegments (*page)[2]), 40) << "754 px of 400 rungs: at most 40";
    }
    {
        SCOPED_TRACE ("the window band's minimum");
        useRuns ({{"OSC", 12}, {"FILTER", 20}, {"LFO", 21}});
        // A window of size 0 at index 40 has no width of its own. The focus is moved to the first
        // segment so that its mark stays away from the band.
        focusAndWindow (5, 40, 0);
        const auto picture = paint();
        const float x0 = PerformancePagePanelTestAccess::genomeMapXForIndex (*page, 40);
        const int y = (int)PerformancePagePanelTestAccess::genomeMapSegments (*page)[2].bounds.getCentreY();
        // Rungs are about 17 px apart in this segment, 338 px over 20 steps, so 6 px to the left
        // of the band is bare fill to compare with.
        const auto base = picture.getPixelAt ((int)x0 - 6, y);
        const auto inkAt = [&] (float x) { return orlune::test::ui::colourDistance (picture.getPixelAt ((int)std::floor (x), y), base); };
        EXPECT_GT (inkAt (x0 + 0.5f), 20) << "its left edge";
        EXPECT_GT (inkAt (x0 + 2.5f), 20) << "its right edge, 3 px on";
        EXPECT_LT (inkAt (x0 + 4.5f), 8) << "and no further";
    }
    {
        SCOPED_TRACE ("the folded map");
        useRuns ({{"OSC", 30}, {"FILTER", 12}, {"LFO", 400}});
        PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = true;
        const auto picture = paint();
        const auto map = PerformancePagePanelTestAccess::genomeMapBounds (*page).toNearestInt();
        // The bottom is 18 px above the page's, as in the unfolded map: 766 + 16 = 782 on a page
        // of 800.
        ASSERT_EQ (map, juce::Rectangle<int> (60, 766, 880, 16));
        EXPECT_GT (brightPixels (picture, {68, 766, 70, 16}), 10) << "GENOME MAP";
        const auto& lfo = PerformancePagePanelTestAccess::genomeMapSegments (*page)[2];
        const auto strip = juce::Colours::black.overlaidWith (juce::Colour::fromFloatRGBA (lfo.r, lfo.g, lfo.b, 0.62f));
        EXPECT_LT (orlune::test::ui::nearestDistance (picture, {(int)lfo.bounds.getCentreX(), 772, 20, 4}, strip), 30)
            << "the colour strip";
        EXPECT_EQ (brightPixels (picture, {60, 783, 880, 12}), 0) << "no legend";
        // Unfolded again for the block that follows, which uses the same page.
        PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = false;
    }
    {
        SCOPED_TRACE ("the picker below the chip, or above it when the page has no room");
        useRuns ({{"OSC", 3}, {"FILTER", 2}, {"MIXER", 4}, {"ARP", 5}});
        PerformancePagePanelTestAccess::genomePickerOpen (*page) = true;
        // Both expectations below hang on the chip: a short list starts below its lower edge.
        const auto label = PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page);
        auto picture = paint();
        ASSERT_EQ (PerformancePagePanelTestAccess::genomePickerEntries (*page).size(), 3u);
        EXPECT_TRUE (barShows (picture, PerformancePagePanelTestAccess::genomePickerEntries (*page)[0], label.getBottom() + 12.0f)) << "3 entries open downwards";

        // A copy, because the page's own vector is cleared next and refilled from it.
        const auto entries = PerformancePagePanelTestAccess::genomePickerEntries (*page);
        PerformancePagePanelTestAccess::genomePickerEntries (*page).clear();
        for (int i = 0; i < 30; ++i)
            PerformancePagePanelTestAccess::genomePickerEntries (*page).push_back (entries[(size_t)i % entries.size()]);
        // Painted without asking for a layout first, since a rebuild could derive the entries from
        // the runs again and lose the thirty. At 26 px a row they need 780 px, which the page of
        // 800 does not have below the chip.
        picture = orlune::test::ui::paintToImage (*page);
        EXPECT_TRUE (barShows (picture, entries[0], 16.0f)) << "30 entries open upwards, held at y 10";
        EXPECT_TRUE (barShows (picture, entries[1], 42.0f));
    }
}

TEST_F (PerformanceGenomeCameraTest, TheLayersImagesFollowWhatTheyShow)
{
    // Sizes are taken from the page at the time of the call, because one of the steps below makes
    // it larger.
    const auto publishSnipeAt = [this] (float x, float y)
    {
        auto frame = std::make_shared<orlune::performance::GenomePickFrame>();
        frame->snapshotIdentity = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision;
        frame->viewportWidth = page->getWidth();
        frame->viewportHeight = page->getHeight();
        orlune::performance::GenomePickEntry entry;
        entry.parameterId = PerformancePagePanelTestAccess::snipeHandle (*page).toString();
        entry.screenX = x;
        entry.screenY = y;
        frame->entries.push_back (entry);
        PerformancePagePanelTestAccess::renderEngine (*page).publishSemanticPickFrameForTesting (frame);
    };
    // Each step changes what a layer shows; the picture from the images kept so far must be
    // the one drawn afresh.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as it starts", [] {}},
        {"the focus moves to another region",
         [this] { PerformancePagePanelTestAccess::jumpFocusToStrandIndex (*page, PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier ("FILTER1_CUTOFF")),
                                                PerformancePagePanel::GenomeFocusState::Cause::Refresh); }},
        {"the focus moves within its region",
         [this]
         {
             const auto region = PerformancePagePanelTestAccess::focus (*page).region;
             PerformancePagePanelTestAccess::jumpFocusToStrandIndex (*page, PerformancePagePanelTestAccess::focus (*page).index + 1, PerformancePagePanel::GenomeFocusState::Cause::Refresh);
             // Makes sure that the next rung is still in the same region; otherwise this step
             // would repeat the one before it.
             EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).region, region);
         }},
        {"the chip is hovered", [this] { PerformancePagePanelTestAccess::hoveredButton (*page) = PerformancePagePanel::ButtonRole::RegionLabel; }},
        {"the picker opens", [this] { PerformancePagePanelTestAccess::genomePickerOpen (*page) = true; }},
        {"the map folds", [this] { PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = true; }},
        {"the map unfolds on a larger page", [this] { PerformancePagePanelTestAccess::genomeMapCollapsed (*page) = false; page->setSize (1280, 800); }},
        {"the strand's runs change", [this] { useRuns ({{"OSC", 40}, {"FILTER", 60}, {"LFO", 149}}); }},
        {"a snipe shows its panel",
         [&, this]
         {
             PerformancePagePanelTestAccess::snipeHandle (*page) = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.visibleHandles[3];
             PerformancePagePanelTestAccess::snipeIndex (*page) = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (PerformancePagePanelTestAccess::snipeHandle (*page));
             PerformancePagePanelTestAccess::snipeActive (*page) = true;
             // Fractions of a pixel are chosen on purpose, and other ones in the next step: the
             // panel's image has to match a fresh drawing at any such position, not just at whole
             // pixels.
             publishSnipeAt (400.3f, 300.6f);
         }},
        {"the panel follows its rung", [&] { publishSnipeAt (452.7f, 341.2f); }},
        {"the snipe's return waits", [this] { PerformancePagePanelTestAccess::snipeReturnPending (*page) = true; }},
        {"the sniped rung changes", [this] { PerformancePagePanelTestAccess::snipeHandle (*page) = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.visibleHandles[5]; }},
    };
    for (const auto& [change, apply] : steps)
    {
        apply();
        // The picker lights the row under the system pointer, which tests of other suites
        // may move meanwhile: the two pictures are taken again until it stays put.
        juce::Image kept, fresh;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
            // The order is essential: this picture may use the images kept from before. Then both
            // caches are emptied, and the second picture has to draw everything anew. Its images
            // are what the next step starts with.
            kept = orlune::test::ui::paintToImage (*page);
            PerformancePagePanelTestAccess::genomeLayerCache (*page).clear();
            PerformancePagePanelTestAccess::snipePanelCache (*page).clear();
            fresh = orlune::test::ui::paintToImage (*page);
            // The pair counts once the pointer was in the same place before and after it; after
            // five attempts the last pair is compared as it is.
            if (juce::Desktop::getInstance().getMainMouseSource().getScreenPosition() == pointer)
                break;
        }
        EXPECT_TRUE (orlune::test::ui::sameImages (kept, fresh)) << change;
    }
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*page), "performance-genome-snipe.png");
}
