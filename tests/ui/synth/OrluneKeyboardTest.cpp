/*
 * Drives the on-screen keyboard by calling its mouse handlers and its tick directly, then checks
 * the next audio block's MIDI bytes, the parameters, the glow values and the areas asked to
 * repaint. A press, drag or release queues MIDI that the next rendered block returns, so gestures
 * made without a render between them arrive together in one block. The light tests run the other
 * way: a block is rendered first so that the processor holds a note or plays a step, and the
 * following tick turns that into a glow. The message loop is not pumped here, so a tick happens
 * where a test asks for one. The processor is shared by the whole suite, so parameters the
 * fixture's set-up does not reset are put back by the test that changed them.
 */
#include "dsp/arpeggiator/HeliosController.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RepaintTally.h"
#include "ui/synth/KeyboardTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using KeyboardBytes = std::vector<std::vector<int>>;

// Given to a component as its cached image, collects the areas it is asked to repaint.
struct RepaintAreas final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // The comma expression records the call and returns false. For JUCE, false from a cached image
    // ends the repaint there, so nothing is passed on to a parent or a window.
    bool invalidateAll() override { return whole = true, false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.add (area), false; }
    void releaseResources() override {}
    bool whole = false;
    // A list of rectangles rather than their union, so that a repaint between two distant keys can
    // be told from repaints of the two keys alone.
    juce::RectangleList<int> areas;
};
} // namespace

