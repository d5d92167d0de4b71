#include "ui/modulation/OrluneSourceOrbs.h"

#include "core/OrluneModRouting.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/modulation/SimpleSourceOrb.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace orlune::test::orbgallery
{
using Orbs = juce::OwnedArray<SourceOrb, juce::DummyCriticalSection>;

constexpr int kPitch = 48;
constexpr int kStandardTop = 8, kCompactTop = 56, kShelfHeight = 108;
constexpr int kHoveredOrb = 4;

// Both sets of orbs on the theme's background: the standard set at 40 px on the first row,
// the compact set at 44 px on the second; values alternate 0.25 and 0.75 and one orb of each
// row is hovered.
class OrbShelf final : public juce::Component
{
public:
    OrbShelf (juce::AudioProcessorValueTreeState& tree, const ThemeDescriptor* theme)
    {
        look.loadTheme (theme);
        setLookAndFeel (&look);
        setSize (16 * kPitch + 16, kShelfHeight);
        OrluneSourceOrbs::populateProductionSourceOrbs (standard, tree, OrluneSourceOrbs::Standard, nullptr);
        OrluneSourceOrbs::populateProductionSourceOrbs (compact, tree, OrluneSourceOrbs::AdvancedFilter, nullptr);
        for (int i = 0; i < 16; ++i)
        {
            place (*standard[i], {8 + kPitch * i, kStandardTop, 40, 40}, i);
            place (*compact[i], {6 + kPitch * i, kCompactTop, 44, 44}, i);
        }
    }
    ~OrbShelf() override
    {
        standard.clear();
        compact.clear();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (background()); }
    juce::Colour background() const { return look.findColour (juce::ResizableWindow::backgroundColourId); }

    CustomLookAndFeel look;
    Orbs standard, compact;

private:
    void place (SourceOrb& orb, juce::Rectangle<int> bounds, int i)
    {
        addAndMakeVisible (orb);
        orb.setBounds (bounds);
        orb.value = i % 2 == 0 ? 0.25f : 0.75f;
        orb.hovered = i == kHoveredOrb;
    }
};

class SourceOrbsGallery : public EditorTestFixture
{
};

TEST_F (SourceOrbsGallery, BothSetsDrawRingsLabelsAndCaptionsInLightAndDarkThemes)
{
    auto& tree = processor->getValueTreeState();
    juce::Component page;
    OrbShelf dark (tree, ThemeManager::findThemeByKey ("orlune.ember_night"));
    OrbShelf light (tree, ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    ASSERT_EQ (dark.look.materials.shell.tone, 0);
    ASSERT_EQ (light.look.materials.shell.tone, 1);
    page.setSize (dark.getWidth(), 2 * kShelfHeight);
    page.addAndMakeVisible (dark);
    page.addAndMakeVisible (light);
    light.setTopLeftPosition (0, kShelfHeight);

    constexpr float scale = 2.0f;
    const auto picture = orlune::test::ui::paintToImage (page, scale);
    orlune::test::ui::writeToGallery (picture, "source-orbs.png");
    const auto inPicture = [&page, scale] (const juce::Component& c, juce::Rectangle<float> local)
    { return (page.getLocalArea (&c, local) * scale).toNearestInt(); };

    for (auto* shelf : {&dark, &light})
    {
        SCOPED_TRACE (shelf == &dark ? "dark" : "light");
        const auto base = shelf->background();
        for (auto* set : {&shelf->standard, &shelf->compact})
            for (auto* orb : *set)
            {
                SCOPED_TRACE (orb->label + (orb->compactStyle ? " compact" : " standard"));
                const auto geometry = orb->getGeometry();
                const auto colour = juce::Colour (OrluneModRouting::kModSources[(size_t)orb->sourceId].colour);
                // The ring (or the value arc) holds the source's colour, where a ring is drawn
                // in it: every compact orb, and standard orbs with a value.
                if (orb->compactStyle || orb->macroEnabled)
                {
                    EXPECT_LT (orlune::test::ui::nearestDistance (picture, inPicture (*orb, geometry.circle), colour), 48);
                }

                // The text reads on what it is drawn on: the caption on the centre disc, the
                // label on the halo below the circle.
                const auto textArea = orb->compactStyle
                                          ? geometry.centre.reduced (geometry.centre.getWidth() * 0.2f)
                                          : juce::Rectangle<float> (13.0f, 30.0f, 14.0f, 5.0f);
                const auto plate = orb->compactStyle ? base.brighter (orb->hovered ? 0.095f : 0.055f)
                                                     : base.darker (0.8f);
                const auto ink =
                    orlune::test::ui::mostContrasting (picture, inPicture (*orb, textArea), plate);
                EXPECT_GT (OrluneUI::contrastRatio (ink, plate), 3.0f) << ink.toDisplayString (true);
            }
    }

    // LFO 1's and the mod wheel's colours, by name.
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, inPicture (*dark.standard[0], dark.standard[0]->getGeometry().circle),
                                                  juce::Colour (0xffff4500)),
               48);
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, inPicture (*dark.compact[15], dark.compact[15]->getGeometry().circle),
                                                  juce::Colour (0xff00aeef)),
               48);
}

// Labels and captions are drawn in the embedded Rajdhani faces.
TEST_F (SourceOrbsGallery, LabelsAndCaptionsAreDrawnInRajdhani)
{
    auto& tree = processor->getValueTreeState();
    for (const auto layout : {OrluneSourceOrbs::Standard, OrluneSourceOrbs::AdvancedFilter})
    {
        Orbs orbs;
        OrluneSourceOrbs::populateProductionSourceOrbs (orbs, tree, layout, nullptr);
        for (auto* orb : orbs)
        {
            orb->setSize (44, 44);
            const auto text =
                orlune::test::ui::recordText (44, 44, [orb] (juce::Graphics& g) { orb->paintEntireComponent (g, false); });
            const auto expected = orb->compactStyle ? orb->compactCaption : orb->label;
            EXPECT_EQ (text.all(), expected);
        }
    }
}

// A caption of one letter is drawn at 10 px, of two or more at 9 px: the same letter's ink
// shrinks from the first to the second and no further.
TEST_F (SourceOrbsGallery, CaptionsShrinkWithTheirLength)
{
    auto& tree = processor->getValueTreeState();
    std::array<int, 3> inkHeights{};
    const juce::StringArray captions{"I", "II", "III"};
    for (int i = 0; i < 3; ++i)
    {
        SimpleSourceOrb orb (tree, 13, juce::Colours::black, "VEL");
        orb.setSize (64, 64);
        orb.setCompactStyle (true);
        orb.setCompactCaption (captions[i]);
        juce::LookAndFeel_V4 look;
        look.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::black);
        orb.setLookAndFeel (&look);
        const auto image = orlune::test::ui::paintToImage (orb, 4.0f);
        orb.setLookAndFeel (nullptr);

        // Rows of the centre square holding bright caption ink.
        const auto centre = (orb.getGeometry().centre * 4.0f).toNearestInt();
        int top = -1, bottom = -1;
        for (int y = centre.getY(); y < centre.getBottom(); ++y)
            for (int x = centre.getX(); x < centre.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        ASSERT_GE (top, 0) << captions[i];
        inkHeights[(size_t)i] = bottom - top + 1;
    }
    // 10 and 9 px at 4 times, about 4 pixels of ink between them; a longer caption stays at 9 px,
    // under which the face closes up.
    EXPECT_GE (inkHeights[0] - inkHeights[1], 2) << inkHeights[0] << " " << inkHeights[1];
    EXPECT_EQ (inkHeights[1], inkHeights[2]);
}
} // namespace orlune::test::orbgallery
