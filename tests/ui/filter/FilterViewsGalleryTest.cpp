/*
 * Paints the dual filter page, two linked filter displays and the synth page's filter section off
 * screen, saves the pictures to the gallery and checks pixels in them. The fixture gives both
 * filters known settings on the open editor's processor. The tests then run the same checks under
 * a dark and a light theme, with the theme in place before the picture is taken. Text is detected
 * by counting pixels that differ from a region's corner pixel, accents by colour distance. The
 * rectangles belong to fixed page sizes, so a layout change means changing them too.
 */
#include "processor/PluginProcessor.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/filter/FilterDisplay.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "support/MessagePump.h"
#include "ui/filter/FilterPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class FilterViewsGallery : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // The inherited set-up comes first because the lines after it work on the processor that
        // comes from the base fixture.
        OpenEditorTestFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        // The two filters differ in type, cutoff (1000 against 3000) and resonance (0.6 against
        // 0.3), so content drawn for one cannot pass for the other.
        setParameter ("FILTER1_TYPE", 0.0f);
        setParameter ("FILTER1_CUTOFF", 1000.0f);
        setParameter ("FILTER1_RESONANCE", 0.6f);
        setParameter ("FILTER2_TYPE", 2.0f); // HP12
        setParameter ("FILTER2_CUTOFF", 3000.0f);
        setParameter ("FILTER2_RESONANCE", 0.3f);
        setParameter ("FILTER_ROUTING", 0.0f);
        setParameter ("FILTER_LINK", 0.0f);
        setParameter ("FILTER_BALANCE", 0.5f);
        setParameter ("KEYTRACK", 1.0f);
    }
};

// Two rows of the registry: the dark row 1 and the light theme.
const char* const filterGalleryThemes[] = {"orlune.harbor_dusk", "orlune.paper_lantern"};

juce::String filterGallerySuffix (const juce::String& key)
{
    // Keeps the file names of the two themes apart: "orlune.paper_lantern" gives
    // "filter-core-light.png" and "orlune.harbor_dusk" gives "filter-core.png". Without it the
    // second pass would overwrite the first picture.
    return key.contains ("paper") ? "-light" : "";
}
} // namespace

TEST_F (FilterViewsGallery, DualFilterPageDrawsItsTitlesSelectorsAndCaptions)
{
    auto& page = *PluginEditorTestAccess::advancedFilterPanel (*editor);
    // The rectangles in this test are positions on a page of exactly 1060 x 670, so the size is
    // set before the first picture is painted.
    page.setBounds (0, 0, 1060, 670);
    for (const char* key : filterGalleryThemes)
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        page.showControlLabels = true;
        const auto picture = orlune::test::ui::paintToImage (page);
        orlune::test::ui::writeToGallery (picture, "filter-core" + filterGallerySuffix (key) + ".png");

        // The dark rows keep the three fixed accents; the light theme has its own.
        const auto& core = PluginEditorTestAccess::lookAndFeel (*editor)->materials.filterCore;
        if (!juce::String (key).contains ("paper"))
        {
            EXPECT_EQ (core.semanticCyan, juce::Colour (0xFF21D8EF));
            EXPECT_EQ (core.semanticViolet, juce::Colour (0xFF9D4DFF));
        }
        EXPECT_LE (orlune::test::ui::nearestDistance (picture, {69, 8, 185, 24}, core.semanticCyan), 8)
            << "FILTER CORE in the filter A accent";
        // The title's accent may be deepened or lightened to read on its plate: it keeps its hue.
        const juce::Rectangle<int> filterB{690, 328, 106, 22};
        EXPECT_LE (orlune::test::ui::nearestDistance (picture, filterB, core.semanticViolet), 32)
            << "FILTER B in the filter B accent";
        // A tolerance of 32 is loose, so this also demands that the region comes nearer to violet
        // than to cyan.
        EXPECT_LT (orlune::test::ui::nearestDistance (picture, filterB, core.semanticViolet),
                   orlune::test::ui::nearestDistance (picture, filterB, core.semanticCyan))
            << "FILTER B in the filter B accent, not A's";

        // Drawn texts: subtitle, legend, selectors, routing, link, keytrack and balance lines.
        for (const auto& area : {juce::Rectangle<int> (69, 32, 190, 14), {449, 21, 55, 18}, {180, 329, 110, 23},
                                 {445, 329, 93, 24}, {548, 329, 98, 24}, {536, 367, 57, 23}, {548, 545, 108, 11},
                                 {548, 556, 108, 11}, {17, 604, 93, 42}})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY()), 40), 4)
                << area.toString();

        // Without captions the caption strips are blank and the readouts stay.
        page.showControlLabels = false;
        // The same page without captions. Comparing it with the captioned picture pixel by pixel
        // shows what the flag removes and what it leaves alone.
        const auto bare = orlune::test::ui::paintToImage (page);
        const juce::Rectangle<int> cutoffCaption (27, 369, 116, 15), cutoffReadout (27, 490, 116, 17);
        // Caption pixels count when they differ by more than 30, which ignores faint differences.
        // Readout pixels count on the slightest change, because that area has to stay identical.
        int captionInk = 0, readoutChange = 0;
        for (int y = cutoffCaption.getY(); y < cutoffCaption.getBottom(); ++y)
            for (int x = cutoffCaption.getX(); x < cutoffCaption.getRight(); ++x)
                captionInk += orlune::test::ui::colourDistance (picture.getPixelAt (x, y), bare.getPixelAt (x, y)) > 30;
        for (int y = cutoffReadout.getY(); y < cutoffReadout.getBottom(); ++y)
            for (int x = cutoffReadout.getX(); x < cutoffReadout.getRight(); ++x)
                readoutChange += picture.getPixelAt (x, y) != bare.getPixelAt (x, y);
        EXPECT_GT (captionInk, 10);
        EXPECT_EQ (readoutChange, 0);
        // Two blank readouts would also be identical, so this checks that text is really there.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (bare, cutoffReadout, bare.getPixelAt (27, 490), 40), 4);
        page.showControlLabels = true;

        // Morph: one disabled box reading N/A in the middle, no cell labels.
        setParameter ("FILTER1_TYPE", 8.0f);
        // The picture is taken while the type is 8. The type returns to 0 straight afterwards, so
        // the next theme's first picture again shows the selector cells.
        const auto morph = orlune::test::ui::paintToImage (page);
        setParameter ("FILTER1_TYPE", 0.0f);
        const juce::Rectangle<int> firstCell (244, 516, 36, 22), middle (312, 516, 28, 22);
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (morph, firstCell, morph.getPixelAt (244, 516), 40), 0);
        // The same cell holds ink in the type 0 picture, which proves that the zero count above is
        // not due to a rectangle placed beside the label.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, firstCell, picture.getPixelAt (244, 516), 40), 4)
            << "CLEAN";
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (morph, middle, morph.getPixelAt (312, 516), 40), 4)
            << "N/A";
    }
}

