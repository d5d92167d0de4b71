/*
 * Drives real slider, toggle, combo box and dropdown objects with synthetic mouse events, then
 * checks whether each event reached the note's lock, the bound parameter or neither. Tests set the
 * parameter, build a bound control, arm the fixture with note 60 where locking is wanted, send the
 * events, and read the results back through the controller, the service and the undo count. Under
 * WRITE a gesture must change the lock, leave the parameter alone and add at most one undo step;
 * with WRITE off the control's own behaviour must come through. Menu answers and deletions in
 * mid-gesture are played by hand, since no user is there to cause them.
 */
#include "ui/keyseal/KeysealFixture.h"

#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteDropdown.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using ORLUNE::KeySeal::LockMode;

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
// The centre of the 200 by 24 slider that makeSlider builds. Drags give their distance relative to
// this point, so the expected values depend on the offset and not on where the press landed.
const juce::Point<float> pressPoint{100.0f, 12.0f};

// Sets each flag explicitly because a plain MouseWheelDetails leaves its members uninitialised.
// The deltas are the only thing that differs between wheel events.
juce::MouseWheelDetails wheel (float deltaX, float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

// A control with the parameter attachment that binds it; the attachment goes first.
template <typename Control, typename Attachment>
struct KeysealBoundControl
{
    std::unique_ptr<Control> control;
    // Refers to the control by reference, so it has to be destroyed while the control still
    // exists.
    std::unique_ptr<Attachment> attachment;

    KeysealBoundControl (std::unique_ptr<Control> c, std::unique_ptr<Attachment> a)
        : control (std::move (c))
        , attachment (std::move (a))
    {
    }
    // Moving hands over both pointers and leaves the source with nulls, so the source's destructor
    // resets nothing. The controls stay at the same heap address, which keeps the attachment's
    // reference valid.
    KeysealBoundControl (KeysealBoundControl&&) noexcept = default;
    // Deleted because a memberwise move would replace the control first, destroying the old one
    // while the old attachment still pointed at it.
    KeysealBoundControl& operator= (KeysealBoundControl&&) = delete;
    ~KeysealBoundControl() { reset(); }

    Control* operator->() const { return control.get(); }
    Control& operator*() const { return *control; }
    // Fixes the teardown order and can be called early to delete a control in the middle of a
    // gesture. A second call, such as the one from the destructor, finds null pointers and does
    // nothing.
    void reset()
    {
        attachment.reset();
        control.reset();
    }
};

class KeysealControlsTest : public KeysealFixture
{
protected:
    // A horizontal slider bound to the parameter as panels bind theirs.
    KeysealBoundControl<OrluneKeysealPlainSlider, juce::SliderParameterAttachment> makeSlider (const char* id)
    {
        auto slider = std::make_unique<OrluneKeysealPlainSlider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider->setBounds (0, 0, 200, 24);
        // The attachment takes the range and current value from the parameter and puts them on the
        // slider. The Key Seal fields are filled in afterwards, so this first update happens
        // before the slider knows its processor or parameter id.
        auto attachment = std::make_unique<juce::SliderParameterAttachment> (parameter (id), *slider);
        slider->processor = processor.get();
        slider->parameters = &processor->getValueTreeState();
        slider->parameterId = id;
        return {std::move (slider), std::move (attachment)};
    }

    KeysealBoundControl<OrluneKeysealDiscreteToggleButton, juce::ButtonParameterAttachment> makeToggle (const char* id)
    {
        auto toggle = std::make_unique<OrluneKeysealDiscreteToggleButton> ("Link");
        toggle->setBounds (0, 0, 80, 24);
        toggle->setVisible (true); // a button takes clicks only while visible
        auto attachment = std::make_unique<juce::ButtonParameterAttachment> (parameter (id), *toggle);
        toggle->bridge.processor = processor.get();
        toggle->bridge.parameters = &processor->getValueTreeState();
        toggle->bridge.parameterId = id;
        // Taking part in Key Seal is a separate switch on the toggle. The bridge can be fully
        // bound and a click still goes to the plain button when this is false.
        toggle->keysealEnabled = true;
        return {std::move (toggle), std::move (attachment)};
    }

    // Sends one complete gesture: press, a single move to the end point, release. Positive dx is
    // right and positive dy is down, as in screen coordinates, so an upward drag needs a negative
    // dy.
    void drag (juce::Slider& slider, float dx, float dy, juce::ModifierKeys mods)
    {
        const auto to = pressPoint + juce::Point<float> (dx, dy);
        slider.mouseDown (orlune::test::ui::syntheticMouseEvent (slider, pressPoint, pressPoint, mods));
        slider.mouseDrag (orlune::test::ui::syntheticMouseEvent (slider, to, pressPoint, mods));
        slider.mouseUp (orlune::test::ui::syntheticMouseEvent (slider, to, pressPoint, mods));
    }

    // Presses and releases on one spot without a move between. The count is just carried in the
    // events; no mouseDoubleClick follows, so a test that wants one must call it itself.
    static void click (juce::Component& component, int clicks = 1)
    {
        component.mouseDown (orlune::test::ui::syntheticMouseEvent (component, {10, 10}, {10, 10}, leftButton, clicks));
        component.mouseUp (orlune::test::ui::syntheticMouseEvent (component, {10, 10}, {10, 10}, leftButton, clicks));
    }
};

//==============================================================================
TEST_F (KeysealControlsTest, WithWriteOffEveryControlIsItsBase)
{
    // Holds the menus that Key Seal asks for, so a test can inspect them and answer by hand.
    // Declared ahead of the controls and therefore destroyed after them.
    orlune::test::ui::RecordedMenus menus;
    setPlainValue ("OSC1_LEVEL", 0.3f);
    auto slider = makeSlider ("OSC1_LEVEL");
    drag (*slider, 40.0f, 0.0f, leftButton);
    EXPECT_EQ (slider->gestureState, 0);
    EXPECT_NE (plainValue ("OSC1_LEVEL"), 0.3f) << "the slider's own drag moves the parameter";
    // Back to 0.3 before the wheel; otherwise the value left by the drag would satisfy the next
    // check even if the wheel did nothing.
    setPlainValue ("OSC1_LEVEL", 0.3f);
    slider->mouseWheelMove (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, {}), wheel (0.0f, 1.0f));
    EXPECT_NE (plainValue ("OSC1_LEVEL"), 0.3f) << "and its own wheel";

    setPlainValue ("FILTER_LINK", 0.0f);
    auto toggle = makeToggle ("FILTER_LINK");
    click (*toggle);
    EXPECT_EQ (plainValue ("FILTER_LINK"), 1.0f);
    EXPECT_TRUE (toggle->getToggleState());

    OrluneKeysealDiscreteComboBox combo;
    // Item ids start at 1 because JUCE keeps 0 for no selection, so an id is the choice index plus
    // one.
    combo.addItemList ({"Sine", "Square", "Triangle"}, 1);
    combo.parameters = &processor->getValueTreeState();
    combo.parameterId = "SUB_WAVE";
    combo.bridge.processor = processor.get();
    combo.bridge.parameters = combo.parameters;
    combo.bridge.parameterId = combo.parameterId;
    combo.mouseDown (orlune::test::ui::syntheticMouseEvent (combo, {5, 5}, {5, 5}, leftButton));
    EXPECT_TRUE (menus.menus.empty()) << "no Key Seal menu";
    EXPECT_TRUE (combo.isPopupActive()) << "the combo box's own popup";
    combo.hidePopup();
    // WRITE was off for all of the above, so note 60 must have no locks whatever the controls did.
    EXPECT_TRUE (controller().listLocks (60).empty());
}

