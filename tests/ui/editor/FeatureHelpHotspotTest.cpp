/*
 * Checks a small round help button: its initial state, where its click goes, how large its disc is
 * drawn and which theme colours it takes. Clicks are followed through nested components to a
 * recording host, with the message queue pumped because the button delivers them later. Size and
 * colour are judged from rendered images instead of from the button's internals. Each test builds
 * its own components on the stack, so nothing carries over between tests.
 */
#include "ui/editor/FeatureHelpHotspot.h"

#include "support/MessagePump.h"
#include "ui/editor/FeatureHelpHost.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Being both a component and a help host lets it sit in the parent chain, where the hotspot can
// find it by walking upwards. It keeps a count, to expose double delivery, and the arguments of
// the latest call.
struct RecordingHost : juce::Component, orlune::help::FeatureHelpHost
{
    void presentFeatureHelp (const juce::String& helpId, juce::Component& anchor, const juce::String& stateKey) override
    {
        ++presented;
        lastId = helpId;
        lastAnchor = &anchor;
        lastKey = stateKey;
    }
    void dismissFeatureHelp() override {}

    int presented = 0;
    juce::String lastId, lastKey;
    juce::Component* lastAnchor = nullptr;
};

TEST (FeatureHelpHotspotTest, StartsHiddenAsAPointingHelpButton)
{
    FeatureHelpHotspot hotspot ("help.synth", "engines");
    EXPECT_FALSE (hotspot.isVisible());
    EXPECT_EQ (hotspot.getName(), "Contextual help");
    EXPECT_TRUE (hotspot.getWantsKeyboardFocus());
    EXPECT_EQ (hotspot.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (FeatureHelpHotspotTest, AClickReachesTheNearestHostAncestorOrNothing)
{
    RecordingHost outer, inner;
    juce::Component middle;
    FeatureHelpHotspot hotspot ("help.synth", "delta");
    // addChildComponent does not make the child visible, so this chain shows that the routing
    // depends on parentage and not on visibility.
    outer.addChildComponent (inner);
    inner.addChildComponent (middle);
    middle.addChildComponent (hotspot);

    // triggerClick posts a message instead of calling the handler directly, so the counts can be
    // read only after the pump below.
    hotspot.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return inner.presented > 0; }));
    EXPECT_EQ (inner.presented, 1);
    EXPECT_EQ (outer.presented, 0);
    EXPECT_EQ (inner.lastId, "help.synth");
    EXPECT_EQ (inner.lastKey, "delta");
    EXPECT_EQ (inner.lastAnchor, &hotspot);

    // Without a host above it the click goes nowhere.
    juce::Component lonelyParent;
    FeatureHelpHotspot lonely ("help.arp", {});
    lonelyParent.addChildComponent (lonely);
    // The queue has to be drained while both locals are alive, or the posted click would never run
    // within this test.
    lonely.triggerClick();
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
}

// Widest run of clearly painted pixels across the disc's middle row (the shadow lies one
// pixel lower, so it does not widen the run).
int discWidth (const juce::Image& image)
{
    const int y = image.getHeight() / 2;
    int widest = 0, run = 0;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        // Half opacity is the limit, which leaves out faint antialiased edges; a pixel below it
        // restarts the run at zero, so separate patches are not added together.
        run = image.getPixelAt (x, y).getAlpha() >= 128 ? run + 1 : 0;
        widest = juce::jmax (widest, run);
    }
    return widest;
}

TEST (FeatureHelpHotspotTest, DiscGrowsWithTheButtonUpToFourteenPixels)
{
    struct Case
    {
        int width, height;
        float diameter;
    };
    // The expected diameter is 0.68 of the shorter side, capped at 14: 10 gives 6.8, 20 x 40 uses
    // 20 and gives 13.6, and 21 would give 14.28 and is cut to 14.
    const Case cases[] = {{10, 10, 6.8f}, {16, 16, 10.88f}, {20, 40, 13.6f}, {21, 21, 14.0f}, {40, 40, 14.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        FeatureHelpHotspot hotspot ("help.lfo", {});
        hotspot.setBounds (0, 0, c.width, c.height);
        const auto image = orlune::test::ui::paintToImage (hotspot, 4.0f);
        // The image is painted at four times the size, so the run is divided by 4; the tolerance
        // of 0.75 allows three image pixels for soft edges.
        EXPECT_NEAR (discWidth (image) / 4.0f, c.diameter, 0.75f);
    }

    FeatureHelpHotspot empty ("help.lfo", {});
    // With no width there is no room for a disc, and painting must still get through.
    empty.setBounds (0, 0, 0, 12);
    EXPECT_NO_THROW (orlune::test::ui::paintToImage (empty));
}

TEST (FeatureHelpHotspotTest, ColoursComeFromTheFirstThemedLookAndFeelAbove)
{
    // A hotspot under no themed look-and-feel paints like one under the default theme's.
    auto paintUnder = [] (juce::LookAndFeel* lookAndFeel)
    {
        juce::Component parent;
        parent.setLookAndFeel (lookAndFeel);
        FeatureHelpHotspot hotspot ("help.lfo", {});
        parent.setBounds (0, 0, 40, 40);
        hotspot.setBounds (0, 0, 40, 40);
        parent.addAndMakeVisible (hotspot);
        auto image = orlune::test::ui::paintToImage (hotspot);
        parent.setLookAndFeel (nullptr);
        return image;
    };

    juce::LookAndFeel_V4 plain;
    CustomLookAndFeel defaultTheme;
    defaultTheme.loadTheme (registry().front());
    CustomLookAndFeel lightTheme;
    lightTheme.loadTheme (ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    // The two themes must differ in this colour, or the unequal images expected at the end could
    // not be relied on.
    ASSERT_NE (lightTheme.materials.shell.surfaceRaised, defaultTheme.materials.shell.surfaceRaised);

    // plain is a stock JUCE look-and-feel without theme data, so the hotspot has to fall back to
    // the default theme's colours.
    const auto fallback = paintUnder (&plain);
    EXPECT_TRUE (orlune::test::ui::sameImages (fallback, paintUnder (&defaultTheme)));
    EXPECT_FALSE (orlune::test::ui::sameImages (fallback, paintUnder (&lightTheme)));
}
} // namespace
