/*
 * Exercises the LFO hub panel with its tab strip, pages of LFO modules and activity lamps, in full
 * and compact layouts. The fixture builds each hub on a showing headless window, and the tests
 * then drive it with synthetic mouse events, direct calls of the timer callback and scripted or
 * processor-made LFO values. Values flow from the published outputs through a tick into a level
 * per LFO, then a level per page, and from there into the lamp the strip paints. Results are read
 * back from the hub's own fields, from recorded fills, text and repaint areas, or from pixels. The
 * processor's parameters and published values can carry over from one test to the next, so tests
 * put back what they change.
 */
#include "support/InertAudioProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/modulation/LfoModulePanel.h"
#include "ui/modulation/LfoPanelsHarness.h"
#include "ui/modulation/RepaintAreas.h"
#include "ui/modulation/ScriptedLfoValues.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
// Hubs made here belong to the test body: they go away when it returns, before TearDown runs and
// before the window member is destroyed.
class LfoHubPanelTest : public OpenEditorTestFixture
{
protected:
    using Hosted = orlune::test::ui::HostedLfoPanel<LfoHubPanel>;
    using Rect = juce::Rectangle<int>;

    // The base fixture goes first because make() takes the processor, the editor and the editor's
    // look from it. The window has to be on the desktop and visible, since a hub under a hidden
    // window lets its ticks pass without updating a lamp.
    void SetUp() override
    {
        OpenEditorTestFixture::SetUp();
        window.setBounds (0, 0, 1100, 700);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        // TearDown also runs when an ASSERT has ended a test early, so the shapes are restored
        // here rather than in the tests. getDefaultValue() is already normalised to 0..1, the form
        // setValueNotifyingHost() takes. It has to happen before the base fixture's TearDown,
        // while the parameters can still be reached.
        for (const char* id : {"LFO2_SHAPE", "LFO6_SHAPE"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        OpenEditorTestFixture::TearDown();
    }

    // A hub on a showing window, in the editor's look; reading `values` from its first tick on
    // (the processor's published ones, which a test before may have played, without).
    std::unique_ptr<Hosted> make (LfoHubPanel::LayoutMode mode, juce::AudioProcessor* owner = nullptr,
                                  const LfoLiveValues* values = nullptr)
    {
        auto hosted = std::make_unique<Hosted>();
        // An `owner` replaces only the processor argument; the editor and the parameter tree still
        // come from the fixture, so a hub can be built on a foreign processor class and yet find
        // its parameters.
        hosted->panel = std::make_unique<LfoHubPanel> (owner != nullptr ? *owner : *processor, *editor,
                                                       processor->getValueTreeState(), hosted->sliders,
                                                       hosted->comboBoxes, hosted->buttons, mode);
        hosted->panel->setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
        // The values are set before the hub joins the showing window, because it ticks once as it
        // becomes visible. Set afterwards, that first tick would read the processor's published
        // values.
        if (values != nullptr)
            hosted->panel->setLiveValues (values);
        // The window does not own the hub. The caller keeps the returned pointer for as long as it
        // uses the hub, and the hub's destructor takes it out of the window.
        window.addAndMakeVisible (**hosted);
        return hosted;
    }

    // Gives the LFO numbers, counted from 1, of the visible modules, whereas `modules` is indexed
    // from 0: a full hub on its second page gives 5, 6, 7, 8.
    static std::vector<int> visibleModules (const LfoHubPanel& hub)
    {
        std::vector<int> shown;
        for (size_t i = 0; i < hub.modules.size(); ++i)
            if (hub.modules[i]->isVisible())
                shown.push_back ((int)i + 1);
        return shown;
    }

    // The centre of tab `index` of `count` on the strip.
    static juce::Point<float> tabCentre (const LfoHubPanel& hub, int index, int count)
    {
        // For a 601 px hub with two tabs a cell is 593 / 2 = 296.5 px, so tab 1 is hit at x = 4 +
        // 296.5 x 1.5 = 448.75. The y of 12 is the middle of the 24 px strip.
        const float cell = (float)(hub.getWidth() - 8) / (float)count;
        return {4.0f + cell * ((float)index + 0.5f), 12.0f};
    }

    // The three bytes form a single UTF-8 character, so they have to pass through fromUTF8(); the
    // plain char constructor of juce::String expects ASCII.
    static juce::String dash() { return juce::String::fromUTF8 ("\xe2\x80\x93"); }

    orlune::test::ui::HeadlessWindow window;
};
} // namespace

TEST_F (LfoHubPanelTest, FullHubShowsFourModulesAPageAndSwitchesOnATabClick)
{
    auto hosted = make (LfoHubPanel::LayoutMode::FullPage);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 601, 401);

