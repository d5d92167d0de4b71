#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A keyboard at the editor's size beside an editor of the suite's processor, whose Key Seal
// service it is handed, as the editor hands its own keyboard. The clock stands still at 0 ms,
// where the WRITE pulse is half-way.
class KeyboardPaintTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        keyboard = std::make_unique<OrluneKeyboard> (*processor);
        keyboard->keysealService = PluginEditorTestAccess::keysealService (*editor).get();
        keyboard->millisecondClock = [] { return 0.0; };
        keyboard->setBounds (0, 0, 1060, 112);
        // The knob draws with the editor's look, as under the editor.
        keyboard->setLookAndFeel (&editor->getLookAndFeel());
    }

    void TearDown() override
    {
        service().writeState = KeysealInteractionService::Off;
        service().selectedNote = -1;
        service().notesWithLocks.reset();
        keyboard->setLookAndFeel (nullptr);
        keyboard.reset();
        editor.reset();
        orlune::test::pumpMessagesFor (50);
    }

    KeysealInteractionService& service() { return *PluginEditorTestAccess::keysealService (*editor); }

    std::vector<orlune::test::ui::RecordedFill> fills()
    {
        return orlune::test::ui::recordFills (1060, 112, [this] (juce::Graphics& g) { keyboard->paint (g); });
    }

    // The keyboard at twice its size, as the gallery keeps it.
    void toGallery (const juce::String& state)
    {
        orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*keyboard, 2.0f),
                                          "keyboard-" + state + ".png");
    }

    // Light keys whose luminance (0.784) needs the pulse's magenta darkened.
    static KeyboardColours lightKeyColours()
    {
        KeyboardColours light;
        light.whiteKey = juce::Colour (0xffc8c8c8);
        light.background = juce::Colour (0xff9a9ca2);
        return light;
    }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    std::unique_ptr<OrluneKeyboard> keyboard;
};

// The strip's twenty segments from the bottom up: true where lit.
std::vector<bool> keyboardStripSegments (const std::vector<orlune::test::ui::RecordedFill>& fills,
                                         juce::Rectangle<float> strip, const KeyboardColours& colours)
{
    std::vector<bool> lit;
    for (const auto& fill : fills)
        if ((fill.isColour (colours.stripLit) || fill.isColour (colours.stripUnlit)) &&
            std::abs (fill.bounds.getX() - (strip.getX() + 4.0f)) < 0.01f &&
            std::abs (fill.bounds.getWidth() - (strip.getWidth() - 8.0f)) < 0.01f)
            lit.push_back (fill.isColour (colours.stripLit));
    return lit;
}

std::vector<bool> keyboardSegmentsLit (int from, int to)
{
    std::vector<bool> lit (20, false);
    for (int i = from; i <= to; ++i)
        lit[(size_t)i] = true;
    return lit;
}

bool keyboardFillNear (const orlune::test::ui::RecordedFill& fill, juce::Rectangle<float> expected)
{
    const auto d = fill.bounds.getPosition() - expected.getPosition();
    return std::abs (d.x) < 0.05f && std::abs (d.y) < 0.05f &&
           std::abs (fill.bounds.getWidth() - expected.getWidth()) < 0.05f &&
           std::abs (fill.bounds.getHeight() - expected.getHeight()) < 0.05f;
}
} // namespace

TEST_F (KeyboardPaintTest, IdleKeysAndStripsInTheBaseColours)
{
    using orlune::test::ui::pixelMatches;
    const auto image = orlune::test::ui::paintToImage (*keyboard);
    const KeyboardColours base;
    const juce::Colour whiteKey (0xff1a1c20), background (0xff08090b);

    EXPECT_TRUE (pixelMatches (image, 101, 80, whiteKey)) << "D, below the black keys";
    EXPECT_TRUE (pixelMatches (image, 87, 100, background)) << "between C and D";
    EXPECT_TRUE (pixelMatches (image, 87, 30, juce::Colour (0xff000000))) << "C sharp";
    // The black key's shadow lies 2 px right of and below it.
    const auto shadowed = whiteKey.overlaidWith (base.blackKeyShadow);
    EXPECT_TRUE (pixelMatches (image, 97, 30, shadowed, 1));
    EXPECT_TRUE (pixelMatches (image, 99, 30, whiteKey));
    // Grid lines every 20 px above the column's controls, the top line over them.
    for (int x : {0, 20, 40})
        EXPECT_TRUE (pixelMatches (image, x, 4, background.overlaidWith (base.gridLine), 1)) << x;
    EXPECT_TRUE (pixelMatches (image, 41, 4, background));
    EXPECT_TRUE (pixelMatches (image, 41, 0, background.overlaidWith (base.topLine), 1));
    // A root bar at the bottom of every C, none on D.
    for (int c : {0, 12, 24, 36, 48, 60})
    {
        const auto x = (int)keyboard->keys[(size_t)c].bounds.getCentreX();
        EXPECT_TRUE (pixelMatches (image, x, 110, whiteKey.overlaidWith (base.rootMarker), 1)) << c;
    }
    EXPECT_TRUE (pixelMatches (image, 101, 110, whiteKey));
    // "GLIDE" is drawn in its area.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {4, 8, 52, 8}, background), 10);

    // At rest the pitch strip lights nothing, the modulation strip its lowest segment.
    const auto recorded = fills();
    EXPECT_EQ (keyboardStripSegments (recorded, keyboard->pitchStripArea, base), std::vector<bool> (20, false));
    EXPECT_EQ (keyboardStripSegments (recorded, keyboard->modStripArea, base), keyboardSegmentsLit (0, 0));
    toGallery ("idle");

    // The keys keep their colours in the light theme; the knob follows the theme's look.
    editor->applyThemeByKey ("orlune.paper_lantern", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice,
                             false);
    const auto light = orlune::test::ui::paintToImage (*keyboard);
    EXPECT_TRUE (pixelMatches (light, 101, 80, whiteKey));
    EXPECT_TRUE (pixelMatches (light, 87, 30, juce::Colour (0xff000000)));
    for (const auto* picture : {&image, &light})
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (*picture, keyboard->glideSlider.getBounds(), background),
                   40)
            << "the Glide knob is drawn";
    toGallery ("idle-light-theme");
}