TEST_F (KeysealControlsTest, ASliderDragWritesTheNotesLockFromThePress)
{
    struct Case
    {
        const char* name;
        float dx, dy;
        bool shift;
        float unit; // of the locked value
    };
    // Each case starts from 0.3 and 200 pixels span the whole range, with right and up added
    // together. So 70 right gives 0.3 + 70/200 = 0.65, and 30 down gives 0.3 - 0.15 = 0.15. Shift
    // makes the drag five times finer: 200 pixels add 0.2 and reach 0.5. Results are clamped to 0
    // and 1, which is why 100 right plus 100 up ends at 1.0 rather than 1.3.
    const Case cases[] = {
        {"200 pixels right", 200.0f, 0.0f, false, 1.0f},
        {"200 pixels up", 0.0f, -200.0f, false, 1.0f},
        {"100 right and 100 up", 100.0f, -100.0f, false, 1.0f},
        {"half a range right", 70.0f, 0.0f, false, 0.65f},
        {"down", 0.0f, 30.0f, false, 0.15f},
        {"past the bottom", -500.0f, 0.0f, false, 0.0f},
        {"200 pixels with Shift", 200.0f, 0.0f, true, 0.5f},
        {"1000 pixels with Shift", 1000.0f, 0.0f, true, 1.0f},
    };
    setPlainValue ("OSC1_LEVEL", 0.3f);
    auto slider = makeSlider ("OSC1_LEVEL");
    armWithNote (60);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this a case would start from the lock left by the one before instead of from the
        // parameter's 0.3. It comes before the undo count is read, so clearing cannot be mistaken
        // for a step of the drag.
        ASSERT_TRUE (controller().clearNote (60));
        const auto steps = undoSteps();
        juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (c.shift ? juce::ModifierKeys::shiftModifier : 0));
        slider->mouseDown (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, mods));
        // The tests meet three states: 1 while Key Seal owns the press, 2 when it has refused the
        // press, and 0 when idle or when the slider handles the mouse itself.
        EXPECT_EQ (slider->gestureState, 1);
        EXPECT_EQ (slider->getKeysealGestureState(), 1);
        const auto to = pressPoint + juce::Point<float> (c.dx, c.dy);
        slider->mouseDrag (orlune::test::ui::syntheticMouseEvent (*slider, to, pressPoint, mods));
        EXPECT_NEAR (slider->getValue(), c.unit, 1.0e-4) << "the slider shows the note's value";
        slider->mouseUp (orlune::test::ui::syntheticMouseEvent (*slider, to, pressPoint, mods));

        EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), c.unit, 1.0e-4);
        EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.3f) << "the parameter is unchanged";
        EXPECT_FLOAT_EQ ((float)slider->getValue(), 0.3f) << "and shown again";
        EXPECT_EQ (slider->gestureState, 0);
        // Press, move and release together make one step, even though the value is already on show
        // during the move.
        EXPECT_EQ (undoSteps(), steps + 1);
    }

    // A choice parameter shown as a slider locks an index.
    setPlainValue ("SUB_WAVE", 0.0f);
    auto choiceSlider = makeSlider ("SUB_WAVE");
    drag (*choiceSlider, 200.0f, 0.0f, leftButton);
    // The list is kept in a local so that it outlives the lock pointer looked up in it and read
    // below.
    const auto locks = controller().listLocks (60);
    const auto* lock = lockOf (locks, "SUB_WAVE");
    ASSERT_NE (lock, nullptr);
    // The full 200 pixels cover the three choices from the first to the last, so index 0 becomes
    // index 2.
    EXPECT_EQ (lock->nativeIndex, 2);
    EXPECT_EQ (plainValue ("SUB_WAVE"), 0.0f);
}