    // Margins are 6 px at the sides and bottom, 30 px at the top, with 4 px between modules.
    // Across, 601 - 12 - 4 = 585 splits into 292 and 293; down, 401 - 36 - 4 = 361 splits into 180
    // and 181. The odd pixel goes to the right column and the bottom row, so the modules end
    // exactly at the margin.
    const Rect cells[] = {{6, 30, 292, 180}, {302, 30, 293, 180}, {6, 214, 292, 181}, {302, 214, 293, 181}};
    ASSERT_EQ (visibleModules (hub), (std::vector<int>{1, 2, 3, 4}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (hub.modules[(size_t)k]->getBounds(), cells[k]) << "LFO " << k + 1;

    EXPECT_EQ (hub.helpHotspot->helpId, "help.lfo");
    // The button is placed even while hidden, 16 px right of and 11 px below the corner of the
    // first module at (6, 30).
    EXPECT_EQ (hub.helpHotspot->getBounds(), Rect (22, 41, 24, 24));
    EXPECT_FALSE (hub.helpHotspot->isVisible());

    hub.mouseDown (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 1, 2)));
    EXPECT_EQ (hub.currentPage, 1);
    ASSERT_EQ (visibleModules (hub), (std::vector<int>{5, 6, 7, 8}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (hub.modules[(size_t)k + 4]->getBounds(), cells[k]) << "LFO " << k + 5;

    // The current tab again, or anywhere off the strip, changes and repaints nothing.
    auto* areas = new orlune::test::ui::RepaintAreas (hub);
    // The component takes ownership of the cached image, so `areas` may be read only until the
    // image is replaced or set to nullptr, which deletes it.
    hub.setCachedComponentImage (areas);
    areas->areas.clear(); // taking the image repaints once
    hub.mouseDown (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 1, 2)));
    hub.mouseDown (orlune::test::ui::mouseEventAt (hub, {50.0f, 100.0f}));
    EXPECT_EQ (hub.currentPage, 1);
    EXPECT_TRUE (areas->areas.empty());
    hub.setCachedComponentImage (nullptr);

    // In help mode the button shows in front at the first module of the page.
    hub.setHelpModeActive (true);
    EXPECT_TRUE (hub.helpHotspot->isVisible());
    // JUCE paints children in order, so the last child is the one in front; behind a module the
    // button would be covered.
    EXPECT_EQ (hub.getChildComponent (hub.getNumChildComponents() - 1), hub.helpHotspot.get());
    // The page changes while help mode is on. The first module has the same cell on either page,
    // so the button's bounds stay the same.
    hub.selectPage (0);
    EXPECT_EQ (hub.helpHotspot->getBounds(), Rect (22, 41, 24, 24));
    hub.setHelpModeActive (false);
    EXPECT_FALSE (hub.helpHotspot->isVisible());
}

TEST_F (LfoHubPanelTest, CompactHubShowsTwoModulesSideBySide)
{
    auto hosted = make (LfoHubPanel::LayoutMode::Compact);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 447, 285);
    // The width inside the margins is 435, so the left module gets (435 - 4) / 2 = 215 and the
    // right one the remaining 216, starting at x = 225. The height is 285 - 30 - 6 = 249.
    const int w = 447 - 12, left = (w - 4) / 2;
    ASSERT_EQ (visibleModules (hub), (std::vector<int>{1, 2}));
    EXPECT_EQ (hub.modules[0]->getBounds(), Rect (6, 30, left, 249));
    EXPECT_EQ (hub.modules[1]->getBounds(), Rect (6 + left + 4, 30, w - left - 4, 249));
    EXPECT_TRUE (hub.modules[0]->compact);

    // Compact pages hold two LFOs, so there are four tabs, and the last one, index 3, shows LFO 7
    // and 8.
    hub.mouseDown (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 3, 4)));
    EXPECT_EQ (visibleModules (hub), (std::vector<int>{7, 8}));
    EXPECT_EQ (hub.modules[6]->getBounds(), Rect (6, 30, left, 249));
    hub.selectPage (9);
    EXPECT_EQ (hub.currentPage, 3) << "clamped";
}

