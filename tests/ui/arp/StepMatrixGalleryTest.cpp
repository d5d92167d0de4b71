#include "ui/arp/StepMatrixFixture.h"

#include "ui/arp/StepFocusLanes.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"

// Rows 1 and 9: coloured steps after the engine played four of them, two selected, the
// newest step's pulse and the playhead flash, focus lane H-V with its axes, and the footer's
// captions, all readable.
TEST_F (StepMatrixFixture, GalleryShowsAPlayingPattern)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        CustomLookAndFeel look;
        look.loadTheme (descriptor);
        matrix->setLookAndFeel (&look);
        matrix->colourSteps = true;
        matrix->focusLane = StepFocusLanes::humanizeVelocity;
        setReal ("ARP_STEP_6", 0.0f);
        for (int i = 0; i < 16; ++i)
            setReal ("arpStepHVel_" + juce::String (i), 0.02f * (float)((i * 5) % 17 - 8));
        playing.arpSteps[5].on = false;
        for (int i = 0; i < 16; ++i)
            playing.arpSteps[(size_t)i].velocity = 0.35f + 0.04f * (float)i;
        matrix->selectedSteps.clear();
        matrix->selectedSteps.addRange ({1, 3});
        matrix->flashStep = -1;
        blockStart = 0.0;
        playSteps ({48, 55, 60, 64, 67}, 4);

        const auto picture = orlune::test::ui::paintToImage (*matrix);
        orlune::test::ui::writeToGallery (picture, "step-matrix-" + descriptor.key + ".png");
        EXPECT_EQ (matrix->flashLevel, 1.0f);

        // Captions, the axis labels of step 1 and the value texts carry readable ink.
        struct Text
        {
            const char* what;
            juce::Rectangle<int> area;
        };
        for (const auto& t : {Text{"STEP FOCUS", {28, 435, 60, 14}}, Text{"UTILITY", {900, 418, 40, 10}},
                              Text{"+20", {60, 266, 14, 10}}, Text{"-20", {60, 365, 14, 10}},
                              Text{"value", {24, 380, 46, 18}}})
        {
            SCOPED_TRACE (t.what);
            const auto plate = picture.getPixelAt (t.area.getX() - 2, t.area.getY() - 1);
            EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (picture, t.area, plate), plate), 3.0);
        }
        matrix->setLookAndFeel (nullptr);
    }
}