TEST_F (FilterViewsGallery, LinkedDisplaysDrawBothCurves)
{
    // The link is switched on before the displays are built, so they start out linked.
    setParameter ("FILTER_LINK", 1.0f);
    for (const char* key : filterGalleryThemes)
    {
        SCOPED_TRACE (key);
        CustomLookAndFeel look;
        look.loadTheme (ThemeManager::findThemeByKey (key));
        juce::Component pair;
        pair.setLookAndFeel (&look);
        pair.setSize (420, 200);
        FilterDisplay first (*processor, 0), second (*processor, 1);
        first.setBounds (0, 0, 200, 200);
        second.setBounds (220, 0, 200, 200);
        pair.addAndMakeVisible (first);
        pair.addAndMakeVisible (second);
        // No messages are pumped between construction and this check, so the linked curve has to
        // exist without waiting for a timer or a posted update.
        ASSERT_FALSE (first.linkedCurvePath.isEmpty());

        const auto picture = orlune::test::ui::paintToImage (pair);
        orlune::test::ui::writeToGallery (picture, "filter-display" + filterGallerySuffix (key) + ".png");
        const auto& palette = look.materials.display;
        for (auto* display : {&first, &second})
        {
            // Leaves the inner plot, so that colours in the margins cannot satisfy the checks. For
            // the first display, 200 x 200 at the origin, that is x 25 to 175 and y 30 to 160; for
            // the second, x starts at 245.
            const auto plot = display->getBounds().withTrimmedLeft (25).withTrimmedRight (25).withTrimmedTop (30).withTrimmedBottom (40);
            EXPECT_LE (orlune::test::ui::nearestDistance (picture, plot, palette.secondTrace), 12) << "the trace line";
            EXPECT_LE (orlune::test::ui::nearestDistance (picture, plot, palette.marker), 12) << "the linked trace";
        }
        // Detaches the theme object while it still exists; it is local to this pass of the loop.
        pair.setLookAndFeel (nullptr);
    }
}

TEST_F (FilterViewsGallery, SynthPageFilterPanelsShowTypesCaptionsAndDisplays)
{
    auto& page = *PluginEditorTestAccess::synthPanel (*editor);
    page.setBounds (0, 0, 1170, 790);
    setParameter ("FILTER2_TYPE", 7.0f); // Comb
    auto& first = *page.filter1Panel;
    auto& second = *page.filter2Panel;
    // The panel follows the parameter through messages. Waiting for the drive caption to turn into
    // "Fdbk" makes sure the pictures below show the comb state.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return second.driveLabel.getText() == "Fdbk"; }));
    for (const char* key : filterGalleryThemes)
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto picture = orlune::test::ui::paintToImage (page);
        const auto frame = page.filterGroup.getBounds();
        // Just the saved file is cut down to the filter group. The checks use the full picture,
        // whose coordinates are those of the page.
        orlune::test::ui::writeToGallery (picture.getClippedImage (frame),
                                          "filter-panel" + filterGallerySuffix (key) + ".png");
        for (auto* panel : {&first, &second})
        {
            const auto origin = panel->getPosition();
            for (const auto* part : std::initializer_list<const juce::Component*> {
                     &panel->typeMenu, &panel->cutoffLabel, &panel->driveLabel, &panel->characterLabel,
                     &panel->keytrackLabel})
            {
                // A part's bounds are relative to its panel, so they are moved by the panel's
                // position to match the picture: a label at (10, 20) in a panel at (100, 400) is
                // looked up at (110, 420).
                const auto area = part->getBounds().translated (origin.x, origin.y);
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY()), 40), 4)
                    << part->getName() << " " << area.toString();
            }
        }
    }
    // Puts filter 2 back to the type chosen in SetUp.
    setParameter ("FILTER2_TYPE", 2.0f);
}
