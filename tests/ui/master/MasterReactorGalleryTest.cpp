/*
 * Draws the master reactor's knob, its popup menu rows and the whole panel without a screen, and
 * checks them through recorded fills, recorded glyphs and single pixels. The look-and-feel tests
 * call the drawing methods directly, while the caption and gallery tests put a rig around the
 * suite's shared processor and drive the panel by hand. The gallery walks one panel per theme
 * through five states, so each shot starts from what the one before left behind. It then writes a
 * board of the shots and a picture of the settings menu.
 */
#include "ui/master/MasterReactorRig.h"

#include "support/MessagePump.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The processor is built once and shared by the suite, so a test must not count on finding it
// untouched. The rigs built on it are locals of a test and are gone before the suite is torn down.
class MasterReactorGalleryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    // Releasing the processor here destroys it while the test program is still running, not later
    // among the static objects.
    static void TearDownTestSuite() { processor.reset(); }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

// The knob drawn at slider position p; the last fill is its pointer, in the value colour.
juce::Colour masterKnobPointerColour (MasterReactorPanel::ReactorKnobLookAndFeel& look, float p)
{
    juce::Slider slider;
    // The position goes in as the proportion p, so the slider stays at its defaults. The angles
    // run from 1.2 pi to 2.8 pi, a sweep of 288 degrees.
    const auto fills = orlune::test::ui::recordFills (60, 60,
                                                      [&] (juce::Graphics& g)
                                                      {
                                                          look.drawRotarySlider (
                                                              g, 0, 0, 60, 60, p, 1.2f * juce::MathConstants<float>::pi,
                                                              2.8f * juce::MathConstants<float>::pi, slider);
                                                      });
    // Calling back() on an empty list is undefined, so a knob that draws nothing gives the
    // transparent default colour, which matches none of the opaque dark-theme colours expected
    // below.
    return fills.empty() ? juce::Colour() : fills.back().fill.colour;
}
} // namespace

TEST_F (MasterReactorGalleryTest, KnobValueRunsFromGreenOverCyanToOrangeInDarkThemes)
{
    MasterReactorPanel::ReactorKnobLookAndFeel look;
    struct Case
    {
        float p;
        juce::Colour colour;
    };
    // These cases rely on a fresh look being in its dark state; the light palette is set further
    // down on the same object.
    for (const auto& c : {Case{0.0f, juce::Colour (0xFF00FF88u)}, Case{0.5f, juce::Colour (0xFF00E0FFu)},
                          Case{1.0f, juce::Colour (0xFFFF4400u)}})
        EXPECT_EQ (masterKnobPointerColour (look, c.p), c.colour) << c.p;
    // The colour runs in two stretches that meet at 0.5, so 0.25 is halfway along the first: an
    // even mix of green and cyan.
    EXPECT_EQ (masterKnobPointerColour (look, 0.25f),
               juce::Colour (0xFF00FF88u).interpolatedWith (juce::Colour (0xFF00E0FFu), 0.5f));

    // The light theme draws the value in the material's value colour.
    const auto light = buildMaterialsForDescriptor (orlune::test::ui::masterReactorTheme ("orlune.paper_lantern"));
    look.palette = light.macroReactor;
    look.isLightTheme = true;
    // In the dark look 0.8 lies between cyan and orange, so a dark run still in force would show
    // as a mismatch here.
    EXPECT_EQ (masterKnobPointerColour (look, 0.8f), light.macroReactor.orbAccent);
}