TEST_F (LfoHubPanelTest, LowHubsHaveNoModuleAreaAndATinyOneNoStrip)
{
    auto hosted = make (LfoHubPanel::LayoutMode::FullPage);
    auto& hub = **hosted;
    // At 24 px there is room for the strip but not for modules, which start at y = 30. Their
    // height must stop at 0 instead of going negative, and the tabs still answer.
    hub.setBounds (0, 0, 601, 24);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (hub.modules[(size_t)k]->getHeight(), 0) << "LFO " << k + 1;
    EXPECT_EQ (hub.tabAt ({450, 12}), 1);

    // At 4 px the strip is gone from painting and from hit testing alike. The click below lands at
    // an x where tab 1 lies in a higher hub, so page 0 shows that an unpainted tab cannot be
    // clicked.
    hub.setBounds (0, 0, 601, 4);
    const auto text = orlune::test::ui::recordText (601, 4, [&hub] (juce::Graphics& g) { hub.paint (g); });
    EXPECT_TRUE (text.glyphs.empty()) << text.all();
    const auto fills = orlune::test::ui::recordFills (601, 4, [&hub] (juce::Graphics& g) { hub.paint (g); });
    EXPECT_EQ (fills.size(), 2u) << "the body and its outline, no strip";
    for (const int x : {10, 300, 590})
        for (const int y : {0, 1, 2, 3})
            EXPECT_EQ (hub.tabAt ({x, y}), -1);
    hub.mouseDown (orlune::test::ui::mouseEventAt (hub, {450.0f, 2.0f}));
    EXPECT_EQ (hub.currentPage, 0);
}

TEST_F (LfoHubPanelTest, TabsNameTheirLfosAndTheirTooltipsTheHoveredPage)
{
    auto full = make (LfoHubPanel::LayoutMode::FullPage);
    (*full)->setBounds (0, 0, 601, 401);
    const auto fullText = orlune::test::ui::recordText (601, 24, [&full] (juce::Graphics& g) { (*full)->paint (g); });
    EXPECT_TRUE (fullText.contains ("LFO1" + dash() + "4")) << fullText.all();
    EXPECT_TRUE (fullText.contains ("LFO5" + dash() + "8")) << fullText.all();

    auto compact = make (LfoHubPanel::LayoutMode::Compact);
    auto& hub = **compact;
    // Placed 300 px down its window, the hub must still find tabs in its own coordinates; a lookup
    // in the window's coordinates would miss the strip.
    hub.setBounds (0, 300, 447, 285);
    const auto text = orlune::test::ui::recordText (447, 24, [&hub] (juce::Graphics& g) { hub.paint (g); });
    // The literals are split around the dash because a hex escape takes every hex digit that
    // follows: written in one piece, "\x93" and "2" would read as the single escape \x932.
    for (const char* last : {"1" "\xe2\x80\x93" "2", "3" "\xe2\x80\x93" "4", "5" "\xe2\x80\x93" "6",
                             "7" "\xe2\x80\x93" "8"})
        EXPECT_TRUE (text.contains ("LFO" + juce::String::fromUTF8 (last))) << text.all();
    EXPECT_EQ (hub.getTooltip(), "LFO page selector. Click a tab to show another LFO group.");

    auto* areas = new orlune::test::ui::RepaintAreas (hub);
    hub.setCachedComponentImage (areas);
    areas->areas.clear(); // taking the image repaints once
    hub.mouseMove (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 0, 4)));
    EXPECT_EQ (hub.getTooltip(), "Show LFO 1" + dash() + "2");
    hub.mouseMove (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 1, 4)));
    EXPECT_EQ (hub.getTooltip(), "Show LFO 3" + dash() + "4");
    EXPECT_EQ (hub.hoveredTab, 1);
    ASSERT_EQ (areas->areas.size(), 2u) << "one repaint per hovered tab";
    for (const auto& area : areas->areas)
        EXPECT_EQ (area, Rect (0, 0, 447, 24)) << "only the strip";

    hub.mouseMove (orlune::test::ui::mouseEventAt (hub, {100.0f, 100.0f}));
    EXPECT_EQ (hub.getTooltip(), "LFO page selector. Click a tab to show another LFO group.");
    EXPECT_EQ (hub.hoveredTab, -1);
    hub.mouseMove (orlune::test::ui::mouseEventAt (hub, tabCentre (hub, 2, 4)));
    // Leaving the component gives no further mouseMove, so mouseExit has to clear the hovered tab
    // itself, or its tooltip would stay.
    hub.mouseExit (orlune::test::ui::mouseEventAt (hub, {100.0f, 300.0f}));
    EXPECT_EQ (hub.getTooltip(), "LFO page selector. Click a tab to show another LFO group.");
    EXPECT_EQ (hub.hoveredTab, -1);
    hub.setCachedComponentImage (nullptr);
}

