/*
 * Drives strips of eight macro orbs by hand and checks what reaches the macro parameters, the
 * sound's state, the Key Seal adapter and the painted pixels. Mouse events are made up and passed
 * straight to the orbs, and the tests call timerCallback themselves to step one frame, so results
 * do not hang on real time. An orb reads its parameter on a tick, which is why many tests set a
 * value, tick once and only then act or check. The processor and the readout mode outlive a single
 * test, so the fixture resets them around each one. Tests of locks go through a whole editor,
 * because the Key Seal service belongs to it.
 */
#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/master/MasterMacroOverlay.h"

#include "support/MessagePump.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace orlune::test::macrostrip
{
using Orb = MasterMacroOverlay::MacroOrb;

// Records what a parameter hears: "begin", "set <value>" and "end".
struct ParameterLog final : juce::AudioProcessorParameter::Listener
{
    // The log listens from here until its destructor runs, so a value set before it is made leaves
    // no event. It keeps a reference, and the parameter has to outlive it.
    explicit ParameterLog (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterLog() override { parameter.removeListener (this); }
    // std::to_string prints six decimals, so a reset to zero is logged as "set 0.000000"; the
    // double-click test compares that text literally.
    void parameterValueChanged (int, float value) override { events.push_back ("set " + std::to_string (value)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }
    // rfind with position 0 matches only at the start of the event, which makes it a starts-with
    // test: "set" counts the sets whatever value follows.
    int count (const std::string& prefix) const
    {
        return (int)std::count_if (events.begin(), events.end(),
                                   [&] (const std::string& e) { return e.rfind (prefix, 0) == 0; });
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<std::string> events;
};

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

// The steps are distances from the press point, not from the step before: {50, 200} ends 200 px
// up, not 250. The release is reported back at the press point, so the value a test expects
// afterwards also shows that mouseUp does not apply its own position.
void pressDragRelease (Orb& orb, juce::Point<float> from, std::initializer_list<float> upwardSteps)
{
    orb.mouseDown (ui::syntheticMouseEvent (orb, from, from, leftButton));
    for (const float up : upwardSteps)
    {
        // y grows downwards on screen, hence the minus; a negative step is a drag down.
        const auto to = from.translated (0.0f, -up);
        orb.mouseDrag (ui::syntheticMouseEvent (orb, to, from, leftButton));
    }
    orb.mouseUp (ui::syntheticMouseEvent (orb, from, from, {}));
}

// The item of the menu with that text, or null.
const juce::PopupMenu::Item* findMenuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    // Searches the top level only and returns the first match. The pointer leads into the menu
    // itself, so the menu must stay alive while the item is used.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// Strips over the suite's processor; every test starts without macro names, with the macros
// at 0, no MIDI learn and the Native readout mode. Tests that need the Key Seal service open
// an editor and use its strip.
class MasterMacroOverlayTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        // The processor is shared by the tests, so names, values and bindings left by one would
        // show up in the next. Label IDs count from 0 and parameter IDs from 1: index 2 is MACRO3
        // in both.
        for (int i = 0; i < 8; ++i)
        {
            state().removeProperty (ParamIDs::getMacroLabelID (i), nullptr);
            macro (i + 1).setValueNotifyingHost (0.0f);
            processor->removeMidiLearnForParameter ("MACRO" + juce::String (i + 1));
        }
        processor->cancelMidiLearn();
        // modeStorage hands out a reference to a setting outside the fixture. It is set here and
        // again in TearDown, so a test that switches to legacy mode leaves nothing behind for
        // other suites.
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
    }

    void TearDown() override
    {
        // Closes the editor at the end of the test rather than with the fixture object. Tests that
        // opened none, or reset it themselves, arrive with a null pointer, which reset accepts.
        editor.reset();
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
    }

    // This refers to the processor's own member, so after replaceState the same call reads the new
    // tree.
    static juce::ValueTree& state() { return processor->getValueTreeState().state; }
    // Counts from 1 like the parameter IDs, while orbs, macros and label IDs count from 0: macro
    // (1) belongs to orbs[0]. getParameter returns null for an unknown ID and the result is
    // dereferenced, so the number must be 1 to 8.
    static juce::RangedAudioParameter& macro (int number)
    {
        return *processor->getValueTreeState().getParameter ("MACRO" + juce::String (number));
    }

    // A strip of the dock's size whose orbs' timers are stopped: tests tick them by hand.
    static std::unique_ptr<MasterMacroOverlay> makeStrip()
    {
        auto strip = std::make_unique<MasterMacroOverlay> (*processor);
        // The size gives the orbs their bounds: two columns of 77 px make 154. Without it, mouse
        // positions and badge coordinates in the tests would have no meaning.
        strip->setSize (154, 665);
        for (auto& orb : strip->orbs)
            orb->stopTimer();
        return strip;
    }

    // The editor is kept in the fixture and the strip belongs to it, so the returned reference
    // dies with editor.reset() or with a second call, which replaces the editor.
    MasterMacroOverlay& editorStrip()
    {
        editor = makeEditor();
        auto& strip = *PluginEditorTestAccess::masterMacroOverlay (*editor);
        for (auto& orb : strip.orbs)
            orb->stopTimer();
        return strip;
    }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};

// Name and value are set before the strip exists, so what it shows here comes from its
// construction and not from a change callback.
TEST_F (MasterMacroOverlayTest, TakesNamesAndValuesFromTheSoundAndWritesMissingNames)
{
    state().setProperty ("MACRO3_LABEL", "pad swell", nullptr);
    macro (2).setValueNotifyingHost (1.0f);

    MasterMacroOverlay strip (*processor);

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        // Only index 2 has a stored name and it keeps its lower case. The other seven fall back to
        // "MACRO 1" and so on, and the state is checked as well because the constructor writes
        // these defaults into it.
        const auto expected = i == 2 ? juce::String ("pad swell") : "MACRO " + juce::String (i + 1);
        EXPECT_EQ (state()[ParamIDs::getMacroLabelID (i)].toString(), expected);
        EXPECT_EQ (strip.macros[(size_t)i].label, expected);
        ASSERT_NE (strip.orbs[(size_t)i], nullptr);
        EXPECT_EQ (strip.orbs[(size_t)i]->nameLabel.getText(), expected);
        EXPECT_FALSE (strip.orbs[(size_t)i]->nameLabel.isVisible()) << "the name editor waits hidden";
        EXPECT_TRUE (strip.orbs[(size_t)i]->isVisible());
        // This holds for index 1 too, whose macro is at 1: the displayed value starts at the
        // parameter's value instead of easing up to it, so there is no movement to tick for.
        EXPECT_FALSE (strip.orbs[(size_t)i]->isTimerRunning()) << "at its parameter's value it has nothing to follow";
        EXPECT_FLOAT_EQ (strip.macros[(size_t)i].value, i == 1 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (strip.orbs[(size_t)i]->displayedValue, i == 1 ? 1.0f : 0.0f);
    }
    EXPECT_FALSE (strip.isOpaque());
    EXPECT_TRUE (strip.showColoredRings);
    EXPECT_FALSE (strip.legacyDynamicValues);
    ASSERT_NE (strip.helpHotspot, nullptr);
    EXPECT_EQ (strip.helpHotspot->helpId, "help.macro_bay");
    EXPECT_FALSE (strip.helpHotspot->isVisible());

    // The orb follows its parameter on its timer.
    macro (2).setValueNotifyingHost (0.25f);
    // One tick is enough for the macro's value, which is taken over directly; it is displayedValue
    // that eases over several ticks.
    strip.orbs[1]->timerCallback();
    EXPECT_NEAR (strip.macros[1].value, 0.25f, 1e-6f);
}

// Checks the exact integer bounds at the dock's size and then heights too small to hold any row.
TEST_F (MasterMacroOverlayTest, LaysOutTwoColumnsOfFourUnderTheHeader)
{
    auto strip = makeStrip();
    // The dock's strip: rows of (665 - 24 - 8) / 4 = 158.25 px, 340.5 rounding to even.
    const int tops[] = {24, 182, 340, 499};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto& orb = *strip->orbs[(size_t)i];
        // Even indices go to the left column and odd ones to the right, with i / 2 as the row: orb
        // 5 sits at x 77, y 340. Tops come from 24 + row x 158.25, giving 24, 182.25, 340.5 and
        // 498.75 before rounding.
        EXPECT_EQ (orb.getBounds(), juce::Rectangle<int> (i % 2 == 0 ? 0 : 77, tops[i / 2], 77, 158));
        // The label is inset by 6 px on each side, 77 - 12 = 65, and takes the bottom 16 px, 158 -
        // 16 = 142.
        EXPECT_EQ (orb.nameLabel.getBounds(), juce::Rectangle<int> (6, 142, 65, 16));
    }
    // The hotspot is flush with the right edge, 154 - 24 = 130, and starts 2 px below the 24 px
    // header.
    EXPECT_EQ (strip->helpHotspot->getBounds(), juce::Rectangle<int> (130, 26, 24, 24));

    // 32 is exactly the 24 + 8 px that the rows do not get, so nothing is left for them; at 20 and
    // 0 the remainder would be negative and has to end as height 0.
    for (const int height : {32, 20, 0})
    {
        SCOPED_TRACE (height);
        strip->setSize (154, height);
        for (const auto& orb : strip->orbs)
            EXPECT_EQ (orb->getHeight(), 0);
    }
}

// The strip listens to the state but applies names later from a posted message, so each check of a
// result needs the queue pumped first.
TEST_F (MasterMacroOverlayTest, FollowsNameChangesAndStateReplacementsOnTheMessageThread)
{
    MasterMacroOverlay strip (*processor);

    state().setProperty ("MACRO2_LABEL", "pad", nullptr);
    // Read before pumping on purpose: the old text still has to be there, which shows that the
    // listener itself did not touch the label.
    EXPECT_EQ (strip.orbs[1]->nameLabel.getText(), "MACRO 2") << "applied on the message thread";
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (strip.orbs[1]->nameLabel.getText(), "pad");
    EXPECT_EQ (strip.macros[1].label, "pad") << "shown as stored";

    // Names on other trees and other properties change nothing.
    auto child = state().getOrCreateChildWithName ("MacroDockTestChild", nullptr);
    // A ValueTree listener also hears changes in child trees, so the strip has to compare the tree
    // and not just the property name.
    child.setProperty ("MACRO4_LABEL", "CHILD", nullptr);
    // This name starts with the real ID, so matching by prefix would wrongly accept it.
    state().setProperty ("MACRO4_LABELX", "OTHER", nullptr);
    // Without pumping, the next check would pass even if a wrong update were waiting in the queue.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (strip.orbs[3]->nameLabel.getText(), "MACRO 4");
    // The state stays with the shared processor and SetUp removes only the real label properties,
    // so these extras are taken out here.
    state().removeChild (child, nullptr);
    state().removeProperty ("MACRO4_LABELX", nullptr);

    // A state without names shows the defaults and stays without them.
    auto replacement = state().createCopy();
    for (int i = 0; i < 8; ++i)
        replacement.removeProperty (ParamIDs::getMacroLabelID (i), nullptr);
    // The replacement is a deep copy, so removing its names left the live state alone until this
    // call. Unlike the constructor, the strip then shows the defaults without writing them into
    // the new state.
    processor->getValueTreeState().replaceState (replacement);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (strip.orbs[1]->nameLabel.getText(), "MACRO 2");
    EXPECT_EQ (strip.macros[1].label, "MACRO 2");
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (state().hasProperty (ParamIDs::getMacroLabelID (i))) << i;
}

//==============================================================================
TEST_F (MasterMacroOverlayTest, AValueDragIsOneGestureOfPlainSetsAlongTheTravel)
{
    // Each case runs a whole press, drag and release on the same orb, so it also shows that one
    // gesture leaves nothing behind for the next.
    auto strip = makeStrip();
    auto& orb = *strip->orbs[0];
    const juce::Point<float> face{38.0f, 60.0f};
    struct Case
    {
        const char* name;
        float start;
        // Pixels above the press point, in the order the drag events arrive; negative values lie
        // below it.
        std::initializer_list<float> steps;
        float expected;
    };
    // 200 px cover the whole range. From 0.3, 100 px up gives 0.3 + 100 / 200 = 0.8 and returning
    // to the press point gives 0.3 again; 100 px down would be -0.2 and stops at 0.
    const Case cases[] = {
        {"200 px up from 0", 0.0f, {50.0f, 200.0f}, 1.0f},
        {"further up stays 1", 0.0f, {200.0f, 350.0f}, 1.0f},
        {"100 px down from 0.3", 0.3f, {-40.0f, -100.0f}, 0.0f},
        {"back down the same path", 0.3f, {100.0f, 0.0f}, 0.3f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before the log is made, so the starting value does not count as one of the drag's
        // sets.
        macro (1).setValueNotifyingHost (c.start);
        // The tick lets the orb take over the new starting value before it is pressed.
        orb.timerCallback();
        ParameterLog log (macro (1));
        pressDragRelease (orb, face, c.steps);
        EXPECT_EQ (macro (1).getValue(), c.expected);
        ASSERT_GE (log.events.size(), 2u);
        EXPECT_EQ (log.events.front(), "begin");
        EXPECT_EQ (log.events.back(), "end");
        EXPECT_EQ (log.count ("begin"), 1);
        EXPECT_EQ (log.count ("end"), 1);
        // Each drag event sends one set, even when the value has nowhere to go: {200, 350} is two
        // sets although the macro is already at 1 after the first.
        EXPECT_EQ (log.count ("set"), (int)c.steps.size());
        EXPECT_FALSE (orb.valueDragActive);
    }
}

// Runs through the adapter's answers in turn on one orb. The adapter's counters keep running
// through the test, so the expected number of ends stays 1 after the first gesture.
TEST_F (MasterMacroOverlayTest, WithKeySealWriteTheDragWritesTheLockAndNotTheMacro)
{
    auto& strip = editorStrip();
    auto& orb = *strip.orbs[0];
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    macro (1).setValueNotifyingHost (0.2f);
    orb.timerCallback();
    const juce::Point<float> face{38.0f, 60.0f};

    // Began: the lock takes the dragged values, the macro stays.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    // The drag starts from the lock's value and not from the macro's 0.2: 40 px up gives 0.5 + 40
    // / 200 = 0.7, and 60 px up gives 0.8.
    adapter.initialValue = 0.5f;
    {
        ParameterLog log (macro (1));
        orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton));
        // Mode 1 means that the orb has a lock gesture open; it returns to 0 on release or cancel.
        EXPECT_EQ (orb.keysealGestureMode, 1);
        orb.mouseDrag (orlune::test::ui::syntheticMouseEvent (orb, face.translated (0, -40), face, leftButton));
        EXPECT_FLOAT_EQ (strip.macros[0].value, 0.7f) << "the arc shows the lock while dragging";
        orb.timerCallback();
        EXPECT_FLOAT_EQ (strip.macros[0].value, 0.2f) << "the next tick goes back to the parameter";
        // The tick in between has put 0.2 back into the shown value, yet this step must still give
        // 0.8, so the travel is added to the lock's starting value and not to what the arc shows.
        orb.mouseDrag (orlune::test::ui::syntheticMouseEvent (orb, face.translated (0, -60), face, leftButton));
        orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, face.translated (0, -60), face, {}));
        EXPECT_TRUE (log.events.empty()) << "MACRO1 untouched";
    }
    // The adapter notes the parameter ID and the gesture's name as one string. One entry for two
    // drag steps shows that the gesture is begun once, at the press.
    ASSERT_EQ (adapter.begun, std::vector<std::string> ({"MACRO1 / Key Seal Macro Write"}));
    ASSERT_EQ (adapter.updates.size(), 2u);
    EXPECT_EQ (adapter.updates[0].first, "MACRO1");
    EXPECT_FLOAT_EQ (adapter.updates[0].second, 0.7f);
    EXPECT_FLOAT_EQ (adapter.updates[1].second, 0.8f);
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_FLOAT_EQ (strip.macros[0].value, 0.2f);
    EXPECT_EQ (orb.keysealGestureMode, 0);
    // The displayed value eases towards 0.2 from wherever the drag left it, so it gets 60 frames
    // to arrive and is compared with a tolerance.
    for (int tick = 0; tick < 60; ++tick)
        orb.timerCallback();
    EXPECT_NEAR (orb.displayedValue, 0.2f, 0.002f) << "the arc settles on the parameter";

    // Blocked: nothing is written, nothing ended.
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    // Only the updates are cleared; the count of ends carries on from the first gesture.
    adapter.updates.clear();
    {
        ParameterLog log (macro (1));
        pressDragRelease (orb, face, {80.0f});
        // A blocked gesture must not fall back to an ordinary drag: the macro hears neither a set
        // nor a begin.
        EXPECT_TRUE (log.events.empty());
    }
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_FLOAT_EQ (strip.macros[0].value, 0.2f);

    // A gesture the adapter dropped before the release is not ended by the orb.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton));
    // With no owner left, the orb finds at the release that the gesture is no longer its own, and
    // the count of ends stays at 1.
    adapter.owner = nullptr;
    orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, face, face, {}));
    EXPECT_EQ (adapter.ends, 1);

    // An orb that goes while it owns the gesture abandons it.
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton));
    // The count lives in the test because the adapter is destroyed together with the editor and
    // could not be asked afterwards.
    int cancelsAtTeardown = 0;
    adapter.cancelTally = &cancelsAtTeardown;
    // From here on strip, orb and adapter refer to destroyed objects; only the local count may be
    // read.
    editor.reset(); // the adapter goes with the editor's Key Seal service
    EXPECT_EQ (cancelsAtTeardown, 1);
}