// The numbers follow from the size: 1060 px less a 60 px column leaves 1000 px for the white keys.
// Notes 24 to 84 are five octaves and a final C, so 5 x 7 + 1 = 36 white keys of 27.78 px and 5 x
// 5 = 25 black ones.
TEST_F (KeyboardTest, LaysOutSixtyOneKeysAndTheControlColumnAtTheEditorSize)
{
    int white = 0, black = 0;
    for (int k = 0; k < OrluneKeyboard::numKeys; ++k)
    {
        const auto& key = keyboard->keys[(size_t)k];
        EXPECT_EQ (key.noteNumber, 24 + k);
        const int pitchClass = key.noteNumber % 12;
        EXPECT_EQ (key.isBlack,
                   pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10)
            << k;
        (key.isBlack ? black : white)++;
        if (key.isBlack)
        {
            EXPECT_NEAR (key.bounds.getHeight(), 0.58f * 112.0f, 1e-3f);
            EXPECT_EQ (key.hitBounds, key.bounds.expanded (2.0f, 0.0f)) << k;
        }
        else
        {
            EXPECT_NEAR (key.bounds.getWidth(), 1000.0f / 36.0f, 1e-3f);
            EXPECT_EQ (key.hitBounds, key.bounds);
        }
    }
    EXPECT_EQ (white, 36);
    EXPECT_EQ (black, 25);
    EXPECT_FLOAT_EQ (keyboard->keys.front().bounds.getX(), 60.0f);
    EXPECT_NEAR (keyboard->keys.back().bounds.getRight(), 1060.0f, 1e-3f);

    EXPECT_EQ (keyboard->glideLabelArea, juce::Rectangle<float> (4, 8, 52, 10));
    EXPECT_EQ (keyboard->glideSlider.getBounds(), juce::Rectangle<int> (20, 17, 20, 20));
    EXPECT_EQ (keyboard->pitchStripArea, juce::Rectangle<float> (4, 39, 24, 65));
    EXPECT_EQ (keyboard->modStripArea, juce::Rectangle<float> (32, 39, 24, 65));

    // Black keys are tested first and their hit boxes reach 2 px past each side.
    const auto& sharp = keyboard->keys[1];
    // The height 30 lies inside the black key, which ends at 0.58 x 112 = 64.96. An overhang of
    // 1.5 px is within the 2 px margin and still hits the black key; 2.5 px is outside it and
    // falls through to the C. At height 70 the black key has ended, so the same column of pixels
    // belongs to the C.
    for (const float x : {sharp.bounds.getX() - 1.5f, sharp.bounds.getCentreX(), sharp.bounds.getRight() + 1.5f})
        EXPECT_EQ (keyboard->keyIndexAt ({x, 30.0f}), 1) << x;
    EXPECT_EQ (keyboard->keyIndexAt ({sharp.bounds.getX() - 2.5f, 30.0f}), 0);
    EXPECT_EQ (keyboard->keyIndexAt ({sharp.bounds.getX() + 1.0f, 70.0f}), 0) << "below the black key";
    EXPECT_EQ (keyboard->keyIndexAt ({30.0f, 50.0f}), -1) << "the control column";

    // The Glide knob edits GLIDE_TIME, returns to its default on a double-click or an Alt
    // click, shows its readout as "Glide Time" and writes Key Seal locks for the parameter.
    auto& glide = keyboard->glideSlider;
    auto& glideTime = parameter ("GLIDE_TIME");
    // Moves the parameter and not the slider, so the next check shows that the change reaches the
    // knob. The comparison is in the parameter's own units, since the slider does not hold the
    // normalised 0.5.
    glideTime.setValueNotifyingHost (0.5f);
    EXPECT_DOUBLE_EQ (glide.getValue(), glideTime.convertFrom0to1 (0.5f));
    EXPECT_TRUE (glide.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (glide.getDoubleClickReturnValue(), glideTime.convertFrom0to1 (glideTime.getDefaultValue()));
    EXPECT_EQ (glide.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (glide.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (keyboard->glideReadout->getTitle(), "Glide Time");
    EXPECT_EQ (keyboard->glideReadout->getAccent(), juce::Colour (0xffff9a2e));
    EXPECT_EQ (keyboard->glideReadout->processor, processor.get());
    EXPECT_EQ (glide.processor, processor.get());
    EXPECT_EQ (glide.parameterId, "GLIDE_TIME");
    // The fixture's set-up does not touch this parameter, so without this line the 0.5 would stay
    // in the shared processor for later tests.
    glideTime.setValueNotifyingHost (glideTime.getDefaultValue());

    // Too narrow for keys: they keep their layout, the column is laid out again.
    const auto before = keyboard->keys[10].bounds;
    // At 50 px the column is wider than the keyboard less its margin. The pitch strip still fits,
    // while the modulation strip starts at 32 and is cut at 50 - 4 = 46, which leaves 14 of its 24
    // px.
    keyboard->setSize (50, 112);
    EXPECT_EQ (keyboard->keys[10].bounds, before);
    EXPECT_EQ (keyboard->pitchStripArea, juce::Rectangle<float> (4, 39, 24, 65));
    EXPECT_EQ (keyboard->modStripArea, juce::Rectangle<float> (32, 39, 14, 65));
}

TEST_F (KeyboardTest, KeysSendNotesOnChannelOneAtTheStartOfTheNextBlock)
{
    // The argument of onWhiteKey and onBlackKey indexes all 61 keys, not the white or black ones
    // alone, so index 0 is note 24 (0x18) and index 4 is the E, note 28. In the rows, 0x90 and
    // 0x80 are note-on and note-off on channel 1.
    press (onWhiteKey (0));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x90, 0x18, 0x7f}}));
    release (onWhiteKey (0));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x80, 0x18, 0x00}}));

    // A second key while the first is still held: the first's note-off comes first.
    press (onWhiteKey (0));
    // No block is rendered between the two presses, so one block shows the whole queue in order.
    // The note-off of 0x18 has to precede the note-on of 0x19, or both notes would sound together
    // for a moment.
    press (onBlackKey (1));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x90, 0x18, 0x7f}, {0x80, 0x18, 0x00}, {0x90, 0x19, 0x7f}}));

    // Leaving the keyboard with no button down releases the key.
    keyboard->mouseExit (orlune::test::ui::syntheticMouseEvent (*keyboard, {500, 120}, {500, 120}, {}));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x80, 0x19, 0x00}}));
    EXPECT_EQ (keyboard->activeKeyIndex, -1);
    // Leaving during a drag does not.
    press (onWhiteKey (4));
    // The left button is still down here, as when a drag strays past the edge. The block therefore
    // holds the note-on of the press and no note-off; that follows with the release.
    keyboard->mouseExit (orlune::test::ui::syntheticMouseEvent (*keyboard, {500, 120}, pressedAt, left()));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x90, 0x1c, 0x7f}}));
    release (onWhiteKey (4));
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x80, 0x1c, 0x00}}));
}

