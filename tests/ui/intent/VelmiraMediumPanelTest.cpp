/*
 * Checks the medium surface twice over: alone, on a model the test fills and a controller that
 * logs names, and on a real panel's view model and controller. State flows one way, from the model
 * to the surface, and shows after a change message; clicks, keys and text go back through the
 * controller's callbacks. A test therefore writes the state, publishes, and then reads bounds,
 * flags or painted pixels. The pixel tests compare pictures of the same component in two states,
 * or look for a colour inside a known rectangle.
 */
#include "ui/intent/IntentPanelTestFixture.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

namespace
{
using MediumSurface = orlune::intent::VelmiraMediumPanel;
using SlotState = orlune::intent::VelmiraCandidateSlotState;

// A surface over a model of its own, with a controller that records which action ran.
struct RecordedMediumSurface
{
    // The callbacks capture this, so the object has to stay where it was constructed; the tests
    // keep it as a local.
    RecordedMediumSurface (int width = 600, int height = 522)
    {
        // Builds a callback that logs a fixed name. It keeps the pointer and not a copy of the
        // text, which is fine for string literals as they live as long as the program. Callbacks
        // with an argument are written out below and log its value, such as "preview2" or
        // "prompt:warm pad".
        auto record = [this] (const char* name) { return [this, name] { actions.add (name); }; };
        controller.onPromptChanged = [this] (const juce::String& text) { actions.add ("prompt:" + text); };
        controller.onModeSelected = [this] (int i) { actions.add ("mode" + juce::String (i)); };
        controller.onGenerate = record ("generate");
        controller.onStarterIdea = record ("idea");
        controller.onPreviewCandidate = [this] (int i) { actions.add ("preview" + juce::String (i)); };
        controller.onRestorePrevious = record ("restore");
        controller.onToggleDetails = record ("details");
        controller.onAccept = record ("accept");
        controller.onSave = record ("save");
        controller.onClose = record ("close");
        controller.onReenableParticipation = record ("reenable");
        controller.onStartCreating = record ("startCreating");
        surface = std::make_unique<MediumSurface> (model, controller);
        surface->setSize (width, height);
    }

    // Every action on, every slot a candidate.
    void publishReady()
    {
        // surfaceReady and the two card flags are left as they are, so a test can switch all
        // actions on and still hold the surface not ready.
        auto& s = model.state;
        s.generateEnabled = s.restoreEnabled = s.detailsEnabled = s.acceptEnabled = s.saveEnabled = true;
        for (int i = 0; i < 4; ++i)
        {
            s.candidates[(size_t) i].available = true;
            s.candidates[(size_t) i].state = SlotState::Ready;
        }
        // The synchronous message calls the listeners before it returns, so the caller can check
        // the surface on its next line without pumping messages.
        model.sendSynchronousChangeMessage();
    }