// Follows the pointer from the face onto the badge and through a press there, ticking in between,
// because a tick could bring back a readout that the mouse handler had hidden.
TEST_F (MasterMacroOverlayTest, TheBadgeOfTheDockOrbTakesPressesWithoutChangingAnything)
{
    orlune::test::ui::ManualReadoutClock clock;
    auto& strip = editorStrip();
    auto& orb = *strip.orbs[0];
    // The badge coordinates below are derived from this size, so a change of layout stops the test
    // here with a clear cause.
    ASSERT_EQ (orb.getBounds(), juce::Rectangle<int> (0, 24, 77, 158));
    const auto badge = orb.geometry().badge;
    EXPECT_NEAR (badge.getX(), 55.45f, 1e-4f);
    EXPECT_NEAR (badge.getRight(), 65.45f, 1e-4f);
    EXPECT_NEAR (badge.getY(), 87.95f, 1e-4f);
    EXPECT_NEAR (badge.getBottom(), 97.95f, 1e-4f);
    // The badge is a 10 x 10 square with its left and top edges included and its right and bottom
    // edges excluded, so x 55.45 is inside and x 65.45 is not.
    EXPECT_TRUE (orb.isInBadge ({55.45f, 87.95f}));
    EXPECT_FALSE (orb.isInBadge ({65.45f, 90.0f})) << "the far edges lie outside";
    EXPECT_FALSE (orb.isInBadge ({60.0f, 97.95f}));

    // Hovering the face shows the readout; moving onto the badge hides it.
    const juce::Point<float> face{38.0f, 60.0f}, onBadge{60.0f, 92.0f};
    orb.mouseEnter (orlune::test::ui::syntheticMouseEvent (orb, face, face, {}));
    orb.mouseMove (orlune::test::ui::syntheticMouseEvent (orb, face, face, {}));
    // After entering and moving on the face, the tick is what the test waits for before it expects
    // a readout.
    orb.timerCallback();
    ASSERT_NE (orb.readout, nullptr);
    EXPECT_TRUE (orb.readout->isVisible());
    orb.mouseMove (orlune::test::ui::syntheticMouseEvent (orb, onBadge, onBadge, {}));
    EXPECT_TRUE (orb.overBadge);
    // Hidden by the move itself, with no tick in between.
    EXPECT_FALSE (orb.readout->isVisible());

    ParameterLog log (macro (1));
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, onBadge, onBadge, leftButton));
    // A press on the badge only prepares a drag of the macro as a source. It must not open a value
    // drag, since that would begin a gesture on the parameter.
    EXPECT_TRUE (orb.sourceDragPending);
    EXPECT_FALSE (orb.valueDragActive);
    orb.timerCallback();
    orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, onBadge, onBadge, {}));
    orb.timerCallback();
    EXPECT_TRUE (log.events.empty());
    EXPECT_FALSE (orb.sourceDragPending);
    EXPECT_FALSE (orb.readout->isVisible());
}