TEST_F (KeyboardTest, AGlissandoMovesOnOnlyNinePixelsFromTheLastTrigger)
{
    // C (key 0) ends at 87.78; D (key 2) starts there, below the black key.
    press ({80.0f, 100.0f});
    // Takes the note-on of the press out of the queue, so that the next checks see only what the
    // drag adds.
    nextBlockBytes();
    // The key under the mouse is already D, as C ends at 60 + 27.78 = 87.78, but 88 - 80 = 8 px is
    // too short a move. The distance keeps a hand trembling on the border from retriggering both
    // notes.
    dragTo ({88.0f, 100.0f}); // on D, 8 px away
    EXPECT_TRUE (nextBlockBytes().empty());
    EXPECT_EQ (keyboard->activeKeyIndex, 0);
    dragTo ({89.0f, 100.0f}); // 9 px
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0x80, 0x18, 0x00}, {0x90, 0x1a, 0x7f}}));
    EXPECT_EQ (keyboard->activeKeyIndex, 2);
    EXPECT_EQ (keyboard->lastTriggerPosition, juce::Point<float> (89.0f, 100.0f));

    // The expression keeps the first press as its reference: 50 px up while sliding on.
    dragTo ({130.0f, 50.0f}); // E, between the black keys
    EXPECT_EQ (keyboard->activeKeyIndex, 4);
    EXPECT_FLOAT_EQ (keyboard->keys[4].expression, 0.5f);
    EXPECT_FLOAT_EQ (keyboard->keys[2].expression, 0.0f);
    // Dragging without the left button plays nothing.
    dragTo ({200.0f, 100.0f}, {});
    EXPECT_EQ (keyboard->activeKeyIndex, 4);
    release ({130.0f, 50.0f});
}