// Each tab's plate is drawn from an image kept for its place and colours: a hub whose current
// and hovered tabs change shows its strip as a hub made in that state shows it.
TEST_F (LfoHubPanelTest, TabPlatesFollowTheCurrentAndTheHoveredTab)
{
    const auto strip = [] (LfoHubPanel& hub)
    {
        juce::Image image (juce::Image::ARGB, hub.getWidth(), 24, true);
        juce::Graphics g (image);
        hub.paint (g);
        return image;
    };
    // Writes hoveredTab directly instead of sending a mouse event, so both hubs reach exactly the
    // same state whatever came before.
    const auto setState = [] (LfoHubPanel& hub, int page, int hovered)
    {
        hub.selectPage (page);
        hub.hoveredTab = hovered;
    };
    auto kept = make (LfoHubPanel::LayoutMode::Compact);
    (*kept)->setBounds (0, 0, 447, 285);
    // Painting once before the first change lets the hub keep plates for its starting state; a
    // stale plate could otherwise not show up in the first comparison.
    strip (**kept);
    // The kept hub walks through these in order while a fresh one is made for each. They cover no
    // hover, a hover on another tab, a hover on the current tab ({3, 3}) and a return to the
    // starting state, where plates kept earlier may be used again.
    const std::pair<int, int> states[] = {{1, -1}, {1, 0}, {0, 1}, {3, 3}, {0, -1}};
    for (const auto& [page, hovered] : states)
    {
        SCOPED_TRACE ("page " + juce::String (page) + ", hovered " + juce::String (hovered));
        setState (**kept, page, hovered);
        auto fresh = make (LfoHubPanel::LayoutMode::Compact);
        (*fresh)->setBounds (0, 0, 447, 285);
        setState (**fresh, page, hovered);
        const auto shown = strip (**kept), expected = strip (**fresh);
        EXPECT_TRUE (orlune::test::ui::sameImages (shown, expected))
            << orlune::test::ui::largestChannelDifference (shown, expected);
    }
}

