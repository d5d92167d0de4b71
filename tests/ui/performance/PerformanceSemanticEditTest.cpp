/*
 * Walks the mouse path of a rung edit: a press previews the rung, a drag of at least 4 pixels
 * opens the edit, and the release closes it. No renderer runs, so the tests publish a pick frame
 * by hand and send mouse events to the page through its test access. A frame counts as long as it
 * carries the revision of the genome model's current snapshot, which is why the rung is published
 * anew before a press. The edit writes either to the parameter, inside a host gesture, or, with
 * WRITE on, to the Key Seal gesture adapter, and the tests watch both ends through recorders.
 */
#include "ui/keyseal/KeysealFixture.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// What a parameter tells its listeners, in order: "begin", "value", "end".
struct SemanticEditParameterLog final : juce::AudioProcessorParameter::Listener
{
    explicit SemanticEditParameterLog (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~SemanticEditParameterLog() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override
    {
        // Neighbouring value messages become one entry, so the log shows the order of gesture and
        // writes but not how many writes there were.
        if (events.isEmpty() || events[events.size() - 1] != "value")
            events.add ("value");
    }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::RangedAudioParameter& parameter;
    juce::StringArray events;
};

// A page with the renderer's active flag but no context, on the suite's processor and its
// editor's Key Seal service, whose pick frames the test publishes.
class PerformanceSemanticEditTest : public KeysealFixture
{
protected:
    using Entry = orlune::performance::GenomePickEntry;
    using Frame = orlune::performance::GenomePickFrame;
    using RecordingAdapter = orlune::test::ui::RecordingGestureAdapter;

    // The parameters these tests move. They are put back to their defaults before and after each
    // test, since the processor is shared and a value would carry over; a test that edits another
    // rung has to add it here.
    static constexpr const char* touchedIds[] = {"FILTER1_RESONANCE", "FILTER1_ENV_AMOUNT", "FILTER1_CHARACTER", "FILTER_LINK",
                                                 "SYNC_MODE", "OSC1_UNISON_MODE"};

    void SetUp() override
    {
        KeysealFixture::SetUp();
        for (const auto* id : touchedIds)
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        page = std::make_unique<PerformancePagePanel> (*processor, processor->getPresetManager());
        page->setSize (1000, 600);
        PerformancePagePanelTestAccess::viewSettings (*page).semanticSurfaceVisible = true;
        // What a start of the mode would set is set by hand here, so no timer is started and the
        // model and frames change when the test changes them.
        PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
        PerformancePagePanelTestAccess::engineReady (*page) = true;
        // Fills the genome model that presses are checked against. Later tests call it again after
        // reset() to get a model with a new snapshot.
        PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready) << PerformancePagePanelTestAccess::genomeModel (*page).lastError;
    }

    void TearDown() override
    {
        // The page goes first, as it was built on the processor and its preset manager and may
        // still have an edit open. WRITE is then switched off and the parameters are restored
        // before the base fixture cleans up.
        page.reset();
        if (service != nullptr && service->writeState != Service::Off)
            service->disarm();
        for (const auto* id : touchedIds)
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        KeysealFixture::TearDown();
    }