TEST_F (KeyboardTest, StripsSendBendAndModulationAndOnlyThePitchStripSpringsBack)
{
    const auto& pitch = keyboard->pitchStripArea;
    press (pitch.getCentre());
    EXPECT_TRUE (nextBlockBytes().empty()) << "the centre is 8192, which counts as sent";
    EXPECT_TRUE (keyboard->pitchStripDragging);
    // Splits a 14-bit bend as MIDI sends it, the low seven bits first. For 12287 that is 127 and
    // then 95, since 95 x 128 + 127 = 12287.
    const auto bend = [] (int value) { return std::vector<int>{0xe0, value & 0x7f, value >> 7}; };

    struct Case
    {
        float y;
        int expected;
    };
    // The first two positions lie 30 px beyond the strip's ends and are clamped to the limits. A
    // quarter of the way down leaves 0.75 of the range, and 0.75 x 16383 = 12287.25 is sent as
    // 12287.
    for (const auto& c : {Case{pitch.getY() - 30.0f, 16383}, Case{pitch.getBottom() + 30.0f, 0},
                          Case{pitch.getY() + pitch.getHeight() * 0.25f, 12287}})
    {
        dragTo ({pitch.getCentreX(), c.y});
        EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{bend (c.expected)})) << c.y;
        EXPECT_EQ (keyboard->lastPitchBendSent, c.expected);
    }
    dragTo ({pitch.getCentreX(), pitch.getY() + pitch.getHeight() * 0.25f});
    EXPECT_TRUE (nextBlockBytes().empty()) << "the same value again queues nothing";
    // The release is at the origin, away from the strip: letting go anywhere ends the drag and
    // sends the centre value, so no note is left bent.
    release ({});
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{bend (8192)}));
    EXPECT_FLOAT_EQ (keyboard->pitchStripValue, 0.5f);
    EXPECT_FALSE (keyboard->pitchStripDragging);

    const auto& mod = keyboard->modStripArea;
    press ({mod.getCentreX(), mod.getY()});
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0xb0, 0x01, 127}}));
    dragTo ({mod.getCentreX(), mod.getBottom() + 5.0f});
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0xb0, 0x01, 0}}));
    dragTo ({mod.getCentreX(), mod.getCentreY()});
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0xb0, 0x01, 64}}));
    // Dragging a strip onto the keys plays nothing.
    dragTo (onWhiteKey (5));
    EXPECT_EQ (keyboard->activeKeyIndex, -1);
    EXPECT_EQ (nextBlockBytes(), (KeyboardBytes{{0xb0, 0x01, 8}})) << "y 100 on the strip's scale";
    const float left = keyboard->modStripValue;
    release ({});
    EXPECT_TRUE (nextBlockBytes().empty());
    EXPECT_FALSE (keyboard->modStripDragging);
    EXPECT_EQ (keyboard->modStripValue, left) << "the strip stays where the drag left it";
}

TEST_F (KeyboardTest, ExpressionDrivesTheTargetMacroFromItsValueAtThePress)
{
    auto& macro3 = parameter ("MACRO3");
    macro3.setValueNotifyingHost (0.2f);
    // The target counts from 0 while the parameter names count from 1, so 2 is MACRO3. The macro
    // is set before the press because the press takes its value as the base.
    keyboard->expressionTargetMacro = 2;

    press ({100.0f, 100.0f});
    EXPECT_FLOAT_EQ (keyboard->expressionBase, 0.2f);
    // 30 px up adds 0.3 to the base of 0.2. The next drag is 200 px above the press and would give
    // 2.2, which is clamped to 1.
    dragTo ({100.0f, 70.0f});
    EXPECT_NEAR (macro3.getValue(), 0.5f, 1e-4f);
    EXPECT_NEAR (keyboard->keys[2].expression, 0.5f, 1e-4f);
    dragTo ({100.0f, -100.0f});
    EXPECT_FLOAT_EQ (macro3.getValue(), 1.0f);
    release ({100.0f, -100.0f});
    EXPECT_FLOAT_EQ (macro3.getValue(), 1.0f) << "release keeps the last value";
    EXPECT_FLOAT_EQ (keyboard->keys[2].expression, 0.0f);

    // Off: the key still shows its expression; no parameter moves.
    keyboard->expressionTargetMacro = -1;
    // Every parameter is recorded, not just the macros, so that a drag with the target off shows
    // up wherever it might write.
    std::vector<float> before;
    for (auto* p : processor->getParameters())
        before.push_back (p->getValue());
    press ({100.0f, 100.0f});
    dragTo ({100.0f, 40.0f});
    EXPECT_FLOAT_EQ (keyboard->keys[2].expression, 1.0f) << "from the value the last drag left";
    // The move is counted from the press and not from the previous drag: 40 px below the press
    // takes 0.4 from the base of 1. Counted from the last position it would be 100 px down and end
    // at 0.
    dragTo ({100.0f, 140.0f});
    EXPECT_NEAR (keyboard->keys[2].expression, 0.6f, 1e-4f);
    const auto& after = processor->getParameters();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (after[(int)i]->getValue(), before[i]) << after[(int)i]->getName (40);
    release ({});
}