// The lamps: a level of min (|output| x 4, 1) that falls by a tenth per 33 ms tick; a tick
// repaints its lamp's square, and nothing else, when a lamp's look steps, and nothing while they hold.
TEST_F (LfoHubPanelTest, LampsFollowTheOutputsAndFadeOverTwentyEightTicks)
{
    orlune::test::ui::ScriptedLfoValues values;
    auto hosted = make (LfoHubPanel::LayoutMode::FullPage, nullptr, &values);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 601, 401);
    EXPECT_TRUE (hub.isTimerRunning());
    EXPECT_EQ (hub.getTimerInterval(), 33);
    // Ticks from the running timer would add decay steps and repaints that the counts below do not
    // expect.
    hub.stopTimer(); // the test gives the ticks itself

    values.outputs[5] = -0.1f; // LFO 6, on the second page
    auto* areas = new orlune::test::ui::RepaintAreas (hub);
    hub.setCachedComponentImage (areas);
    areas->areas.clear(); // taking the image repaints once
    for (int tick = 0; tick < 60; ++tick)
        hub.timerCallback();
    // LFO 6 has index 5 and lies on page 1 with four LFOs a page. Its level is |-0.1| x 4 = 0.4;
    // the sign does not matter.
    EXPECT_NEAR (hub.tabActivity[1], 0.4f, 1e-6f);
    EXPECT_EQ (hub.tabActivity[0], 0.0f);
    // The hub ticked once when it showed, so the lamps' looks are known and lighting one
    // repaints its own square.
    ASSERT_EQ (areas->areas.size(), 1u) << "a steady output lights its lamp once";
    EXPECT_EQ (areas->areas.front(), hub.lampArea (1));
    areas->areas.clear();
    // A brighter glow repaints the square of its lamp's glow alone, and that square painted
    // over the strip as it was gives the strip as it is now.
    const auto stripNow = [&hub]
    {
        juce::Image image (juce::Image::ARGB, 601, 24, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        hub.paint (g);
        return image;
    };
    auto shown = stripNow();
    // juce::Image copies share their pixels, so a plain assignment would change along with `shown`
    // when the lamp's square is repainted into it below.
    const auto before = shown.createCopy();
    // The level goes from 0.4 to 0.8. It has to stay below the cap of 1 for the glow to have a
    // visible step to take.
    values.outputs[5] = -0.2f;
    hub.timerCallback();
    ASSERT_EQ (areas->areas.size(), 1u);
    const auto lamp = areas->areas.front();
    EXPECT_EQ (lamp, hub.lampArea (1));
    EXPECT_TRUE (Rect (0, 0, 601, 24).contains (lamp)) << lamp.toString();
    EXPECT_TRUE (lamp.contains (juce::Rectangle<float> (hub.tabBounds (1).getRight() - 10.0f, 7.0f, 8.0f, 8.0f)
                                    .getSmallestIntegerContainer()))
        << lamp.toString();
    EXPECT_LE (lamp.getWidth() * lamp.getHeight(), 12 * 12) << lamp.toString();
    {
        juce::Graphics g (shown);
        g.reduceClipRegion (lamp);
        // The square is cleared first because lamp colours are translucent: painted over the old
        // lamp, they would add to it and differ from a fresh strip.
        shown.clear (lamp);
        hub.paint (g);
    }
    EXPECT_LE (orlune::test::ui::largestChannelDifference (shown, stripNow()), 1);
    // Guards the comparison above, which would also hold if the lamp had not changed at all.
    EXPECT_GT (orlune::test::ui::largestChannelDifference (shown, before), 8) << "the lamp brightened";
    // The lamp's square reaches no tab's text, so its paint lays out none.
    const auto textIn = [&hub] (Rect clip)
    {
        return orlune::test::ui::recordText (601, 24,
                                             [&] (juce::Graphics& g)
                                             {
                                                 // The clip is set before paint() runs, so the hub
                                                 // can tell which tabs' captions lie outside the area
                                                 // and skip their layout.
                                                 g.reduceClipRegion (clip);
                                                 hub.paint (g);
                                             })
            .all();
    };
    EXPECT_EQ (textIn (lamp), juce::String()) << "the lamp's paint";
    EXPECT_EQ (textIn (Rect (0, 0, 601, 24)), "LFO1" + dash() + "4LFO5" + dash() + "8") << "the whole strip's paint";
    values.outputs[5] = -0.1f;
    hub.setCachedComponentImage (nullptr);

    const auto lampCore = [&hub] (juce::Colour colour)
    {
        // Counts the fills of one colour lower than 5 px, which picks out a lamp's 4 px core and
        // leaves out larger fills such as its glow.
        const auto fills = orlune::test::ui::recordFills (601, 24, [&hub] (juce::Graphics& g) { hub.paint (g); });
        return std::count_if (fills.begin(), fills.end(),
                              [colour] (const auto& f) { return f.isColour (colour) && f.bounds.getHeight() < 5.0f; });
    };
    // The cast selects the withAlpha() overload that takes 0 to 255; the float overload expects 0
    // to 1.
    const auto lit = juce::Colour (0xFF00BFFFu).withAlpha ((juce::uint8)0xE6);
    const auto dark = juce::Colours::darkgrey.withAlpha ((juce::uint8)0x4C);

    // 1.0 x 4 is capped at 1, so the fade starts from a full level.
    values.outputs[0] = 1.0f;
    hub.timerCallback();
    EXPECT_EQ (hub.tabActivity[0], 1.0f);
    values.outputs[0] = 0.0f;
    // The fall is a factor of 0.9 per tick, not a fixed step: 0.9^28 is about 0.052, still above
    // the 0.05 at which a lamp goes dark, and 0.9^29 is about 0.047.
    for (int tick = 1; tick <= 28; ++tick)
        hub.timerCallback();
    EXPECT_GT (hub.tabActivity[0], 0.05f);
    EXPECT_EQ (lampCore (lit), 1) << "the current page's lamp, lit after 28 ticks";
    hub.timerCallback();
    EXPECT_LE (hub.tabActivity[0], 0.05f);
    EXPECT_EQ (lampCore (lit), 0) << "dark on the 29th";
    // Only one dark core is expected, because LFO 6 still puts out -0.1 and keeps the other page's
    // lamp lit at 0.4.
    EXPECT_EQ (lampCore (dark), 1);

    // Nothing published (or not finite) keeps every lamp dark.
    values.outputs[5] = std::numeric_limits<float>::quiet_NaN();
    // Falling from 0.4 to below 0.05 takes 20 ticks (0.4 x 0.9^20 is about 0.049), so 40 are
    // enough if a NaN counts as silence.
    for (int tick = 0; tick < 40; ++tick)
        hub.timerCallback();
    EXPECT_LE (hub.tabActivity[1], 0.05f);

    // Under a hidden page the ticks wait and repaint nothing.
    window.setVisible (false);
    // A full output would light the lamp at the very next tick, so a level that stays low shows
    // that the tick did not take it in.
    values.outputs[0] = 1.0f;
    areas = new orlune::test::ui::RepaintAreas (hub);
    hub.setCachedComponentImage (areas);
    areas->areas.clear();
    hub.timerCallback();
    EXPECT_TRUE (areas->areas.empty());
    EXPECT_LE (hub.tabActivity[0], 0.05f);
    hub.setCachedComponentImage (nullptr);
}