    // Members are destroyed in reverse order of declaration, so the surface goes before the
    // controller and the model it was built on.
    orlune::intent::VelmiraViewModel model;
    orlune::intent::VelmiraController controller;
    std::unique_ptr<MediumSurface> surface;
    juce::StringArray actions;
};

using Box = juce::Rectangle<int>;

// Pins the layout at its 600 pixel width, first with the details closed and then with them open.
TEST (VelmiraMediumSurface, LaysOutItsSectionsAndDetails)
{
    // Both heights expect the same numbers, so nothing here may hang from the bottom edge or
    // stretch with the height.
    for (const int height : {522, 520})
    {
        SCOPED_TRACE (height);
        RecordedMediumSurface r (600, height);
        auto& s = *r.surface;
        // The numbers follow fixed gaps. Rows are 41 high and 6 apart, so they start at 202, 249,
        // 296 and 343. The mode buttons are 182 wide and 8 apart: 18, 208, 398. The action buttons
        // also keep 8 between them: 23 + 122 + 8 = 153, and so on up to 577.
        const std::pair<juce::Component*, Box> expected[] = {
            {&s.miniButton, {466, 18, 48, 24}},        {&s.closeButton, {554, 18, 28, 24}},
            {&s.modeButtons[0], {18, 56, 182, 30}},    {&s.modeButtons[1], {208, 56, 182, 30}},
            {&s.modeButtons[2], {398, 56, 182, 30}},   {&s.promptEditor, {25, 99, 334, 32}},
            {&s.ideaButton, {366, 99, 48, 32}},        {&s.generateButton, {421, 99, 154, 32}},
            {&s.candidateRows[0], {18, 202, 564, 41}}, {&s.candidateRows[1], {18, 249, 564, 41}},
            {&s.candidateRows[2], {18, 296, 564, 41}}, {&s.candidateRows[3], {18, 343, 564, 41}},
            {&s.restoreButton, {23, 451, 122, 30}},    {&s.detailsButton, {153, 451, 101, 30}},
            {&s.acceptButton, {262, 451, 164, 30}},    {&s.saveButton, {434, 451, 143, 30}},
        };
        for (const auto& [component, bounds] : expected)
            EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        // The fifth section belongs to the details and stays empty while they are closed.
        const juce::Rectangle<float> sections[] = {{18, 94, 564, 42}, {18, 144, 564, 50}, {18, 394, 564, 46}, {18, 448, 564, 36}, {}};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ (s.sectionBounds[i], sections[i]) << i;
    }

    // Details expanded: on a ready surface they take the rest; on one that is not, nothing.
    RecordedMediumSurface r (600, 704);
    r.model.state.detailsExpanded = true;
    r.model.state.detailsText = "report";
    r.model.sendSynchronousChangeMessage();
    // The action section ends at 448 + 36 = 484. The details start 10 below it and run to 692,
    // which leaves 12 to the bottom edge at 704. The text view sits inside by 5 at the sides and 4
    // above and below.
    EXPECT_EQ (r.surface->sectionBounds[4], juce::Rectangle<float> (18, 494, 564, 198));
    EXPECT_EQ (r.surface->detailsView.getBounds(), Box (23, 498, 554, 190));
    EXPECT_TRUE (r.surface->detailsView.isVisible());
    // detailsExpanded stays true here, so it is the lost readiness alone that hides the view and
    // empties its bounds.
    r.model.state.surfaceReady = false;
    r.model.state.participationOff = true;
    r.model.sendSynchronousChangeMessage();
    EXPECT_FALSE (r.surface->detailsView.isVisible());
    EXPECT_TRUE (r.surface->detailsView.getBounds().isEmpty());
    EXPECT_TRUE (r.surface->sectionBounds[4].isEmpty());
}

// Every control reaches its action; MINI only the owner's switch.
TEST (VelmiraMediumSurface, EveryControlRunsItsControllerAction)
{
    // publishReady matters for the rows: they look at their own state in mouseUp, while calling a
    // button's onClick directly skips the button's enabled check.
    RecordedMediumSurface r;
    r.publishReady();
    auto& s = *r.surface;
    int switches = 0;
    s.onSwitchToMini = [&switches] { ++switches; };
    const auto release = [] (juce::Component& row) { row.mouseUp (orlune::test::ui::mouseEventAt (row, {20.0f, 20.0f})); };

    // Two controls share "generate" and three share "close". Escape is tried on the surface and on
    // the prompt editor, because JUCE offers a key to the focused component first and the editor
    // may be the one that holds the focus.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { s.modeButtons[0].onClick(); }, "mode0"},
        {[&] { s.modeButtons[1].onClick(); }, "mode1"},
        {[&] { s.modeButtons[2].onClick(); }, "mode2"},
        {[&] { s.generateButton.onClick(); }, "generate"},
        {[&] { s.promptEditor.onReturnKey(); }, "generate"},
        {[&] { s.ideaButton.onClick(); }, "idea"},
        {[&] { release (s.candidateRows[0]); }, "preview0"},
        {[&] { release (s.candidateRows[1]); }, "preview1"},
        {[&] { release (s.candidateRows[2]); }, "preview2"},
        {[&] { release (s.candidateRows[3]); }, "preview3"},
        {[&] { s.restoreButton.onClick(); }, "restore"},
        {[&] { s.detailsButton.onClick(); }, "details"},
        {[&] { s.acceptButton.onClick(); }, "accept"},
        {[&] { s.saveButton.onClick(); }, "save"},
        {[&] { s.closeButton.onClick(); }, "close"},
        {[&] { EXPECT_TRUE (s.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); }, "close"},
        {[&] { s.promptEditor.onEscapeKey(); }, "close"},
    };
    for (const auto& [act, name] : cases)
    {
        // Cleared before each act, and compared as a whole list after it, so a control that runs
        // its action twice or a second one beside it fails.
        r.actions.clear();
        act();
        EXPECT_EQ (r.actions, juce::StringArray (name)) << name;
    }

    r.actions.clear();
    s.miniButton.onClick();
    EXPECT_EQ (switches, 1);
    EXPECT_TRUE (r.actions.isEmpty());
    // Returning false lets JUCE offer the key to the parent components.
    EXPECT_FALSE (s.keyPressed (juce::KeyPress ('a')));

    // The two answers of the card shown while the surface is not ready.
    for (const bool sharingOff : {true, false})
    {
        // The two flags are set opposite to each other, so the card has one reason to show at a
        // time. The same button then answers "reenable" with sharing off and "startCreating" with
        // the welcome pending.
        r.model.state.surfaceReady = false;
        r.model.state.participationOff = sharingOff;
        r.model.state.welcomePending = !sharingOff;
        r.model.sendSynchronousChangeMessage();
        r.actions.clear();
        ASSERT_TRUE (s.notReadyCard.isVisible());
        EXPECT_TRUE (s.notReadyCard.answerButton.isEnabled());
        s.notReadyCard.answerButton.onClick();
        EXPECT_EQ (r.actions, juce::StringArray (sharingOff ? "reenable" : "startCreating"));
    }
}