TEST_F (KeysealControlsTest, WheelStepsAreGesturesOfTheirOwn)
{
    setPlainValue ("OSC1_LEVEL", 0.3f);
    auto slider = makeSlider ("OSC1_LEVEL");
    // An identity filter, so the filtered path is in use while the numbers below remain the
    // wheel's own.
    slider->valueFilter = [] (float v) { return v; };
    armWithNote (60);
    struct Case
    {
        float deltaX, deltaY;
        bool shift;
        float unit;
    };
    // The steps build on one another, as the lock is not cleared between them: 0.3 + 0.15 = 0.45,
    // then 0.6, then a Shift step of a fifth, 0.03, to 0.63. A positive horizontal delta lowers
    // the value, giving 0.48, and the last step of -10 is clamped at 0. Reordering the cases
    // changes the expected values.
    const Case cases[] = {
        {0.0f, 1.0f, false, 0.45f}, {0.0f, 1.0f, false, 0.6f}, {0.0f, 1.0f, true, 0.63f},
        {1.0f, 0.0f, false, 0.48f}, {0.0f, -10.0f, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaY) + (c.shift ? " with Shift" : ""));
        const auto steps = undoSteps();
        const juce::ModifierKeys mods (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        slider->mouseWheelMove (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, mods), wheel (c.deltaX, c.deltaY));
        EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), c.unit, 1.0e-4);
        EXPECT_EQ (undoSteps(), steps + 1);
        // A wheel event has no release to end it, so the gesture must open and close within the
        // one call.
        EXPECT_FALSE (service->gestureAdapter->isGestureActive());
        // The slider goes back to the parameter's value after each step, so the next step has to
        // start from the lock and not from what is displayed.
        EXPECT_FLOAT_EQ ((float)slider->getValue(), 0.3f);
    }
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.3f);

    // The filter shapes every value written.
    slider->valueFilter = [] (float) { return 0.05f; };
    slider->mouseWheelMove (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, {}), wheel (0.0f, 1.0f));
    // The lock stood at 0, so an unfiltered step would have given 0.15; 0.05 shows that the
    // filter's result is what gets written.
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), 0.05f, 1.0e-4);
}