TEST_F (MasterReactorGalleryTest, MenuRowsAreSizedToTheirTextAndInactiveTextFades)
{
    MasterReactorPanel::ReactorMenuLookAndFeel look;
    look.loadTheme (registry().front());
    // The middle case's width is measured with the look's own font, so the expectation holds
    // whichever typeface the machine provides.
    const auto font = look.getPopupMenuFont();

    int w = 0, h = 0;
    struct Case
    {
        juce::String text;
        int standard, width, height;
    };
    const juce::String middle = "Scale to Monitor Size";
    // The short text gets the least width, 88, and the very long one stops at 360; between them a
    // row is its text width plus 54. A standard height of 16 is raised to 20, while 22 and 24 pass
    // through.
    for (const auto& c : {Case{"75%", 16, 88, 20}, Case{juce::String::repeatedString ("Hyper-Flux ", 20), 24, 360, 24},
                          Case{middle, 22, juce::roundToInt (font.getStringWidthFloat (middle)) + 54, 22}})
    {
        look.getIdealPopupMenuItemSize (c.text, false, c.standard, w, h);
        EXPECT_EQ (w, c.width) << c.text;
        EXPECT_EQ (h, c.height) << c.text;
    }
    // A separator takes half the standard height, rounded down, so 9 gives 4 just as 8 does. Its
    // width is fixed at 50.
    for (const auto& [standard, height] : {std::pair{8, 4}, std::pair{9, 4}, std::pair{10, 5}, std::pair{24, 12}})
    {
        look.getIdealPopupMenuItemSize ({}, true, standard, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, height) << standard;
    }

    // An inactive row is never highlighted and its text is at alpha 0x61.
    const juce::Rectangle<int> row (0, 0, 200, 24);
    const auto highlight = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The flags after the row are separator, active, highlighted, ticked and submenu. This row is
    // asked for as highlighted but inactive, the combination in which the highlight has to be left
    // out.
    const auto fills = orlune::test::ui::recordFills (
        200, 24,
        [&] (juce::Graphics& g)
        { look.drawPopupMenuItem (g, row, false, false, true, false, false, "Plasma Meter", {}, nullptr, nullptr); });
    for (const auto& fill : fills)
        EXPECT_FALSE (fill.isColour (highlight));
    const auto text = orlune::test::ui::recordText (
        200, 24,
        [&] (juce::Graphics& g)
        { look.drawPopupMenuItem (g, row, false, false, true, false, false, "Plasma Meter", {}, nullptr, nullptr); });
    // The recorded text has no space, so the name is looked for as one word. Stopping here when it
    // is missing keeps the loop below from passing on an empty list.
    ASSERT_TRUE (text.contains ("PlasmaMeter"));
    for (const auto& glyph : text.glyphs)
        EXPECT_EQ (glyph.colour.getAlpha(), 0x99);

    // A ticked row carries the accent bar.
    const auto ticked = orlune::test::ui::recordFills (
        200, 24,
        [&] (juce::Graphics& g)
        { look.drawPopupMenuItem (g, row, false, true, false, true, false, "100%", {}, nullptr, nullptr); });
    bool bar = false;
    // In a row 24 high, a bar from 6 with height 12 is centred. Other fills may surround it, so
    // one match is enough.
    for (const auto& fill : ticked)
        bar = bar || (fill.bounds == juce::Rectangle<float> (2.0f, 6.0f, 3.0f, 12.0f) &&
                      fill.isColour (look.materials.menu.accent));
    EXPECT_TRUE (bar);
}

// The master section in each state worth looking at, side by side, in a dark and the light
// theme: the Plasma Meter at -12 dB with a peak marker, the clip light and the readout over
// the knob; the closed shield; the Silk-Grain shield closed and half open; the Hyper-Flux
// Core. Plus the settings menu.
// The section's two captions are drawn whole, at 11 px or more, so their S reads as an S.
TEST_F (MasterReactorGalleryTest, CaptionsAreDrawnWholeAtElevenPixelsOrMore)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        orlune::test::ui::MasterReactorRig rig (*processor, orlune::test::ui::masterReactorTheme (key));
        rig.panel->setCurrentThemeKey (key);
        rig.openShieldAtRest();
        const auto texts = orlune::test::ui::measureTexts (*rig.panel);
        for (const char* caption : {"MASTER", "MACROS"})
        {
            SCOPED_TRACE (caption);
            const auto found = std::find_if (texts.begin(), texts.end(),
                                             [caption] (const auto& text) { return text.text == caption; });
            // The comparison is exact, so a shortened caption is not found. The test has to stop
            // then, because the end iterator must not be read for its height.
            ASSERT_NE (found, texts.end()) << "drawn whole";
            EXPECT_GE (found->height, 11.0f);
        }
    }
}