// Pins the colours by index, how indices outside 0 to 7 are mapped, and the shape of the dot made
// from them.
TEST_F (MasterMacroOverlayTest, TheSourceDragPictureIsADotInTheMacroColour)
{
    const juce::uint32 palette[] = {0xff00e0ff, 0xff00ff88, 0xffff4422, 0xffcc00ff,
                                    0xffffcc00, 0xffff0066, 0xff2288ff, 0xffeeeeff};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (MasterMacroOverlay::getMacroColor (i).getARGB(), palette[i]) << i;
    // Indices past the end wrap, so 9 gives 9 - 8 = 1. Negative ones use their absolute value: -3
    // gives colour 3, where a wrap from the end would give 5.
    EXPECT_EQ (MasterMacroOverlay::getMacroColor (9), MasterMacroOverlay::getMacroColor (1));
    EXPECT_EQ (MasterMacroOverlay::getMacroColor (-3), MasterMacroOverlay::getMacroColor (3));

    for (const int index : {0, 5})
    {
        SCOPED_TRACE (index);
        const auto image = Orb::makeSourceDragImage (index);
        EXPECT_EQ (image.getWidth(), 15);
        EXPECT_EQ (image.getHeight(), 15);
        // In 15 pixels numbered 0 to 14, 7 is the middle.
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 7, 7, MasterMacroOverlay::getMacroColor (index)));
        // The rim near the top is blended at its edges, hence the wide tolerance of 40 around
        // white.
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 7, 2, juce::Colours::white, 40));
        // A transparent corner shows that the picture is round and not a filled square.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