TEST_F (KeysealControlsTest, RightAndCtrlClicksAndRefusedPressesStayOutOfTheLocks)
{
    setPlainValue ("OSC1_LEVEL", 0.3f);
    auto slider = makeSlider ("OSC1_LEVEL");
    armWithNote (60);
    for (const auto mods : {juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)})
    {
        // Reset on each pass so that the second click type cannot pass on the movement made by the
        // first.
        setPlainValue ("OSC1_LEVEL", 0.3f);
        slider->mouseDown (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, mods));
        EXPECT_EQ (slider->gestureState, 0);
        EXPECT_FALSE (service->gestureAdapter->isGestureActive());
        slider->mouseDrag (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint + juce::Point<float> (60.0f, 0.0f), pressPoint, mods));
        slider->mouseUp (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint + juce::Point<float> (60.0f, 0.0f), pressPoint, mods));
        EXPECT_NE (plainValue ("OSC1_LEVEL"), 0.3f) << "the slider's own";
    }
    EXPECT_TRUE (controller().listLocks (60).empty());

    // Refused (no note): the drag is swallowed and the slider shows the parameter again.
    service->disarm();
    // Disarming has turned WRITE off, so this toggle turns it on again, now with no note selected.
    // That is the condition under which presses are refused.
    service->toggleWrite (nullptr);
    setPlainValue ("OSC1_LEVEL", 0.3f);
    slider->mouseDown (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, leftButton));
    EXPECT_EQ (slider->gestureState, 2);
    slider->mouseDrag (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint + juce::Point<float> (90.0f, 0.0f), pressPoint, leftButton));
    slider->mouseUp (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint + juce::Point<float> (90.0f, 0.0f), pressPoint, leftButton));
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.3f);
    EXPECT_FLOAT_EQ ((float)slider->getValue(), 0.3f);
    EXPECT_EQ (slider->gestureState, 0);
    EXPECT_TRUE (controller().listLocks (60).empty());
}

// The double click arrives after the second press has ended. After a Key Seal press it
// writes the parameter's default into the note's lock as one step of its own; after a
// refused press it does nothing; the parameter never moves.
TEST_F (KeysealControlsTest, ADoubleClickUnderWriteLocksTheDefaultAsOneStep)
{
    const auto& level = parameter ("OSC1_LEVEL");
    // JUCE reports a default in normalised 0 to 1 form, while the slider and the lock checks here
    // use plain values, hence the conversion.
    const float defaultValue = level.convertFrom0to1 (level.getDefaultValue());
    auto slider = makeSlider ("OSC1_LEVEL");
    slider->setDoubleClickReturnValue (true, defaultValue);
    // Plays the events in their real order: press and release with count 1, press and release with
    // count 2, then the double click. By then no press is in progress, so the control has to
    // remember how the last one was treated.
    const auto doubleClick = [&slider]
    {
        for (const int clicks : {1, 2})
        {
            slider->mouseDown (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, leftButton, clicks));
            slider->mouseUp (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, leftButton, clicks));
        }
        slider->mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, leftButton, 2));
    };

    setPlainValue ("OSC1_LEVEL", 0.9f);
    armWithNote (60);
    auto steps = undoSteps();
    // Opens and closes a gesture without moving, which must leave neither a lock nor an empty undo
    // step.
    click (*slider);
    EXPECT_EQ (undoSteps(), steps) << "a press that wrote nothing";
    EXPECT_TRUE (controller().listLocks (60).empty());

    doubleClick();
    // The two presses add nothing and the double click adds one step, so the total for the whole
    // sequence is one.
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.9f);
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), defaultValue, 1.0e-4);
    EXPECT_FLOAT_EQ ((float)slider->getValue(), 0.9f);
    EXPECT_EQ (controller().getGestureDepth(), 0);

    // Refused presses: nothing at all.
    ASSERT_TRUE (controller().clearNote (60));
    service->disarm();
    service->toggleWrite (nullptr);
    // Read again because the count has moved on since the first part, and clearing the note may
    // have moved it too.
    steps = undoSteps();
    doubleClick();
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), 0.9f);
    EXPECT_TRUE (controller().listLocks (60).empty());

    // With WRITE off the slider's own double click sets the parameter.
    service->disarm();
    doubleClick();
    EXPECT_FLOAT_EQ (plainValue ("OSC1_LEVEL"), defaultValue);
}