    // Publishes a frame of the page's size (times `density` in viewport pixels) with an
    // identity camera holding the rung at page point (500, 300), as the renderer would after
    // drawing it.
    void publishRungAt (const juce::String& id, std::uint64_t identity = 0, int density = 1)
    {
        auto frame = std::make_shared<Frame>();
        // 0 stands for the model's current revision; another number makes a frame that belongs to
        // a different snapshot.
        frame->snapshotIdentity = identity != 0 ? identity : PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision;
        frame->sequence = 1;
        frame->viewportWidth = page->getWidth() * density;
        frame->viewportHeight = page->getHeight() * density;
        frame->modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // With this matrix a point's w is -z, so the centre at z = -3 has depth 3. Its x and y of
        // 0 fall in the middle of the view, which is page point (500, 300) on the 1000 x 600 page.
        frame->projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.1f, 0};
        Entry entry;
        entry.parameterId = id;
        entry.centre = {0.0f, 0.0f, -3.0f};
        entry.pickRadius = 0.05f;
        // The entry is in viewport pixels: at density 2 the viewport is 2000 x 1200 and the rung
        // sits at (1000, 600), while the mouse stays in page points.
        entry.screenX = rung.x * (float)density;
        entry.screenY = rung.y * (float)density;
        entry.screenRadius = 20.0f;
        entry.depth = 3.0f;
        frame->entries = {entry};
        PerformancePagePanelTestAccess::renderEngine (*page).publishSemanticPickFrameForTesting (frame);
    }

    // Centres the model's window on the parameter's rung (the renderer draws the window's
    // rungs) and publishes a frame with it.
    void showRung (const char* id)
    {
        const int index = PerformancePagePanelTestAccess::genomeModel (*page).strandIndexOf (juce::Identifier (id));
        EXPECT_GE (index, 0) << id << " is on the strand";
        PerformancePagePanelTestAccess::genomeModel (*page).centerWindowOnIndex (index);
        publishRungAt (id);
    }

    // Presses the rung of the parameter, set to `normalised` first.
    bool pressRung (const char* id, float normalised)
    {
        // The value is set before the frame is published and the press is made, because the drag
        // counts from the value the rung has at the start.
        parameter (id).setValueNotifyingHost (normalised);
        showRung (id);
        return PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, rung));
    }

    void dragBy (float dx, float dy, juce::ModifierKeys mods = {})
    {
        // The offset is measured from the press and not from the last drag, so dragBy(160, 0)
        // twice in a row asks for the same value twice.
        PerformancePagePanelTestAccess::applySemanticEdit (*page, orlune::test::ui::dragEventAt (*page, rung + juce::Point<float> (dx, dy), rung, mods));
    }

    static float normalisedOf (const char* id) { return parameter (id).getValue(); }

    // WRITE on with note 60 and a recording adapter in the service, answering `answer`.
    RecordingAdapter& armRecordingAdapter (int answer)
    {
        armWithNote (60);
        auto& adapter = RecordingAdapter::installOn (*service);
        // The answer to beginGesture() selects the branch under test: Began lets the drag write
        // locks, Blocked refuses it.
        adapter.beginAnswer = answer;
        return adapter;
    }

    const juce::Point<float> rung{500.0f, 300.0f};
    std::unique_ptr<PerformancePagePanel> page;
};
} // namespace

TEST_F (PerformanceSemanticEditTest, APressOnARungPreviewsItAndAPressElsewhereOrOnAnotherSnapshotDoesNothing)
{
    showRung ("FILTER1_RESONANCE");
    // (120, 120) is about 420 pixels from the rung, far outside its radius of 20.
    EXPECT_FALSE (PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, {120.0f, 120.0f})));
    EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));

    // A frame drawn from another snapshot of the genome model is not picked from.
    publishRungAt ("FILTER1_RESONANCE", PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision + 1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, rung)));
    EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));

    // Without the surface shown, or before the engine is ready, presses go to the camera.
    publishRungAt ("FILTER1_RESONANCE");
    for (const auto& hide : std::vector<std::function<void (PerformancePagePanel&)>>{
             [] (auto& p) { PerformancePagePanelTestAccess::viewSettings (p).semanticSurfaceVisible = false; }, [] (auto& p) { PerformancePagePanelTestAccess::engineReady (p) = false; }})
    {
        // The settings are kept whole and put back after each case, so the second case fails for
        // its own reason and not because the surface is still hidden.
        auto kept = PerformancePagePanelTestAccess::viewSettings (*page);
        hide (*page);
        EXPECT_FALSE (PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, rung)));
        PerformancePagePanelTestAccess::viewSettings (*page) = kept;
        PerformancePagePanelTestAccess::engineReady (*page) = true;
    }

    ASSERT_TRUE (PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, rung)));
    EXPECT_TRUE (PerformancePagePanelTestAccess::rungPressed (*page));
    // A press selects and focuses the rung and shows its readout, but the edit itself waits for
    // the drag.
    EXPECT_FALSE (PerformancePagePanelTestAccess::semanticEditActive (*page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutShowing (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutHandle (*page), juce::Identifier ("FILTER1_RESONANCE"));
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutPosition (*page), rung);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).handle, juce::Identifier ("FILTER1_RESONANCE"));
    EXPECT_TRUE (PerformancePagePanelTestAccess::selectionValid (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::selectionHandle (*page), juce::Identifier ("FILTER1_RESONANCE"));
    // The press remembers the snapshot it was made on, so a later drag can tell that the model has
    // changed underneath it.
    EXPECT_EQ (PerformancePagePanelTestAccess::pressedPickRevision (*page), PerformancePagePanelTestAccess::genomeModel (*page).snapshot.revision);
    PerformancePagePanelTestAccess::endSemanticEdit (*page);

    // On a display of twice the density the readout still sits on the rung.
    publishRungAt ("FILTER1_RESONANCE", 0, 2);
    ASSERT_TRUE (PerformancePagePanelTestAccess::beginSemanticEdit (*page, orlune::test::ui::mouseEventAt (*page, rung)));
    EXPECT_EQ (PerformancePagePanelTestAccess::readoutPosition (*page), rung);
    EXPECT_EQ (PerformancePagePanelTestAccess::activeSemanticPickLocalPosition (*page), rung);
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
}

