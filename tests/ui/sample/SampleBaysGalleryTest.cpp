/*
 * Paints the whole popup under two themes, stores each picture in the gallery and checks that the
 * expected places hold ink. The sample is loaded once and a new panel is built per theme. Areas
 * are taken from the bays' own layout, in bay coordinates, and shifted by the bay's position to
 * find them in the popup's picture.
 */
#include "ui/sample/SampleBayFixture.h"

#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_bays_gallery_test
{
class SampleBaysGallery : public orlune::test::ui::SampleBayFixture
{
protected:
    // Ink in an area: pixels far from the area's top-left pixel.
    static int baysInkIn (const juce::Image& picture, juce::Rectangle<int> area, int tolerance = 50)
    {
        // The top-left pixel stands for the background, so callers pick areas whose corner is
        // clear of text and rims.
        return orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY()),
                                                           tolerance);
    }

    // A decaying stereo tone, so the waveform and the thumbnail show a shape.
    static std::shared_ptr<const ORLUNE::Sampling::SampleAsset> decayingKick()
    {
        // Copied into a new asset so that the samples can be changed before it is handed out as
        // const.
        auto kick = std::make_shared<ORLUNE::Sampling::SampleAsset> (
            *orlune::test::ui::makeSineSampleAsset ("kick.wav", 2.5, 48000.0, 2));
        const int frames = kick->buffer.getNumSamples();
        // The gain falls from 1.8 at the start through about 0.40 halfway to about 0.09 at the
        // end.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                kick->buffer.setSample (c, i, kick->buffer.getSample (c, i) * 1.8f * std::exp (-3.0f * (float)i / (float)frames));
        // Set by hand, because the copied value described the tone before it was rescaled.
        kick->peak = 0.9f;
        return kick;
    }
};

// The popup at the page size with "kick.wav" in the selected slot 1 and slot 2 empty, in the
// first and the light row.
TEST_F (SampleBaysGallery, PaintsALoadedAndAnEmptyBay)
{
    processor->setSampleAssetForOsc (1, decayingKick(), nullptr);
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        // Declared before the panel, so it outlives the panel that points to it.
        CustomLookAndFeel themed;
        themed.loadTheme (descriptor);
        SampleEditorPanel panel (*processor, tree());
        panel.setLookAndFeel (&themed);
        panel.setSize (1060, 670);
        panel.open (1);
        panel.stopTimer();
        auto& loaded = panel.bayA;
        auto& empty = panel.bayB;
        // The waveform needs the peaks, which arrive through messages, so the picture is taken
        // after they are ready.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return loaded.peakCache.isReady(); }));
        ASSERT_EQ (loaded.slotState.status, Status::Loaded);
        ASSERT_EQ (empty.slotState.status, Status::Empty);
        EXPECT_EQ (loaded.modeDropdown.getText(), "GATE");
        EXPECT_EQ (loaded.directionToggle.getButtonText(), "FWD");
        EXPECT_EQ (loaded.rootNoteSlider.getTextFromValue (loaded.rootNoteSlider.getValue()), "C3");

        const auto picture = orlune::test::ui::paintToImage (panel);
        orlune::test::ui::writeToGallery (picture, "sample-bays-" + descriptor.key + ".png");

        // The cartridges' title, state word, chip, name and facts rows; then the rail's texts.
        for (auto* bay : {&loaded, &empty})
        {
            SCOPED_TRACE (bay->slot);
            const auto origin = bay->getPosition();
            // Calls the same layout function with the top of the classic button as the switch's y,
            // so the areas follow any change in the layout.
            const auto layout = SampleEditorBay::layoutCartridge (bay->identityArea.toFloat(),
                                                                  (float)bay->classicButton.getY());
            const auto title = juce::Rectangle<int> ((int)layout.badge.getRight() + 4, (int)layout.content.getY(), 50, 18);
            // The state word is sought 20 px below the title in a 12 px row. The chip is reduced
            // by 8 and 2 to keep its rim out of the count.
            for (const auto& area : {title, title.translated (0, 20).withHeight (12), layout.chip.toNearestInt().reduced (8, 2),
                                     layout.name.withHeight (13), layout.facts.withHeight (12)})
                EXPECT_GT (baysInkIn (picture, area.translated (origin.x, origin.y), 30), 12) << area.toString();
        }
        for (juce::Component* control :
             {(juce::Component*)&loaded.loadButton, (juce::Component*)&loaded.replaceButton,
              (juce::Component*)&loaded.locateButton, (juce::Component*)&loaded.clearButton,
              (juce::Component*)&loaded.modeDropdown, (juce::Component*)&loaded.directionToggle})
        {
            // A centred strip 10 px high and at most 30 wide avoids the control's edges: a 52 px
            // button gives 30, a 36 px one gives 26.
            const auto b = control->getBounds().translated (loaded.getX(), loaded.getY());
            EXPECT_GT (baysInkIn (picture, b.withSizeKeepingCentre (juce::jmin (b.getWidth() - 10, 30), 10)), 6)
                << b.toString();
        }
        // The rail's titles, left-justified.
        for (auto* label : {&loaded.modeLabel, &loaded.directionLabel, &loaded.rootLabel})
            EXPECT_GT (baysInkIn (picture, label->getBounds().translated (loaded.getX(), loaded.getY()).withWidth (22), 30), 6)
                << label->getText();
        // The root box's note name in its text box.
        const auto root = loaded.rootNoteSlider.getBounds().translated (loaded.getX(), loaded.getY());
        // The left 44 px hold the text; the strip centred in them runs from 7 to 37 px.
        EXPECT_GT (baysInkIn (picture, root.withWidth (44).withSizeKeepingCentre (30, 10)), 6);
        // Cleared before the panel is destroyed, so that it no longer refers to the look-and-feel.
        panel.setLookAndFeel (nullptr);
    }
}
} // namespace sample_bays_gallery_test