// The processor's own published values: the lamps take its LFO outputs and the pictures of
// the random shapes record the bins of its traces cycle by cycle.
TEST_F (LfoHubPanelTest, LampsAndPicturesReadTheProcessorsPublishedLfos)
{
    setParameter ("LFO2_SHAPE", 4.0f);
    setParameter ("LFO2_RATE", 5.0f);
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    const auto play = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            processor->processBlock (buffer, midi);
    };

    auto hosted = make (LfoHubPanel::LayoutMode::FullPage);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 601, 401);
    // Module index 1 is LFO 2, the one set to shape 4 above, and getLfoTrace (1) further down is
    // the same LFO's trace.
    auto& picture = *hub.modules[1]->visualizer;
    play (4);
    // The tick has to follow the last block directly: with nothing played in between,
    // getLfoValue() still returns what the hub has just read.
    hub.timerCallback();
    const auto& global = processor->getGlobalModulation();
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (hub.lfoActivity[(size_t)i], juce::jmin (std::abs (global.getLfoValue (i)) * 4.0f, 1.0f)) << i;

    picture.update();
    const int firstCycle = picture.lastCycleId;
    play (15); // 0.08 s: 40 % of a 5 Hz cycle
    picture.update();
    // Bins are counted for the current cycle only. If a new cycle began within the 15 blocks the
    // count started again, so it is checked only when the cycle is the same. 40 % of a cycle is
    // about 102 bins, given that phase 0.5 falls in bin 128, which leaves room above 60.
    if (picture.lastCycleId == firstCycle)
    {
        EXPECT_GT (picture.filledCount, 60) << "the bins the cycle played so far";
    }
    // 120 blocks of 256 samples last 0.64 s at 48 kHz, or 3.2 cycles at 5 Hz. A single update
    // follows them, so the check below asks for at least one recorded cycle, not one for each.
    play (120); // three cycles more
    picture.update();
    int recorded = 0;
    for (const auto& snapshot : picture.snapshots)
        recorded += snapshot.valid ? 1 : 0;
    EXPECT_GE (recorded, 1);
    EXPECT_EQ (picture.lastCycleId, global.getLfoTrace (1).getGeneration());
    processor->releaseResources();
    // TearDown restores the shapes but not this rate, so the test does it itself.
    parameter ("LFO2_RATE").setValueNotifyingHost (parameter ("LFO2_RATE").getDefaultValue());
}