//==============================================================================
TEST_F (MasterMacroOverlayTest, ADoubleClickResetsTheMacroUnlessKeySealHandlesIt)
{
    auto& strip = editorStrip();
    auto& orb = *strip.orbs[0];
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    const juce::Point<float> face{38.0f, 60.0f};

    struct Case
    {
        const char* name;
        // What the adapter answers when asked to remove a lock: 0 leaves the double click to the
        // orb, which resets the macro, and 1 means it was dealt with and the macro must keep 0.6.
        int removeAnswer;
        // On a real double click the second press arrives before the double-click callback, so the
        // orb may already have a drag open when it has to reset. Both orders are tried.
        bool withSecondPress;
        float expected;
    };
    const Case cases[] = {
        {"WRITE off or no lock service", 0, false, 0.0f},
        {"the second press of the double click first", 0, true, 0.0f},
        {"WRITE armed: a lock removed or NO LOCK explained", 1, false, 0.6f},
        {"handled after the second press", 1, true, 0.6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        macro (1).setValueNotifyingHost (0.6f);
        adapter.removeAnswer = c.removeAnswer;
        // One adapter serves the four cases, so its list is emptied to make each case show exactly
        // one request.
        adapter.removed.clear();
        ParameterLog log (macro (1));
        if (c.withSecondPress)
            orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton, 2));
        orb.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton, 2));
        if (c.withSecondPress)
            orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, face, face, {}, 2));
        EXPECT_EQ (adapter.removed, std::vector<std::string> ({"MACRO1"}));
        EXPECT_FLOAT_EQ (macro (1).getValue(), c.expected);
        // The second press may add a gesture of its own, so only the balance is checked here; an
        // unmatched begin would leave the host thinking that the control is still held.
        EXPECT_EQ (log.count ("begin"), log.count ("end")) << "every gesture ends";
        if (!c.withSecondPress)
        {
            // Without a second press the reset has to open and close its own gesture around the
            // single set.
            const std::vector<std::string> reset{"begin", "set 0.000000", "end"};
            EXPECT_EQ (log.events, c.removeAnswer == 0 ? reset : std::vector<std::string>{});
        }
        EXPECT_FALSE (orb.valueDragActive);
    }

    // With a lock gesture begun by the second press, the double click cancels it.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    // With this answer the double click is handled by the lock service, yet the gesture opened by
    // the press is still pending and has to be cancelled rather than ended.
    adapter.removeAnswer = 1;
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton, 2));
    orb.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (orb, face, face, leftButton, 2));
    EXPECT_EQ (adapter.cancels, 1);
    EXPECT_EQ (orb.keysealGestureMode, 0);

    // On the badge nothing happens.
    adapter.removed.clear();
    // The point lies inside the badge, so not even the request to remove a lock may be made.
    orb.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (orb, {60, 92}, {60, 92}, leftButton, 2));
    EXPECT_TRUE (adapter.removed.empty());
}

