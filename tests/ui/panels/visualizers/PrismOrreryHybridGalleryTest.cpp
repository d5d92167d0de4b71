/*
 * Paints the host in five set-ups and two themes onto one sheet, written out as a gallery image,
 * and checks by pixel counts that the caption and the metrics text are drawn. A fixture builds and
 * settles one host per cell, and its picture is copied onto the sheet before the fixture goes. The
 * clock moves only when the fixture steps it, so two paints in a row differ by nothing but the
 * state changed between them.
 */
#include "ClassicVisualizerFixture.h"
#include "atlas/AtlasTestFixtures.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using GalleryHostMode = PrismOrreryHybrid::HostMode;

// One host of the sheet, shown at 170 x 170 on its own stepped clock and fed a busy
// oscillator for a second.
struct GalleryHost
{
    // The members below are already built, and the host shown, when this body runs, so theme, mode
    // and flags reach a host that is on screen.
    GalleryHost (const OrluneUI::ThemeMaterials& materials, GalleryHostMode mode, bool forge, bool atlas)
    {
        host.applyThemeMaterials (materials);
        host.setHostMode (mode);
        host.setForgeActive (forge);
        if (atlas)
        {
            host.setWavetableAtlasEnabled (true);
            auto& view = host.getWavetableAtlas();
            view.setAtlasPreview (orlune::test::atlas::makeRealPreview (orlune::test::atlas::Class::Structured, 0.6f,
                                                                        0.7f, 16, 64));
            WavetableAtlasVisualizerTestAccess::diagnostics (view).metricsOverlay = true;
        }
        auto& impl = host.getImpl();
        const auto record = orlune::test::classicviz::busyRecord();
        const auto saw = orlune::test::classicviz::sawCycle();
        // The timers are called by hand after one shared clock step, so the host and its pictures
        // see the same time. Sixty steps of 16 ms make 960 ms.
        for (int i = 0; i < 60; ++i)
        {
            time.advance (16.0);
            host.updateTelemetry (record, saw);
            impl.mandala.timerCallback();
            impl.hexMandala.getAnimationTimer().timerCallback();
            impl.orrery.timerCallback();
            impl.timerCallback();
        }
        // This has to follow the loop: switching forge on starts a caption that ends on its 42nd
        // tick, so after 60 ticks there would be none left to paint.
        if (forge)
        {
            // The caption half way through its fade.
            impl.ghostActive = true;
            impl.ghostTime = 0.35f;
        }
    }

    // Order matters: the host reads this clock, and the picture showing the host is destroyed
    // before both.
    orlune::test::classicviz::SteppedClock time;
    PrismOrreryHybrid host{time.clock()};
    orlune::test::classicviz::ShownPicture shown{host};
};

juce::Image paintHostFrameOnly (PrismOrreryHybrid::Impl& impl)
{
    juce::Image image (juce::Image::ARGB, impl.getWidth(), impl.getHeight(), true);
    juce::Graphics g (image);
    // Calling `paint` directly draws the component itself and not its children, so the pictures
    // that would cover the caption are absent.
    impl.paint (g);
    return image;
}

TEST (PrismOrreryHybridGallery, HostModesInTheDefaultAndTheLightTheme)
{
    const OrluneUI::ThemeMaterials dark;
    const auto light = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    ASSERT_EQ (light.shell.tone, 1);

    struct Column
    {
        const char* caption;
        GalleryHostMode mode;
        bool forge, atlas;
    };
    const Column columns[] = {{"VA", GalleryHostMode::VirtualAnalog, false, false},
                              {"WT", GalleryHostMode::Wavetable, false, false},
                              {"WT + Dedav (caption fading)", GalleryHostMode::Wavetable, true, false},
                              {"Sample", GalleryHostMode::Sample, false, false},
                              {"Atlas + metrics", GalleryHostMode::Wavetable, false, true}};
    // A cell is the 170 px picture plus 20 px of gap, so the sheet is 6 x 190 + 10 = 1150 wide and
    // 2 x 210 = 420 high.
    constexpr int cell = 190, caption = 20;
    // A sixth column shows the Dedav host's own layer, whose caption the pictures cover.
    juce::Image sheet (juce::Image::ARGB, 6 * cell + 10, 2 * (cell + caption), true, juce::SoftwareImageType());
    juce::Graphics g (sheet);

    int row = 0;
    for (const auto* materials : {&dark, &light})
    {
        const int y = row * (cell + caption);
        g.setColour (materials->shell.background);
        g.fillRect (0, y, sheet.getWidth(), cell + caption);
        int x = 10;
        for (const auto& column : columns)
        {
            SCOPED_TRACE (juce::String (column.caption) + (row == 0 ? " dark" : " light"));
            GalleryHost fixture (*materials, column.mode, column.forge, column.atlas);
            auto& impl = fixture.host.getImpl();
            const auto picture = orlune::test::ui::paintToImage (fixture.host);
            g.drawImageAt (picture, x, y + 10);
            g.setColour (materials->shell.textPrimary);
            g.setFont (OrluneFonts::regular (13.0f));
            g.drawText (column.caption, juce::Rectangle<int> (x - 10, y + 10 + 172, cell, caption),
                        juce::Justification::centred);

            if (column.forge)
            {
                // The same layer with and without its caption, with no clock step between, so the
                // pixels that differ are the letters. The flag is put back afterwards, leaving the
                // host as it was.
                const auto layer = paintHostFrameOnly (impl);
                impl.ghostActive = false;
                const auto withoutCaption = paintHostFrameOnly (impl);
                impl.ghostActive = true;
                int captionPixels = 0;
                // A box of 70 x 30 px about the centre (85, 85).
                for (int py = 70; py < 100; ++py)
                    for (int px = 50; px < 120; ++px)
                        if (orlune::test::ui::colourDistance (layer.getPixelAt (px, py), withoutCaption.getPixelAt (px, py)) > 60)
                            ++captionPixels;
                EXPECT_GT (captionPixels, 80) << "the caption's letters";
                g.drawImageAt (layer, 5 * cell + 10, y + 10);
                g.setColour (materials->shell.textPrimary);
                g.drawText ("Dedav host layer", juce::Rectangle<int> (5 * cell, y + 10 + 172, cell, caption),
                            juce::Justification::centred);
            }
            if (column.atlas)
            {
                const auto& view = fixture.host.getWavetableAtlas();
                const auto layout = WavetableAtlasVisualizerTestAccess::makeMetricsOverlayLayout (
                    WavetableAtlasVisualizerTestAccess::makeViewport (view).bounds);
                const auto offset = view.getPosition();
                // The layout is in the atlas view's own coordinates and the picture in the host's,
                // hence the offset. A pixel 4 px in from the panel's lower left corner gives the
                // plate's colour, and text is counted as pixels unlike it, so that spot must stay
                // free of letters.
                const auto plate = picture.getPixelAt (offset.x + (int)layout.panel.getX() + 4,
                                                       offset.y + (int)layout.panel.getBottom() - 4);
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, layout.text + offset, plate), 50)
                    << "the metrics text is drawn";
            }
            x += cell;
        }
        ++row;
    }
    orlune::test::ui::writeToGallery (sheet, "host-modes.png");
}
} // namespace