TEST_F (MasterReactorGalleryTest, MasterSectionGallery)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        const auto& row = orlune::test::ui::masterReactorTheme (key);
        // Wrapping one side in a juce::String compares the characters; two plain pointers would
        // compare addresses.
        const bool light = key == juce::String ("orlune.paper_lantern");
        // Declared before the rig, so the rig and its host are destroyed while the window still
        // exists.
        orlune::test::ui::HeadlessWindow window;
        window.setSize (90, 822);
        window.addToDesktop (0);
        window.setVisible (true);

        constexpr float scale = 2.0f;
        constexpr int shots = 5, gap = 12;
        // Five shots of 90 with six gaps of 12 make 522, so at scale 2 the board is 1044 by 1692
        // pixels.
        juce::Image board (juce::Image::ARGB, (int)scale * (shots * 90 + (shots + 1) * gap),
                           (int)scale * (822 + 2 * gap), true, juce::SoftwareImageType());
        juce::Graphics boardGraphics (board);
        boardGraphics.fillAll (light ? juce::Colour (0xFFD8D2CAu) : juce::Colour (0xFF050608u));
        int shot = 0;
        // Images are already at twice the size, so positions are scaled but the images are not.
        // The first lands at x 24 and the next at x 228.
        const auto place = [&] (const juce::Image& image)
        {
            boardGraphics.drawImageAt (image, (int)scale * (gap + shot * (90 + gap)), (int)scale * gap);
            ++shot;
        };

        orlune::test::ui::MasterReactorRig rig (*processor, row);
        window.addAndMakeVisible (rig.host);
        auto& panel = *rig.panel;
        panel.setCurrentThemeKey (key);
        const auto& materials = panel.getActiveThemeMaterials();

        // 1: the meter lit to -12 dB, its peak marker at -6 dB and the clip light; the readout
        // over the knob.
        rig.openShieldAtRest();
        rig.reading.rmsDb = {-12.0f, -14.0f};
        rig.reading.peakDb = {-6.0f, -7.5f};
        rig.reading.clipped = true;
        rig.tick();
        panel.masterKnob.setValue (-6.0);
        // The event belongs to the knob, so its position is in the knob's coordinates and the
        // panel has to convert it.
        panel.mouseMove (orlune::test::ui::mouseEventAt (panel.masterKnob, {20.0f, 20.0f}));
        ASSERT_TRUE (panel.currentHud().has_value());
        auto image = orlune::test::ui::paintToImage (panel, scale);
        place (image);
        const auto plate = materials.macroReactor.background;
        // Regions are in image pixels, twice the panel's units: this one is the panel area at 12,
        // 778, sized 66 by 16. More than 20 pixels unlike the plate count as a drawn caption.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {24, 1556, 132, 32}, plate), 20) << "MASTER";
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {32, 1600, 116, 32}, plate), 20) << "MACROS";
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 67, 90, juce::Colour (0xFFFF0000u), 2)) << "clip";
        if (!light)
        {
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 76, 1446, juce::Colour (0xFF008080u), 3));
        }
        // The box is in panel units and is scaled to the image, then shrunk by 4 pixels so that
        // its border cannot be taken for the text colour.
        const auto hud = panel.currentHud()->box * (int)scale;
        EXPECT_LT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, hud.reduced (4), plate),
                                                     materials.macroReactor.hudText),
                   60);

        // 2: the closed shield with the wordmark.
        panel.mouseExit (orlune::test::ui::mouseEventAt (panel, {0.0f, 0.0f}));
        panel.shieldClosed = true;
        panel.shieldLevel = 1.0f;
        image = orlune::test::ui::paintToImage (panel, scale);
        place (image);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {40, 88, 100, 28}, plate), 20) << "ORLUNE";

        // 3 and 4: the Silk-Grain shield, closed and half open.
        panel.requestSilkGrainSkinToggle();
        place (orlune::test::ui::paintToImage (panel, scale));
        panel.shieldClosed = false;
        panel.shieldLevel = 0.35f;
        place (orlune::test::ui::paintToImage (panel, scale));
        // The second toggle takes the skin off again, so the last shot shows the plain one.
        panel.requestSilkGrainSkinToggle();

        // 5: the Hyper-Flux Core, its swarm spread over seven voices.
        panel.setPayload (MasterReactorPanel::HyperFluxCore);
        // The switch runs later from the message loop, so ticks alone would not create the
        // visualiser.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&panel] { return panel.hyperUnisonViz != nullptr; }));
        rig.tick (200);
        // Panel ticks feed the swarm from the processor, so this input has to come after them or
        // it would be overwritten.
        panel.hyperUnisonViz->pushInput ({0.75f, 0.2f, 0.4f, 7, 0.6f, 0.2f, 0.4f});
        // Calling the animation's callback by hand advances it 90 steps without waiting for real
        // time.
        for (int i = 0; i < 90; ++i)
            panel.hyperUnisonViz->getAnimationTimer().timerCallback();
        image = orlune::test::ui::paintToImage (panel, scale);
        place (image);
        // The core pair: the light theme's value and ring colours, else cyan and orange; the
        // frame's corner arms show the second.
        const auto arm = image.getPixelAt (16, 3);
        EXPECT_EQ (arm.getGreen() < 0.45f * arm.getRed(), light) << arm.toDisplayString (true);
        // The swarm lies behind the wordmark here, not the plate, so the reference colour is
        // sampled from the same image at x 20, left of the region that starts at 40.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {40, 88, 100, 28},
                                                               juce::Colour (image.getPixelAt (20, 100)), 40),
                   20)
            << "ORLUNE over the swarm";

        // The theme key is part of both file names, so the second theme does not overwrite the
        // first one's pictures.
        orlune::test::ui::writeToGallery (board, "master-" + juce::String (key) + ".png");
        orlune::test::ui::PopupMenuPicture menu (panel.buildSettingsMenu(), 200, &panel.menuLookAndFeel);
        orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (menu, 2.0f),
                                          "master-menu-" + juce::String (key) + ".png");
    }
}