TEST_F (KeysealControlsTest, ATogglesClickFlipsTheNotesLock)
{
    setPlainValue ("FILTER_LINK", 0.0f);
    auto toggle = makeToggle ("FILTER_LINK");
    armWithNote (60);
    struct Case
    {
        const char* name;
        int lockedBefore; // -1: no lock
        int written;
    };
    // The value flipped is the one the note currently has: its lock if there is one, otherwise the
    // parameter. The parameter stays at 0 throughout, so the case locked at 1 is the one that
    // tells them apart: flipping the parameter's 0 would write 1, not 0.
    for (const auto& c : {Case{"no lock, global 0", -1, 1}, Case{"locked at 1", 1, 0}, Case{"locked at 0", 0, 1}})
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (controller().clearNote (60));
        if (c.lockedBefore >= 0)
        {
            ASSERT_TRUE (controller().setDiscreteLock (60, target ("FILTER_LINK"), c.lockedBefore));
        }
        // Taken after the lock is prepared, so that the click alone accounts for the extra step.
        const auto steps = undoSteps();
        click (*toggle);
        const auto locks = controller().listLocks (60);
        const auto* lock = lockOf (locks, "FILTER_LINK");
        ASSERT_NE (lock, nullptr);
        EXPECT_EQ (lock->nativeIndex, c.written);
        EXPECT_EQ (plainValue ("FILTER_LINK"), 0.0f);
        EXPECT_FALSE (toggle->getToggleState()) << "shows the global state";
        EXPECT_EQ (undoSteps(), steps + 1);
        EXPECT_FALSE (toggle->keysealPressPending);
    }

    // Refused without a note; not taking part with keysealEnabled off.
    service->disarm();
    service->toggleWrite (nullptr);
    ASSERT_TRUE (controller().clearNote (60));
    click (*toggle);
    EXPECT_TRUE (controller().listLocks (60).empty());
    EXPECT_EQ (plainValue ("FILTER_LINK"), 0.0f);
    // WRITE is still on here, so the parameter change below comes from this switch alone and not
    // from a disarmed service.
    toggle->keysealEnabled = false;
    click (*toggle);
    EXPECT_EQ (plainValue ("FILTER_LINK"), 1.0f);
}

//==============================================================================
template <typename Box>
class KeysealChoiceControlTest : public KeysealFixture
{
protected:
    // The box and its bridge each hold the processor state and the parameter id, and both must
    // name the same parameter. No attachment is made, so the parameter's choice is brought onto
    // the box by restoreParentPresentation, called last, once those fields are set.
    std::unique_ptr<Box> makeBox (const char* id)
    {
        auto box = std::make_unique<Box>();
        box->setBounds (0, 0, 120, 24);
        box->addItemList ({"Sine", "Square", "Triangle"}, 1);
        box->parameters = &processor->getValueTreeState();
        box->parameterId = id;
        box->bridge.processor = processor.get();
        box->bridge.parameters = box->parameters;
        box->bridge.parameterId = id;
        box->restoreParentPresentation();
        return box;
    }
};