TEST_F (PerformanceSemanticEditTest, TheDragMovesFromThePressRightAndUpAtTheModifiersScale)
{
    // Below 4 pixels from the press nothing happens; from 4 on the edit starts.
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    dragBy (3.0f, 0.0f);
    EXPECT_TRUE (PerformancePagePanelTestAccess::rungPressed (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::semanticEditActive (*page));
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER1_RESONANCE"), 0.2f);
    // Exactly 4 pixels is enough. The move is worth 4 / 320 = 0.0125, so the value rises to about
    // 0.2125.
    dragBy (4.0f, 0.0f);
    EXPECT_TRUE (PerformancePagePanelTestAccess::semanticEditActive (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));
    EXPECT_GT (normalisedOf ("FILTER1_RESONANCE"), 0.2f);
    EXPECT_EQ (PerformancePagePanelTestAccess::interactionFlags (*page) & 4, 4) << "the edit holds the auto orbit";
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
    EXPECT_FALSE (PerformancePagePanelTestAccess::semanticEditActive (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::editCoordinator (*page).hasActiveEdit());

    struct Case
    {
        const char* what;
        float dx, dy;
        juce::ModifierKeys mods;
    };
    // Each case is worth half the range and takes 0.2 to 0.7. A plain drag needs 320 pixels for
    // the full range, Shift and Alt 920, Ctrl 180, and up counts like right because y grows
    // downwards.
    const Case cases[] = {
        {"right 160", 160.0f, 0.0f, {}},
        {"up 160", 0.0f, -160.0f, {}},
        {"Shift, right 460", 460.0f, 0.0f, juce::ModifierKeys::shiftModifier},
        {"Alt, up 460", 0.0f, -460.0f, juce::ModifierKeys::altModifier},
        {"Ctrl, right 90", 90.0f, 0.0f, juce::ModifierKeys::ctrlModifier},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
        dragBy (c.dx, c.dy, c.mods);
        EXPECT_NEAR (normalisedOf ("FILTER1_RESONANCE"), 0.7f, 1.0e-5f);
        PerformancePagePanelTestAccess::endSemanticEdit (*page);
    }

    // Right 160 and down 160 cancel out, also in a running edit; above 1 the value stays 1.
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    // The pointer is about 226 pixels away, well past the 4 pixel threshold, but right and down
    // add up to 0, so the edit does not start.
    dragBy (160.0f, 160.0f);
    EXPECT_TRUE (PerformancePagePanelTestAccess::rungPressed (*page)) << "no movement of the value yet";
    // This opens the edit at 0.7; the next drag brings the sum back to 0 and the value to 0.2,
    // which shows that nothing accumulates between drags.
    dragBy (160.0f, 0.0f);
    dragBy (160.0f, 160.0f);
    EXPECT_NEAR (normalisedOf ("FILTER1_RESONANCE"), 0.2f, 1.0e-5f);
    // 0.2 + 900 / 320 is about 3.0, limited to 1.
    dragBy (900.0f, 0.0f);
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER1_RESONANCE"), 1.0f);
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutShowing (*page));
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
}

TEST_F (PerformanceSemanticEditTest, TheHostGestureBracketsTheDragsWrites)
{
    SemanticEditParameterLog log (parameter ("FILTER1_RESONANCE"));
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    // Setting the start value in pressRung() is logged too, so the log is emptied before the drag.
    log.events.clear();
    dragBy (3.0f, 0.0f);
    EXPECT_TRUE (log.events.isEmpty()) << "a press alone opens no gesture";
    dragBy (40.0f, 0.0f);
    dragBy (80.0f, 0.0f);
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
    EXPECT_EQ (log.events.joinIntoString (" "), "begin value end");
}

TEST_F (PerformanceSemanticEditTest, SteppedTogglesAndBipolarRungsWriteTheirOwnValues)
{
    // A toggle flips once on the first movement and stays there.
    ASSERT_TRUE (pressRung ("FILTER_LINK", 0.2f));
    dragBy (5.0f, 0.0f);
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER_LINK"), 1.0f);
    // Far left and far right again: neither may flip the toggle back, so its direction does not
    // follow the drag once it has flipped.
    dragBy (-300.0f, 0.0f);
    dragBy (300.0f, 0.0f);
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER_LINK"), 1.0f);
    PerformancePagePanelTestAccess::endSemanticEdit (*page);

    // Five choices: v 0.6 is 2.4 and v 0.625 is 2.5, both choice 2.
    for (const float v : {0.6f, 0.625f})
    {
        SCOPED_TRACE (v);
        ASSERT_TRUE (pressRung ("SYNC_MODE", 0.0f));
        // The drags are 192 and 200 pixels. Times the 4 steps between five choices, 0.625 is
        // exactly 2.5, and the tie goes to 2 and not 3.
        dragBy (v * 320.0f, 0.0f);
        EXPECT_FLOAT_EQ (processor->getValueTreeState().getRawParameterValue ("SYNC_MODE")->load(), 2.0f);
        PerformancePagePanelTestAccess::endSemanticEdit (*page);
    }

    // A bipolar value within 0.025 of its zero point is written as exactly 0.
    auto& amount = parameter ("FILTER1_ENV_AMOUNT");
    // The place of plain 0 within 0..1, taken from the parameter's own range so that the test does
    // not assume it is 0.5.
    const float zero = amount.convertTo0to1 (0.0f);
    const auto plain = [] { return processor->getValueTreeState().getRawParameterValue ("FILTER1_ENV_AMOUNT")->load(); };
    ASSERT_TRUE (pressRung ("FILTER1_ENV_AMOUNT", zero));
    dragBy (0.1f * 320.0f, 0.0f);
    EXPECT_GT (plain(), 100.0f);
    // 6.4 pixels move the value by 0.02, inside the 0.025 band, so it snaps to 0. The same holds
    // on the other side of the zero point below.
    dragBy (0.02f * 320.0f, 0.0f);
    EXPECT_EQ (plain(), 0.0f);
    dragBy (-0.02f * 320.0f, 0.0f);
    EXPECT_EQ (plain(), 0.0f);
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
}

TEST_F (PerformanceSemanticEditTest, ANewSoundUnderTheDragEndsItWithoutWriting)
{
    struct Case
    {
        const char* what;
        std::function<void (PerformancePagePanel&)> loadSound;
    };
    const Case cases[] = {
        {"the page told of a preset load", [] (auto& p) { p.resetPerformanceVisualStateAfterPresetLoad(); }},
        {"the genome model rebuilt",
         [] (auto& p)
         {
             PerformancePagePanelTestAccess::genomeModel (p).reset();
             PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (p);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SemanticEditParameterLog log (parameter ("FILTER1_RESONANCE"));
        ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
        log.events.clear();
        dragBy (160.0f, 0.0f);
        ASSERT_NEAR (normalisedOf ("FILTER1_RESONANCE"), 0.7f, 1.0e-5f);
        c.loadSound (*page);
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready);
        // Without the check this drag would write 0.2 + 240 / 320 = 0.95.
        dragBy (240.0f, 0.0f);
        EXPECT_NEAR (normalisedOf ("FILTER1_RESONANCE"), 0.7f, 1.0e-5f) << "nothing written after the load";
        EXPECT_FALSE (PerformancePagePanelTestAccess::semanticEditActive (*page));
        EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));
        EXPECT_FALSE (PerformancePagePanelTestAccess::editCoordinator (*page).hasActiveEdit());
        EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
        // The host gesture must be closed even though the drag was cut short; a missing "end"
        // would leave the host believing the control is still held.
        EXPECT_EQ (log.events.joinIntoString (" "), "begin value end");
        PerformancePagePanelTestAccess::endSemanticEdit (*page);
    }

    // A press on the old snapshot's frame and a drag after the model moved on start no edit.
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    // The model changes between the press and the first movement, so there is no edit to end yet;
    // the press itself has to be dropped.
    PerformancePagePanelTestAccess::genomeModel (*page).reset();
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
    dragBy (160.0f, 0.0f);
    EXPECT_FALSE (PerformancePagePanelTestAccess::editCoordinator (*page).hasActiveEdit());
    EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER1_RESONANCE"), 0.2f);
}