// One surface goes through all the steps, and each starts from the state the one before it left;
// moving a step changes what the later ones see.
TEST (VelmiraMediumSurface, FollowsTheModelWithoutEchoAndHandlesItsInput)
{
    RecordedMediumSurface r;
    auto& s = *r.surface;

    // A new prompt replaces the text without running onPromptChanged.
    r.model.state.prompt = "warm pad";
    r.model.sendSynchronousChangeMessage();
    EXPECT_EQ (s.promptEditor.getText(), "warm pad");
    // An echo here would send the model's own text back to the panel as if the user had typed it.
    EXPECT_TRUE (r.actions.isEmpty());

    // Not ready: only MINI and x work.
    r.model.state.surfaceReady = false;
    r.model.state.participationOff = true;
    // Publishes all the action flags as on and all slots as Ready while surfaceReady is false. The
    // controls checked below are thus disabled by the missing readiness and not by flags of their
    // own.
    r.publishReady();
    EXPECT_TRUE (s.miniButton.isEnabled());
    EXPECT_TRUE (s.closeButton.isEnabled());
    // The casts give the list one element type; without them the braces hold pointers to different
    // classes and no type can be deduced for the loop.
    for (juce::Component* c : {(juce::Component*) &s.promptEditor, (juce::Component*) &s.generateButton,
                               (juce::Component*) &s.ideaButton, (juce::Component*) &s.restoreButton,
                               (juce::Component*) &s.modeButtons[1]})
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (s.disabledState);

    // A failed row ignores clicks and keeps its tooltip.
    r.model.state.surfaceReady = true;
    r.model.state.participationOff = false;
    // publishReady left this slot available, so the Failed state by itself has to disable the row.
    r.model.state.candidates[2].state = SlotState::Failed;
    r.model.state.candidates[2].tooltip = "Preview failed";
    r.model.sendSynchronousChangeMessage();
    auto& failed = s.candidateRows[2];
    EXPECT_FALSE (failed.isEnabled());
    r.actions.clear();
    // mouseUp is called directly, so the row itself has to turn the click away.
    failed.mouseUp (orlune::test::ui::mouseEventAt (failed, {20.0f, 20.0f}));
    EXPECT_TRUE (r.actions.isEmpty());
    EXPECT_EQ (failed.getTooltip(), "Preview failed");
    // A release outside a row does nothing either.
    s.candidateRows[0].mouseUp (orlune::test::ui::mouseEventAt (s.candidateRows[0], {20.0f, 50.0f}));
    // That row is Ready and would preview on a release inside it; y 50 lies below its height of
    // 41.
    EXPECT_TRUE (r.actions.isEmpty());

    // Escape is consumed without an onClose.
    r.controller.onClose = nullptr;
    // Calling an empty std::function throws, so the key handler has to test onClose before it runs
    // it.
    EXPECT_TRUE (s.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    // The header drags the surface: up to y 58, and onUserMoved after each step.
    juce::Component parent;
    parent.setSize (1400, 900);
    parent.addAndMakeVisible (s);
    s.setTopLeftPosition (100, 100);
    int moves = 0;
    s.onUserMoved = [&moves] { ++moves; };
    // y 58 is the first line below the draggable header, so this press starts no drag, although
    // the pointer then moves by 10 in both directions.
    s.mouseDown (orlune::test::ui::mouseEventAt (s, {204.0f, 58.0f}));
    s.mouseDrag (orlune::test::ui::dragEventAt (s, {214.0f, 68.0f}, {204.0f, 58.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (moves, 0);
    EXPECT_EQ (s.getPosition(), juce::Point<int> (100, 100));

    s.mouseDown (orlune::test::ui::mouseEventAt (s, {204.0f, 57.5f}));
    // From 57.5 the drag counts. The pointer moves by 10.4 and 6.1, and the surface goes from 100,
    // 100 to the whole pixels 110, 106.
    s.mouseDrag (orlune::test::ui::dragEventAt (s, {214.4f, 63.6f}, {204.0f, 57.5f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (moves, 1);
    EXPECT_EQ (s.getPosition(), juce::Point<int> (110, 106));
    s.mouseUp (orlune::test::ui::mouseEventAt (s, {214.0f, 63.0f}));
    // The parent does not own the surface, which belongs to r, and is destroyed before it.
    parent.removeChildComponent (&s);
}

TEST (VelmiraMediumSurface, PaintsChipsRowsAndButtonsToMeasure)
{
    // The widths used by the heard row below: a short term still gets 58, and 20 characters get
    // 110, just 20 more than 12 characters do.
    EXPECT_EQ (MediumSurface::heardChipWidth ("pad"), 58.0f);
    EXPECT_EQ (MediumSurface::heardChipWidth ("twelve chars"), 90.0f);
    EXPECT_EQ (MediumSurface::heardChipWidth ("twenty characters!!!"), 110.0f);

    // A 30-pixel button: a 9.86 glyph at y 3.5, its text from y 14, 15 high.
    const auto glyph = MediumSurface::MaterialButton::glyphArea (122.0f, 30.0f);
    // The width is compared with a tolerance because 9.86 has no exact float value.
    EXPECT_NEAR (glyph.getWidth(), 9.86f, 1.0e-4f);
    EXPECT_FLOAT_EQ (glyph.getY(), 3.5f);
    const auto text = MediumSurface::MaterialButton::textArea (122.0f, 30.0f);
    EXPECT_EQ (text.getY(), 14);
    EXPECT_EQ (text.getHeight(), 15);

    // Rows: a failed one in red without a level bar, an unavailable one dimmed.
    orlune::intent::VelmiraCandidateSummary summary;
    // A summary as constructed stands for an empty slot.
    EXPECT_EQ (MediumSurface::CandidateRow::chipText (summary), "UNAVAILABLE");
    summary.available = true;
    summary.state = SlotState::Failed;
    EXPECT_EQ (MediumSurface::CandidateRow::chipText (summary), "FAILED");
    MediumSurface::CandidateRow row;
    row.slotIndex = 2;
    row.setSize (564, 41);
    row.setSummary (summary);
    const auto failedImage = orlune::test::ui::paintToImage (row);
    // The chip column is the right 104 pixels of the row, from 460. The chip starts 7 inside it at
    // 467 and ends at 557, again 7 from the row's end.
    const Box chip (564 - 104 + 7, 9, 90, 23);
    // Text edges are blended with what lies under them, so the check asks for a pixel near the red
    // and not for the red itself.
    EXPECT_LT (orlune::test::ui::nearestDistance (failedImage, chip, juce::Colour (0xffff4535)), 60);
    summary.state = SlotState::Previewing;
    row.setSummary (summary);
    // The same row painted again with one changed state: the axis colour has to turn up along the
    // bar here and be absent from the failed picture.
    const auto readyImage = orlune::test::ui::paintToImage (row);
    const Box bar (60, 36, 300, 2);
    EXPECT_LT (orlune::test::ui::nearestDistance (readyImage, bar, summary.axisColour), 120);
    EXPECT_GT (orlune::test::ui::nearestDistance (failedImage, bar, summary.axisColour), 120);

    // A toggled mode button keeps its underline with the mouse elsewhere.
    MediumSurface::MaterialButton button;
    button.accent = juce::Colour (0xff14c7e6);
    button.role = MediumSurface::MaterialButton::Role::Create;
    button.setButtonText ("Create");
    button.setSize (182, 30);
    const auto plain = orlune::test::ui::paintToImage (button);
    // Changes the state without running listeners or onClick. With no mouse over the button, what
    // differs between the two pictures comes from the toggle alone.
    button.setToggleState (true, juce::dontSendNotification);
    const auto toggled = orlune::test::ui::paintToImage (button);
    const Box underline (20, 27, 140, 2);
    EXPECT_LT (orlune::test::ui::nearestDistance (toggled, underline, button.accent), 80);
    EXPECT_GT (orlune::test::ui::nearestDistance (plain, underline, button.accent), 80);
}

// The runs of columns along row y where two pictures differ: what was drawn into one over
// the same background.
std::vector<juce::Range<int>> mediumDifferingRuns (const juce::Image& a, const juce::Image& b, int y, int fromX, int toX)
{
    std::vector<juce::Range<int>> runs;
    for (int x = fromX; x < toX; ++x)
    {
        // Differences of up to 3 count as equal, so tiny shifts in blending do not open a run.
        if (orlune::test::ui::colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) <= 3)
            continue;
        // Ends are exclusive: a column that starts where the last run ends extends it. Differing
        // columns 5, 6 and 9 give the runs 5 to 7 and 9 to 10.
        if (!runs.empty() && runs.back().getEnd() == x)
            runs.back().setEnd (x + 1);
        else
            runs.push_back ({x, x + 1});
    }
    return runs;
}

// Heard chips along the middle of the heard row, against the same surface without terms: a
// chip's outline covers its rectangle and the pixel either side.
TEST (VelmiraMediumSurface, HeardChipsStopAtFiveAndAtTheFirstThatDoesNotFit)
{
    const struct
    {
        const char* name;
        juce::StringArray terms;
        // A rectangle is 4 narrower than heardChipWidth, and the next one starts 8 after its end.
        // "pad" at 58 wide takes 126 to 180, and the next chip starts at 188. In the second case a
        // sixth chip would take 436 to 490 and have room. In the third, "pad" would fit at 468 to
        // 522, but the long term ahead of it has already ended the row.
        std::vector<juce::Range<int>> chips; // each chip's rectangle, x from .. to
    } cases[] = {
        {"3, 12 and 20 characters: 58, 90 and 110 wide",
         {"pad", "twelve chars", "twenty characters!!!"},
         {{126, 180}, {188, 274}, {282, 388}}},
        {"six short terms: five chips, though a sixth would fit",
         {"one", "two", "six", "ten", "red", "dry"},
         {{126, 180}, {188, 242}, {250, 304}, {312, 366}, {374, 428}}},
        {"a fourth long term does not fit: the row ends, the short one after it is not tried",
         {"twenty characters!!!", "another twenty chars", "a third twenty chars", "fourth twenty chars!", "pad"},
         {{126, 232}, {240, 346}, {354, 460}}},
    };

    RecordedMediumSurface r;
    // Painted before any terms are published; this is the picture each case is compared with.
    const auto bare = orlune::test::ui::paintToImage (*r.surface);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        r.model.state.heardTerms = c.terms;
        r.model.sendSynchronousChangeMessage();
        const auto image = orlune::test::ui::paintToImage (*r.surface);
        std::vector<juce::Range<int>> expected;
        // Widened by the outline: 126 to 180 becomes 125 to 181. The next chip's run then starts
        // at 187, so 6 equal columns keep the two apart.
        for (const auto& chip : c.chips)
            expected.push_back ({chip.getStart() - 1, chip.getEnd() + 1});
        // y 169 is the middle of the heard section, which runs from 144 to 194.
        EXPECT_EQ (mediumDifferingRuns (image, bare, 169, 120, 582), expected);
    }
}

// The prompt section's two cyan bars while the prompt editor holds the focus, on a surface in
// a window of its own; focus on the surface itself draws none. Each change repaints them.
TEST (VelmiraMediumSurface, TheFocusedPromptShowsTheCyanBars)
{
    RecordedMediumSurface r;
    auto& s = *r.surface;
    orlune::test::ui::HeadlessWindow window;
    window.setSize (600, 522);
    window.addAndMakeVisible (s);
    // JUCE gives keyboard focus to components that are showing, so the window needs a desktop peer
    // and has to be visible before the first grab.
    window.addToDesktop (0);
    window.setVisible (true);

    // The reference picture is taken with the focus on the surface, so the later difference comes
    // from where the focus is and not from having it.
    s.grabKeyboardFocus();
    ASSERT_TRUE (s.hasKeyboardFocus (false));
    const auto plain = orlune::test::ui::paintToImage (s);
    // Cleared after the picture and before the focus moves, so that the area collected next
    // belongs to the focus change.
    window.clearRepaintedArea();
    s.promptEditor.grabKeyboardFocus();
    ASSERT_TRUE (s.promptEditor.hasKeyboardFocus (false));
    const juce::Rectangle<int> bars (26, 133, 88, 3);
    // Repaints arrive through the message loop, hence the wait and not a plain check.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return window.getRepaintedArea().containsRectangle (bars); }));
    const auto focused = orlune::test::ui::paintToImage (s);

    // The stronger bar under the section's left end, 70 wide; nothing else changes there.
    const juce::Colour cyan (0xff14c7e6);
    // The focused picture has to come closer to cyan than the plain one by more than 40, which a
    // background that is already bluish cannot fake.
    EXPECT_LT (orlune::test::ui::nearestDistance (focused, {30, 134, 64, 1}, cyan) + 40,
               orlune::test::ui::nearestDistance (plain, {30, 134, 64, 1}, cyan));
    const auto lifted = mediumDifferingRuns (focused, plain, 134, 18, 582);
    // An ASSERT, since lifted[0] is read next and would be out of range on an empty list.
    ASSERT_EQ (lifted.size(), 1u);
    // The limits leave some play at the ends but demand the full bar: from 27 at the latest to 97
    // at the earliest is 70 columns.
    EXPECT_LE (lifted[0].getStart(), 27);
    EXPECT_GE (lifted[0].getEnd(), 97);
    EXPECT_LE (lifted[0].getEnd(), 115);

    // The way back counts as well: losing the focus must repaint the same area and leave row 134
    // as it was before.
    window.clearRepaintedArea();
    s.grabKeyboardFocus();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return window.getRepaintedArea().containsRectangle (bars); }));
    EXPECT_TRUE (mediumDifferingRuns (orlune::test::ui::paintToImage (s), plain, 134, 18, 582).empty());
    window.removeChildComponent (&s);
}

// Candidate rows by state, 564 x 41: the chip's ink, the level bar, the title's strength.
TEST (VelmiraMediumSurface, RowsDrawTheirStateChipBarAndTitle)
{
    const juce::Colour cyan (0xff14c7e6), orange (0xffff6b14), red (0xffff4535);
    const struct
    {
        const char* name;
        bool available;
        SlotState state;
        // The ink to find in the chip. For the unavailable row it is the ink that must not be
        // found, at a distance of more than 90.
        juce::Colour chipInk;
        bool bar;
        bool dim;
    } cases[] = {
        {"idle", true, SlotState::Ready, cyan, true, false},
        {"previewing", true, SlotState::Previewing, cyan, true, false},
        {"current", true, SlotState::Current, orange, true, false},
        {"failed", true, SlotState::Failed, red, false, false},
        {"unavailable", false, SlotState::Unavailable, cyan, false, true},
    };
    const juce::Rectangle<int> chip (467, 9, 90, 23), title (61, 5, 392, 19);
    // The level bar's row against the row three pixels above it, along the bar's length.
    const auto barLift = [] (const juce::Image& image)
    {
        // Row 37 lies in the bar and row 34 in the face above it, so what both share cancels out.
        // Starting from 0 means a darker lower row counts as no lift. A bar has to lift some
        // column by more than 25, and a row without one must stay under 4.
        int lift = 0;
        for (int x = 100; x < 440; ++x)
            lift = juce::jmax (lift, (int) image.getPixelAt (x, 37).getGreen() - (int) image.getPixelAt (x, 34).getGreen());
        return lift;
    };
    const auto brightest = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        float most = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, image.getPixelAt (x, y).getBrightness());
        return most;
    };

    MediumSurface::CandidateRow row;
    row.slotIndex = 2;
    row.setSize (564, 41);
    // The brightest title among the rows that are not dimmed. The unavailable case has to stay
    // last in the table: with nothing collected yet the limit would be 0, and its check could not
    // pass.
    float litTitle = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        orlune::intent::VelmiraCandidateSummary summary;
        summary.available = c.available;
        summary.state = c.state;
        summary.longLabel = "Warm Glass Pad";
        summary.shortLabel = "Core";
        row.setSummary (summary);
        const auto image = orlune::test::ui::paintToImage (row);
        if (c.dim)
            EXPECT_GT (orlune::test::ui::nearestDistance (image, chip, c.chipInk), 90);
        else
            EXPECT_LT (orlune::test::ui::nearestDistance (image, chip, c.chipInk), 60);
        if (c.bar)
            EXPECT_GT (barLift (image), 25);
        else
            EXPECT_LT (barLift (image), 4);
        // With a brightest lit title of 0.9, the dimmed one has to stay below 0.55 x 0.9 = 0.495.
        const float titleInk = brightest (image, title);
        if (!c.dim)
            litTitle = juce::jmax (litTitle, titleInk);
        else
            EXPECT_LT (titleInk, 0.55f * litTitle);
    }

    // An empty long label reads "Candidate" and the row's number.
    orlune::intent::VelmiraCandidateSummary named, unnamed;
    named.available = unnamed.available = true;
    named.state = unnamed.state = SlotState::Ready;
    named.longLabel = "Candidate 3";
    // slotIndex is still 2, so the fallback title has to read "Candidate 3", pixel for pixel the
    // same as the label given outright.
    row.setSummary (unnamed);
    const auto fallback = orlune::test::ui::paintToImage (row);
    row.setSummary (named);
    EXPECT_TRUE (orlune::test::ui::sameImages (fallback, orlune::test::ui::paintToImage (row)));
    // Two rows without a title would also be equal, so this makes sure that ink is there.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (fallback, title, fallback.getPixelAt (300, 14), 60), 30);
}