// Follows a name from the open editor into the state, the orb's painting and the readout, and
// checks that renaming adds no undo step.
TEST_F (MasterMacroOverlayTest, TheNameStripOpensAnEditorThatStoresUpperCaseNames)
{
    orlune::test::ui::ManualReadoutClock clock;
    auto strip = makeStrip();
    auto& orb = *strip->orbs[0];

    // Readout line 3 stays empty while the macro keeps its default name.
    orb.showNativeReadout (OrluneNativeReadoutOverlay::Trigger::press, true);
    // The readout is shown directly, without hovering, so its lines can be read before and after
    // the renaming.
    ASSERT_NE (orb.readout, nullptr);
    EXPECT_EQ (orb.readout->getPayload().title, "MACRO 1");
    EXPECT_EQ (orb.readout->getPayload().value, "0%");
    EXPECT_EQ (orb.readout->getPayload().note, "");
    EXPECT_EQ (orb.readout->getPayload().badge, "MACRO 1");

    const juce::Point<float> nameStrip{38.0f, 140.0f}; // 140 > 158 - 20
    // The same double click that resets a macro on the face opens the name editor when it lands in
    // the bottom 20 px.
    orb.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (orb, nameStrip, nameStrip, leftButton, 2));
    ASSERT_TRUE (orb.nameLabel.isVisible());
    auto* textEditor = orb.nameLabel.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    EXPECT_FALSE (orb.readout->isVisible());

    // Nothing is drawn behind the open editor.
    const auto behind = orlune::test::ui::recordText (77, 158, [&] (juce::Graphics& g) { orb.paint (g); });
    EXPECT_TRUE (behind.all().isEmpty()) << behind.all();

    textEditor->setText ({}, false);
    // Inserting at the caret goes through the editor's input filter as typing does, while setText
    // does not; that is why the length limit is tested this way. Of 13 letters the first 12 stay.
    textEditor->insertTextAtCaret ("abcdefghijklm");
    EXPECT_EQ (textEditor->getText(), "abcdefghijkl") << "a 13th character is refused";
    textEditor->setText ("bass", false);
    // false means that the text is not discarded, so closing the editor stores the name.
    orb.nameLabel.hideEditor (false);
    EXPECT_FALSE (orb.nameLabel.isVisible());
    // Upper case is applied to what is typed here; a name that arrives through the state is shown
    // as stored.
    EXPECT_EQ (state()["MACRO1_LABEL"].toString(), "BASS");
    EXPECT_EQ (strip->macros[0].label, "BASS");
    // The undo manager may be null, and the check then passes without asking it.
    EXPECT_FALSE (processor->getValueTreeState().undoManager != nullptr &&
                  processor->getValueTreeState().undoManager->canUndo());

    const auto named = orlune::test::ui::recordText (77, 158, [&] (juce::Graphics& g) { orb.paint (g); });
    EXPECT_TRUE (named.contains ("BASS")) << named.all();
    orb.showNativeReadout (OrluneNativeReadoutOverlay::Trigger::press, true);
    EXPECT_EQ (orb.readout->getPayload().title, "BASS");
    // Once the macro has its own name, the note tells which macro it is; with the default name it
    // would only repeat the title.
    EXPECT_EQ (orb.readout->getPayload().note, "MACRO 1");
}

//==============================================================================
TEST_F (MasterMacroOverlayTest, AMidiLearnFromTheOrbShowsWaitingThenTheBindingForAWhile)
{
    // The readout's timing runs on this clock, so the 1600 ms can be crossed by hand without
    // waiting.
    orlune::test::ui::ManualReadoutClock clock;
    auto strip = makeStrip();
    auto& orb = *strip->orbs[0];
    // Reads the payload afresh on each call and copies the texts, so a result taken earlier does
    // not change with later ticks.
    const auto lines = [&orb]
    {
        const auto& p = orb.readout->getPayload();
        return std::vector<std::string>{p.title.toStdString(), p.value.toStdString(), p.note.toStdString(),
                                        p.badge.toStdString()};
    };

    // 5001 is the id of the menu's MIDI Learn item; the result is passed in directly and no menu
    // opens.
    orb.handleMenuResult (5001);
    ASSERT_TRUE (orb.midiLearnWaiting);
    ASSERT_NE (orb.readout, nullptr);
    EXPECT_EQ (lines(), (std::vector<std::string>{"MIDI LEARN", juce::String::fromUTF8 ("MOVE A MIDI CONTROL…").toStdString(),
                                                  "MACRO 1", "WAITING"}));
    orb.timerCallback();
    EXPECT_TRUE (orb.midiLearnWaiting) << "still pending";

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    // The manager is fed by hand in two steps: processMidi captures controller 74 on channel 1,
    // and accepting the capture makes it the binding. The orb learns of it only on its next tick.
    processor->getMidiLearnManager()->processMidi (midi);
    processor->getMidiLearnManager()->acceptPendingLearnCapture();
    orb.timerCallback();
    EXPECT_FALSE (orb.midiLearnWaiting);
    EXPECT_EQ (orb.learnedCc, 74);
    EXPECT_EQ (orb.learnedChannel, 1);
    EXPECT_EQ (lines(), (std::vector<std::string>{"MIDI ASSIGNED", juce::String::fromUTF8 ("CC 74 · CH 1").toStdString(),
                                                  "MACRO 1", "MIDI"}));

    // 1600 ms later the value lines return (the pointer rests on the face meanwhile).
    macro (1).setValueNotifyingHost (0.426f);
    orb.hovered = true;
    // 1599 ms is still inside the display time and the further 2 ms make 1601, so the switch is
    // pinned to within 2 ms.
    clock.advance (1599.0);
    orb.timerCallback();
    EXPECT_EQ (lines()[0], "MIDI ASSIGNED");
    clock.advance (2.0);
    orb.timerCallback();
    EXPECT_EQ (orb.learnedCc, -1);
    EXPECT_EQ (orb.midiAssignedUntilMs, 0.0);
    // The native readout rounds: 0.426 becomes 43%. The change made while the binding was shown
    // appears as soon as the value lines return.
    EXPECT_EQ (lines(), (std::vector<std::string>{"MACRO 1", "43%", "", "MACRO 1"}));
    orb.hovered = false;

    // A learn cancelled elsewhere returns to idle on the next tick and hides the readout.
    orb.handleMenuResult (5002);
    ASSERT_TRUE (orb.midiLearnWaiting);
    // This goes past the orb, which therefore still counts as waiting until its tick finds the
    // learn gone.
    processor->cancelMidiLearn();
    orb.timerCallback();
    EXPECT_FALSE (orb.midiLearnWaiting);
    EXPECT_EQ (orb.learnBaselineSequence, 0u);
    EXPECT_FALSE (orb.readout->isVisible());

    // Removing the binding and cancelling a learn from the menu reset the orb at once.
    for (const int item : {5003, 5004})
    {
        SCOPED_TRACE (item);
        orb.handleMenuResult (5001);
        ASSERT_TRUE (orb.midiLearnWaiting);
        // In contrast to a cancel made elsewhere, the orb starts this itself, so it is idle
        // without a tick.
        orb.handleMenuResult (item);
        EXPECT_FALSE (orb.midiLearnWaiting);
        EXPECT_FALSE (processor->getMidiLearnBindingInfo ("MACRO1").armed);
    }
    // 5003 removed the binding in the first round, and the learn armed in the second captured
    // nothing before it was cancelled.
    EXPECT_FALSE (processor->getMidiLearnBindingInfo ("MACRO1").bound);
}