TEST_F (LfoHubPanelTest, ThemesColourTheCurrentTabAndTheLamps)
{
    auto hosted = make (LfoHubPanel::LayoutMode::FullPage);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 601, 401);
    // Both levels are full, so each lamp shows its lit colour; the theme does not enter into the
    // levels.
    hub.tabActivity = {1.0f, 1.0f};
    struct Case
    {
        const char* key;
        bool light;
    };
    for (const auto& c : {Case{"orlune.ember_night", false}, Case{"orlune.midnight_signal", false},
                          Case{"orlune.paper_lantern", true}})
    {
        SCOPED_TRACE (c.key);
        editor->applyThemeByKey (c.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto& look = *PluginEditorTestAccess::lookAndFeel (*editor);
        const auto thumb = look.findColour (juce::Slider::thumbColourId);
        const auto signal = juce::Colour (0xFFC8102Eu);
        const auto currentLamp = c.light ? signal : juce::Colour (0xFF00BFFFu);
        const auto otherLamp = c.light ? signal : thumb;

        const auto fills = orlune::test::ui::recordFills (601, 24, [&hub] (juce::Graphics& g) { hub.paint (g); });
        // Finds a lamp's core by its centre and its 4 px width. If none is there, the default
        // transparent colour comes back and the comparison with the expected colour fails.
        const auto coreAt = [&fills] (float cx)
        {
            for (const auto& f : fills)
                if (std::abs (f.bounds.getCentreX() - cx) < 0.5f && std::abs (f.bounds.getWidth() - 4.0f) < 0.5f
                    && f.fill.isColour())
                    return f.fill.colour;
            return juce::Colour();
        };
        // Tab i's lamp sits 6 px inside the right end of its tab.
        const float tw = (601.0f - 16.0f) / 2.0f;
        // With tw = 292.5 the two lamps are centred at x = 292.5 and x = 585.
        EXPECT_EQ (coreAt (8.0f + tw - 2.0f - 6.0f), currentLamp.withAlpha ((juce::uint8)0xE6));
        EXPECT_EQ (coreAt (8.0f + 2.0f * tw - 2.0f - 6.0f), otherLamp.withAlpha ((juce::uint8)0xE6));

        const auto text = orlune::test::ui::recordText (601, 24, [&hub] (juce::Graphics& g) { hub.paint (g); });
        const auto* current = text.find ("LFO1" + dash() + "4");
        const auto* other = text.find ("LFO5" + dash() + "8");
        ASSERT_TRUE (current != nullptr && other != nullptr) << text.all();
        // The current tab's caption is the accent, lifted where it would not read on its plate.
        const auto picture = orlune::test::ui::paintToImage (hub);
        // The plate is sampled 10 px into the tab, and the caption's colour is laid over that
        // pixel before measuring contrast, because the colour may be translucent.
        const auto currentPlate = picture.getPixelAt (juce::roundToInt (8.0f + 10.0f), 12);
        const auto accent = c.light ? signal : thumb;
        EXPECT_GE (OrluneUI::contrastRatio (currentPlate.overlaidWith (current->colour), currentPlate), 4.5f);
        // The unchanged accent is demanded only from 4.8 upwards. Between 4.5 and 4.8 a lifted
        // caption passes too, so a slight difference between the sampled pixel and the colour the
        // panel measured against does not decide the result.
        if (OrluneUI::contrastRatio (currentPlate.overlaidWith (accent), currentPlate) >= 4.8f)
        {
            EXPECT_EQ (current->colour, accent);
        }
        // An idle tab's caption is dimmer than the current one's, and reads on its plate.
        const auto idlePlate = picture.getPixelAt (juce::roundToInt (8.0f + tw + 10.0f), 12);
        EXPECT_GE (OrluneUI::contrastRatio (idlePlate.overlaidWith (other->colour), idlePlate), 4.5f);
        EXPECT_NE (other->colour, current->colour);
    }
}