// The surface over a real panel: what the panel publishes and how the card leads on.
class VelmiraMediumPanelTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    void SetUp() override
    {
        OrluneDevIntentPanelGenerateTest::SetUp();
        // Built on the panel's own view model and controller, so it needs the panel from the base
        // SetUp.
        surface = std::make_unique<MediumSurface> (OrluneDevIntentPanelTestAccess::viewModel (*panel), OrluneDevIntentPanelTestAccess::controller (*panel));
        surface->setSize (600, 522);
    }
    void TearDown() override
    {
        // The surface goes first because it follows a view model that belongs to the panel.
        surface.reset();
        OrluneDevIntentPanelGenerateTest::TearDown();
    }

    // Leaves the panel with four scripted candidates and the first one previewing.
    void generateFourCandidates()
    {
        engine->result = scriptedCandidates (4);
        setPrompt ("dark psy bass");
        OrluneDevIntentPanelTestAccess::generate (*panel);
        // An ASSERT in a helper ends the helper and not the test that called it, so after a
        // failure here the caller runs on and may report more.
        ASSERT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0);
    }

    const orlune::intent::VelmiraViewState& published() const { return OrluneDevIntentPanelTestAccess::viewModel (*panel).state; }

    std::unique_ptr<MediumSurface> surface;
};