using ChoiceControls = ::testing::Types<OrluneKeysealDiscreteComboBox, OrluneKeysealDiscreteDropdown>;
// Runs each typed test below once per box class. Because the fixture's base depends on the type,
// its members have to be reached through this.
TYPED_TEST_SUITE (KeysealChoiceControlTest, ChoiceControls);

TYPED_TEST (KeysealChoiceControlTest, TheChoiceMenuLocksTheChosenItem)
{
    orlune::test::ui::RecordedMenus menus;
    this->setPlainValue ("SUB_WAVE", 1.0f);
    auto box = this->makeBox ("SUB_WAVE");
    this->armWithNote (60);
    // The lock is at 2 while the parameter is at 1, so the ticked item shows which of the two the
    // menu was built from.
    ASSERT_TRUE (this->controller().setDiscreteLock (60, this->target ("SUB_WAVE"), 2));

    auto steps = this->undoSteps();
    box->mouseDown (orlune::test::ui::syntheticMouseEvent (*box, {5, 5}, {5, 5}, leftButton));
    ASSERT_EQ (menus.menus.size(), 1u);
    EXPECT_EQ (menus.menus[0].target, box.get());
    EXPECT_FALSE (box->isPopupActive()) << "not the box's own popup";
    EXPECT_EQ (this->service->writeState, KeysealInteractionService::Capturing) << "open until the menu closes";
    std::vector<std::pair<int, juce::String>> items;
    int ticked = -1;
    for (juce::PopupMenu::MenuItemIterator it (menus.menus[0].menu); it.next();)
    {
        items.emplace_back (it.getItem().itemID, it.getItem().text);
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    }
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>>{{1, "Sine"}, {2, "Square"}, {3, "Triangle"}}));
    // Id 3 stands for index 2, the lock. A tick taken from the parameter's index 1 would be on id
    // 2.
    EXPECT_EQ (ticked, 3) << "the note's locked choice";

    // Answers as if the user had picked Sine: id 1 becomes index 0. The gesture begun by the press
    // ends here and not on a mouse release.
    menus.menus[0].onResult (1);
    EXPECT_EQ (this->lockOf (this->controller().listLocks (60), "SUB_WAVE")->nativeIndex, 0);
    EXPECT_EQ (this->plainValue ("SUB_WAVE"), 1.0f);
    EXPECT_EQ (box->getSelectedItemIndex(), 1) << "shows the parameter's own choice";
    EXPECT_EQ (this->undoSteps(), steps + 1);
    EXPECT_EQ (this->service->writeState, KeysealInteractionService::NoteSelected);

    // Dismissed: nothing written, the gesture closed, no step.
    steps = this->undoSteps();
    box->mouseDown (orlune::test::ui::syntheticMouseEvent (*box, {5, 5}, {5, 5}, leftButton));
    ASSERT_EQ (menus.menus.size(), 2u);
    // Result 0 is how JUCE reports a menu closed without a choice. The lock therefore stays at the
    // 0 written by the first menu.
    menus.menus[1].onResult (0);
    EXPECT_EQ (this->lockOf (this->controller().listLocks (60), "SUB_WAVE")->nativeIndex, 0);
    EXPECT_EQ (this->undoSteps(), steps);
    EXPECT_FALSE (this->service->gestureAdapter->isGestureActive());
    EXPECT_EQ (box->bridge.state, 0);

    // Bound to a lockable target that is no choice: the box's own behaviour.
    auto continuous = this->makeBox ("OSC1_LEVEL");
    continuous->mouseDown (orlune::test::ui::syntheticMouseEvent (*continuous, {5, 5}, {5, 5}, leftButton));
    // Still the two menus from before, so this press asked Key Seal for none.
    EXPECT_EQ (menus.menus.size(), 2u);
    EXPECT_TRUE (continuous->isPopupActive());
    continuous->hidePopup();
}