TEST_F (KeyboardPaintTest, StripsLightFromTheCentreAndKeysShowTheirGlows)
{
    const KeyboardColours base;
    struct Case
    {
        float value;
        int from, to;
    };
    for (const auto& c : {Case{1.0f, 10, 19}, Case{0.0f, 0, 9}, Case{0.75f, 10, 14}})
    {
        keyboard->pitchStripValue = c.value;
        EXPECT_EQ (keyboardStripSegments (fills(), keyboard->pitchStripArea, base), keyboardSegmentsLit (c.from, c.to))
            << c.value;
    }
    keyboard->modStripValue = 0.5f;
    EXPECT_EQ (keyboardStripSegments (fills(), keyboard->modStripArea, base), keyboardSegmentsLit (0, 9));

    // A black key flashed by a press (0.3) and an arpeggiator step (0.8): the step's colour,
    // at 0.6 of the stronger.
    auto& sharp = keyboard->keys[13];
    sharp.pressGlow = 0.3f;
    sharp.arpGlow = 0.8f;
    const auto halo = sharp.bounds.expanded (4.0f, 3.0f);
    int halos = 0;
    for (const auto& fill : fills())
        if (keyboardFillNear (fill, halo))
        {
            ++halos;
            EXPECT_TRUE (fill.isColour (base.arpGlow.withAlpha ((juce::uint8)122))) << fill.fill.colour.toString();
        }
    EXPECT_EQ (halos, 1);

    // A held white key with expression 0.5: a bar over the lower half with a light line on top.
    auto& held = keyboard->keys[14];
    held.heldGlow = 1.0f;
    held.expression = 0.5f;
    const auto& b = held.bounds;
    bool bar = false, line = false;
    for (const auto& fill : fills())
    {
        bar |= fill.isColour (base.expression.withAlpha ((juce::uint8)0x8c)) &&
               keyboardFillNear (fill, {b.getX() + 1.0f, 56.0f, b.getWidth() - 2.0f, 56.0f});
        line |= fill.isColour (base.pressGlow.withAlpha ((juce::uint8)0xe6)) &&
                keyboardFillNear (fill, {b.getX() + 1.0f, 56.0f, b.getWidth() - 2.0f, 1.0f});
    }
    EXPECT_TRUE (bar);
    EXPECT_TRUE (line);

    keyboard->pitchStripValue = 0.85f;
    keyboard->modStripValue = 0.7f;
    keyboard->keys[20].arpGlow = 0.9f;
    keyboard->keys[27].heldGlow = 0.6f;
    toGallery ("expression");
}

TEST_F (KeyboardPaintTest, ArpeggiatorFlashesOnWhiteAndBlackKeys)
{
    const KeyboardColours base;
    for (int k : {12, 16, 19, 22, 24})
        keyboard->keys[(size_t)k].arpGlow = k == 24 ? 1.0f : 0.35f + 0.02f * (float)k;
    const auto image = orlune::test::ui::paintToImage (*keyboard);
    // The flash rises from the key's bottom in the arpeggiator's colour.
    const auto x = (int)keyboard->keys[24].bounds.getCentreX();
    EXPECT_LT (orlune::test::ui::colourDistance (image.getPixelAt (x, 100), base.arpGlow),
               orlune::test::ui::colourDistance (image.getPixelAt (x, 10), base.arpGlow));
    toGallery ("arpeggiator");
}