TEST_F (VelmiraMediumPanelTest, PublishesSlotsStatesAndFlags)
{
    // The state as constructed, before a panel has written to it: ready, with four empty slots.
    const orlune::intent::VelmiraViewState fresh;
    EXPECT_TRUE (fresh.surfaceReady);
    for (const auto& slot : fresh.candidates)
        EXPECT_EQ (slot.state, SlotState::Unavailable);

    // What the panel publishes before a generation: each slot already has its label, numbered from
    // 1, and its colour.
    for (int i = 0; i < 4; ++i)
    {
        const auto& slot = published().candidates[(size_t) i];
        EXPECT_EQ (slot.state, SlotState::Unavailable);
        EXPECT_EQ (slot.longLabel, "Candidate " + juce::String (i + 1));
        EXPECT_EQ (slot.shortLabel, "Core");
        EXPECT_EQ (slot.axisColour, juce::Colour (0xff14c7e6));
        EXPECT_TRUE (slot.tooltip.isEmpty());
    }

    generateFourCandidates();
    // A generation previews its first candidate by itself, so slot 0 is Previewing while the
    // others wait as Ready.
    EXPECT_EQ (published().candidates[0].state, SlotState::Previewing);
    EXPECT_EQ (published().candidates[1].state, SlotState::Ready);
    EXPECT_EQ (published().candidates[0].longLabel, OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 0));
    EXPECT_EQ (published().statusMessage, OrluneDevIntentPanelTestAccess::compactStatusMessage (OrluneDevIntentPanelTestAccess::statusText (*panel)));
    EXPECT_TRUE (published().acceptEnabled);
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    EXPECT_EQ (published().candidates[0].state, SlotState::Current);
    EXPECT_TRUE (published().statusMarksCurrent);

    // A failed slot is Failed even when previewed or accepted.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 2);
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[2] = true;
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = 2;
    // The lines above write the panel's fields directly, which publishes nothing; this call
    // carries them to the model and on to the surface.
    OrluneDevIntentPanelTestAccess::publishViewModel (*panel);
    EXPECT_EQ (published().candidates[2].state, SlotState::Failed);
    EXPECT_EQ (surface->candidateRows[2].summary.state, SlotState::Failed);
    // Both fields are put back, -1 meaning no accepted candidate, so the steps below do not run on
    // a slot that is failed and accepted at once.
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[2] = false;
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = -1;

    // During the interlock the details button is its "Cancel".
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    EXPECT_EQ (published().detailsButtonText, "Cancel");
    EXPECT_EQ (surface->detailsButton.getButtonText(), "Cancel");

    // Sharing off: only participationOff.
    orlune::DataSharingConsent::setOn (false);
    settings().setValue ("velmiraParticipationEnabled", false);
    // The panel is told to look again after consent and setting have changed behind its back.
    panel->refreshVelmiraParticipationState();
    EXPECT_TRUE (published().participationOff);
    EXPECT_FALSE (published().welcomePending);
    EXPECT_FALSE (published().surfaceReady);
}