TEST_F (KeyboardTest, TheExpressionMenuOpensOnPopupClicksAndStoresTheTargetInTheSound)
{
    orlune::test::ui::RecordedMenus menus;
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    press (onWhiteKey (3), right);
    press (keyboard->pitchStripArea.getCentre(), ctrlLeft);
    ASSERT_EQ (menus.menus.size(), 2u);
    EXPECT_TRUE (nextBlockBytes().empty()) << "a popup click plays nothing";
    EXPECT_FALSE (keyboard->pitchStripDragging);

    const auto top = orlune::test::ui::describe (menus.menus[0].menu);
    EXPECT_EQ (top, (std::vector<std::string>{"0 Keyboard Expression (header)", "0 Expression Target"}));
    // Two steps of the iterator reach the second item, as the header is an item too. Its submenu
    // holds the results to choose from: 1 for off and 100 plus the macro's index.
    juce::PopupMenu::MenuItemIterator it (menus.menus[0].menu);
    ASSERT_TRUE (it.next() && it.next() && it.getItem().subMenu != nullptr);
    EXPECT_EQ (orlune::test::ui::describe (*it.getItem().subMenu),
               (std::vector<std::string>{"1 Off (ticked)", "100 Macro 1", "101 Macro 2", "102 Macro 3", "103 Macro 4",
                                         "104 Macro 5", "105 Macro 6", "106 Macro 7", "107 Macro 8"}));
    EXPECT_EQ (menus.menus[0].target, keyboard.get());

    // A ValueTree refers to shared data, so this copy sees what the keyboard stores later and
    // stays valid after the keyboard is deleted below.
    auto state = processor->getValueTreeState().state;
    parameter ("MACRO5").setValueNotifyingHost (0.7f);
    menus.menus[0].onResult (104);
    EXPECT_EQ (keyboard->expressionTargetMacro, 4);
    EXPECT_EQ ((int)state.getProperty (OrluneKeyboard::expressionTargetProperty), 4);
    EXPECT_FLOAT_EQ (keyboard->expressionValue, 0.7f) << "the new macro's value";
    // 0 is what a menu returns when it is dismissed. The others lie next to the valid results 1
    // and 100 to 107, so the bounds are tested on both sides.
    for (int ignored : {0, 2, 99, 108})
    {
        menus.menus[1].onResult (ignored);
        EXPECT_EQ ((int)state.getProperty (OrluneKeyboard::expressionTargetProperty), 4) << ignored;
    }
    menus.menus[1].onResult (1);
    EXPECT_EQ (keyboard->expressionTargetMacro, -1);
    EXPECT_EQ ((int)state.getProperty (OrluneKeyboard::expressionTargetProperty), -1);

    // A result after the keyboard is gone does nothing.
    menus.menus.clear();
    press (onWhiteKey (3), right);
    // The menu is still open when its keyboard goes. Had its result been taken, 100 would have
    // stored 0 for Macro 1; the property stays at -1 instead.
    keyboard.reset();
    menus.menus[0].onResult (100);
    EXPECT_EQ ((int)state.getProperty (OrluneKeyboard::expressionTargetProperty), -1);
    keyboard = makeKeyboard();

    // Stored values load clamped, also at every change message of the processor.
    struct Case
    {
        juce::var stored;
        int loaded;
    };
    // The stored index is limited to -1 to 7, so 12 becomes 7 and -3 becomes -1. The missing
    // property comes after the 5 on purpose of order: a load that merely kept the old target would
    // show 5 and not -1.
    for (const auto& c : {Case{12, 7}, Case{-3, -1}, Case{5, 5}, Case{{}, -1}})
    {
        if (c.stored.isVoid())
            state.removeProperty (OrluneKeyboard::expressionTargetProperty, nullptr);
        else
            state.setProperty (OrluneKeyboard::expressionTargetProperty, c.stored, nullptr);
        keyboard->changeListenerCallback (processor.get());
        EXPECT_EQ (keyboard->expressionTargetMacro, c.loaded) << c.stored.toString();
    }
}