TEST_F (PerformanceSemanticEditTest, WithWriteArmedTheDragWritesLocksAndLeavesTheParameter)
{
    auto& adapter = armRecordingAdapter (Adapter::Began);
    // Different from the parameter's 0.2 on purpose: 0.3 + 160 / 320 is 0.8, while starting from
    // the parameter would give 0.7.
    adapter.initialValue = 0.3f;
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    dragBy (160.0f, 0.0f);
    ASSERT_EQ (adapter.begun.size(), 1u);
    EXPECT_EQ (adapter.begun[0], "FILTER1_RESONANCE / Key Seal Living Genome Gesture");
    ASSERT_EQ (adapter.updates.size(), 1u);
    EXPECT_EQ (adapter.updates[0].first, "FILTER1_RESONANCE");
    EXPECT_NEAR (adapter.updates[0].second, 0.8f, 1.0e-5f) << "from the note's value, not the parameter's";
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER1_RESONANCE"), 0.2f);
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page)) << "the adapter shows the lock's readout";
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_EQ (adapter.cancels, 0);

    // A stepped rung the adapter locks by index gets the index.
    ASSERT_TRUE (pressRung ("FILTER1_CHARACTER", 0.0f));
    // 224 pixels ask for 0.7, and the adapter receives that as choice index 2. The update list
    // keeps the single entry from the first drag.
    dragBy (0.7f * 320.0f, 0.0f);
    ASSERT_EQ (adapter.discreteWrites.size(), 1u);
    EXPECT_EQ (adapter.discreteWrites[0], (std::pair<std::string, int>{"FILTER1_CHARACTER", 2}));
    EXPECT_EQ (adapter.updates.size(), 1u) << "no native update for it";
    PerformancePagePanelTestAccess::endSemanticEdit (*page);
    // The count covers both drags, so each one closed its gesture once.
    EXPECT_EQ (adapter.ends, 2);
}

