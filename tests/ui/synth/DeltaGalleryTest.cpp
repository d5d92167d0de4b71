#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/DeltaSectionFixture.h"

#include <gtest/gtest.h>

namespace
{
using Reason = MirewhelpAudioProcessorEditor::ThemeApplyReason;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::nearestDistance;
using orlune::test::ui::paintToImage;

constexpr float scale = 2.0f; // the sheet is drawn at twice the logical size
constexpr int tile = 160;     // logical size of one cell, caption included
const char* const waveNames[] = {"Sine", "Triangle", "Saw", "Square", "Noise (White)", "Noise (Pink)"};

class DeltaGallery : public DeltaSectionTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // Draws `picture` (painted at the sheet's scale) into the cell at (column, row) on the
    // page background, with a caption below it in the theme's text colour.
    void place (juce::Graphics& g, const juce::Image& picture, int column, int row, const juce::String& caption)
    {
        const int x = (int)((float)(column * tile + 10) * scale), y = (int)((float)(row * tile + 10) * scale);
        g.drawImageAt (picture, x, y);
        g.setColour (textColour);
        g.setFont (OrluneFonts::regular (11.0f * scale));
        g.drawText (caption, x, y + picture.getHeight() + (int)(2 * scale), (int)(140 * scale), (int)(14 * scale),
                    juce::Justification::centredLeft, false);
    }

    juce::Colour textColour;
};

// Both sections at the two sizes of the synth page, the core at energy 0, 0.5 and 1, the
// routing block with its Rajdhani captions, and the stepper with each of the six waves, on
// the theme's page background.
TEST_P (DeltaGallery, BothSectionsInTheTheme)
{
    const auto& row = *ThemeManager::findThemeByKey (GetParam());
    editor->applyThemeByKey (row.key, Reason::UserChoice, false);
    const auto materials = buildMaterialsForDescriptor (row);
    const auto page = row.theme.background;
    textColour = materials.shell.textPrimary;

    setParameter ("DELTA_RATIO", 4.0f);
    setParameter ("DELTA_AMOUNT", 0.6f);
    setParameter ("DELTA_FEEDBACK", 0.8f);
    for (auto [id, depth] :
         {std::pair{"FM_DEPTH_A_B", 1.0f}, {"FM_DEPTH_B_A", 2.5f}, {"FM_DEPTH_D_A", 0.5f}, {"FM_DEPTH_D_B", 3.5f}})
        setParameter (id, depth);

    auto sheet = juce::Image (juce::Image::ARGB, (int)(4 * tile * scale), (int)(3 * tile * scale), true);
    juce::Graphics g (sheet);
    g.fillAll (page);

    const float energies[] = {0.0f, 0.5f, 1.0f};
    juce::Image coreAt140[3];
    for (int r = 0; r < 2; ++r)
    {
        const int size = r == 0 ? 120 : 140;
        auto& section = makeCore (size);
        for (int i = 0; i < 3; ++i)
        {
            section.energy = energies[i];
            const auto picture = paintToImage (section, scale);
            place (g, picture, i, r, "Core " + juce::String (size) + ", energy " + juce::String (energies[i], 1));
            if (size == 140)
                coreAt140[i] = picture;
        }
        sliderAttachments.clear();
        core.reset();
    }

    // The glow: the core's centre brightens with energy; the stepper's glyph is the accent.
    const auto palette = DeltaLookAndFeel::DeltaMaterialPalette::forMaterials (materials);
    const int centre = (int)(70 * scale);
    EXPECT_GT (orlune::test::ui::colourDistance (coreAt140[2].getPixelAt (centre, centre + 40),
                                                 coreAt140[0].getPixelAt (centre, centre + 40)),
               30);

    juce::Image routingPictures[2];
    for (int r = 0; r < 2; ++r)
    {
        const int size = r == 0 ? 120 : 140;
        auto& section = makeRouting (size, size);
        routingPictures[r] = paintToImage (section, scale);
        place (g, routingPictures[r], 3, r, "Routing " + juce::String (size));

        // The three captions on the page are drawn in the label colour, centred 4 px below
        // their knobs, so the ink must stand out from the page; the one on the chassis (B-A)
        // takes an ink that reads on the chassis' core.
        const auto ink = page.overlaidWith (palette.labelText.withAlpha ((juce::uint8)0xE6));
        EXPECT_GT (orlune::test::ui::colourDistance (ink, page), 100) << "captions readable on the page";
        for (auto* knob : {section.abKnob.get(), section.baKnob.get(), section.daKnob.get(), section.dbKnob.get()})
        {
            const auto area =
                (juce::Rectangle<int> (knob->getX(), knob->getBottom(), knob->getWidth(), 9).toFloat() * scale)
                    .toNearestInt();
            if (knob == section.baKnob.get())
                EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (routingPictures[r], area, palette.coreBottom),
                                                    palette.coreBottom),
                           3.0f)
                    << knob->getName();
            else
                EXPECT_LT (nearestDistance (routingPictures[r], area, ink), 40) << knob->getName();
        }
        sliderAttachments.clear();
        routing.reset();
    }

    // The six waves on the stepper of a 140 core, drawn larger.
    auto& section = makeCore (140);
    auto& stepper = *section.waveStepper;
    stepper.setSize (60, 60);
    for (int wave = 0; wave < 6; ++wave)
    {
        stepper.waveIndex = wave;
        const auto picture = paintToImage (stepper, scale);
        const int x = (int)((float)(wave * 100 + 10) * scale), y = (int)((float)(2 * tile + 20) * scale);
        g.drawImageAt (picture, x, y);
        g.setColour (textColour);
        g.setFont (OrluneFonts::regular (11.0f * scale));
        g.drawText (juce::String (wave) + " " + waveNames[wave], x, y + picture.getHeight() + (int)(2 * scale),
                    (int)(96 * scale), (int)(14 * scale), juce::Justification::centredLeft, false);
        EXPECT_LT (nearestDistance (picture, picture.getBounds().reduced ((int)(14 * scale)), palette.primaryAccent), 8)
            << waveNames[wave];
    }
    stepper.waveIndex = 6;
    const auto none = paintToImage (stepper, scale);
    EXPECT_GT (nearestDistance (none, none.getBounds().reduced ((int)(16 * scale)), palette.primaryAccent), 60)
        << "no glyph for an index outside the six";

    const auto file = orlune::test::ui::writeToGallery (sheet, "delta-" + row.key + ".png");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_GT (countPixelsDifferingFrom (sheet, {0, 0, sheet.getWidth(), (int)(tile * scale)}, page), 1000);
}

INSTANTIATE_TEST_SUITE_P (Themes, DeltaGallery, ::testing::Values ("orlune.ember_night", "orlune.paper_lantern"));
} // namespace