// Compares the menu of an orb with that of the strip and checks that a switch used in one orb's
// menu acts on the whole strip.
TEST_F (MasterMacroOverlayTest, TheMenusShareTheSwitchesOfTheWholeStrip)
{
    auto strip = makeStrip();
    // Opened menus are collected here, so each one can be inspected and counted.
    orlune::test::ui::RecordedMenus menus;
    auto& orb = *strip->orbs[3];

    // A control-click is an ordinary press; the right button opens the menu.
    const juce::Point<float> face{38.0f, 60.0f};
    // JUCE counts a control-click as a popup click on macOS, so the orb has to look for the right
    // button itself for this to remain a plain press.
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (
        orb, face, face, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, face, face, {}));
    EXPECT_TRUE (menus.menus.empty());
    EXPECT_EQ (orb.pressFlash, 1.0f);
    // Cleared so that the check after the right click can tell whether that press flashed the orb
    // too.
    orb.pressFlash = 0.0f;
    orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, face, face,
                                                          juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    ASSERT_EQ (menus.menus.size(), 1u);
    EXPECT_EQ (menus.menus[0].target, &orb);
    EXPECT_FALSE (orb.valueDragActive);
    EXPECT_EQ (orb.pressFlash, 0.0f);

    // Each line starts with the item's id. Those with -1 carry their own action, which the test
    // calls below; 5001 is a result for handleMenuResult.
    const auto lines = orlune::test::ui::describe (menus.menus[0].menu);
    const std::vector<std::string> expected{"0 READOUTS (header)",
                                            "-1 Native (ticked)",
                                            "-1 Legacy",
                                            "-1 Off",
                                            "---",
                                            "0 VISUAL SETTINGS (header)",
                                            "-1 Show Colored Rings (ticked)",
                                            "-1 Legacy Dynamic Values (disabled)",
                                            "---",
                                            "5001 MIDI Learn"};
    EXPECT_EQ (lines, expected);

    // Legacy mode enables the second switch; both act on every orb.
    OrluneReadouts::modeStorage() = OrluneReadouts::legacy;
    // Ticks and enabled states are settled when the menu is built, so the change of mode needs a
    // new one. It is kept in a local because the item pointers lead into it.
    const auto menu = orb.buildContextMenu();
    const auto* legacy = findMenuItem (menu, "Legacy Dynamic Values");
    ASSERT_NE (legacy, nullptr);
    EXPECT_TRUE (legacy->isEnabled);
    std::array<int, 8> repaints{};
    for (size_t i = 0; i < 8; ++i)
        strip->orbs[i]->setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints[i]));
    // Installing the tallies may itself cause repaints, so counting starts after it.
    repaints.fill (0);
    legacy->action();
    findMenuItem (menu, "Show Colored Rings")->action();
    EXPECT_TRUE (strip->legacyDynamicValues);
    EXPECT_FALSE (strip->showColoredRings);
    for (size_t i = 0; i < 8; ++i)
    {
        // Two switches were used and each must repaint an orb once, including the seven whose menu
        // was not open.
        EXPECT_EQ (repaints[i], 2) << "every orb shows each switch at once: " << i;
        // The component owns the tally, and the tally writes into a local array that is destroyed
        // before the strip, so it is detached first.
        strip->orbs[i]->setCachedComponentImage (nullptr);
    }

    // The strip's own menu: the same switches, no MIDI learn, on the right button only.
    strip->mouseDown (orlune::test::ui::syntheticMouseEvent (*strip, {5, 5}, {5, 5}, leftButton));
    // (5, 5) lies in the 24 px header, above the orbs, so the strip itself gets the press.
    EXPECT_EQ (menus.menus.size(), 1u);
    strip->mouseDown (orlune::test::ui::syntheticMouseEvent (*strip, {5, 5}, {5, 5},
                                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    ASSERT_EQ (menus.menus.size(), 2u);
    const auto stripLines = orlune::test::ui::describe (menus.menus[1].menu);
    // The last line is a switch, which shows that no MIDI Learn item follows it; in the orb's menu
    // that item comes last.
    EXPECT_EQ (stripLines.back(), "-1 Legacy Dynamic Values (ticked)");
    EXPECT_EQ (std::count (stripLines.begin(), stripLines.end(), "-1 Show Colored Rings"), 1);
}

//==============================================================================
TEST_F (MasterMacroOverlayTest, SuspendingStopsEveryOrbAndResumingStartsOnlyStoppedOnes)
{
    // Uses a strip with its timers left alone, unlike makeStrip, because the timers themselves are
    // what is tested.
    orlune::test::ui::ManualReadoutClock clock;
    MasterMacroOverlay strip (*processor);
    strip.setSize (154, 665);
    strip.orbs[2]->showNativeReadout (OrluneNativeReadoutOverlay::Trigger::press, true);
    ASSERT_TRUE (strip.orbs[2]->readout->isVisible());

    strip.setPerformanceRuntimeSuspended (true);
    for (const auto& orb : strip.orbs)
        EXPECT_FALSE (orb->isTimerRunning());
    // Suspending has to hide the readout itself, since no tick will come to do it.
    EXPECT_FALSE (strip.orbs[2]->readout->isVisible());

    // One orb runs again already: resuming leaves its timer as it is.
    strip.orbs[5]->startTimer (40);
    strip.setPerformanceRuntimeSuspended (false);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (strip.orbs[(size_t)i]->isTimerRunning()) << i;
        // 16 ms is the orbs' own interval. Orb 5 keeps 40, which shows that it was not started a
        // second time.
        EXPECT_EQ (strip.orbs[(size_t)i]->getTimerInterval(), i == 5 ? 40 : 16) << i;
    }
}

// Counts repaints over long runs of ticks: none at rest, several while something moves, none again
// once it has settled.
TEST_F (MasterMacroOverlayTest, AnIdleOrbRepaintsNothingAndAMovingOneUntilItSettles)
{
    auto strip = makeStrip();
    auto& orb = *strip->orbs[0];
    int repaints = 0;
    orb.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    // Attaching the tally may count as a repaint, so it starts from zero here.
    repaints = 0;

    const auto tick = [&orb] (int n)
    {
        for (int i = 0; i < n; ++i)
            orb.timerCallback();
    };
    tick (100);
    EXPECT_EQ (repaints, 0) << "idle";

    macro (1).setValueNotifyingHost (1.0f);
    tick (100);
    // More than five repaints show that the arc eases over several frames instead of jumping.
    EXPECT_GT (repaints, 5);
    // The easing may stop just short of its target, so the arc counts as settled within this
    // distance.
    EXPECT_NEAR (orb.displayedValue, 1.0f, 0.0015f);
    repaints = 0;
    tick (100);
    EXPECT_EQ (repaints, 0) << "settled";

    // A press flashes and fades; a badge hover eases in and stops.
    orb.pressFlash = 1.0f;
    tick (120);
    repaints = 0;
    tick (100);
    EXPECT_EQ (repaints, 0) << "the flash has faded";
    // Set directly instead of through a mouse move, so that only the easing of the badge is
    // measured.
    orb.overBadge = true;
    tick (60);
    EXPECT_GT (orb.badgeHover, 0.98f);
    repaints = 0;
    tick (100);
    EXPECT_EQ (repaints, 0) << "the badge has settled";
    // The tally refers to the local count, which is destroyed before the strip.
    orb.setCachedComponentImage (nullptr);
}

