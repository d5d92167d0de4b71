/*
 * Paints the sample editor's popup and its advanced dock off screen in two themes, writes the
 * pictures to the gallery and checks that text and traces really appear. The tests open a panel or
 * dock on the fixture's processor, bring it to a steady state, paint it once and count pixels that
 * stand out from their surroundings. Areas come from the components' own layout where possible and
 * are moved into picture coordinates; a few are fixed for the 1060 by 670 popup.
 */
#include "ui/sample/SampleEditorFixture.h"

#include "support/MessagePump.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_editor_gallery_test
{
class SampleEditorGallery : public orlune::test::ui::SampleEditorFixture
{
protected:
    // Loads slot 1 before each test. The processor lives as long as the suite, so TearDown empties
    // the slot again.
    void SetUp() override
    {
        processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("kick.wav", 2.5, 48000.0, 2),
                                         nullptr);
    }
    void TearDown() override { processor->clearSampleForOsc (1); }

    // Ink in an area: pixels far from the area's top-left pixel.
    static int inkIn (const juce::Image& picture, juce::Rectangle<int> area, int tolerance = 50)
    {
        // The top-left pixel has to be plain background. If the area began on a letter or border,
        // the background itself would be counted as ink, so callers shrink their areas to keep off
        // the edges.
        return orlune::test::ui::countPixelsDifferingFrom (picture, area,
                                                           picture.getPixelAt (area.getX(), area.getY()), tolerance);
    }

    // A decaying stereo tone, so the waveform and the thumbnail show a shape.
    static std::shared_ptr<const ORLUNE::Sampling::SampleAsset> decayingKick()
    {
        // The generator returns a pointer to a const asset, so the samples are changed in a copy.
        auto kick = std::make_shared<ORLUNE::Sampling::SampleAsset> (
            *orlune::test::ui::makeSineSampleAsset ("kick.wav", 2.5, 48000.0, 2));
        const int frames = kick->buffer.getNumSamples();
        // The gain falls from 1.8 to 1.8 * exp (-3), about 0.09, so the sine's 0.5 becomes 0.9 at
        // the start and about 0.045 at the end.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
                kick->buffer.setSample (c, i, kick->buffer.getSample (c, i) * 1.8f * std::exp (-3.0f * (float)i / (float)frames));
        // Updated by hand to match 0.5 * 1.8, as the copy still carries the sine's 0.5.
        kick->peak = 0.9f;
        return kick;
    }
};

// The popup at the page size, dock open on the loaded slot 1, in the first and the light row.
TEST_F (SampleEditorGallery, PaintsThePopupWithTheDockOpen)
{
    struct Case
    {
        std::size_t row;
        // The colour expected at pixel (1, 1), which shows that the row's theme reached the
        // popup's background.
        juce::uint32 corner;
    };
    for (const auto& c : {Case{0, 0xFF010204u}, Case{8, 0xFFEEE7DDu}})
    {
        const auto& descriptor = registry()[c.row];
        SCOPED_TRACE (descriptor.key);
        // Declared before the panel, so it is destroyed after the component that draws with it.
        CustomLookAndFeel themed;
        themed.loadTheme (descriptor);
        SampleEditorPanel panel (*processor, tree());
        panel.setLookAndFeel (&themed);
        panel.setSize (1060, 670);
        panel.open (1);
        panel.advancedDock.setCollapsed (false);
        // No tick may change the panel between this setup and the painting.
        panel.stopTimer();
        ASSERT_EQ (panel.advancedDock.slotState.status, MirewhelpAudioProcessor::SampleSlotUIState::Loaded);

        const auto picture = orlune::test::ui::paintToImage (panel);
        orlune::test::ui::writeToGallery (picture, "sample-editor-" + descriptor.key + ".png");
        EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 1, 1, juce::Colour (c.corner), 2));

        // Title, subtitle, the six buttons' texts and the dock's header and sections.
        EXPECT_GT (inkIn (picture, {160, 16, 180, 22}), 40);
        EXPECT_GT (inkIn (picture, {160, 40, 140, 12}), 20);
        // The casts give the list one pointer type, as the controls may be of different classes.
        for (juce::Button* button : {(juce::Button*)&panel.samplerButton, (juce::Button*)&panel.oscAButton,
                                     (juce::Button*)&panel.oscBButton, (juce::Button*)&panel.snapZeroToggle,
                                     (juce::Button*)&panel.fitButton, (juce::Button*)&panel.closeButton})
        {
            SCOPED_TRACE (button->getButtonText());
            const auto b = button->getBounds();
            // Looks only at a strip 10 px high in the middle of the button, at most 40 px wide and
            // clear of the border, so the text is counted and not the frame.
            EXPECT_GT (inkIn (picture, b.withSizeKeepingCentre (juce::jmin (b.getWidth() - 12, 40), 10)), 8);
        }
        // The dock's areas are relative to the dock, while the picture is of the whole panel, so
        // they are moved by the dock's position.
        const auto dockOrigin = panel.advancedDock.getPosition();
        const auto& dock = panel.advancedDock;
        EXPECT_GT (inkIn (picture, dock.headerArea.translated (dockOrigin.x, dockOrigin.y).reduced (18, 6)), 30);
        // The top 16 px of a section hold its heading, so a section with values but no title still
        // fails.
        for (const auto& area : {dock.viewStatusArea, dock.markersArea, dock.infoArea})
            EXPECT_GT (inkIn (picture, area.translated (dockOrigin.x, dockOrigin.y).withHeight (16).reduced (22, 2)),
                       10);
        // The End row, the last of the marker table.
        const auto endRow = juce::Rectangle<int> (dock.markersArea.getX() + 40, dock.markersArea.getBottom() - 40, 150, 16)
                                .translated (dockOrigin.x, dockOrigin.y);
        EXPECT_GT (inkIn (picture, endRow), 10);
        // Detaches the theme before either object goes out of scope; JUCE expects no component to
        // be using a LookAndFeel when it is destroyed.
        panel.setLookAndFeel (nullptr);
    }
}