TEST_F (KeyboardTest, TheTickFadesFlashesAndLightsWhatTheEngineHolds)
{
    // The processor's parameters make a chromatic keyboard rooted on C.
    for (const auto& key : keyboard->keys)
    {
        EXPECT_TRUE (key.inScale) << key.noteNumber;
        EXPECT_EQ (key.isRoot, key.noteNumber % 12 == 0) << key.noteNumber;
    }

    int repaints = 0;
    keyboard->setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    // Installing a cached image makes JUCE repaint the component, which the tally has just
    // counted. Clearing it here leaves only the repaints of the ticks.
    repaints = 0;
    keyboard->timerCallback();
    EXPECT_EQ (repaints, 0) << "an idle tick repaints nothing";

    auto& key = keyboard->keys[7];
    // Each tick multiplies a glow by 0.9, so 1 becomes 0.9 and 0.5 becomes 0.45. The product of
    // 0.001 would be 0.0009, which is cut to exactly 0; without the cut a fade would go on far
    // below anything visible.
    key.pressGlow = 1.0f;
    key.arpGlow = 0.5f;
    keyboard->keys[8].pressGlow = 0.001f;
    keyboard->timerCallback();
    EXPECT_FLOAT_EQ (key.pressGlow, 0.9f);
    EXPECT_FLOAT_EQ (key.arpGlow, 0.45f);
    EXPECT_EQ (keyboard->keys[8].pressGlow, 0.0f);
    EXPECT_EQ (repaints, 1);
    keyboard->setCachedComponentImage (nullptr);

    // A note held by another source glows fully; released, it fades.
    juce::MidiBuffer host;
    // Channel 2 and the direct render keep this note apart from the keyboard's own presses. The
    // light comes from what the processor holds, so the block has to be rendered before the tick.
    host.addEvent (juce::MidiMessage::noteOn (2, 70, (juce::uint8)100), 0);
    render (host);
    keyboard->timerCallback();
    EXPECT_EQ (keyboard->keys[70 - 24].heldGlow, 1.0f);
    host.clear();
    host.addEvent (juce::MidiMessage::noteOff (2, 70), 0);
    render (host);
    keyboard->timerCallback();
    EXPECT_FLOAT_EQ (keyboard->keys[70 - 24].heldGlow, 0.9f);

    // The key this keyboard holds breathes with the amplitude envelope.
    press (onWhiteKey (14));
    // Eight blocks of 256 samples at 48 kHz are about 43 ms, time for the envelope to rise.
    for (int block = 0; block < 8; ++block)
        render();
    const float amp = processor->getGlobalModulation().getDisplayEnvelopes (0).amp;
    // With a silent envelope the formula below would give a constant 0.4, and the check could pass
    // without the glow following anything. An amplitude of 0.5 would give 0.7, and from 1 upwards
    // the glow stays at 1.
    ASSERT_GT (amp, 0.05f);
    keyboard->timerCallback();
    EXPECT_NEAR (keyboard->keys[14].pressGlow, 0.4f + 0.6f * juce::jmin (amp, 1.0f), 1e-5f);
    release (onWhiteKey (14));
}