TEST_F (KeyboardPaintTest, WriteArmedPulsesAmberWithALineOnDarkKeysAndMagentaWithoutOnLightKeys)
{
    service().writeState = KeysealInteractionService::Armed;
    // At 0 ms the phase is 0.5.
    const float lineAlpha = 0.105f + 0.14f * 0.5f;
    const auto& key = keyboard->keys[0];
    const float bottom = 0.8f + 110.4f;
    const auto darkLine = [&] (const orlune::test::ui::RecordedFill& fill)
    {
        return fill.isColour (juce::Colour (0xffffbe52).withAlpha (lineAlpha)) &&
               std::abs (fill.bounds.getCentreY() - (bottom - 2.4f)) < 0.05f &&
               std::abs (fill.bounds.getX() - (key.bounds.getX() + 3.6f)) < 0.6f;
    };
    int lines = 0;
    for (const auto& fill : fills())
        lines += darkLine (fill) ? 1 : 0;
    EXPECT_EQ (lines, 1);
    toGallery ("pulse");

    // Light keys: the magenta darkened three times (luminance 0.784 - 0.58), the band colour
    // twice, and no line.
    keyboard->colours = lightKeyColours();
    bool magenta = false, band = false;
    for (const auto& fill : fills())
    {
        EXPECT_FALSE (fill.fill.isColour() && fill.fill.colour.getRed() == 0xff && fill.fill.colour.getGreen() == 0xbe);
        if (!fill.fill.isGradient())
            continue;
        const auto bottomColour = fill.fill.gradient->getColour (0);
        magenta |= bottomColour.withAlpha ((juce::uint8)255) == juce::Colour (0xff5a0f48);
        band |= bottomColour.withAlpha ((juce::uint8)255) == juce::Colour (0xff36082b);
    }
    EXPECT_TRUE (magenta);
    EXPECT_TRUE (band);
    toGallery ("pulse-light-keys");

    // A note chosen: the pulse stops.
    service().writeState = KeysealInteractionService::NoteSelected;
    for (const auto& fill : fills())
        EXPECT_FALSE (fill.fill.isGradient() &&
                      fill.fill.gradient->getColour (0).withAlpha ((juce::uint8)255) == juce::Colour (0xff5a0f48));
}

TEST_F (KeyboardPaintTest, SelectedAndLockedNotesShowAnUnderlineAndADiamond)
{
    service().writeState = KeysealInteractionService::NoteSelected;
    service().selectedNote = 60;
    service().notesWithLocks.set (60);
    service().notesWithLocks.set (49);
    service().notesWithLocks.set (67);

    const auto& c4 = keyboard->keys[60 - 24].bounds;
    const float xl = c4.getX() + 2.0f, wl = c4.getWidth() - 4.0f, bottom = 111.0f;
    bool underline = false, selectedDiamond = false;
    int diamonds = 0;
    for (const auto& fill : fills())
    {
        underline |= fill.isColour (juce::Colour (0xf5f6b040)) &&
                     std::abs (fill.bounds.getCentreY() - (bottom - 2.5f)) < 0.05f &&
                     std::abs (fill.bounds.getCentreX() - (xl + wl / 2.0f)) < 0.05f;
        const bool diamondFill = fill.fill.isColour() && (fill.fill.colour.getARGB() & 0xffffffu) == 0xfab23e &&
                                 fill.bounds.getHeight() < 5.0f;
        diamonds += diamondFill ? 1 : 0;
        selectedDiamond |= diamondFill && fill.fill.colour.getAlpha() == 0xfa &&
                           std::abs (fill.bounds.getCentreY() - (bottom - 10.0f)) < 0.05f &&
                           std::abs (fill.bounds.getCentreX() - (xl + wl / 2.0f)) < 0.05f;
    }
    EXPECT_TRUE (underline);
    EXPECT_TRUE (selectedDiamond);
    EXPECT_EQ (diamonds, 3);
    toGallery ("lock");
    keyboard->colours = lightKeyColours();
    toGallery ("lock-light-keys");

    // WRITE off with the Key Seal page hidden: no markers.
    keyboard->colours = {};
    service().writeState = KeysealInteractionService::Off;
    for (const auto& fill : fills())
        EXPECT_FALSE (fill.isColour (juce::Colour (0xf5f6b040)));
}

TEST (KeyboardColours, DarkenedBelowStopsWhenDarkEnoughOrAfterEightSteps)
{
    struct Case
    {
        juce::uint32 colour;
        float reference, difference;
        juce::uint32 expected;
    };
    const Case cases[] = {
        {0xff8e1a72, 0.91f, 0.58f, 0xff8e1a72},  // dark enough already
        {0xff8e1a72, 0.784f, 0.58f, 0xff5a0f48}, // three steps
        {0x808e1a72, 0.1f, 0.5f, 0x80290520},    // never enough: eight steps, alpha kept
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyboardColours::darkenedBelow (juce::Colour (c.colour), c.reference, c.difference).getARGB(),
                   c.expected)
            << std::hex << c.colour << " " << c.reference;
    EXPECT_NEAR (KeyboardColours::perceivedLuminance (juce::Colour (0xffc8c8c8)), 200.0f / 255.0f, 1e-5f);
}