TYPED_TEST (KeysealChoiceControlTest, AWheelStepMovesTheLockOneChoice)
{
    this->setPlainValue ("SUB_WAVE", 1.0f);
    auto box = this->makeBox ("SUB_WAVE");
    this->armWithNote (60);
    struct Case
    {
        float deltaX, deltaY;
        int index;
    };
    // From the parent's 1: up is the choice before, a purely horizontal step counts as up.
    for (const auto& c : {Case{0.0f, 1.0f, 0}, Case{0.0f, 1.0f, 0}, Case{0.0f, -1.0f, 1}, Case{0.0f, -1.0f, 2},
                          Case{0.0f, -1.0f, 2}, Case{1.0f, 0.0f, 1}})
    {
        // The lock carries over from case to case: 1 to 0, held at 0, then 1, 2, held at 2, and
        // back to 1. The ends do not wrap round.
        const auto steps = this->undoSteps();
        box->mouseWheelMove (orlune::test::ui::syntheticMouseEvent (*box, {5, 5}, {5, 5}, {}), wheel (c.deltaX, c.deltaY));
        EXPECT_EQ (this->lockOf (this->controller().listLocks (60), "SUB_WAVE")->nativeIndex, c.index);
        // At most one step, not exactly one, because the steps held at either end leave the index
        // as it was.
        EXPECT_LE (this->undoSteps(), steps + 1);
        EXPECT_EQ (box->getSelectedItemIndex(), 1);
        EXPECT_FALSE (this->service->gestureAdapter->isGestureActive());
    }
    EXPECT_EQ (this->plainValue ("SUB_WAVE"), 1.0f);
}

// A control that goes while it owns the gesture leaves the locks as they were and no undo
// bracket open; a menu answer arriving after its box is gone does nothing.
TYPED_TEST (KeysealChoiceControlTest, DeletingTheBoxWithItsMenuOpenLeavesTheLocks)
{
    orlune::test::ui::RecordedMenus menus;
    auto box = this->makeBox ("SUB_WAVE");
    this->armWithNote (60);
    ASSERT_TRUE (this->controller().setDiscreteLock (60, this->target ("SUB_WAVE"), 2));
    const auto steps = this->undoSteps();
    box->mouseDown (orlune::test::ui::syntheticMouseEvent (*box, {5, 5}, {5, 5}, leftButton));
    ASSERT_EQ (menus.menus.size(), 1u);
    // The recorded menu, with its callback, outlives the box, which sets up the late answer sent
    // below.
    box.reset();
    EXPECT_FALSE (this->service->gestureAdapter->isGestureActive());
    EXPECT_EQ (this->controller().getGestureDepth(), 0);
    // Had this answer got through it would have written index 0, so a lock still at 2 shows it was
    // ignored.
    menus.menus[0].onResult (1);
    EXPECT_EQ (this->lockOf (this->controller().listLocks (60), "SUB_WAVE")->nativeIndex, 2);
    EXPECT_EQ (this->undoSteps(), steps);
    EXPECT_EQ (this->service->writeState, KeysealInteractionService::NoteSelected);
}

TEST_F (KeysealControlsTest, DeletingASliderMidGestureLeavesTheLocks)
{
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), LockMode::Absolute, 0.2f));
    auto slider = makeSlider ("OSC1_LEVEL");
    armWithNote (60);
    const auto steps = undoSteps();
    slider->mouseDown (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint, pressPoint, leftButton));
    slider->mouseDrag (orlune::test::ui::syntheticMouseEvent (*slider, pressPoint + juce::Point<float> (150.0f, 0.0f), pressPoint, leftButton));
    // The lock is written during the drag, before any release: 0.2 + 150/200 = 0.95. Asserting it
    // here proves there is a change for the deletion to undo.
    ASSERT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), 0.95f, 1.0e-4);
    // Destroys the attachment and then the slider with the button still down, so no mouseUp will
    // arrive to finish the gesture.
    slider.reset();
    EXPECT_FALSE (service->gestureAdapter->isGestureActive());
    EXPECT_EQ (controller().getGestureDepth(), 0);
    // Back to the value from before the press, not to the parameter's value and not to the 0.95
    // reached in the drag.
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("OSC1_LEVEL")), 0.2f, 1.0e-4);
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (service->writeState, KeysealInteractionService::NoteSelected);

    // The next gesture is a step of its own, so no bracket was left open.
    auto next = makeSlider ("OSC1_LEVEL");
    drag (*next, 20.0f, 0.0f, leftButton);
    // A bracket left open by the deleted slider would have taken in this drag, and the count would
    // not have risen by exactly one.
    EXPECT_EQ (undoSteps(), steps + 1);
}
} // namespace