//==============================================================================
// The strip as the dock shows it: painted in a dark and the light theme.
class MacroStripPainting : public MasterMacroOverlayTest
{
protected:
    // The pixel nearest to `colour` in a 5 x 5 box around the point on the orb's ring at
    // `angle` (radians clockwise from 12 o'clock).
    static constexpr float scale = 3.0f;

    // The nearest pixel to `colour` in a small box around a point of the orb, in a picture
    // painted at `scale`.
    static int distanceNear (const juce::Image& picture, const Orb& orb, juce::Point<float> local, juce::Colour colour,
                             int box = 5)
    {
        // The point goes from the orb to the strip and then to the picture: at scale 3, a point 10
        // px into an orb at x 77 lies at pixel 261.
        const auto at = (orb.getPosition().toFloat() + local) * scale;
        return orlune::test::ui::nearestDistance (picture, juce::Rectangle<int> (box, box).withCentre (at.roundToInt()),
                                                  colour);
    }

    // The same for the point of the orb's ring at `angle` (radians clockwise from 12 o'clock)
    // or the pointer's, at 0.75 of the disc radius.
    static juce::Point<float> onCircle (const Orb& orb, float angle, float radiusFactor)
    {
        // Angle 0 gives (0, -1), which is straight up; half of pi gives the right side and 1.5 pi
        // the left.
        const auto g = orb.geometry();
        return g.centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (radiusFactor * g.radius);
    }
    static int ringDistance (const juce::Image& picture, const Orb& orb, float angle, juce::Colour colour)
    {
        return distanceNear (picture, orb, onCircle (orb, angle, 0.82f), colour);
    }
};

// Samples single spots of the painted strip under two themes, with coloured rings on and off, and
// compares them with the colours the theme and the macro call for.
TEST_F (MacroStripPainting, RingsAndBadgesTakeTheMacroColoursInDarkThemes)
{
    auto strip = makeStrip();
    CustomLookAndFeel look;
    strip->setLookAndFeel (&look);
    for (int i = 0; i < 8; ++i)
    {
        // The first orb stays empty and the others are full, so one picture holds both the missing
        // and the complete arc.
        macro (i + 1).setValueNotifyingHost (i == 0 ? 0.0f : 1.0f);
        strip->orbs[(size_t)i]->timerCallback();
        // Skips the easing, so the arc is painted at its final length.
        strip->orbs[(size_t)i]->displayedValue = strip->macros[(size_t)i].value;
        strip->orbs[(size_t)i]->badgeHover = 1.0f; // the badge ring at full strength
    }

    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        look.loadTheme (descriptor);
        const bool light = look.materials.shell.tone == 1;
        // Read again after each loadTheme, because the material is different for each theme.
        const auto neutral = look.materials.macroReactor.accent;
        for (const bool coloured : {true, false})
        {
            strip->showColoredRings = coloured;
            const auto picture = orlune::test::ui::paintToImage (*strip, scale);
            for (int i = 1; i < 8; ++i)
            {
                SCOPED_TRACE (i);
                const auto& orb = *strip->orbs[(size_t)i];
                // The macro's own colour needs both a dark theme and the switch; in the light
                // theme the switch makes no difference.
                const auto ring = !light && coloured ? MasterMacroOverlay::getMacroColor (i) : neutral;
                EXPECT_LE (ringDistance (picture, orb, 1.5f * juce::MathConstants<float>::pi, ring), 12);
                // The badge does not depend on the switch at all, only on the theme.
                const auto badgeColour = light ? neutral : MasterMacroOverlay::getMacroColor (i);
                // At scale 3 the 10 px badge is 30 pixels wide, so the box covers it whole and
                // finds the colour wherever the badge shows it.
                EXPECT_LE (distanceNear (picture, orb, orb.geometry().badge.getCentre(), badgeColour, 30), 12);
            }

            // At 0: no arc, the pointer at the ring's start.
            const auto& idle = *strip->orbs[0];
            const auto ring0 = !light && coloured ? MasterMacroOverlay::getMacroColor (0) : neutral;
            // The same spot that holds the arc on a full orb must be clearly different here, so
            // the distance has a lower bound.
            EXPECT_GT (ringDistance (picture, idle, 1.5f * juce::MathConstants<float>::pi, ring0), 40);
            // 0.75 x 0.688 places the probe at about 0.516 of the orb's radius, well inside the
            // ring at 0.82.
            const auto pointer = onCircle (idle, 0.75f * juce::MathConstants<float>::pi, 0.75f * 0.688f);
            EXPECT_LE (distanceNear (picture, idle, pointer, ring0.brighter (0.5f), 3), 12);
        }
        // The last round left the switch off, and the gallery picture is meant to show the
        // coloured rings.
        strip->showColoredRings = true;
        orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*strip),
                                          "macro-strip-" + descriptor.key + ".png");
    }
    // The look and feel was made after the strip and is destroyed before it, so the strip has to
    // let go of it first.
    strip->setLookAndFeel (nullptr);
}

TEST_F (MacroStripPainting, TitleAndNamesAreDrawnInTheBoldFace)
{
    auto strip = makeStrip();
    const auto& materials = strip->getActiveThemeMaterials();
    // Painting the entire component includes the orbs, so the title and the names land in one
    // recording.
    const auto text = orlune::test::ui::recordText (154, 665, [&] (juce::Graphics& g) { strip->paintEntireComponent (g, false); });
    EXPECT_TRUE (text.contains ("MACRO//MATRIX")) << text.all();
    // The painted default name has no space, while the label and the readout say "MACRO 1".
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE (text.contains ("MACRO" + juce::String (i))) << i;
    const auto* title = text.find ("MACRO//MATRIX");
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->colour, materials.macroReactor.headerText);
    EXPECT_LT (title->origin.y, 24.0f);
    // Each name sits in its orb's name strip, inside the strip's frame.
    const auto name = orlune::test::ui::recordText (77, 158, [&] (juce::Graphics& g) { strip->orbs[7]->paint (g); });
    ASSERT_NE (name.find ("MACRO8"), nullptr) << name.all();
    // The name strip covers y 142 to 158 within the orb, and the text's origin has to fall inside
    // it.
    EXPECT_GT (name.find ("MACRO8")->origin.y, 142.0f);
    EXPECT_LE (name.find ("MACRO8")->origin.y, 158.0f);
    EXPECT_EQ (name.find ("MACRO8")->colour, materials.macroReactor.labelText);
    // The last row ends at 499 + 158 = 657, which leaves the strip's bottom frame free.
    EXPECT_LT (strip->orbs[7]->getBottom(), 665);
}