// A chord held from the host lights its keys once; while it stays the tick repaints nothing,
// and a change repaints only the keys it changes, black keys with their halo.
TEST_F (KeyboardTest, TheTickRepaintsOnlyTheKeysWhoseLightChanged)
{
    // The keyboard owns the image once it is installed and deletes it when it is replaced by null
    // at the end, so this pointer must not be used after that.
    auto* areas = new RepaintAreas();
    keyboard->setCachedComponentImage (areas);
    const auto keyArea = [&] (int note)
    {
        const auto& key = keyboard->keys[(size_t)(note - OrluneKeyboard::lowestNote)];
        // Built as a repaint request arrives: a black key's halo adds 4 px at the sides and 3 px
        // above and below, the area is rounded outwards to whole pixels, and the part outside the
        // keyboard is cut away.
        return (key.isBlack ? key.bounds.expanded (4.0f, 3.0f) : key.bounds)
            .getSmallestIntegerContainer()
            .getIntersection (keyboard->getLocalBounds());
    };
    const auto tick = [&]
    {
        areas->whole = false;
        areas->areas.clear();
        keyboard->timerCallback();
    };
    const auto expectRepainted = [&] (std::initializer_list<int> notes, const char* when)
    {
        SCOPED_TRACE (when);
        EXPECT_FALSE (areas->whole);
        juce::RectangleList<int> expected;
        for (const int note : notes)
            expected.add (keyArea (note));
        // The lists may divide the same area into different rectangles, so they are compared by
        // containment both ways. With no notes expected both loops have little to say, and the
        // equal bounds are what prove that nothing was repainted.
        EXPECT_EQ (areas->areas.getBounds(), expected.getBounds());
        for (const auto& area : areas->areas)
            EXPECT_TRUE (expected.containsRectangle (area)) << area.toString();
        for (const auto& area : expected)
            EXPECT_TRUE (areas->areas.containsRectangle (area)) << area.toString();
        areas->whole = false;
        areas->areas.clear();
    };

    juce::MidiBuffer host;
    for (const int note : {60, 63, 67})
        host.addEvent (juce::MidiMessage::noteOn (2, note, (juce::uint8)100), 0);
    render (host);
    tick();
    expectRepainted ({60, 63, 67}, "the chord lights");
    // Calls the callback and not the helper, which clears the areas first. This way the areas of
    // all 60 ticks add up, and a single stray repaint among them is caught.
    for (int i = 0; i < 60; ++i)
        keyboard->timerCallback();
    expectRepainted ({}, "a second of the chord held");

    host.clear();
    host.addEvent (juce::MidiMessage::noteOff (2, 63), 0);
    host.addEvent (juce::MidiMessage::noteOn (2, 70, (juce::uint8)100), 0);
    render (host);
    tick();
    expectRepainted ({63, 70}, "one note fades, one lights");

    // The fade ends once it draws nothing; after that the ticks are quiet again.
    for (int i = 0; i < 80; ++i)
        keyboard->timerCallback();
    EXPECT_EQ (keyboard->keys[63 - OrluneKeyboard::lowestNote].heldGlow, 0.0f);
    tick();
    expectRepainted ({}, "after the fade");

    keyboard->setCachedComponentImage (nullptr);
}

TEST_F (KeyboardTest, ArpeggiatorStepsLightTheirNoteFor260Milliseconds)
{
    parameter ("ARP_ON").setValueNotifyingHost (1.0f);
    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    render (held);
    const auto& arp = processor->getHeliosController();
    int step = -1;
    // A step plays at the arpeggiator's own time, so blocks are rendered until one reports note
    // 60. The limit of 400 blocks, about 2.1 s of audio, makes the test fail instead of hanging.
    for (int block = 0; block < 400 && step < 0; ++block)
    {
        render();
        for (int s = 0; s < HeliosController::kNumSteps && step < 0; ++s)
            if (arp.getLastTriggerTimeOfStep (s) > 0.0 && arp.getLastNoteOfStep (s) == 60)
                step = s;
    }
    ASSERT_GE (step, 0) << "no step played note 60";
    const double fired = arp.getLastTriggerTimeOfStep (step);
    auto& key = keyboard->keys[60 - 24];

    struct Case
    {
        double age;
        bool stepOn, lit;
    };
    // The age limit includes 260 ms itself. The last case is recent enough to light, and stays
    // dark because its step is switched off.
    for (const auto& c :
         {Case{0.0, true, true}, Case{260.0, true, true}, Case{261.0, true, false}, Case{100.0, false, false}})
    {
        SCOPED_TRACE (juce::String (c.age) + (c.stepOn ? " on" : " off"));
        // Steps count from 0 in the controller and from 1 in the parameter names, so step 0 is
        // ARP_STEP_1.
        parameter ("ARP_STEP_" + juce::String (step + 1)).setValueNotifyingHost (c.stepOn ? 1.0f : 0.0f);
        // The captures are copies because the clock stays in the keyboard after this round of the
        // loop, when the case it was made from is gone.
        keyboard->millisecondClock = [=] { return fired + c.age; };
        // Without this the glow of the previous case would only fade: after the lit case at 260
        // ms, the one at 261 ms would show 0.9 and not 0.
        key.arpGlow = 0.0f;
        keyboard->timerCallback();
        EXPECT_EQ (key.arpGlow, c.lit ? 1.0f : 0.0f);
    }
    // The last case left the step off, and the fixture's set-up does not switch steps on again.
    parameter ("ARP_STEP_" + juce::String (step + 1)).setValueNotifyingHost (1.0f);
}