// The surface's controls in the order a user meets them, each reaching the panel's own
// operation through the shared controller.
TEST_F (VelmiraMediumPanelTest, EveryControlReachesThePanelsOperation)
{
    auto& s = *surface;
    int saves = 0, closes = 0;
    panel->onSaveAsPreset = [&saves] { ++saves; };
    panel->onClose = [&closes] { ++closes; };
    engine->result = scriptedCandidates (4);
    const auto release = [] (juce::Component& row) { row.mouseUp (orlune::test::ui::mouseEventAt (row, {20.0f, 20.0f})); };
    juce::String promptBefore;

    // The steps are a sequence and not independent cases. Modes are visited so that Create is the
    // last, and Generate then runs in it. Restore needs the preview of row 4, and row 1 is
    // previewed again so that Accept has slot 0 to take. Save and Close count upward from the
    // steps before them.
    const struct
    {
        const char* name;
        std::function<void()> act;
        std::function<bool()> reached;
    } steps[] = {
        {"Library Seed", [&] { s.modeButtons[2].onClick(); }, [&] { return OrluneDevIntentPanelTestAccess::modeIndex (*panel) == 2; }},
        {"Transform", [&] { s.modeButtons[1].onClick(); }, [&] { return OrluneDevIntentPanelTestAccess::modeIndex (*panel) == 1; }},
        {"Create", [&] { s.modeButtons[0].onClick(); }, [&] { return OrluneDevIntentPanelTestAccess::modeIndex (*panel) == 0; }},
        {"Idea",
         [&]
         {
             // The idea's text is not known in advance, so the old prompt is kept and the check
             // asks for a text that is not empty and differs from it.
             promptBefore = OrluneDevIntentPanelTestAccess::promptEditor (*panel).getText();
             s.ideaButton.onClick();
         },
         [&] { return OrluneDevIntentPanelTestAccess::promptEditor (*panel).getText().isNotEmpty() && OrluneDevIntentPanelTestAccess::promptEditor (*panel).getText() != promptBefore; }},
        {"Generate Candidates",
         [&]
         {
             setPrompt ("dark psy bass");
             s.generateButton.onClick();
         },
         [&] { return engine->requests.size() == 1 && OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == 0; }},
        {"row 2", [&] { release (s.candidateRows[1]); }, [&] { return OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == 1; }},
        {"row 3", [&] { release (s.candidateRows[2]); }, [&] { return OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == 2; }},
        {"row 4", [&] { release (s.candidateRows[3]); }, [&] { return OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == 3; }},
        {"Restore Previous", [&] { s.restoreButton.onClick(); },
         [&] { return OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == -1 && OrluneDevIntentPanelTestAccess::statusText (*panel).startsWith ("Restored previous sound"); }},
        {"row 1", [&] { release (s.candidateRows[0]); }, [&] { return OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) == 0; }},
        {"Accept as Current", [&] { s.acceptButton.onClick(); }, [&] { return OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) == 0; }},
        {"Save Preset", [&] { s.saveButton.onClick(); }, [&] { return saves == 1; }},
        {"Technical Details", [&] { s.detailsButton.onClick(); }, [&] { return OrluneDevIntentPanelTestAccess::detailsExpanded (*panel) && s.detailsView.isVisible(); }},
        {"x", [&] { s.closeButton.onClick(); }, [&] { return closes == 1; }},
        {"Escape", [&] { s.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, [&] { return closes == 2; }},
    };
    for (const auto& step : steps)
    {
        // A step that misses its goal does not stop the loop, so later failures may follow from
        // the first one reported.
        step.act();
        EXPECT_TRUE (step.reached()) << step.name;
    }
    // The card's two answers reach the panel in TheCardLeadsFromSharingOffToAWorkingSurface.
}