// The percent replaces the name only with legacy mode, the switch, and a hovered face or a drag
// together; the steps change one condition at a time.
TEST_F (MacroStripPainting, LegacyValuesShowTheTruncatedPercentWhileHovered)
{
    auto strip = makeStrip();
    auto& orb = *strip->orbs[0];
    // 0.499 tells truncating from rounding: this text must be 49%, where rounding, as the native
    // readout does, would give 50%.
    macro (1).setValueNotifyingHost (0.499f);
    orb.timerCallback();
    orb.hovered = true;
    const auto drawn = [&orb]
    { return orlune::test::ui::recordText (77, 158, [&] (juce::Graphics& g) { orb.paint (g); }).all(); };

    EXPECT_EQ (drawn(), "MACRO1") << "Native mode shows the name";
    OrluneReadouts::modeStorage() = OrluneReadouts::legacy;
    EXPECT_EQ (drawn(), "MACRO1") << "legacy values off";
    strip->toggleDynamicReadout();
    EXPECT_EQ (drawn(), "49%");
    orb.overBadge = true;
    EXPECT_EQ (drawn(), "MACRO1") << "over the badge";
    orb.overBadge = false;
    orb.hovered = false;
    // Dragging alone is enough, since the pointer may leave the orb during a drag.
    orb.valueDragActive = true;
    EXPECT_EQ (drawn(), "49%") << "while dragged";

    // The value is drawn in the ring colour, at half brightness in the light theme.
    CustomLookAndFeel look;
    strip->setLookAndFeel (&look);
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        look.loadTheme (registry()[row]);
        const auto& m = look.materials.macroReactor;
        // In the light theme darker (1.0f) divides the accent's brightness by 1 + 1, which is the
        // half mentioned above.
        const auto ink = look.materials.shell.tone == 1 ? m.accent.darker (1.0f) : MasterMacroOverlay::getMacroColor (0);
        const auto text = orlune::test::ui::recordText (77, 158, [&] (juce::Graphics& g) { orb.paint (g); });
        ASSERT_NE (text.find ("49%"), nullptr) << row;
        EXPECT_EQ (text.find ("49%")->colour, ink) << row;
    }
    strip->setLookAndFeel (nullptr);
    // The flag was set by hand with no gesture open, so it is put back before the orb is
    // destroyed.
    orb.valueDragActive = false;
}

//==============================================================================
// An orb sleeps while its macro stands, and the frame that finds the parameter moved (by
// automation, a learned MIDI controller or an undo, which writes it without telling anyone)
// wakes it: frame by frame it shows what an orb ticking on every frame shows, and it sleeps
// again once its arc has settled.
TEST_F (MasterMacroOverlayTest, ASleepingOrbShowsEveryFrameAsOneThatNeverSleeps)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 320, 665);
    // Two strips over one processor see the same parameter changes, so any difference between the
    // two orbs comes from the sleeping alone.
    MasterMacroOverlay sleeping (*processor);
    auto ticking = makeStrip(); // ticked by hand on every frame
    for (auto& orb : ticking->orbs)
        orb->stopPolling();
    sleeping.setBounds (0, 0, 154, 665);
    // Side by side in a 320 px window, neither strip covers the other: the first ends at 154 and
    // the second starts at 160.
    ticking->setTopLeftPosition (160, 0);
    window.addAndMakeVisible (sleeping);
    window.addAndMakeVisible (*ticking);
    // JUCE counts a component as showing only inside a visible window on the desktop, so the
    // strips are given a real one.
    window.addToDesktop (0);
    window.setVisible (true);
    auto& orb = *sleeping.orbs[0];
    auto& twin = *ticking->orbs[0];
    const auto frames = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        // Counts the frames the orb ticked on its own, to rule out that the two agree only because
        // nothing moved.
        int awake = 0;
        for (int frame = 0; frame < 120; ++frame)
        {
            // A frame: the sleeping orb's poll (which ticks it at once when it finds work) or
            // its tick; the twin's tick.
            if (orb.isTimerRunning())
            {
                ++awake;
                orb.timerCallback();
            }
            else
            {
                OrluneUI::ShowingTimer::pollForWorkNow();
            }
            twin.timerCallback();
            // Compared exactly and after each frame, because waking even one frame late would
            // leave the arc a step behind its twin.
            ASSERT_EQ (orb.displayedValue, twin.displayedValue) << frame;
            ASSERT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (orb),
                                                       orlune::test::ui::paintToImage (twin)))
                << frame;
        }
        // A change has to keep the orb awake for more than 10 of the 120 frames, and the rest must
        // be enough to settle and sleep again.
        EXPECT_GT (awake, 10) << "it followed the parameter";
        EXPECT_FALSE (orb.isTimerRunning()) << "and sleeps once settled";
    };
    // The parameter has not moved yet, so the orb has to start asleep; otherwise the first run
    // would not test the waking.
    ASSERT_FALSE (orb.isTimerRunning());

    macro (1).setValueNotifyingHost (0.8f); // automation
    frames ("automation");

    // A learned controller, applied by the MIDI-learn manager's tick.
    auto& learn = *processor->getMidiLearnManager();
    ASSERT_TRUE (processor->armMidiLearnForParameter ("MACRO1"));
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 10), 0);
    learn.processMidi (midi);
    // The manager's tick turns the captured controller into a binding and applies its value: 10 of
    // 127 is about 0.079.
    learn.timerCallback();
    frames ("MIDI");
    EXPECT_NEAR (orb.displayedValue, 10.0f / 127.0f, 0.002f);

    // Undo of a gesture on the parameter (the controller's gesture closed first: it is a step
    // of its own).
    processor->removeMidiLearnForParameter ("MACRO1");
    // Closes the controller's pending undo step, so that the edit below is not merged with it and
    // the undo takes back the edit alone.
    processor->flushPendingUndoCommit();
    macro (1).beginChangeGesture();
    macro (1).setValueNotifyingHost (0.5f);
    macro (1).endChangeGesture();
    // Commits the edit as a step before its frames run, so that there is something to undo.
    processor->flushPendingUndoCommit();
    frames ("edit");
    // Takes the macro from 0.5 back to the controller's 10 / 127, with no gesture or mouse event
    // reaching the orb; its poll has to notice the change.
    processor->soundState().undoHistory().undo();
    EXPECT_NEAR (macro (1).getValue(), 10.0f / 127.0f, 0.002f);
    frames ("undo");
}
} // namespace orlune::test::macrostrip
