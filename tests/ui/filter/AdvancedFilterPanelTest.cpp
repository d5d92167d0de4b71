/*
 * Drives the filter page of an open editor with synthetic mouse events, parameter writes and
 * direct calls, then checks that controls, parameters and texts agree in both directions. The
 * fixture puts the filter parameters into a known state, and the tests reach the component through
 * page(). Listeners count gestures, value changes and clicks, so a redundant write or an unwanted
 * notification shows up as a wrong number. Mouse tests use fixed page coordinates and therefore
 * depend on the page's layout. The caption table needs no editor, because it calls a free
 * function.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/filter/FilterCoreColours.h"
#include "ui/filter/FilterUiSemantics.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The editor's dual filter page over the suite's processor. Each test starts with both
// filters LP24, character 0, serial routing, link off and balance 0.5.
class AdvancedFilterPanelTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the writes below act on the fixture it prepares.
        OpenEditorTestFixture::SetUp();
        // Values are in the parameter's own units, not normalised: 0.0f picks choice 0 here, and a
        // later test passes 10.0f to pick choice 10.
        for (const char* id : {"FILTER1_TYPE", "FILTER2_TYPE", "FILTER1_CHARACTER", "FILTER2_CHARACTER",
                               "FILTER_ROUTING", "FILTER_LINK"})
            setParameter (id, 0.0f);
        setParameter ("FILTER_BALANCE", 0.5f);
    }

    AdvancedFilterPanel& page() { return *PluginEditorTestAccess::advancedFilterPanel (*editor); }

    // Calls the page's mouse handlers directly, bypassing JUCE's dispatch, so a child component
    // lying over the point cannot take the event. The release event still carries the press
    // position as its mouse-down point, and has no modifiers because the button is up by then.
    void click (juce::Point<int> pressAt, juce::Point<int> releaseAt)
    {
        auto& p = page();
        p.mouseDown (orlune::test::ui::syntheticMouseEvent (p, pressAt.toFloat(), pressAt.toFloat(),
                                                            juce::ModifierKeys::leftButtonModifier));
        p.mouseUp (orlune::test::ui::syntheticMouseEvent (p, releaseAt.toFloat(), pressAt.toFloat(), {}));
    }
    void click (juce::Point<int> at) { click (at, at); }
};

// Counts a parameter's host gestures and value changes.
struct FilterPageParameterWatch : juce::AudioProcessorParameter::Listener
{
    // Registers for the lifetime of the object, so the watched parameter must outlive it. Counting
    // begins here: writes made before construction are not seen, which lets a test set its
    // starting state first.
    explicit FilterPageParameterWatch (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~FilterPageParameterWatch() override { watched.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    // Begins and ends are kept apart so that a gesture left open shows as unequal counts.
    void parameterGestureChanged (int, bool starting) override { starting ? ++begins : ++ends; }

    juce::AudioProcessorParameter& watched;
    int changes = 0, begins = 0, ends = 0;
};

// Counts click notifications. It does not register itself, so the test must add it to a button and
// remove it again while both still exist.
struct FilterPageClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};
} // namespace

TEST (FilterUiSemantics, NamesEachTypesControls)
{
    struct Case
    {
        // Zero-based parameter values; the type menu's item ids are one higher, so type 8 here is
        // menu item 9.
        int type, character;
        const char *cutoff, *resonance, *drive, *characterCaption;
        // Indexed by character value. The order differs between types: index 2 is TUBE for type 0
        // but HARD for type 1, so labels cannot be shared across types.
        std::array<const char*, 4> labels;
        bool selectable;
    };
    for (const auto& c : {
             // Type 9 appears twice because its resonance caption depends on the character: Q at
             // 0, Q / MORPH at 1. Type 8 is the row whose character cannot be selected. Type 13
             // lies one past the last menu type, index 12, and gets the same captions as type 0.
             Case{0, 0, "CUTOFF", "RESONANCE", "DRIVE", "CHARACTER", {"CLEAN", "SOFT", "TUBE", "HARD"}, true},
             Case{1, 0, "CUTOFF", "RESONANCE", "DRIVE", "CHARACTER", {"CLASSIC", "SOFT", "HARD", "TUBE"}, true},
             Case{5, 2, "CUTOFF", "RESONANCE", "DRIVE", "CHARACTER", {"CLASSIC", "SOFT", "HARD", "TUBE"}, true},
             Case{6, 0, "SHIFT", "Q", "DRIVE", "CHARACTER", {"CLEAN", "SOFT", "TUBE", "HARD"}, true},
             Case{7, 0, "FREQUENCY", "FEEDBACK", "POL / DIFF", "DAMPING", {"18K", "12K", "6K", "0.6K"}, true},
             Case{8, 0, "CUTOFF", "MORPH", "DRIVE", "CHARACTER", {"N/A", "", "", ""}, false},
             Case{9, 0, "SHIFT", "Q", "DRIVE", "MODE", {"STATIC", "MORPH", "FEEDBACK", "SCREAMER"}, true},
             Case{9, 1, "SHIFT", "Q / MORPH", "DRIVE", "MODE", {"STATIC", "MORPH", "FEEDBACK", "SCREAMER"}, true},
             Case{10, 1, "FREQUENCY", "FEEDBACK", "DRIVE", "STAGES", {"2", "4", "6", "8"}, true},
             Case{11, 0, "CUTOFF", "RESONANCE", "DRIVE", "SHAPE", {"LP", "LP>N", "N>BP", "BP"}, true},
             Case{12, 3, "CUTOFF", "RESONANCE", "DRIVE", "SLOPE", {"6", "12", "18", "24"}, true},
             Case{13, 1, "CUTOFF", "RESONANCE", "DRIVE", "CHARACTER", {"CLEAN", "SOFT", "TUBE", "HARD"}, true},
         })
    {
        SCOPED_TRACE (juce::String (c.type) + "/" + juce::String (c.character));
        const auto s = filterUiSemanticsFor (c.type, c.character);
        EXPECT_EQ (s.cutoffCaption, c.cutoff);
        EXPECT_EQ (s.resonanceCaption, c.resonance);
        EXPECT_EQ (s.driveCaption, c.drive);
        EXPECT_EQ (s.characterCaption, c.characterCaption);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (s.characterLabels[i], c.labels[i]) << i;
        EXPECT_EQ (s.characterSelectable, c.selectable);
    }
}

TEST_F (AdvancedFilterPanelTest, ReadersAnswerFromTheTreeOrTheirFallbacks)
{
    auto& p = page();
    setParameter ("FILTER1_TYPE", 10.0f);
    setParameter ("FILTER2_CHARACTER", 3.0f);
    // The text comes back in capitals, whereas the type menu lists the same choice as "Phase
    // Filter".
    EXPECT_EQ (p.getChoiceText ("FILTER1_TYPE", "x"), "PHASE FILTER");
    EXPECT_EQ (p.getChoiceText ("NO_SUCH_ID", "LP24 LADDER"), "LP24 LADDER");
    // This parameter exists but has no choices, so it takes the fallback just as an unknown id
    // does.
    EXPECT_EQ (p.getChoiceText ("FILTER_BALANCE", "not a choice"), "not a choice");
    EXPECT_EQ (p.getChoiceIndex ("FILTER1_TYPE"), 10);
    EXPECT_EQ (p.getChoiceIndex ("FILTER2_CHARACTER"), 3);
    // An unknown id reads as 0, which a caller cannot tell apart from the first choice.
    EXPECT_EQ (p.getChoiceIndex ("NO_SUCH_ID"), 0);
    EXPECT_EQ (p.getRoutingMode(), 0);
    setParameter ("FILTER_ROUTING", 1.0f);
    EXPECT_EQ (p.getRoutingMode(), 1);

    setParameter ("KEYTRACK", 1.0f);
    EXPECT_EQ (p.formatSliderValue ("KEYTRACK", p.keytrackSlider), "100%");
}

TEST_F (AdvancedFilterPanelTest, BuildsItsControlsOnTheirParameters)
{
    auto& p = page();
    // Read before setBounds below, so this checks the width the page already had.
    EXPECT_EQ (p.getWidth(), 1060);
    struct Knob
    {
        ModulatableKnob* knob;
        int destination;
        const char* id;
        juce::Rectangle<int> bounds;
    };
    p.setBounds (0, 0, 1060, 670);
    // Destination ids run from 8 to 14: A's three knobs, B's three, then balance. They are written
    // as literals so that renumbering a destination fails here.
    for (const auto& k : {Knob{p.filterACutoffKnob.get(), 8, "FILTER1_CUTOFF", AdvancedFilterPanel::kACutoffControl},
                          Knob{p.filterAResonanceKnob.get(), 9, "FILTER1_RESONANCE", AdvancedFilterPanel::kAResonanceControl},
                          Knob{p.filterADriveKnob.get(), 10, "FILTER1_DRIVE", AdvancedFilterPanel::kADriveControl},
                          Knob{p.filterBCutoffKnob.get(), 11, "FILTER2_CUTOFF", AdvancedFilterPanel::kBCutoffControl},
                          Knob{p.filterBResonanceKnob.get(), 12, "FILTER2_RESONANCE", AdvancedFilterPanel::kBResonanceControl},
                          Knob{p.filterBDriveKnob.get(), 13, "FILTER2_DRIVE", AdvancedFilterPanel::kBDriveControl},
                          Knob{p.balanceKnob.get(), 14, "FILTER_BALANCE", AdvancedFilterPanel::kBalanceKnob}})
    {
        SCOPED_TRACE (k.id);
        EXPECT_EQ (k.knob->destinationId, k.destination);
        EXPECT_EQ (k.knob->getParameterId(), k.id);
        EXPECT_EQ (k.knob->getBounds(), k.bounds);
        EXPECT_EQ (k.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    }
    // A property that was never set converts to false, so this also fails if the flag is missing.
    EXPECT_TRUE ((bool)p.balanceKnob->getProperties()["drawBipolar"]);
    // The fixture left the routing serial, hence the "A ONLY" and "A->B" wording. A's share is 1 -
    // 0.3 = 70%.
    EXPECT_EQ (p.balanceKnob->formatBaseValueReadout (0.3f), "A ONLY 70%  A->B 30%");

    // Row order matters: row i is also compared with readoutAdapters[i], so both lists must run
    // env A, env B, keytrack.
    const std::tuple<OrluneKeysealPlainSlider*, const char*, juce::uint32> plain[] = {
        {&p.filterAEnvSlider, "FILTER1_ENV_AMOUNT", 0xff20dff2},
        {&p.filterBEnvSlider, "FILTER2_ENV_AMOUNT", 0xffa45cff},
        {&p.keytrackSlider, "KEYTRACK", 0xffff9a2e}};
    for (size_t i = 0; i < 3; ++i)
    {
        const auto [slider, id, accent] = plain[i];
        SCOPED_TRACE (id);
        EXPECT_EQ (slider->parameterId, id);
        EXPECT_EQ (slider->processor, processor.get());
        EXPECT_EQ (p.readoutAdapters[i]->getSlider(), slider);
        EXPECT_EQ (p.readoutAdapters[i]->getAccent(), juce::Colour (accent));
    }

    // Attached: a parameter change moves its control.
    setParameter ("FILTER2_DRIVE", 0.75f);
    EXPECT_NEAR (p.filterBDriveKnob->getValue(), 0.75, 1.0e-6);
    setParameter ("KEYTRACK", 1.5f);
    EXPECT_NEAR (p.keytrackSlider.getValue(), 1.5, 1.0e-6);
    EXPECT_EQ (p.labelsToggle.getBounds(), AdvancedFilterPanel::kControlLabelsToggle);
    EXPECT_EQ (p.helpHotspot->helpId, "help.filter_core");
    EXPECT_EQ (p.helpHotspot->getBounds(), juce::Rectangle<int> (378, 16, 24, 24));
}

TEST_F (AdvancedFilterPanelTest, HitTargetsAndCharacterCells)
{
    auto& p = page();
    // The close target reaches beyond its drawn box, while OPEN MATRIX below gives no such margin
    // at the same distance.
    EXPECT_EQ (p.hitTestTarget ({1035, 30}), AdvancedFilterPanel::close) << "3 px left of the close box";
    EXPECT_EQ (p.hitTestTarget ({953, 620}), AdvancedFilterPanel::none) << "3 px left of OPEN MATRIX";
    EXPECT_EQ (p.hitTestTarget ({960, 620}), AdvancedFilterPanel::openMatrix);
    EXPECT_EQ (p.hitTestTarget ({173, 329}), AdvancedFilterPanel::filterAType);
    // JUCE rectangles are half-open: x = 308 is the first column past the selector.
    EXPECT_EQ (p.hitTestTarget ({308, 340}), AdvancedFilterPanel::none) << "right edge is outside";
    EXPECT_EQ (p.hitTestTarget ({900, 340}), AdvancedFilterPanel::filterBType);
    EXPECT_EQ (p.hitTestTarget ({560, 380}), AdvancedFilterPanel::link);

    // Measures the cells through hit testing alone: walks each column of the area at mid height
    // and counts how many land on each of four consecutive target ids. Columns that hit something
    // else are not counted, so a disabled row yields four zeros.
    const auto cellWidths = [&] (juce::Rectangle<int> area, int firstTarget)
    {
        std::vector<int> widths (4, 0);
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const int target = p.hitTestTarget ({x, area.getCentreY()});
            if (target >= firstTarget && target < firstTarget + 4)
                ++widths[(size_t)(target - firstTarget)];
        }
        return widths;
    };
    // Whole-pixel division leaves the remainder to the last cell: 173 = 4 * 43 + 1 makes it 44
    // wide, and 178 = 4 * 44 + 2 makes it 46.
    EXPECT_EQ (cellWidths (AdvancedFilterPanel::kACharacterSegments, 6), (std::vector<int>{43, 43, 43, 44}));
    EXPECT_EQ (cellWidths (AdvancedFilterPanel::kBCharacterSegments, 10), (std::vector<int>{44, 44, 44, 46}));

    // Morph's character cells are no target; B's are still tested beside them.
    setParameter ("FILTER1_TYPE", 8.0f);
    EXPECT_EQ (cellWidths (AdvancedFilterPanel::kACharacterSegments, 6), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ (p.hitTestTarget ({900, 520}), AdvancedFilterPanel::filterBCharacter + 0);
    FilterPageParameterWatch character (parameter ("FILTER1_CHARACTER"));
    // Hover and click are tried at the same point: with the cells disabled, neither the hover
    // state, the cursor nor the parameter may react.
    p.mouseMove (orlune::test::ui::syntheticMouseEvent (p, {300.0f, 520.0f}, {300.0f, 520.0f}, {}));
    EXPECT_EQ (p.hoveredTarget, AdvancedFilterPanel::none);
    EXPECT_EQ (p.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    click ({300, 520});
    EXPECT_EQ (character.changes, 0);

    p.mouseMove (orlune::test::ui::syntheticMouseEvent (p, {960.0f, 620.0f}, {960.0f, 620.0f}, {}));
    EXPECT_EQ (p.hoveredTarget, AdvancedFilterPanel::openMatrix);
    EXPECT_EQ (p.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    p.mouseExit (orlune::test::ui::syntheticMouseEvent (p, {2000.0f, 0.0f}, {2000.0f, 0.0f}, {}));
    EXPECT_EQ (p.hoveredTarget, AdvancedFilterPanel::none);
}

TEST_F (AdvancedFilterPanelTest, ClicksActOnReleaseOverTheirOwnTarget)
{
    auto& p = page();
    juce::StringArray calls;
    // Both callbacks append to one list, so the comparison below checks the order of the calls as
    // well as their number.
    p.onClose = [&] { calls.add ("close"); };
    p.onOpenMatrix = [&] { calls.add ("matrix"); };

    click ({1045, 30}, {980, 620}); // pressed on close, released on OPEN MATRIX
    EXPECT_TRUE (calls.isEmpty());
    // The press is forgotten even when the release misses, so it cannot pair with a later release.
    EXPECT_EQ (p.pressedTarget, AdvancedFilterPanel::none);
    click ({1045, 30});
    click ({980, 620});
    EXPECT_EQ (calls, juce::StringArray ({"close", "matrix"}));

    // Character cells write their index once; the selected one writes nothing.
    FilterPageParameterWatch character (parameter ("FILTER2_CHARACTER"));
    // The last of B's four cells, so index 3; the fixture started the character at 0, which makes
    // the first click a real change.
    click ({1040, 520});
    EXPECT_EQ (p.getChoiceIndex ("FILTER2_CHARACTER"), 3);
    click ({1040, 520});
    EXPECT_EQ (character.begins, 1);
    EXPECT_EQ (character.ends, 1);

    // Link flips 0 -> 1 -> 0, one gesture each.
    FilterPageParameterWatch linkWatch (parameter ("FILTER_LINK"));
    click ({560, 380});
    EXPECT_EQ (valueOf ("FILTER_LINK"), 1.0f);
    click ({560, 380});
    EXPECT_EQ (valueOf ("FILTER_LINK"), 0.0f);
    EXPECT_EQ (linkWatch.begins, 2);
    EXPECT_EQ (linkWatch.ends, 2);
    EXPECT_EQ (linkWatch.changes, 2);
}

TEST_F (AdvancedFilterPanelTest, TypeMenuListsTheThirteenTypesAndWritesOnlyAChange)
{
    auto& p = page();
    setParameter ("FILTER2_TYPE", 6.0f);
    // Has to exist before the click, since it captures the menu that the click opens, along with
    // its options and result callback. The test then plays the user by calling onResult itself.
    orlune::test::ui::RecordedMenus recorded;
    click ({900, 340});
    ASSERT_EQ (recorded.menus.size(), 1u);
    // The menu is anchored to the selector in screen coordinates, hence the conversion from page
    // coordinates.
    EXPECT_EQ (recorded.menus[0].options.getTargetScreenArea(),
               p.localAreaToGlobal (AdvancedFilterPanel::kBTypeSelector));
    const auto items = orlune::test::ui::describe (recorded.menus[0].menu);
    // Item ids are the choice index plus one, because PopupMenu reserves 0 for a dismissed menu.
    // Type 6 was set above, so item 7 carries the tick.
    const std::vector<std::string> expected = {"1 LP24 Ladder", "2 LP12",  "3 HP12",          "4 BP12",
                                               "5 Notch",       "6 Peak",  "7 Formant (ticked)", "8 Comb",
                                               "9 Morph",       "10 Vowel", "11 Phase Filter", "12 SEM",
                                               "13 Varislope LPF"};
    EXPECT_EQ (items, expected);

    // Created after the type was set, so that write is not counted.
    FilterPageParameterWatch type (parameter ("FILTER2_TYPE"));
    recorded.menus[0].onResult (7);  // the current type
    recorded.menus[0].onResult (0);  // dismissed
    // Item 14 would be index 13, but the choices end at 12.
    recorded.menus[0].onResult (14); // beyond the choices
    EXPECT_EQ (type.changes + type.begins, 0);
    // Item 11 maps to index 10, the one result here that changes the parameter.
    recorded.menus[0].onResult (11);
    EXPECT_EQ (p.getChoiceIndex ("FILTER2_TYPE"), 10);
    EXPECT_EQ (type.begins, 1);
    EXPECT_EQ (type.ends, 1);

    // Filter A's selector opens A's menu.
    click ({200, 340});
    // The recorder keeps earlier menus, so A's is the second entry. The assertion stops the test
    // before an index past the end.
    ASSERT_EQ (recorded.menus.size(), 2u);
    EXPECT_EQ (orlune::test::ui::describe (recorded.menus[1].menu)[0], "1 LP24 Ladder (ticked)");
    recorded.menus[1].onResult (13);
    EXPECT_EQ (p.getChoiceIndex ("FILTER1_TYPE"), 12);
}

TEST_F (AdvancedFilterPanelTest, RoutingButtonsFollowTheParameterWithoutClicks)
{
    auto& p = page();
    FilterPageClickCounter serialClicks, parallelClicks;
    p.serialButton.addListener (&serialClicks);
    p.parallelButton.addListener (&parallelClicks);
    FilterPageParameterWatch routing (parameter ("FILTER_ROUTING"));

    // Out-of-range modes are clamped to 0 or 1 before being compared with the current one: 5
    // becomes 1 and writes, 2 becomes 1 and matches, -1 becomes 0 and writes. That gives the two
    // gestures and two changes expected below.
    p.setRoutingMode (5);
    EXPECT_EQ (p.getRoutingMode(), 1);
    EXPECT_TRUE (p.parallelButton.getToggleState());
    EXPECT_FALSE (p.serialButton.getToggleState());
    p.setRoutingMode (2); // already parallel: no write
    p.setRoutingMode (-1);
    EXPECT_EQ (p.getRoutingMode(), 0);
    EXPECT_TRUE (p.serialButton.getToggleState());
    EXPECT_EQ (routing.begins, 2);
    EXPECT_EQ (routing.changes, 2);

    // Automation: the buttons follow, sending no clicks.
    setParameter ("FILTER_ROUTING", 1.0f);
    EXPECT_TRUE (p.parallelButton.getToggleState());
    EXPECT_FALSE (p.serialButton.getToggleState());
    setParameter ("FILTER_ROUTING", 0.0f);
    EXPECT_TRUE (p.serialButton.getToggleState());
    // Covers both setRoutingMode and the parameter writes. Clicks on these buttons write the
    // routing, so a click sent while following the parameter would feed back into it.
    EXPECT_EQ (serialClicks.clicks + parallelClicks.clicks, 0);

    // A click on the invisible buttons writes the routing.
    p.parallelButton.triggerClick();
    // triggerClick only posts a message, so the click arrives once the message loop runs.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return p.getRoutingMode() == 1; }));
    // The counters live on this function's stack while the buttons belong to the page, so they
    // must be detached before the test returns.
    p.serialButton.removeListener (&serialClicks);
    p.parallelButton.removeListener (&parallelClicks);
}

TEST_F (AdvancedFilterPanelTest, BalanceTextsFollowTheRouting)
{
    struct Case
    {
        float balance;
        int routing;
        const char *readout, *lineA, *lineB;
    };
    // B's share is the balance and A's is the rest, both clamped and shown as whole percentages.
    // The readout drops to a single name once a share rounds to nothing: 0.004 gives 0% and reads
    // "A ONLY", 0.996 gives 100% and reads "A->B" in serial. The two lines keep both percentages
    // even there. Out-of-range input acts like the nearer end, so -0.5 matches 0 and 1.5 matches
    // 1.
    for (const auto& c : {Case{0.3f, 1, "A 70%  B 30%", "A 70%", "B 30%"},
                          Case{0.3f, 0, "A ONLY 70%  A->B 30%", "A ONLY 70%", "A->B 30%"},
                          Case{0.0f, 0, "A ONLY", "A ONLY 100%", "A->B 0%"},
                          Case{0.0f, 1, "A ONLY", "A 100%", "B 0%"},
                          Case{0.004f, 1, "A ONLY", "A 100%", "B 0%"},
                          Case{1.0f, 1, "B ONLY", "A 0%", "B 100%"},
                          Case{1.0f, 0, "A->B", "A ONLY 0%", "A->B 100%"},
                          Case{0.996f, 0, "A->B", "A ONLY 0%", "A->B 100%"},
                          Case{0.25f, 0, "A ONLY 75%  A->B 25%", "A ONLY 75%", "A->B 25%"},
                          Case{0.25f, 1, "A 75%  B 25%", "A 75%", "B 25%"},
                          Case{-0.5f, 1, "A ONLY", "A 100%", "B 0%"},
                          Case{1.5f, 0, "A->B", "A ONLY 0%", "A->B 100%"}})
    {
        SCOPED_TRACE (juce::String (c.balance) + (c.routing ? " parallel" : " serial"));
        EXPECT_EQ (AdvancedFilterPanel::balanceReadoutText (c.balance, c.routing), c.readout);
        const auto [a, b] = AdvancedFilterPanel::balanceLines (c.balance, c.routing);
        EXPECT_EQ (a, c.lineA);
        EXPECT_EQ (b, c.lineB);
    }

    // The knob's readout reads the routing in force.
    setParameter ("FILTER_ROUTING", 1.0f);
    // The formatter receives only the value, so it has to look up the routing when called; under
    // serial routing the same 0.3 reads "A ONLY 70%  A->B 30%".
    EXPECT_EQ (page().balanceKnob->formatBaseValueReadout (0.3f), "A 70%  B 30%");
}

TEST_F (AdvancedFilterPanelTest, ColourRefreshWritesOnlyChangesAndTheCaptionsToggleRepaintsTheSections)
{
    auto& p = page();
    const auto colours = filterCoreColours (PluginEditorTestAccess::lookAndFeel (*editor)->materials.filterCore);
    EXPECT_EQ (p.filterACutoffKnob->findColour (juce::Slider::thumbColourId), colours.filterAAccent);
    EXPECT_EQ (p.filterBEnvSlider.findColour (juce::Slider::thumbColourId), colours.filterBAccent);
    EXPECT_EQ (p.balanceKnob->findColour (juce::Slider::thumbColourId), colours.combinedAccent);

    int knobRepaints = 0;
    // The component takes ownership of the tally, which is why nothing deletes it here. Installing
    // one triggers a repaint of its own, so the count is reset on the next line.
    p.filterBDriveKnob->setCachedComponentImage (new orlune::test::ui::RepaintTally (knobRepaints));
    knobRepaints = 0;
    p.refreshSemanticControlColours();
    p.refreshSemanticControlColours();
    // The knobs already hold the right colours, so refreshing must not touch them, however often
    // it runs.
    EXPECT_EQ (knobRepaints, 0);
    p.filterBDriveKnob->setColour (juce::Slider::thumbColourId, juce::Colours::red);
    // Setting the red colour may repaint by itself; resetting leaves only the repaints caused by
    // the refresh.
    knobRepaints = 0;
    p.refreshSemanticControlColours();
    EXPECT_EQ (p.filterBDriveKnob->findColour (juce::Slider::thumbColourId), colours.filterBAccent);
    EXPECT_GT (knobRepaints, 0);
    // Destroys the tally while the counter it refers to is still in scope.
    p.filterBDriveKnob->setCachedComponentImage (nullptr);

    // The captions toggle: the flag follows, three section repaints.
    p.setVisible (true);
    // Set silently, so that onClick runs only when called below, and before the tally is
    // installed, because a child's repaint also passes through its parent's cached image.
    p.labelsToggle.setToggleState (false, juce::dontSendNotification);
    int pageRepaints = 0;
    p.setCachedComponentImage (new orlune::test::ui::RepaintTally (pageRepaints));
    pageRepaints = 0;
    p.labelsToggle.onClick();
    EXPECT_FALSE (p.showControlLabels);
    // An exact count: a single repaint of the whole page would give 1 and fail.
    EXPECT_EQ (pageRepaints, 3);
    p.labelsToggle.setToggleState (true, juce::dontSendNotification);
    p.labelsToggle.onClick();
    EXPECT_TRUE (p.showControlLabels);
    p.setCachedComponentImage (nullptr);
}