TEST_F (PerformanceSemanticEditTest, ARefusedLockGestureStartsNoEditAndShowsNoReadout)
{
    auto& adapter = armRecordingAdapter (Adapter::Blocked);
    ASSERT_TRUE (pressRung ("FILTER1_RESONANCE", 0.2f));
    EXPECT_TRUE (PerformancePagePanelTestAccess::readoutShowing (*page)) << "the press previews";
    // The refusal comes when the drag crosses the threshold, not at the press. It has to drop the
    // press and hide the preview, or the next movement would ask the adapter again.
    dragBy (160.0f, 0.0f);
    EXPECT_EQ (adapter.begun.size(), 1u);
    EXPECT_TRUE (PerformancePagePanelTestAccess::keysealBlocked (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::editCoordinator (*page).hasActiveEdit());
    EXPECT_FALSE (PerformancePagePanelTestAccess::rungPressed (*page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::readoutShowing (*page));
    dragBy (200.0f, 0.0f);
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_EQ (adapter.begun.size(), 1u) << "the rest of the drag asks nothing";
    EXPECT_FLOAT_EQ (normalisedOf ("FILTER1_RESONANCE"), 0.2f);
}

TEST_F (PerformanceSemanticEditTest, ALockValueTheAdapterRejectsClosesItsGestureForTheNextOne)
{
    // The unison mode is a rung of whole numbers that Key Seal locks by index: its value on the
    // native path is rejected, and the adapter's gesture would stay open.
    armWithNote (60);
    // The service keeps its own adapter here, as a recorder would accept the value and never take
    // the rejecting path.
    ASSERT_TRUE (pressRung ("OSC1_UNISON_MODE", 0.0f));
    dragBy (100.0f, 0.0f);
    EXPECT_FALSE (PerformancePagePanelTestAccess::editCoordinator (*page).hasActiveEdit());
    EXPECT_FALSE (PerformancePagePanelTestAccess::semanticEditActive (*page));
    EXPECT_FALSE (service->gestureAdapter->isGestureActive());
    EXPECT_EQ (service->activeGesture, nullptr);

    // Beginning another gesture shows that the adapter is free again; the cancel below then leaves
    // nothing open for TearDown().
    EXPECT_EQ (service->gestureAdapter->beginGesture (control, juce::StringArray ("FILTER1_RESONANCE"), "Knob"), Adapter::Began)
        << "a knob's WRITE gesture begins";
    service->gestureAdapter->cancelUserGesture();
}