// With no note to light the keyboard sleeps, and the frame that finds a note played on a MIDI
// keyboard (or an arpeggiator step) wakes it: frame by frame it shows what a keyboard ticking
// on every frame shows, lights the note in the frame that found it, fades it after the
// release and sleeps again once every key is dark.
TEST_F (KeyboardTest, ASleepingKeyboardShowsEveryFrameAsOneThatNeverSleeps)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1060, 230);
    auto ticking = makeKeyboard(); // ticked by hand on every frame
    // Keeps the shared poll, which the frames below call, from waking or ticking the reference
    // keyboard a second time.
    ticking->stopPolling();
    // Long after any arpeggiator step an earlier test played.
    for (auto* k : {keyboard.get(), ticking.get()})
        k->millisecondClock = [] { return 1.0e12; };
    ticking->setTopLeftPosition (0, 116);
    window.addAndMakeVisible (*keyboard);
    window.addAndMakeVisible (*ticking);
    window.addToDesktop (0);
    window.setVisible (true);

    int awakeFrames = 0;
    const auto frame = [&]
    {
        // The sleeping keyboard's poll, which ticks it at once when it finds a note, or its tick.
        if (keyboard->isTimerRunning())
        {
            ++awakeFrames;
            keyboard->timerCallback();
        }
        else
        {
            OrluneUI::ShowingTimer::pollForWorkNow();
        }
        ticking->timerCallback();
        return orlune::test::ui::sameImages (orlune::test::ui::paintToImage (*keyboard),
                                             orlune::test::ui::paintToImage (*ticking));
    };
    const auto noteLit = [this] { return keyboard->keys[64 - OrluneKeyboard::lowestNote].heldGlow == 1.0f; };

    for (int f = 0; f < 5; ++f)
        ASSERT_TRUE (frame()) << f;
    EXPECT_FALSE (keyboard->isTimerRunning()) << "nothing to light";

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8)100), 0);
    render (midi);
    ASSERT_TRUE (frame());
    EXPECT_TRUE (noteLit()) << "the frame that found the note lights it";
    EXPECT_TRUE (keyboard->isTimerRunning());
    for (int f = 0; f < 10; ++f)
        ASSERT_TRUE (frame()) << f;

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (2, 64), 0);
    render (midi);
    for (int f = 0; f < 120; ++f)
        ASSERT_TRUE (frame()) << f;
    // At most 15 awake frames can precede the release, 5 idle ones and 10 with the note held. More
    // than 60 therefore means at least 46 frames of fading, so the keyboard did not go to sleep
    // with the key still lit.
    EXPECT_GT (awakeFrames, 60) << "the key faded on the tick";
    EXPECT_FALSE (keyboard->isTimerRunning()) << "asleep once dark";
    EXPECT_EQ (keyboard->keys[64 - OrluneKeyboard::lowestNote].heldGlow, 0.0f);
}