// Publishes reach the surface at once, each one; the prompt the editor already holds publishes
// nothing.
TEST_F (VelmiraMediumPanelTest, EveryPublishSyncsAndAnUnchangedPromptPublishesNothing)
{
    struct Counter final : juce::ChangeListener
    {
        // Counts the publishes that reach a listener.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    OrluneDevIntentPanelTestAccess::viewModel (*panel).addChangeListener (&counter);
    // Ten publishes have to give ten calls; messages sent asynchronously would be merged into
    // fewer. setText with false sends no change of its own, so the count comes from
    // publishViewModel alone.
    for (int i = 0; i < 10; ++i)
    {
        OrluneDevIntentPanelTestAccess::promptEditor (*panel).setText ("prompt " + juce::String (i), false);
        OrluneDevIntentPanelTestAccess::publishViewModel (*panel);
    }
    EXPECT_EQ (counter.count, 10);
    EXPECT_EQ (surface->promptEditor.getText(), "prompt 9");

    // The editor's change message is posted: only the new text publishes, on a later turn.
    counter.count = 0;
    OrluneDevIntentPanelTestAccess::controller (*panel).onPromptChanged ("prompt 9");
    OrluneDevIntentPanelTestAccess::controller (*panel).onPromptChanged ("prompt 10");
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return surface->promptEditor.getText() == "prompt 10"; }));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (*panel).state.prompt, "prompt 10");
    const int afterNewText = counter.count;
    OrluneDevIntentPanelTestAccess::controller (*panel).onPromptChanged ("prompt 10");
    // Gives a message that might have been posted the time to arrive; without it the count would
    // be equal simply because nothing had been delivered yet.
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (counter.count, afterNewText);
    // The broadcaster keeps a plain pointer and outlives this local counter, so the counter has to
    // be taken off.
    OrluneDevIntentPanelTestAccess::viewModel (*panel).removeChangeListener (&counter);
}