// The open dock alone, tall enough for the analyzer's energy trace.
TEST_F (SampleEditorGallery, PaintsTheOpenDockWithItsTrace)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        CustomLookAndFeel themed;
        themed.loadTheme (descriptor);
        SampleAdvancedDock dock (*processor, tree());
        dock.setLookAndFeel (&themed);
        dock.setSize (252, 800);
        dock.setCollapsed (false);
        // There is no panel around the dock to refresh it, so the test fetches the slot's state
        // itself.
        dock.refreshFromProcessor();
        // Without a trace in the facts there would be no stroke to find, so the test stops before
        // it paints.
        ASSERT_TRUE (dock.effectiveFacts().hasTrace);

        const auto picture = orlune::test::ui::paintToImage (dock);
        orlune::test::ui::writeToGallery (picture, "sample-dock-" + descriptor.key + ".png");
        ASSERT_GE (dock.analyzerArea.getHeight(), 64);
        // Has to come before material(), so that the colour is read for this dock's theme and not
        // for one used earlier.
        SamplerStyle::syncFromComponent (dock);
        const auto trace = SamplerStyle::material().waveStroke;
        // Cuts off the top, bottom and sides of the analyzer, so the stroke's colour is looked for
        // inside the chamber and not in its labels or frame.
        const auto chamber = dock.analyzerArea.withTrimmedTop (30).withTrimmedBottom (50).reduced (20, 0);
        // The stroke is translucent: near its colour, far from the dark chamber.
        EXPECT_LT (orlune::test::ui::nearestDistance (picture, chamber, trace), 80);
        dock.setLookAndFeel (nullptr);
    }
}
// The popup at the page size with "kick.wav" in the selected slot 1 and slot 2 empty, in the
// first and the light row.
TEST_F (SampleEditorGallery, PaintsALoadedAndAnEmptyBay)
{
    // Replaces the plain sine from SetUp, which would paint as an even block.
    processor->setSampleAssetForOsc (1, decayingKick(), nullptr);
    processor->clearSampleForOsc (2);
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        CustomLookAndFeel themed;
        themed.loadTheme (descriptor);
        SampleEditorPanel panel (*processor, tree());
        panel.setLookAndFeel (&themed);
        panel.setSize (1060, 670);
        panel.open (1);
        panel.stopTimer();
        auto& loaded = panel.bayA;
        auto& empty = panel.bayB;
        // The peaks arrive from the cache's thread. Painting earlier would show the loaded bay
        // without its waveform.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return loaded.peakCache.isReady(); }));
        ASSERT_EQ (loaded.slotState.status, MirewhelpAudioProcessor::SampleSlotUIState::Loaded);
        ASSERT_EQ (empty.slotState.status, MirewhelpAudioProcessor::SampleSlotUIState::Empty);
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
            // Works out the cartridge's rows from the bay's own identity area and button position,
            // so the checks move along when the layout does.
            const auto layout = SampleEditorBay::layoutCartridge (bay->identityArea.toFloat(),
                                                                  (float)bay->classicButton.getY());
            // Built by hand, 4 px to the right of the badge; the state word is looked for 20 px
            // below it.
            const auto title = juce::Rectangle<int> ((int)layout.badge.getRight() + 4, (int)layout.content.getY(), 50, 18);
            // Run for both bays, so the empty one must also fill its name and facts rows with
            // text. The tolerance is 30 in place of 50, which also counts text that is closer to
            // its background.
            for (const auto& area : {title, title.translated (0, 20).withHeight (12), layout.chip.toNearestInt().reduced (8, 2),
                                     layout.name.withHeight (13), layout.facts.withHeight (12)})
                EXPECT_GT (inkIn (picture, area.translated (origin.x, origin.y), 30), 12) << area.toString();
        }
        for (juce::Component* control :
             {(juce::Component*)&loaded.loadButton, (juce::Component*)&loaded.replaceButton,
              (juce::Component*)&loaded.locateButton, (juce::Component*)&loaded.clearButton,
              (juce::Component*)&loaded.modeDropdown, (juce::Component*)&loaded.directionToggle})
        {
            const auto b = control->getBounds().translated (loaded.getX(), loaded.getY());
            // Takes the middle 10 px of the control, at most 30 wide. DIR's 52 px, for instance,
            // give jmin (42, 30) = 30.
            EXPECT_GT (inkIn (picture, b.withSizeKeepingCentre (juce::jmin (b.getWidth() - 10, 30), 10)), 6)
                << b.toString();
        }
        // The rail's titles, left-justified.
        for (auto* label : {&loaded.modeLabel, &loaded.directionLabel, &loaded.rootLabel})
            EXPECT_GT (inkIn (picture, label->getBounds().translated (loaded.getX(), loaded.getY()).withWidth (22), 30), 6)
                << label->getText();
        // The root box's note name in its text box.
        const auto root = loaded.rootNoteSlider.getBounds().translated (loaded.getX(), loaded.getY());
        // Takes the left 44 px of the root box and then the 30 by 10 px in their middle, away from
        // the box's outline and its right-hand part.
        EXPECT_GT (inkIn (picture, root.withWidth (44).withSizeKeepingCentre (30, 10)), 6);
        panel.setLookAndFeel (nullptr);
    }
}
} // namespace sample_editor_gallery_test
