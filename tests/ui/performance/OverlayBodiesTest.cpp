// Panels drawn over other texts: the region picker and the diagnostics box over the
// performance page's macro names and values, the medium surface's not-ready card over its
// prompt. Where their own texts go, what lies under them does not show through.
#include "processor/PluginProcessor.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// The overlay drawn over a dark ground, once with white text all over the area under it and
// once without: the largest difference of any channel between the two, inside `rows`.
int throughShowing (juce::Rectangle<int> size, const std::vector<juce::Rectangle<int>>& rows,
                    const std::function<void (juce::Graphics&)>& overlay)
{
    const auto draw = [&] (bool textBeneath)
    {
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFF0B0E14));
        if (textBeneath)
        {
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (16.0f, juce::Font::bold));
            for (int y = 0; y < size.getHeight(); y += 14)
                for (int x = 0; x < size.getWidth(); x += 150)
                    g.drawText ("MACRO 1 0%", x, y, 150, 14, juce::Justification::left);
        }
        overlay (g);
        return image;
    };
    const auto with = draw (true), without = draw (false);
    int largest = 0;
    for (const auto& row : rows)
        largest = juce::jmax (largest, orlune::test::ui::largestChannelDifference (with.getClippedImage (row),
                                                                                   without.getClippedImage (row)));
    return largest;
}

// At most this far apart: a near-opaque body lets a hint through, never a readable text.
constexpr int kHint = 14;
} // namespace

TEST (OverlayBodies, TheRegionPickerHidesThePageUnderItsRows)
{
    MirewhelpAudioProcessor processor;
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setSize (1000, 600);
    PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive = true;
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (page);
    ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (page).ready);
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (page);
    ASSERT_FALSE (PerformancePagePanelTestAccess::genomePickerEntries (page).empty());
    const auto list = PerformancePagePanelTestAccess::genomePickerListBounds (page).toNearestInt();
    ASSERT_FALSE (list.isEmpty());
    std::vector<juce::Rectangle<int>> rows;
    for (size_t i = 0; i < PerformancePagePanelTestAccess::genomePickerEntries (page).size(); ++i)
        rows.push_back ({list.getX() + 8, list.getY() + 8 + 26 * (int)i, list.getWidth() - 16, 22});

    EXPECT_LE (throughShowing (page.getLocalBounds(), rows, [&] (juce::Graphics& g) { PerformancePagePanelTestAccess::drawGenomePicker (page, g); }),
               kHint);
}

TEST (OverlayBodies, TheDiagnosticsBoxHidesThePageUnderItsLines)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 1000.0f, 600.0f);
    const juce::StringArray lines{"renderer: software", "frame 16.6 ms", "strands 182", "camera detail"};
    const auto box = PerformanceRenderEngine::debugOverlayBounds (area, lines.size()).toNearestInt();
    std::vector<juce::Rectangle<int>> rows;
    for (int i = 0; i < lines.size(); ++i)
        rows.push_back ({box.getX() + 14, box.getY() + 10 + 18 * i, 452, 18});

    EXPECT_LE (throughShowing (area.toNearestInt(), rows,
                               [&] (juce::Graphics& g) { PerformanceRenderEngine::paintDebugOverlay (g, area, lines); }),
               kHint);
}

TEST (OverlayBodies, TheNotReadyCardHidesThePromptUnderItsTitleAndBody)
{
    for (const bool participationOff : {false, true})
    {
        SCOPED_TRACE (participationOff);
        orlune::intent::VelmiraMediumPanel::NotReadyCard card;
        card.setSize (360, 220);
        card.show (participationOff);
        card.answerButton.setVisible (false);
        const std::vector<juce::Rectangle<int>> rows{{24, 24, 312, 44}, {24, 72, 312, 90}};

        EXPECT_LE (throughShowing (card.getLocalBounds(), rows, [&] (juce::Graphics& g) { card.paint (g); }), kHint);
    }
}
