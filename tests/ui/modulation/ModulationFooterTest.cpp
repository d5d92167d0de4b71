#include "ui/modulation/ModulationFooter.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/support/BareXServer.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace orlune::test::matrixfooter
{
class ModulationFooterTest : public EditorTestFixture
{
};

const DestOrbComponent* findFooterOrb (const OrbCluster& cluster, const juce::String& code)
{
    for (const auto* orb : cluster.orbs)
        if (orb->code == code)
            return orb;
    return nullptr;
}

TEST_F (ModulationFooterTest, FiveClustersHoldTheirDestinations)
{
    ModulationFooter footer (*processor);
    struct Expected
    {
        const char* title;
        juce::uint32 colour;
        int orbs;
        OrbCluster::GlyphType glyph;
    };
    const Expected expected[] = {
        {"OSCILLATOR", 0xff00bfff, 21, OrbCluster::GlyphType::Wave},
        {"FILTER", 0xffff8800, 9, OrbCluster::GlyphType::Ring},
        {"SHAPE / MIX", 0xffaa00ff, 16, OrbCluster::GlyphType::Triangle},
        {"SPACE", 0xff3399ff, 5, OrbCluster::GlyphType::Ripples},
        {"MOD FX", 0xffff00aa, 15, OrbCluster::GlyphType::Triangle},
    };
    ASSERT_EQ (footer.clusters.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const auto& cluster = *footer.clusters[i];
        SCOPED_TRACE (expected[i].title);
        EXPECT_EQ (cluster.title, expected[i].title);
        EXPECT_EQ (cluster.colour, juce::Colour (expected[i].colour));
        EXPECT_EQ (cluster.glyphType, expected[i].glyph);
        ASSERT_EQ (cluster.orbs.size(), expected[i].orbs);
        EXPECT_EQ (cluster.getParentComponent(), &footer);
        for (const auto* orb : cluster.orbs)
            EXPECT_EQ (orb->colour, cluster.colour);
    }
    const auto& shape = *footer.clusters[2];
    for (int k = 0; k < 8; ++k)
    {
        const auto& orb = *shape.orbs[8 + k];
        EXPECT_EQ (orb.destId, 112 + k);
        EXPECT_EQ (orb.code, "M" + juce::String (k + 1));
        EXPECT_EQ (orb.label, "Macro " + juce::String (k + 1));
    }
    const auto& first = *footer.clusters[0]->orbs[0];
    EXPECT_EQ (first.destId, 1);
    EXPECT_EQ (first.label, "Global Pitch");
    ASSERT_NE (findFooterOrb (*footer.clusters[3], "DT"), nullptr);
    EXPECT_EQ (findFooterOrb (*footer.clusters[3], "DT")->destId, 48);
    EXPECT_EQ (footer.clusters[4]->orbs.getLast()->label, "Filter Release");
}

// Equal shares with 12 px margins and 8 px gaps; four columns inset 23 px in a 224 px card,
// one in an 80 px card; orbs fade under the title and hide above it or below the card.
TEST_F (ModulationFooterTest, ClustersShareTheWidthAndLayTheirOrbsOut)
{
    ModulationFooter footer (*processor);
    footer.setSize (1176, 266);
    const int xs[] = {12, 244, 476, 708, 940};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (footer.clusters[i]->getBounds(), juce::Rectangle<int> (xs[i], 12, 224, 242));

    auto& oscillators = *footer.clusters[0];
    EXPECT_EQ (oscillators.orbs[0]->getBounds(), juce::Rectangle<int> (23, 30, 40, 40));
    EXPECT_EQ (oscillators.orbs[3]->getBounds(), juce::Rectangle<int> (23 + 3 * 46, 30, 40, 40));
    EXPECT_EQ (oscillators.orbs[4]->getBounds(), juce::Rectangle<int> (23, 76, 40, 40));
    EXPECT_NEAR (oscillators.orbs[0]->getAlpha(), 0.72f, 0.5f / 255.0f + 1.0e-4f); // alpha is kept in 8 bits
    EXPECT_FLOAT_EQ (oscillators.orbs[4]->getAlpha(), 1.0f);
    // Six rows of 46 px: the last starts at 260, below the 242 px card.
    EXPECT_FLOAT_EQ (oscillators.maxScroll, 6.0f * 46.0f + 6.0f - (242.0f - 24.0f));
    EXPECT_TRUE (oscillators.orbs[16]->isVisible());
    EXPECT_FALSE (oscillators.orbs[20]->isVisible());

    // The wheel scrolls to the end; the first row then hides above the title.
    oscillators.mouseWheelMove (orlune::test::ui::syntheticMouseEvent (oscillators, {50, 100}, {50, 100}, {}),
                                juce::MouseWheelDetails{0.0f, -1.0f, false, false, false});
    EXPECT_FLOAT_EQ (oscillators.scrollOffset, oscillators.maxScroll);
    EXPECT_TRUE (oscillators.orbs[20]->isVisible());

    oscillators.setSize (80, 242);
    EXPECT_EQ (oscillators.orbs[1]->getX(), oscillators.orbs[0]->getX());
    EXPECT_EQ (oscillators.orbs[1]->getY() - oscillators.orbs[0]->getY(), 46);
}

TEST_F (ModulationFooterTest, CtrlWheelZoomStopsAtOnePointSix)
{
    ModulationFooter footer (*processor);
    footer.setSize (1176, 266);
    auto& cluster = *footer.clusters[1];
    const auto zoomStep = [&cluster]
    {
        cluster.mouseWheelMove (
            orlune::test::ui::syntheticMouseEvent (cluster, {50, 100}, {50, 100}, juce::ModifierKeys::ctrlModifier),
            juce::MouseWheelDetails{0.0f, 1.0f, false, false, false});
    };
    zoomStep();
    EXPECT_FLOAT_EQ (cluster.zoom, 1.2f);
    EXPECT_EQ (cluster.orbs[0]->getWidth(), 48);
    zoomStep();
    zoomStep();
    EXPECT_FLOAT_EQ (cluster.zoom, 1.6f);
    EXPECT_EQ (cluster.orbs[0]->getWidth(), 64);
    cluster.orbs[0]->setBounds (0, 0, 1, 1); // a further step would lay the grid out again
    zoomStep();
    EXPECT_FLOAT_EQ (cluster.zoom, 1.6f);
    EXPECT_EQ (cluster.orbs[0]->getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

// The label switch: the footer's menu toggles it, a cluster's sets the opposite of what its
// menu showed; every orb follows.
TEST_F (ModulationFooterTest, TheLabelMenuSwitchesEveryOrbToItsCode)
{
    orlune::test::ui::RecordedMenus menus;
    ModulationFooter footer (*processor);
    footer.setSize (1176, 266);
    const auto popup = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    footer.mouseDown (orlune::test::ui::syntheticMouseEvent (footer, {4, 4}, {4, 4}, popup));
    ASSERT_EQ (menus.menus.size(), 1u);
    {
        juce::PopupMenu::MenuItemIterator items (menus.menus[0].menu);
        ASSERT_TRUE (items.next());
        EXPECT_EQ (items.getItem().text, "Show destination labels");
        EXPECT_EQ (items.getItem().itemID, 1);
        EXPECT_FALSE (items.getItem().isTicked);
        EXPECT_FALSE (items.next());
    }
    menus.menus[0].onResult (1);
    EXPECT_TRUE (footer.showDestinationLabels);
    for (auto* cluster : footer.clusters)
        for (auto* orb : cluster->orbs)
            EXPECT_TRUE (orb->showLabel);

    auto& cluster = *footer.clusters[2];
    cluster.mouseDown (orlune::test::ui::syntheticMouseEvent (cluster, {50, 100}, {50, 100}, popup));
    ASSERT_EQ (menus.menus.size(), 2u);
    EXPECT_FALSE (cluster.isDragging) << "a popup click starts no scroll";
    EXPECT_EQ (menus.menus[1].target, &cluster);
    {
        juce::PopupMenu::MenuItemIterator items (menus.menus[1].menu);
        ASSERT_TRUE (items.next());
        EXPECT_EQ (items.getItem().text, "Hide destination labels");
        EXPECT_TRUE (items.getItem().isTicked);
    }
    // A second cluster menu opened meanwhile: both ask for "hide", the second changes nothing.
    cluster.mouseDown (orlune::test::ui::syntheticMouseEvent (cluster, {50, 100}, {50, 100}, popup));
    menus.menus[1].onResult (1);
    EXPECT_FALSE (footer.showDestinationLabels);
    menus.menus[2].onResult (1);
    EXPECT_FALSE (footer.showDestinationLabels);
    EXPECT_FALSE (cluster.orbs[0]->showLabel);
    menus.menus[2].onResult (0);
    EXPECT_FALSE (footer.showDestinationLabels);
}

// An orb without routes inside a cluster is drawn from the cluster's shared pictures; it
// looks as the same orb drawn directly, within the steps of its slow pulses.
TEST_F (ModulationFooterTest, ClusterOrbsDrawAsTheOrbItself)
{
    ModulationFooter footer (*processor);
    footer.setSize (1176, 266);
    auto& cluster = *footer.clusters[1];
    auto& inCluster = *cluster.orbs[4];
    DestOrbComponent alone (*processor, inCluster.destId, inCluster.code, inCluster.label, inCluster.colour);
    alone.setSize (inCluster.getWidth(), inCluster.getHeight());
    for (const bool labels : {false, true})
    {
        footer.setShowDestinationLabels (labels);
        alone.showLabel = labels;
        const auto cached = orlune::test::ui::paintToImage (inCluster);
        const auto direct = orlune::test::ui::paintToImage (alone);
        int largest = 0;
        for (int y = 0; y < direct.getHeight(); ++y)
            for (int x = 0; x < direct.getWidth(); ++x)
            {
                const auto a = cached.getPixelAt (x, y), b = direct.getPixelAt (x, y);
                largest = juce::jmax (largest, orlune::test::ui::colourDistance (a, b),
                                      std::abs ((int)a.getAlpha() - (int)b.getAlpha()));
            }
        EXPECT_LE (largest, 12) << (labels ? "codes" : "glyphs");
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (cached, cached.getBounds(), juce::Colours::transparentBlack, 8),
                   100);
    }
    // With labels shown the orb draws its code.
    const auto text = orlune::test::ui::recordText (alone.getWidth(), alone.getHeight(),
                                                   [&alone] (juce::Graphics& g) { alone.paint (g); });
    EXPECT_EQ (text.all(), "P1"); // "Phase Filter1 Sweep"
}

TEST_F (ModulationFooterTest, AClusterPaintsAPartOfItselfAsItsWholePicture)
{
    // Parts of the card drawn on their own (as the watermark's and the orbs' repaints do) give
    // the same pixels as the whole card: the fill's straight rows and columns, its corners,
    // the border, the title, the watermark and the scroll thumb. The images reach past the
    // card, since a clip's last column inside a shape takes a step less coverage in JUCE's
    // renderer whatever draws it: that column is left out where it falls on the card.
    ModulationFooter footer (*processor);
    footer.setSize (1176, 266);
    for (auto* cluster : footer.clusters)
    {
        SCOPED_TRACE (cluster->title);
        cluster->animationPhase = 1.3f;
        const int w = cluster->getWidth(), h = cluster->getHeight();
        const auto paintPart = [&] (juce::Rectangle<int> part)
        {
            juce::Image image (juce::Image::ARGB, w + 4, h + 4, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.reduceClipRegion (part);
            cluster->paint (g);
            return image;
        };
        const auto whole = paintPart ({0, 0, w + 4, h + 4});
        const juce::Rectangle<int> parts[] = {
            {30, 40, 50, 50},             // inside the body
            {0, 100, w + 4, 30},          // a band across, with both sides of the border
            {0, 100, w, 30},              // the same band ending at the card's last column
            {0, 100, 40, 30},             // the left side of the border
            {0, h - 15, 20, 15},          // a lower corner
            {w - 14, 0, 18, 14},          // an upper corner
            {5, 5, 60, 30},               // the title
            {w - 8, 24, 12, h - 24},      // the right edge and the scroll thumb
            {1, 11, w - 2, h - 22},       // all but the border's rows and columns
            {w / 2 - 40, 24, 80, h - 24}, // a column through the watermark
            {0, 60, w, 90},               // rows across the whole card (the wave's watermark)
            {0, 60, w + 4, 90},           // the same reaching past the card
        };
        for (const auto& part : parts)
        {
            const auto alone = paintPart (part);
            const int right = part.getRight() <= w ? part.getRight() - 1 : part.getRight();
            int differing = 0;
            for (int y = part.getY(); y < part.getBottom(); ++y)
                for (int x = part.getX(); x < right; ++x)
                    differing += alone.getPixelAt (x, y).getARGB() != whole.getPixelAt (x, y).getARGB() ? 1 : 0;
            EXPECT_EQ (differing, 0) << part.toString();
        }
    }
    EXPECT_GT (footer.clusters[0]->maxScroll, 0.0f); // a thumb is drawn
}

TEST_F (ModulationFooterTest, TheTooltipSitsTwoPixelsAboveTheOrb)
{
    // A 40 px orb at (23, 30) in a cluster at (476, 12), a label 37.4 px wide.
    EXPECT_EQ (ModulationFooter::tooltipBounds ({476, 12}, {23, 30, 40, 40}, 37.4f),
               juce::Rectangle<int> (476 + 23 + 20 - 26, 12 + 30 - 22, 52, 20));
}

// The footer at 1176 x 266 showing in a headless window of its own.
struct ShowingFooter
{
    ShowingFooter()
    {
        window.setBounds (0, 0, 1200, 300);
        footer.setBounds (0, 0, 1176, 266);
        window.addAndMakeVisible (footer);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    MirewhelpAudioProcessor processor;
    const bool quietServer = (orlune::test::ui::ignoreXErrorsOnABareServer(), true);
    orlune::test::ui::HeadlessWindow window;
    ModulationFooter footer{processor};
};

//==============================================================================
// The pointer over "M1": the cluster reports it and the footer draws "Macro 1" above it.
TEST (MatrixFooterHover, HoveringAnOrbShowsItsLabel)
{
    ShowingFooter showing;
    auto& window = showing.window;
    auto& footer = showing.footer;

    auto& shape = *footer.clusters[2];
    const auto* m1 = findFooterOrb (shape, "M1");
    ASSERT_NE (m1, nullptr);
    ASSERT_TRUE (m1->isVisible());
    const auto centre = (m1->getBounds().getCentre() + shape.getPosition()).toFloat();
    window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, {},
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    const auto hover = shape.getActiveHoverInfo();
    ASSERT_TRUE (hover.active);
    EXPECT_EQ (hover.label, "Macro 1");
    EXPECT_EQ (hover.orbBounds, m1->getBounds());
    EXPECT_FALSE (footer.clusters[0]->getActiveHoverInfo().active);
}
} // namespace orlune::test::matrixfooter

namespace orlune::test::matrixfooter
{
// Two seconds of ticks on the showing footer (the ring shrinks and swells, the ripples start
// again, the triangles turn): each cluster's faint watermark repaints when its glyph moved on
// by a pixel, less often than every tick, but at least a few times a second, never outside its
// own area, and over every pixel of the card the step changed, so no trace of the glyph's last
// place stays on screen.
TEST (MatrixFooterWatermark, RepaintsWhereItsGlyphMovedOnAPixel)
{
    ShowingFooter showing;
    auto& window = showing.window;
    for (auto* cluster : showing.footer.clusters)
    {
        SCOPED_TRACE (cluster->title);
        cluster->stopTimer();
        cluster->animationPhase = 2.0f;
        cluster->timerCallback();
        const auto card = [cluster]
        {
            juce::Image image (juce::Image::ARGB, cluster->getWidth(), cluster->getHeight(), true, juce::SoftwareImageType());
            juce::Graphics g (image);
            cluster->paint (g);
            return image;
        };
        const auto body = window.getLocalArea (cluster, cluster->getLocalBounds().withTrimmedTop (24));
        auto shown = card();
        int repaints = 0, missed = 0;
        for (int tick = 0; tick < 120; ++tick)
        {
            window.clearRepaintedArea();
            const auto before = window.getRepaintRequests();
            cluster->timerCallback();
            repaints += window.getRepaintRequests() - before;
            const auto repainted = window.getRepaintedArea();
            if (repainted.isEmpty())
                continue;
            EXPECT_TRUE (body.contains (repainted.getBounds()));
            const auto now = card();
            for (int y = 0; y < now.getHeight(); ++y)
                for (int x = 0; x < now.getWidth(); ++x)
                    if (now.getPixelAt (x, y) != shown.getPixelAt (x, y)
                        && !repainted.containsPoint (window.getLocalPoint (cluster, juce::Point<int> (x, y))))
                        ++missed;
            shown = now;
        }
        EXPECT_GE (repaints, 10);
        EXPECT_LT (repaints, 110);
        EXPECT_EQ (missed, 0);
    }
}
} // namespace orlune::test::matrixfooter
