#include "presets/PresetManager.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/SmallParameterTree.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using OrluneUI::contrastRatio;
using orlune::test::ui::mostContrasting;
using orlune::test::ui::paintToImage;

TEST (ColourContrast, RatiosFollowTheLuminanceFormulaAndTheBestInkIsComposited)
{
    struct Case
    {
        juce::uint32 a, b;
        float ratio;
    };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 21.0f},
        {0xFFFFFFFF, 0xFF000000, 21.0f},
        {0xFF777777, 0xFFFFFFFF, 4.48f},
        {0xFFD86A00, 0xFFD86A00, 1.0f},
        {0x00FFFFFF, 0xFF000000, 21.0f}, // alpha is not looked at
    };
    for (const auto& c : cases)
        EXPECT_NEAR (contrastRatio (juce::Colour (c.a), juce::Colour (c.b)), c.ratio, 0.01f)
            << juce::String::toHexString (c.a) << " on " << juce::String::toHexString (c.b);

    // A translucent candidate counts as what it looks like on the plate.
    const juce::Colour plate (0xFF202020);
    EXPECT_EQ (OrluneUI::readableInk (plate, {juce::Colours::white.withAlpha (0.1f), juce::Colour (0xFFB0B0B0)}),
               juce::Colour (0xFFB0B0B0));
    EXPECT_EQ (OrluneUI::readableInk (plate, {juce::Colours::white.withAlpha (0.5f)}),
               plate.overlaidWith (juce::Colours::white.withAlpha (0.5f)));
}

// An ink that reads is kept as it is, alpha and all; one that falls short moves away from the
// plate (lighter on a dark plate, darker on a light one) just far enough, keeping its hue.
TEST (ColourContrast, AnInkShortOfTheLineMovesJustFarEnoughToReachIt)
{
    struct Case
    {
        juce::uint32 ink, plate;
        float minimum;
        bool kept;
    };
    const Case cases[] = {
        {0xFFD86A00, 0xFF12141A, 4.5f, true},  // 5.2:1 already
        {0x80FFFFFF, 0xFF05060A, 4.5f, true},  // translucent, 5.3:1 as it looks
        {0xFFD86A00, 0xFF27292E, 4.5f, false}, // 4.15:1: lighter
        {0xD9D86A00, 0xFF12141A, 4.5f, false}, // 4.08:1 once composited
        {0xFF808080, 0xFFF5F3EF, 4.5f, false}, // 3.6:1 on a light plate: darker
        {0xFFC8102E, 0xFF101010, 7.0f, false},
        {0xFFFFFFFF, 0xFFA9733F, 4.5f, false},  // white cannot reach it on a mid plate: black can
        {0xFF777777, 0xFF777777, 21.0f, false}, // out of reach: as far as it goes
        {0x00FFFFFF, 0xFF101010, 4.5f, true},   // draws nothing, and keeps doing so
    };
    for (const auto& c : cases)
    {
        const juce::Colour ink (c.ink), plate (c.plate);
        SCOPED_TRACE (ink.toDisplayString (true) + " on " + plate.toDisplayString (false));
        const auto reached = OrluneUI::inkReaching (ink, plate, c.minimum);
        if (c.kept)
        {
            EXPECT_EQ (reached, ink);
            continue;
        }
        EXPECT_TRUE (reached.isOpaque());
        if (c.minimum > 20.0f)
        {
            const bool whiteReadsBetter = contrastRatio (juce::Colours::white, plate) > contrastRatio (juce::Colours::black, plate);
            EXPECT_EQ (reached, whiteReadsBetter ? juce::Colours::white : juce::Colours::black);
            continue;
        }
        const float ratio = contrastRatio (reached, plate);
        EXPECT_GE (ratio, c.minimum);
        if (ink == juce::Colours::white)
        {
            EXPECT_EQ (reached, juce::Colours::black);
            continue;
        }
        EXPECT_LT (ratio, c.minimum + 0.25f) << "no further than needed";
        EXPECT_NEAR (reached.getHue(), ink.getHue(), 0.03f);
    }

    // Over the two ends of a gradient, the ink reads on both.
    const juce::Colour top (0xFF2C2E33), bottom (0xFF1D1F23);
    const auto overBoth = OrluneUI::inkReaching (juce::Colour (0xFFD86A00), {top, bottom}, 4.5f);
    EXPECT_GE (contrastRatio (overBoth, top), 4.5f);
    EXPECT_GE (contrastRatio (overBoth, bottom), 4.5f);
}


// Every theme the user can choose, drawn and measured: the lit page button's caption on its
// plate, the caption of an active toggle on its fill, and a linear slider's value track on
// its groove each stand out by at least 3:1. The pictures go to theme-contrast.png.
TEST (ThemeContrast, LitAndActiveCaptionsAndSliderTracksReadInEveryBaseTheme)
{
    orlune::test::ui::SmallParameterTree tree;
    const auto presetRoot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("contrast-presets", {});
    auto presets = std::make_unique<PresetManager> (tree.parameters, presetRoot);

    constexpr int rowHeight = 80; // the header, and below it the toggle and the slider
    juce::Image gallery (juce::Image::ARGB, 1235, rowHeight * (int)registry().size(), true);
    juce::Graphics galleryGraphics (gallery);
    int galleryRow = 0;

    for (const auto& row : registry())
    {
        if (row.overlaySkin)
            continue;
        SCOPED_TRACE (row.key);
        const int top = rowHeight * galleryRow++;
        galleryGraphics.setColour (row.theme.background);
        galleryGraphics.fillRect (0, top + 40, gallery.getWidth(), rowHeight - 40);

        HeaderPanel header (*presets);
        header.setBounds (0, 0, 1235, 40);
        header.applyThemeDescriptor (row);
        header.setActivePage (0);
        const auto headerPicture = paintToImage (header);
        galleryGraphics.drawImageAt (headerPicture, 0, top);
        const auto lit = header.synthButton.getBounds();
        const auto plate = headerPicture.getPixelAt (lit.getX() + 4, lit.getCentreY());
        EXPECT_GE (contrastRatio (mostContrasting (headerPicture, lit.reduced (4, 6), plate), plate), 3.0f)
            << "lit page caption";

        CustomLookAndFeel lookAndFeel;
        lookAndFeel.loadTheme (row);

        juce::ToggleButton toggle ("ACTIVE");
        toggle.setLookAndFeel (&lookAndFeel);
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.setSize (120, 30);
        const auto togglePicture = paintToImage (toggle);
        galleryGraphics.drawImageAt (togglePicture, 18, top + 44);
        const auto fill = togglePicture.getPixelAt (5, 15);
        EXPECT_GE (contrastRatio (mostContrasting (togglePicture, {20, 6, 80, 18}, fill), fill), 3.0f)
            << "active toggle caption";
        toggle.setLookAndFeel (nullptr);

        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setSize (200, 20);
        const auto sliderPicture = paintToImage (slider);
        galleryGraphics.drawImageAt (sliderPicture, 160, top + 49);
        const auto track = sliderPicture.getPixelAt (50, 10);
        const auto groove = sliderPicture.getPixelAt (150, 10);
        EXPECT_GE (contrastRatio (track, groove), 3.0f) << "linear slider track on its groove";
        EXPECT_GE (contrastRatio (track, row.theme.background), 3.0f) << "linear slider track on the page";
        slider.setLookAndFeel (nullptr);
    }
    orlune::test::ui::writeToGallery (gallery.getClippedImage ({0, 0, 1235, rowHeight * galleryRow}),
                                      "theme-contrast.png");
    presets.reset();
    presetRoot.deleteRecursively();
}
} // namespace