TEST_F (LfoHubPanelTest, AnotherProcessorClassRunsNoTimerAndKeepsTheLampsDark)
{
    // Declared before the hub so that it is destroyed after it; the hub is built with a reference
    // to this processor.
    orlune::test::InertAudioProcessor other ("Other");
    auto hosted = make (LfoHubPanel::LayoutMode::Compact, &other);
    auto& hub = **hosted;
    hub.setBounds (0, 0, 447, 285);
    EXPECT_FALSE (hub.isTimerRunning());
    EXPECT_EQ (hub.synthProcessor, nullptr);
    EXPECT_EQ (hub.modules.size(), 8u) << "the modules are still built";
    // Called by hand, as no timer runs: a tick has to get by without a synth processor and leave
    // the levels at 0.
    hub.timerCallback();
    for (const float level : hub.tabActivity)
        EXPECT_EQ (level, 0.0f);
    EXPECT_TRUE (orlune::test::ui::paintToImage (*hub.modules[0]->visualizer).isValid());
}

// The app's two hubs, for people to look at: the synth page's compact hub in the light theme
// (and a dark one), the global page's full hub in a dark theme, with recorded and analytic
// shapes and lit lamps.
TEST_F (LfoHubPanelTest, GalleryPictures)
{
    orlune::test::ui::ScriptedLfoValues values;
    setParameter ("LFO2_SHAPE", 4.0f);
    setParameter ("LFO6_SHAPE", 1.0f);
    for (int i = 0; i < 8; ++i)
    {
        // The phases run from 0.15 for LFO 1 to 0.85 for LFO 8, so the markers stand at different
        // places, and each output is the sine of its phase.
        values.phases[(size_t)i] = 0.15f + 0.1f * (float)i;
        values.outputs[(size_t)i] = std::sin (juce::MathConstants<float>::twoPi * values.phases[(size_t)i]);
    }

    PluginEditorTestAccess::synthPanel (*editor)->setBounds (0, 0, 1170, 790);
    PluginEditorTestAccess::globalPanel (*editor)->setBounds (0, 0, 1060, 670);
    struct Picture
    {
        LfoHubPanel* hub;
        const char* key;
        const char* file;
    };
    for (const auto& p : {Picture{PluginEditorTestAccess::synthPanel (*editor)->lfoHub.get(), "orlune.paper_lantern",
                                  "lfo-hub-compact.png"},
                          Picture{PluginEditorTestAccess::synthPanel (*editor)->lfoHub.get(), "orlune.ember_night",
                                  "lfo-hub-compact-dark.png"},
                          Picture{PluginEditorTestAccess::globalPanel (*editor)->lfoHub.get(), "orlune.midnight_signal",
                                  "lfo-hub-full.png"},
                          Picture{PluginEditorTestAccess::globalPanel (*editor)->lfoHub.get(), "orlune.paper_lantern",
                                  "lfo-hub-full-light.png"}})
    {
        SCOPED_TRACE (p.file);
        editor->applyThemeByKey (p.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        auto& hub = *p.hub;
        // These hubs belong to the editor's panels and outlive `values`, a local, so the pointer
        // is taken back at the end of each pass. The checks in between are EXPECTs, which do not
        // leave the loop before that.
        hub.setLiveValues (&values);
        auto& recorded = *hub.modules[1]->visualizer;
        // The first update takes cycle 0 as the current one, and each of the five that follow ends
        // a cycle. The update must come once per cycle for the row to fill to its six cells.
        values.cycles[1] = 0;
        recorded.update();
        for (int cycle = 1; cycle <= 5; ++cycle)
        {
            values.cycles[1] = cycle;
            values.outputs[1] = 0.8f * std::sin ((float)cycle * 1.7f);
            recorded.update();
        }
        // The levels are written directly, without a tick, so they stay as set until the picture
        // is painted: the first lamp full, the last at 0.6.
        hub.tabActivity.assign (hub.pages.size(), 0.0f);
        hub.tabActivity[0] = 1.0f;
        hub.tabActivity.back() = 0.6f;

        const auto picture = orlune::test::ui::paintToImage (hub, 2.0f);
        orlune::test::ui::writeToGallery (picture, p.file);
        // Paints the hub with its children, because the words looked for are drawn by the modules;
        // hub.paint() alone would give the strip's captions.
        const auto text = orlune::test::ui::recordText (hub.getWidth(), hub.getHeight(),
                                                        [&hub] (juce::Graphics& g) { hub.paintEntireComponent (g, false); });
        for (const char* word : {"L1", "L2", "Rate", "SYNC"})
            EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();
        hub.setLiveValues (nullptr);
    }
}
