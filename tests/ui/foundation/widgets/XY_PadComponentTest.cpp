/*
 * Drives the pad by calling its mouse, modifier and timer handlers directly, then reads the
 * position, the puck's bounds and colours, the callback counts and painted pixels. The Pad fixture
 * gives most tests a known size and counters, so expected values follow from simple arithmetic.
 * Pointer travel is the pad minus a quarter puck at each edge, and the puck's own top-left corner
 * moves over 150 x 50 pixels. Timer ticks are called by hand, which makes the flash independent of
 * real time. The last test only composes a sheet for viewing.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using juce::ModifierKeys;
using orlune::test::ui::mouseEventAt;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

const ModifierKeys leftButton (ModifierKeys::leftButtonModifier);
// In JUCE commandModifier is the Command key on macOS and Ctrl elsewhere, so this is the
// platform's own command click.
const ModifierKeys ctrlLeft (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier);
const ModifierKeys middleButton (ModifierKeys::middleButtonModifier);

// A 200 x 100 pad (puck side 50, quarter 25) that counts its callbacks.
struct Pad
{
    // onCommandClick stays unset here because its presence changes what a command click does;
    // tests that need it install it themselves. The callbacks capture this, so a Pad must stay
    // where it was built.
    Pad()
    {
        pad.setSize (200, 100);
        pad.onPositionChanged = [this] { ++positionChanges; };
        pad.onDragFinished = [this] { ++dragsFinished; };
    }

    void press (float x, float y, ModifierKeys mods = leftButton) { pad.mouseDown (mouseEventAt (pad, {x, y}, mods)); }
    void drag (float x, float y, ModifierKeys mods = leftButton) { pad.mouseDrag (mouseEventAt (pad, {x, y}, mods)); }
    // Modifiers default to none, so a test that releases with a key still held has to pass it.
    void release (float x, float y, ModifierKeys mods = {}) { pad.mouseUp (mouseEventAt (pad, {x, y}, mods)); }
    juce::Point<float> position() const { return {pad.getPadX(), pad.getPadY()}; }

    XY_PadComponent pad;
    int positionChanges = 0, dragsFinished = 0, commandClicks = 0;
};

TEST (XY_PadComponent, PressAndDragPutThePuckUnderThePointerWithinTheTravel)
{
    struct Case
    {
        juce::Point<float> pointer;
        juce::Point<float> position;
        // The puck's top-left corner is the position times 150 across and times 50 down, so (0.4,
        // 0.3) gives (60, 15).
        juce::Rectangle<int> puck;
    };
    const Case cases[] = {
        {{100.0f, 50.0f}, {0.5f, 0.5f}, {75, 25, 50, 50}}, // (100 - 25) / 150, (50 - 25) / 50
        {{25.0f, 25.0f}, {0.0f, 0.0f}, {0, 0, 50, 50}},    // the travel's top-left corner
        {{-40.0f, 300.0f}, {0.0f, 1.0f}, {0, 50, 50, 50}}, // beyond two edges
        {{260.0f, -5.0f}, {1.0f, 0.0f}, {150, 0, 50, 50}}, // beyond the other two
        {{85.0f, 40.0f}, {0.4f, 0.3f}, {60, 15, 50, 50}},  // 150 x 0.4, 50 x 0.3
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pointer.toString());
        Pad pressed;
        pressed.press (c.pointer.x, c.pointer.y);
        EXPECT_NEAR (pressed.position().x, c.position.x, 1e-6f);
        EXPECT_NEAR (pressed.position().y, c.position.y, 1e-6f);
        EXPECT_EQ (pressed.pad.getPuck().getBounds(), c.puck);

        // Starting from a press at the centre shows that a drag step maps the pointer just as a
        // press does, with no offset kept from where the press began.
        Pad dragged;
        dragged.press (100.0f, 50.0f);
        dragged.drag (c.pointer.x, c.pointer.y);
        EXPECT_NEAR (dragged.position().x, c.position.x, 1e-6f);
        EXPECT_NEAR (dragged.position().y, c.position.y, 1e-6f);
        EXPECT_EQ (dragged.pad.getPuck().getBounds(), c.puck);
    }
}

TEST (XY_PadComponent, PadUnderTwoPixelsNeverMoves)
{
    // One side under two pixels is enough to freeze both axes: the 200 x 1 pad has plenty of width
    // and still ignores horizontal motion.
    for (const auto size : {juce::Point<int> (1, 100), juce::Point<int> (200, 1), juce::Point<int> (0, 0)})
    {
        Pad tiny;
        tiny.pad.setSize (size.x, size.y);
        // Taken after the resize, so the comparison covers the mouse handling alone and not the
        // layout done for the new size.
        const auto puck = tiny.pad.getPuck().getBounds();
        tiny.press (0.0f, 0.0f);
        tiny.drag (150.0f, 80.0f);
        tiny.release (150.0f, 80.0f);
        EXPECT_EQ (tiny.position(), juce::Point<float> (0.5f, 0.5f));
        EXPECT_EQ (tiny.pad.getPuck().getBounds(), puck);
        EXPECT_EQ (tiny.positionChanges, 0);
        EXPECT_EQ (tiny.dragsFinished, 0);
    }
}

TEST (XY_PadComponent, SetPadPositionClampsAndCallsNothing)
{
    Pad p;
    // Installed so that all three counters could rise; the sum below would otherwise say nothing
    // about this callback.
    p.pad.onCommandClick = [&p] { ++p.commandClicks; };
    p.pad.setPadPosition (2.0f, -1.0f);
    EXPECT_EQ (p.position(), juce::Point<float> (1.0f, 0.0f));
    EXPECT_EQ (p.pad.getPuck().getBounds(), juce::Rectangle<int> (150, 0, 50, 50));
    EXPECT_EQ (p.positionChanges + p.dragsFinished + p.commandClicks, 0);
}

TEST (XY_PadComponent, PositionCallbacksFollowEveryStepButDragFinishedOnlyARealMove)
{
    // A press where the position already is, and drag steps that stay there.
    Pad still;
    still.press (100.0f, 50.0f);
    still.drag (100.0f, 50.0f);
    // The pointer is off by less than a hundred-thousandth of a pixel, under a ten-millionth of
    // the travel. That still reports a step but is too small to count as a move.
    still.drag (100.00001f, 50.0f);
    still.release (100.0f, 50.0f);
    // One call for the press and one for each of the two drag steps, whether or not the value
    // changed.
    EXPECT_EQ (still.positionChanges, 3);
    EXPECT_EQ (still.dragsFinished, 0);

    // A plain click that makes the position jump.
    Pad click;
    // (40 - 25) / 150 and (30 - 25) / 50 are both 0.1, away from the starting 0.5, so the press
    // alone counts as a move.
    click.press (40.0f, 30.0f);
    click.release (40.0f, 30.0f);
    EXPECT_EQ (click.positionChanges, 1);
    EXPECT_EQ (click.dragsFinished, 1);

    // A drag that moves and comes back still moved.
    Pad roundTrip;
    roundTrip.press (100.0f, 50.0f);
    // This step reaches 125 / 150, about 0.83. Having moved once is remembered until the release,
    // so ending at the start does not cancel the finish callback.
    roundTrip.drag (150.0f, 50.0f);
    roundTrip.drag (100.0f, 50.0f);
    roundTrip.release (100.0f, 50.0f);
    EXPECT_EQ (roundTrip.positionChanges, 3);
    EXPECT_EQ (roundTrip.dragsFinished, 1);

    // A release without a press finishes nothing.
    Pad stray;
    stray.release (10.0f, 10.0f);
    EXPECT_EQ (stray.dragsFinished, 0);
}

TEST (XY_PadComponent, CommandClickFlashesForThirteenTicksOnlyWithItsCallback)
{
    // Both gestures must behave alike: the command key with the left button, and the middle button
    // without a key.
    for (const auto mods : {ctrlLeft, middleButton})
    {
        Pad p;
        p.pad.onCommandClick = [&p] { ++p.commandClicks; };
        p.press (20.0f, 20.0f, mods);
        EXPECT_EQ (p.commandClicks, 1);
        EXPECT_EQ (p.pad.getFlashAmount(), 1.0f);
        EXPECT_TRUE (p.pad.isTimerRunning());
        EXPECT_EQ (p.pad.getTimerInterval(), 16);
        EXPECT_EQ (p.position(), juce::Point<float> (0.5f, 0.5f)); // no drag began
        EXPECT_EQ (p.positionChanges, 0);

        // Each tick takes 0.08 off the flash: after twelve, 1 - 12 x 0.08 = 0.04 is left and the
        // timer must still run.
        for (int tick = 1; tick <= 12; ++tick)
            p.pad.timerCallback();
        EXPECT_NEAR (p.pad.getFlashAmount(), 0.04f, 1e-5f);
        EXPECT_TRUE (p.pad.isTimerRunning());

        p.press (20.0f, 20.0f, mods); // a second click during the flash starts it again
        EXPECT_EQ (p.pad.getFlashAmount(), 1.0f);
        // The restart needs the full thirteen ticks again. The last would take 0.04 below zero, so
        // the amount stops at exactly 0 and the timer ends; at 16 ms a tick that is about 208 ms.
        for (int tick = 1; tick <= 13; ++tick)
            p.pad.timerCallback();
        EXPECT_EQ (p.pad.getFlashAmount(), 0.0f);
        EXPECT_FALSE (p.pad.isTimerRunning());
        // The command click began no drag, so its release has nothing to finish.
        p.release (20.0f, 20.0f);
        EXPECT_EQ (p.dragsFinished, 0);
    }

    // Without the callback the gesture does nothing at all.
    Pad plain;
    // The press is swallowed rather than treated as a plain one: it does not move the puck, and
    // the later plain drag step still works.
    plain.press (20.0f, 20.0f, ctrlLeft);
    plain.drag (30.0f, 30.0f, leftButton);
    EXPECT_EQ (plain.pad.getFlashAmount(), 0.0f);
    EXPECT_FALSE (plain.pad.isTimerRunning());
    EXPECT_EQ (plain.positionChanges, 1); // only the plain drag step after it
}

TEST (XY_PadComponent, CtrlFreezesADragAndTheCursorShowsTheGesture)
{
    Pad p;
    // The press sets the position to (0.1, 0.5), which gives the frozen drag below a value to
    // hold.
    p.press (40.0f, 50.0f);
    EXPECT_EQ (p.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    const auto pressed = p.position();

    // Without the key this pointer would clamp to (1, 1). With it the step leaves the position
    // alone and makes no callback, so the count stays at the press's one.
    p.drag (180.0f, 90.0f, ctrlLeft);
    EXPECT_EQ (p.position(), pressed);
    EXPECT_EQ (p.positionChanges, 1);

    // The cursor is chosen from the modifiers held at the release, so it goes straight from hidden
    // to the copying cursor.
    p.release (180.0f, 90.0f, ModifierKeys (ModifierKeys::commandModifier));
    EXPECT_EQ (p.dragsFinished, 1); // the press itself moved the position
    EXPECT_EQ (p.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CopyingCursor));

    p.pad.modifierKeysChanged ({});
    EXPECT_EQ (p.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    p.pad.modifierKeysChanged (ModifierKeys (ModifierKeys::commandModifier));
    EXPECT_EQ (p.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CopyingCursor));
    // Leaving the pad restores the normal cursor even though the key is still down.
    p.pad.mouseExit (mouseEventAt (p.pad, {250.0f, 50.0f}, ModifierKeys (ModifierKeys::commandModifier)));
    EXPECT_EQ (p.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (XY_PadComponent, PlainPuckTakesTheCornerBlendAndItsComplement)
{
    Pad p;
    auto& puck = p.pad.getPuck();

    // A styled pad leaves a theme look on the puck; the plain look clears it.
    auto style = p.pad.getPadStyle();
    style.styled = true;
    p.pad.setPadStyle (style);
    ASSERT_TRUE (puck.hasThemeDefault);
    style.styled = false;
    p.pad.setPadStyle (style);
    EXPECT_FALSE (puck.hasThemeDefault);
    // Clearing the flag is not enough: the stored look must be back to its default values too, so
    // nothing of the theme stays behind.
    EXPECT_EQ (puck.themeDefault, MandalaVisualizer::ThemeDefaultAppearance{});
    EXPECT_EQ (puck.themeDefault.primaryLine, juce::Colours::transparentBlack);

    const Colour corner (0xFF3366CCu);
    // With four equal corners the blend is the same everywhere, so any difference between the
    // positions below would be an error in the blend.
    p.pad.setCornerColours (corner, corner, corner, corner);
    for (const auto at : {juce::Point<float> (0.0f, 0.0f), {0.3f, 0.8f}, {1.0f, 1.0f}})
    {
        p.pad.setPadPosition (at.x, at.y);
        EXPECT_EQ (puck.primaryColour, corner);
        // The complement is the blended colour with its hue turned by half a circle.
        EXPECT_EQ (puck.secondaryColour, corner.withRotatedHue (0.5f));
    }

    // Four different corners blend bilinearly.
    p.pad.setCornerColours (Colour (0xFF000000u), Colour (0xFFFF0000u), Colour (0xFF0000FFu), Colour (0xFFFF00FFu));
    p.pad.setPadPosition (1.0f, 0.0f);
    EXPECT_EQ (puck.primaryColour, Colour (0xFFFF0000u));
    p.pad.setPadPosition (0.0f, 1.0f);
    EXPECT_EQ (puck.primaryColour, Colour (0xFF0000FFu));

    // A puck whose colours are locked keeps them.
    puck.customColours = true;
    puck.primaryColour = juce::Colours::white;
    puck.secondaryColour = juce::Colours::black;
    p.pad.setCornerColours (corner, corner, corner, corner);
    p.pad.setPadPosition (0.2f, 0.2f);
    EXPECT_EQ (puck.primaryColour, juce::Colours::white);
    EXPECT_EQ (puck.secondaryColour, juce::Colours::black);
}

TEST (XY_PadComponent, StyledPuckGetsDeepColoursAndAThemeLookFromTheStyle)
{
    Pad p;
    const Colour corner (0xFF3366CCu);
    // Set before the style, so applying the style must itself recolour the puck from corners it
    // already has.
    p.pad.setCornerColours (corner, corner, corner, corner);
    XY_PadComponent::PadStyle style;
    style.styled = true;
    style.puckFactorA = 3.0f; // 3.96, clamped to 2 by the puck
    style.puckFactorB = 2.0f;
    p.pad.setPadStyle (style);

    // The expected colour is built in the same order, darker first and then more saturated,
    // because 8-bit rounding makes the steps depend on their order and the comparison is exact.
    const auto deep = corner.darker (0.44f).withMultipliedSaturation (1.55f);
    const auto& puck = p.pad.getPuck();
    EXPECT_EQ (puck.primaryColour, deep.withAlpha ((juce::uint8)0xF5));
    EXPECT_EQ (
        puck.secondaryColour,
        corner.withRotatedHue (0.5f).darker (0.44f).withMultipliedSaturation (1.55f).withAlpha ((juce::uint8)0xCC));
    ASSERT_TRUE (puck.hasThemeDefault);
    const auto& look = puck.themeDefault;
    EXPECT_EQ (look.primaryLine, deep.withAlpha ((juce::uint8)0xFA));
    EXPECT_EQ (look.hexEdge, juce::Colours::transparentBlack);
    // Both ends are black, so only the alpha blends: from 76 towards 56 by 35 percent, about 69.
    EXPECT_EQ (look.glow, Colour (0x4C000000u).interpolatedWith (Colour (0x38000000u), 0.35f));
    // This is where the clamp of the first factor shows: 3.96 arrives as 2.
    EXPECT_FLOAT_EQ (look.lineAlpha, 2.0f);
    EXPECT_FLOAT_EQ (look.lineWidth, 1.56f);
    EXPECT_FLOAT_EQ (look.glowAlpha, 0.88f);
    EXPECT_FLOAT_EQ (look.fillAlpha, 0.58f);
    EXPECT_FLOAT_EQ (look.intensity, 1.0f);
}

TEST (XY_PadComponent, PlainAndStyledLooksPaintTheirLayers)
{
    Pad p;
    // An empty callback is enough to switch the flash on; without one the command click below
    // would change nothing.
    p.pad.onCommandClick = [] {};
    const auto background =
        p.pad.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).brighter (0.05f);
    auto image = paintToImage (p.pad);
    // The puck covers x 75 to 125 and y 25 to 75, and the crosshair runs through x = 100 and y =
    // 50. The sampled points avoid the puck, so each shows a single layer over the background.
    EXPECT_TRUE (pixelMatches (image, 20, 20, background));
    EXPECT_TRUE (pixelMatches (image, 20, 50, background.overlaidWith (Colour (0x26FFFFFFu)), 1)); // crosshair
    EXPECT_TRUE (pixelMatches (image, 100, 20, background.overlaidWith (Colour (0x26FFFFFFu)), 1));
    EXPECT_TRUE (pixelMatches (image, 0, 20, background.overlaidWith (Colour (0xB2000000u)), 1)); // outline

    p.press (20.0f, 20.0f, ctrlLeft);
    image = paintToImage (p.pad);
    // No tick has run yet, so the veil is at its full strength, about half-opaque white.
    EXPECT_TRUE (pixelMatches (image, 20, 20, background.overlaidWith (Colour (0x80FFFFFFu)), 1));
    // Sampled one pixel in from the edge, which shows that the flash border is wider than the
    // resting outline.
    EXPECT_TRUE (pixelMatches (image, 1, 20, Colour (0xFFFF8C00u), 1));

    XY_PadComponent::PadStyle style;
    style.styled = true;
    // Equal ends make the gradient flat, so the expected colour does not depend on the row.
    style.backgroundStart = style.backgroundEnd = Colour (0xFF202830u);
    p.pad.setPadStyle (style);
    // Lets the flash from the plain look run out; its veil would otherwise tint every pixel
    // checked below.
    for (int tick = 0; tick < 13; ++tick)
        p.pad.timerCallback();
    image = paintToImage (p.pad);
    EXPECT_TRUE (pixelMatches (image, 20, 20, Colour (0xFF202830u)));
    EXPECT_TRUE (pixelMatches (image, 20, 50, Colour (0xFF202830u).overlaidWith (style.crosshair), 1));
    EXPECT_TRUE (pixelMatches (image, 2, 50, Colour (0xFF202830u))); // the crosshair stops 4 px short
    // The top highlight (alpha 0D x 0.86) and the inset outline share the row y = 1.
    EXPECT_TRUE (pixelMatches (
        image, 20, 1, Colour (0xFF202830u).overlaidWith (Colour (0x0BFFFFFFu)).overlaidWith (Colour (0x0DFFFFFFu)), 2));
}

TEST (XY_PadComponent, AnOpaqueStyledPadCopiesTheSamePixelsItWouldBlend)
{
    // Drawing one to one, an opaque styled pad copies its look's rows; a context it cannot
    // write that way (a clip made of a path) blends the cached look. Same pixels inside the
    // area drawn, the whole pad or the square a turning puck repaints, and none outside it.
    Pad p;
    XY_PadComponent::PadStyle style;
    style.styled = true;
    // Unlike ends make the background vary, so copying from the wrong place would show as a
    // difference.
    style.backgroundStart = Colour (0xFF202830u);
    style.backgroundEnd = Colour (0xFF503018u);
    p.pad.setPadStyle (style);
    // The copying path applies only to an opaque pad; without this the two images could match by
    // both being blended.
    ASSERT_TRUE (p.pad.isOpaque());
    for (const auto area : {juce::Rectangle<int> (0, 0, 200, 100), p.pad.getPuck().getBounds().reduced (3)})
    {
        const auto paint = [&] (bool throughPath)
        {
            // The pad lies inside the image, as it lies inside the window.
            juce::Image image (juce::Image::ARGB, 220, 120, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            // The pad's 200 x 100 area sits in the 220 x 120 image with ten clear pixels on each
            // side, where anything drawn outside it would show.
            g.setOrigin ({10, 10});
            if (throughPath)
            {
                // A path's edges cover their pixels in part: it reaches a pixel past the area.
                juce::Path clip;
                clip.addRectangle (area.expanded (1));
                g.reduceClipRegion (clip);
            }
            else
                g.reduceClipRegion (area);
            // Called directly so that the clip set above is the one used. It draws the pad's own
            // layers without its child components, so the puck takes no part in the comparison.
            p.pad.paint (g);
            return image;
        };
        const auto copied = paint (false), blended = paint (true);
        int differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 220; ++x)
            {
                // Image coordinates are shifted back by the origin to compare them with the area
                // in the pad's own coordinates.
                const bool inside = area.contains (x - 10, y - 10);
                differing += inside && copied.getPixelAt (x, y) != blended.getPixelAt (x, y) ? 1 : 0;
                // The image starts transparent, so a copied pixel must be fully opaque inside the
                // area and must not be outside. Only the copied image is held to this, since the
                // path clip reaches a pixel further.
                differing += inside != (copied.getPixelAt (x, y).getAlpha() == 0xff) ? 1 : 0;
            }
        EXPECT_EQ (differing, 0) << area.toString();
    }
}

// The plain look in the dark and the light theme, and the styled look, each at rest and
// flashing, the pads at different positions.
TEST (XY_PadComponent, GalleryShowsPlainAndStyledLooksAndTheFlash)
{
    constexpr int cellWidth = 220, cellHeight = 170;
    static const char* const captions[] = {"plain", "plain, flash", "styled", "styled, flash"};
    juce::Image sheet (juce::Image::ARGB, 4 * cellWidth, 2 * cellHeight, true);
    juce::Graphics g (sheet);
    const size_t rows[] = {0, 8};
    for (size_t row = 0; row < 2; ++row)
    {
        // Declared outside the column loop so that it outlives the four pads that point to it.
        CustomLookAndFeel lnf;
        lnf.loadTheme (registry().at (rows[row]));
        g.setColour (lnf.theme.background);
        g.fillRect (0, (int)row * cellHeight, 4 * cellWidth, cellHeight);
        for (int column = 0; column < 4; ++column)
        {
            XY_PadComponent pad;
            pad.setLookAndFeel (&lnf);
            pad.setSize (cellWidth - 20, cellHeight - 40);
            pad.onCommandClick = [] {};
            pad.setCornerColours (Colour (0xFFD05C00u), Colour (0xFF20A0E0u), Colour (0xFF45D483u),
                                  Colour (0xFFC8102Eu));
            XY_PadComponent::PadStyle style;
            style.styled = column >= 2;
            pad.setPadStyle (style);
            // Columns step from (0.25, 0.7) to (0.85, 0.25), which stays in range and gives each
            // puck a different corner blend.
            pad.setPadPosition (0.25f + 0.2f * (float)column, 0.7f - 0.15f * (float)column);
            if (column % 2 == 1)
            {
                pad.mouseDown (mouseEventAt (pad, {10.0f, 10.0f}, ctrlLeft));
                // Four ticks leave the flash at 1 - 4 x 0.08 = 0.68, so the picture shows it while
                // it fades. The command press does not disturb the position set above.
                for (int tick = 0; tick < 4; ++tick)
                    pad.timerCallback();
            }
            const auto image = paintToImage (pad);
            g.setOpacity (1.0f); // images take the alpha of the last caption's colour otherwise
            g.drawImageAt (image, column * cellWidth + 10, (int)row * cellHeight + 10);
            // The puck paints nothing yet: its place is marked with its two colours.
            const auto puck =
                pad.getPuck().getBounds().translated (column * cellWidth + 10, (int)row * cellHeight + 10).toFloat();
            g.setColour (pad.getPuck().primaryColour);
            g.fillEllipse (puck.reduced (puck.getWidth() * 0.3f));
            g.setColour (pad.getPuck().secondaryColour);
            g.drawEllipse (puck.reduced (puck.getWidth() * 0.2f), 2.0f);
            g.setColour (lnf.materials.shell.textPrimary);
            g.setFont (OrluneFonts::regular (14.0f));
            g.drawText (captions[column], column * cellWidth, (int)row * cellHeight + cellHeight - 28, cellWidth, 20,
                        juce::Justification::centred);
            // JUCE expects a look to have no users left when it is destroyed, so the pad lets go
            // of it first.
            pad.setLookAndFeel (nullptr);
        }
    }
    orlune::test::ui::writeToGallery (sheet, "xy-pad.png");
}
} // namespace