// From a fresh install the card leads through sharing and the welcome to a working surface.
TEST_F (VelmiraMediumPanelTest, TheCardLeadsFromSharingOffToAWorkingSurface)
{
    orlune::DataSharingConsent::setOn (false);
    // The keys are removed and not set to false, so the panel made below has to fall back on its
    // defaults.
    for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen"})
        settings().removeValue (key);
    // Released before the panel is replaced, since it follows the old panel's view model.
    surface.reset();
    panel = std::make_unique<GeneratePanel> (*processor);
    panel->setSize (480, 266);
    surface = std::make_unique<MediumSurface> (OrluneDevIntentPanelTestAccess::viewModel (*panel), OrluneDevIntentPanelTestAccess::controller (*panel));
    surface->setSize (600, 520);

    auto& card = surface->notReadyCard;
    ASSERT_TRUE (card.isVisible());
    EXPECT_TRUE (card.participationOff);
    EXPECT_EQ (card.answerButton.getButtonText(), "Re-enable Velmira");
    EXPECT_TRUE (card.answerButton.isEnabled());
    // The card keeps 12 to the sides and to the bottom: 60 + 448 = 508 of 520. Its button is
    // placed in the card's own coordinates, centred at 208 + 80 = 288 of 576, and ends 24 above
    // the card's lower edge.
    EXPECT_EQ (card.getBounds(), Box (12, 60, 576, 448));
    EXPECT_EQ (card.answerButton.getBounds(), Box (208, 392, 160, 32));
    EXPECT_FALSE (surface->generateButton.isEnabled());

    // The first answer turns sharing on, but the welcome has not been seen, so the same card stays
    // up and its button changes meaning.
    card.answerButton.onClick();
    EXPECT_TRUE (orlune::isDataSharingSettingOn());
    EXPECT_TRUE (card.isVisible());
    EXPECT_FALSE (card.participationOff);
    EXPECT_EQ (card.answerButton.getButtonText(), "Start Creating");
    EXPECT_TRUE (surface->welcomeState);

    card.answerButton.onClick();
    // The default is false, so a key that was not written fails the check.
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_FALSE (card.isVisible());
    EXPECT_FALSE (surface->welcomeState || surface->disabledState);
    EXPECT_TRUE (surface->promptEditor.isEnabled());
    EXPECT_TRUE (surface->ideaButton.isEnabled());
}

// After a fixture generation, a failed preview of row 3 and an accept of row 2, in the
// default dark theme and the light one.
TEST_F (VelmiraMediumPanelTest, Gallery)
{
    generateFourCandidates();
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (*panel);
    // Set after the accept, then published by hand; the slots now show Ready, Current and Failed
    // side by side.
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[2] = true;
    OrluneDevIntentPanelTestAccess::publishViewModel (*panel);
    EXPECT_EQ (surface->candidateRows[1].summary.state, SlotState::Current);
    EXPECT_EQ (surface->candidateRows[2].summary.state, SlotState::Failed);
    EXPECT_EQ (MediumSurface::CandidateRow::chipText (surface->candidateRows[3].summary), "IDLE");

    for (const size_t row : {(size_t) 0, (size_t) 8})
    {
        const auto& theme = ::registry()[row];
        SCOPED_TRACE (theme.key);
        CustomLookAndFeel look;
        look.loadTheme (theme);
        surface->setLookAndFeel (&look);
        const auto image = orlune::test::ui::paintToImage (*surface);
        // Detached before look goes out of scope at the end of this turn.
        surface->setLookAndFeel (nullptr);
        // The title and every action's text drawn over its face.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {58, 13, 200, 22}, image.getPixelAt (300, 30), 60), 40);
        for (auto* button : {&surface->restoreButton, &surface->detailsButton, &surface->acceptButton, &surface->saveButton})
        {
            // A pixel 3 in from the left and 6 up from the bottom gives the button's face, outside
            // the area searched for text, which starts 6 in and 8 down.
            const auto face = image.getPixelAt (button->getX() + 3, button->getBottom() - 6);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, button->getBounds().reduced (6, 8), face, 40), 8)
                << button->getButtonText();
        }
        // Uses the part of the key after its last dot; a key without a dot is taken whole.
        orlune::test::ui::writeToGallery (image, "prompt-medium-" + theme.key.fromLastOccurrenceOf (".", false, false) + ".png");
    }
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[2] = false;
}
} // namespace
