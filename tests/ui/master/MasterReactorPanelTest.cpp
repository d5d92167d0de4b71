/*
 * Checks how the master reactor panel behaves over time: meter fall, clip latch, shield movement,
 * delayed payload switch, menu actions, readout, repaint areas and sleeping. A rig wraps a panel
 * around the suite's processor; tests write a reading with feed() and advance the panel with
 * tick(), so meter and shield steps are exact. The payload switch runs from the message loop
 * instead, so tests have to pump messages before looking at its result. Several tests set panel
 * fields directly to reach a state, and then must not tick before checking it.
 */
#include "processor/feeds/VisualizerFeeds.h"
#include "ui/master/MasterReactorRig.h"

#include "support/MessagePump.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One processor serves the whole suite, and each test builds its own rig on it, so panel state
// does not carry over between tests.
class MasterReactorPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

// Keeps the areas a component asked to repaint (a whole repaint as an empty area).
struct MasterRepaintAreas final : juce::CachedComponentImage
{
    explicit MasterRepaintAreas (std::vector<juce::Rectangle<int>>& store)
        : areas (store)
    {
    }
    void paint (juce::Graphics&) override {}
    // The comma operator stores the area and then yields false, which tells the component not to
    // pass the repaint on to its window.
    bool invalidateAll() override { return areas.push_back ({}), false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.push_back (area), false; }
    void releaseResources() override {}
    std::vector<juce::Rectangle<int>>& areas;
};

// Waits for both halves of the switch, the new payload and the shield starting to open again. The
// payload changes while the shield is still closed, so checking it alone could return too early.
bool masterPanelSwitched (MasterReactorPanel& panel, MasterReactorPanel::ReactorPayload payload)
{
    return orlune::test::pumpMessagesUntil ([&panel, payload]
                                            { return panel.payload == payload && !panel.shieldClosed; });
}
} // namespace

TEST_F (MasterReactorPanelTest, MeterFallsTwoDecibelsPerTickAndLightsFromMinusSixty)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    EXPECT_TRUE (rig.pollsFromConstruction) << "its frames read the meters for sound";

    rig.feed (-10.0f, -100.0f);
    rig.tick();
    EXPECT_FLOAT_EQ (panel.displayLevelDb[0], -10.0f);

    // A 30 dB drop falls 2 dB per tick until it meets the level; a rise shows at once.
    rig.feed (-40.0f, -100.0f);
    // From -10 dB, tick 1 shows -12 and tick 15 shows -40, the fed level. The sixteenth tick,
    // after the loop, proves that the fall stops there.
    for (int t = 1; t <= 15; ++t)
    {
        rig.tick();
        EXPECT_FLOAT_EQ (panel.displayLevelDb[1], -10.0f - 2.0f * (float)t) << t;
    }
    rig.tick();
    EXPECT_FLOAT_EQ (panel.displayLevelDb[1], -40.0f);
    rig.feed (-3.0f, -1.5f);
    rig.tick();
    EXPECT_FLOAT_EQ (panel.displayLevelDb[0], -3.0f);
    EXPECT_FLOAT_EQ (panel.peakDb[0], -1.5f);

    // Falling below -60 dB the display reads -100 dB.
    rig.feed (-59.0f, -100.0f);
    // The display falls from -3 to -59 dB, 56 dB or 28 ticks, so 40 leave it settled.
    rig.tick (40);
    EXPECT_FLOAT_EQ (panel.displayLevelDb[0], -59.0f);
    rig.feed (-100.0f, -100.0f);
    // One step from -59 would be -61, which is under the floor, so the display goes straight to
    // -100 in a single tick.
    rig.tick();
    EXPECT_FLOAT_EQ (panel.displayLevelDb[0], -100.0f);

    const std::uint64_t top = std::uint64_t{1} << 63;
    struct Case
    {
        float display, peak;
        bool latched;
        std::uint64_t lit;
        const char* what;
    };
    // Bit n stands for segment n of 64, and bit 63 is the clip segment. Thus top - 1 is bits 0 to
    // 62, the full meter without the clip light, and top | top >> 1 is bits 63 and 62. The display
    // level fills from the bottom, while the peak sets single segments: -29.8 dB, about halfway up
    // from -60, sets bit 31 alone.
    for (const auto& c : {
             Case{-100.0f, -100.0f, false, 0, "silence lights nothing"},
             Case{-60.5f, -100.0f, false, 0, "below the floor"},
             Case{-60.0f, -100.0f, false, 1, "exactly -60 dB lights segment 0"},
             Case{0.0f, -100.0f, false, top - 1, "a full level stops below the clip segment"},
             Case{-100.0f, 0.0f, false, top | top >> 1, "a 0 dB peak lights the top two without a latch"},
             Case{-100.0f, -100.0f, true, top, "the latch lights the top segment"},
             Case{-100.0f, -29.8f, false, std::uint64_t{1} << 31, "a peak lights its marker segment"},
         })
        EXPECT_EQ (MasterReactorPanel::litSegments (c.display, c.peak, c.latched), c.lit) << c.what;

    // Segment 0 in its dark-theme colour over the well; segment 1 stays dark.
    rig.openShieldAtRest();
    // Up from -100 dB the level shows at once, so one tick is enough to light segment 0.
    rig.feed (-60.0f, -100.0f);
    rig.tick();
    const auto image = orlune::test::ui::paintToImage (panel);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 38, 723, juce::Colour (0xFF008080u), 2));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 38, 712, juce::Colour (0xFF08090Bu), 2));
}

TEST_F (MasterReactorPanelTest, ClipStaysRedUntilAClickInThePlasmaMeter)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    rig.openShieldAtRest();

    rig.feed (-100.0f, -100.0f, true);
    rig.tick();
    // The reading no longer reports a clip, yet five ticks later the light must still be on: the
    // latch belongs to the panel, not to the reading.
    rig.feed (-100.0f, -100.0f, false);
    rig.tick (5);
    ASSERT_TRUE (panel.clipLatched);
    // The top segment of the left column: red with a white core.
    auto image = orlune::test::ui::paintToImage (panel);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 33, 45, juce::Colour (0xFFFF0000u), 2));

    panel.mouseDown (orlune::test::ui::mouseEventAt (panel, {45.0f, 20.0f}));
    EXPECT_TRUE (panel.clipLatched) << "a click above the meter clears nothing";
    panel.mouseDown (orlune::test::ui::mouseEventAt (panel, {45.0f, 400.0f}));
    EXPECT_FALSE (panel.clipLatched);
    // The click also reports the clear outward, once; the click above the meter must not have been
    // counted.
    EXPECT_EQ (rig.clipClears, 1);
    image = orlune::test::ui::paintToImage (panel);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 33, 45, juce::Colour (0xFF08090Bu), 2));

    // Over the Hyper-Flux Core the click clears nothing.
    panel.setPayload (MasterReactorPanel::HyperFluxCore);
    ASSERT_TRUE (masterPanelSwitched (panel, MasterReactorPanel::HyperFluxCore));
    // The latch is still set by a tick while the other payload shows; the click alone behaves
    // differently there.
    rig.feed (-100.0f, -100.0f, true);
    rig.tick();
    panel.mouseDown (orlune::test::ui::mouseEventAt (panel, {45.0f, 400.0f}));
    EXPECT_TRUE (panel.clipLatched);
    EXPECT_EQ (rig.clipClears, 1);
}

TEST_F (MasterReactorPanelTest, ShieldOpensClosesAndSwapsThePayloadBehindIt)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    EXPECT_TRUE (panel.shieldClosed);
    EXPECT_FLOAT_EQ (panel.shieldLevel, 1.0f);
    EXPECT_EQ (panel.payload, MasterReactorPanel::PlasmaMeter);
    EXPECT_EQ (panel.visualizer, nullptr);
    EXPECT_TRUE (panel.isOpaque());

    // The first press opens the shield at a tenth of the way per tick.
    panel.shieldButton.onClick();
    EXPECT_FALSE (panel.shieldClosed);
    rig.tick();
    // Each tick covers a tenth of what is left: 1 becomes 0.9, then 0.9 - 0.09 = 0.81.
    EXPECT_NEAR (panel.shieldLevel, 0.9f, 1e-6f);
    rig.tick();
    EXPECT_NEAR (panel.shieldLevel, 0.81f, 1e-6f);
    rig.tick (200);
    // The steps alone would leave about 7e-10 after 200 ticks, so the exact zero shows that the
    // level is snapped to its end. The readout relies on this, since it needs a fully open shield.
    EXPECT_EQ (panel.shieldLevel, 0.0f) << "the shield comes to rest";

    // "Hyper-Flux Core" closes it at 0.18 of the way per tick; until the switch the menu
    // still ticks the meter.
    auto menu = panel.buildSettingsMenu();
    // The pointer leads into the menu object, so the menu must stay alive and unchanged until the
    // action has run.
    const auto* hyperFlux = orlune::test::ui::masterMenuItem (menu, "Hyper-Flux Core");
    ASSERT_NE (hyperFlux, nullptr);
    hyperFlux->action();
    EXPECT_TRUE (panel.shieldClosed);
    rig.tick();
    // Closing heads for 1, so from 0 the first tick covers 0.18 of the whole way.
    EXPECT_NEAR (panel.shieldLevel, 0.18f, 1e-6f);
    const auto reopened = orlune::test::ui::describe (panel.buildSettingsMenu());
    EXPECT_EQ (reopened[1], "-1 Plasma Meter (ticked)");
    EXPECT_EQ (reopened[2], "-1 Hyper-Flux Core");

    ASSERT_TRUE (masterPanelSwitched (panel, MasterReactorPanel::HyperFluxCore));
    ASSERT_NE (panel.hyperUnisonViz, nullptr);
    // Two pointers lead to one object: visualizer owns it and hyperUnisonViz gives access to its
    // own type. Both must be null again once the meter is back, or the second would dangle.
    EXPECT_EQ (panel.visualizer.get(), panel.hyperUnisonViz);
    EXPECT_EQ (panel.getChildComponent (0), panel.visualizer.get()) << "behind every other child";
    EXPECT_EQ (panel.visualizer->getBounds(), juce::Rectangle<int> (0, 0, 90, 822));
    EXPECT_TRUE (panel.visualizer->isVisible());
    bool clicks = true, childClicks = true;
    panel.visualizer->getInterceptsMouseClicks (clicks, childClicks);
    // Clicks go through the visualiser to the panel, which lies under the pointer as well.
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_EQ (panel.hyperUnisonViz->getLayoutMode(), 1);
    EXPECT_FALSE (panel.isOpaque());

    // The swarm follows the output level; the shield opens to rest near 0.05.
    rig.feed (-6.0206f, -6.0f);
    rig.tick (300);
    EXPECT_NEAR (panel.hyperUnisonViz->getInput().level, 0.75f, 1e-3f);
    EXPECT_EQ (panel.hyperUnisonViz->getInput().voices, processor->getVisualizerFeeds().readTelemetry (1).unisonVoices);
    // Over this payload the shield does not settle on an exact value, so a range around 0.05 is
    // checked instead of zero.
    EXPECT_GE (panel.shieldLevel, 0.039f);
    EXPECT_LE (panel.shieldLevel, 0.061f);

    // The shown payload's item does nothing.
    menu = panel.buildSettingsMenu();
    orlune::test::ui::masterMenuItem (menu, "Hyper-Flux Core")->action();
    EXPECT_FALSE (panel.shieldClosed);

    // The shield button goes back to the meter the same way.
    panel.shieldButton.onClick();
    EXPECT_TRUE (panel.shieldClosed);
    ASSERT_TRUE (masterPanelSwitched (panel, MasterReactorPanel::PlasmaMeter));
    EXPECT_EQ (panel.visualizer, nullptr);
    EXPECT_EQ (panel.hyperUnisonViz, nullptr);
    EXPECT_TRUE (panel.isOpaque());
}

// The check is that the delayed call finds its panel gone and does not touch it; a crash while
// messages are pumped is what would fail here.
TEST_F (MasterReactorPanelTest, APanelDeletedWhileItsSwitchWaitsIsLeftAlone)
{
    {
        orlune::test::ui::MasterReactorRig rig (*processor);
        // The rig goes out of scope right after this call, with the switch still pending in the
        // message loop.
        rig.panel->setPayload (MasterReactorPanel::HyperFluxCore);
    }
    // Wait past the moment the switch would have run.
    auto passed = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (MasterReactorPanel::payloadSwitchDelayMs + 50, [passed] { *passed = true; });
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([passed] { return *passed; }));
}

TEST_F (MasterReactorPanelTest, FeedsTheSwarmFromBothOscillatorsAndTheOutput)
{
    ORLUNE::Visualization::VisualizerTelemetry osc1, osc2;
    osc1.unisonSpread = 0.3f;
    osc2.unisonSpread = 0.6f;
    osc1.unisonVoices = 7;
    osc2.unisonVoices = 3;
    osc1.fmAmount = -0.4f;
    osc1.warpAmount = -0.6f;
    osc2.fmAmount = 5.0f; // oscillator 2's live values are not read

    auto in = MasterReactorPanel::visualizerFeed (osc1, osc2, -100.0f, -100.0f);
    // The two oscillators differ on purpose: the expected spread is oscillator 2's 0.6 and the
    // expected voice count is oscillator 1's 7, the larger of each pair.
    EXPECT_FLOAT_EQ (in.spread, 0.6f);
    EXPECT_EQ (in.voices, 7);
    EXPECT_FLOAT_EQ (in.swarmSpread, 0.0f);
    EXPECT_FLOAT_EQ (in.swarmDrive, 0.0f);
    EXPECT_FLOAT_EQ (in.level, 0.0f);
    // The warp keeps its sign, whereas the motion counts sizes: negative amounts of -0.4 and -0.6
    // still give a positive 0.7.
    EXPECT_FLOAT_EQ (in.warp, -0.6f);
    EXPECT_NEAR (in.motion, 0.7f, 1e-6f);

    struct Case
    {
        float left, right, energy;
    };
    // The expected levels fit one and a half times the mean gain of both sides, held at 1. One
    // side at 0 dB and the other silent gives a mean of 0.5 and so 0.75; -12.0412 dB is a gain of
    // 0.25, mean 0.125, so 0.1875. Both at 0 dB would give 1.5 and are capped.
    for (const auto& c : {Case{-6.0206f, -6.0206f, 0.75f}, Case{0.0f, 0.0f, 1.0f}, Case{0.0f, -100.0f, 0.75f},
                          Case{-12.0412f, -100.0f, 0.1875f}})
        EXPECT_NEAR (MasterReactorPanel::visualizerFeed (osc1, osc2, c.left, c.right).level, c.energy, 1e-4f)
            << c.left << " " << c.right;

    osc1.fmAmount = 0.9f;
    osc1.warpAmount = 0.8f;
    // Amounts this large drive the motion to its limit, which is 1.
    EXPECT_FLOAT_EQ (MasterReactorPanel::visualizerFeed (osc1, osc2, -100.0f, -100.0f).motion, 1.0f);
}

TEST_F (MasterReactorPanelTest, SettingsMenuListsItsNineteenEntriesAndActsThroughThePanel)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;

    // The number before each text is the item's id: entries with an action carry -1, while headers
    // and the parent of the theme submenu carry 0. The order matters, because other checks pick
    // entries by index.
    const std::vector<std::string> expected{
        "0 REACTOR CORE (header)",
        "-1 Plasma Meter (ticked)",
        "-1 Hyper-Flux Core",
        "---",
        "0 Themes",
        "---",
        "0 REACTOR SETTINGS (header)",
        "-1 Skin: Silk-Grain",
        "-1 Floating HUD (ticked)",
        "---",
        "0 INTERFACE SCALE (header)",
        "-1 Scale to Monitor Size",
        "---",
        "-1 75%",
        "-1 100% (ticked)",
        "-1 125%",
        "-1 150%",
        "-1 175%",
        "-1 200%",
    };
    auto menu = panel.buildSettingsMenu();
    EXPECT_EQ (orlune::test::ui::describe (menu), expected);

    // "Themes" lists the visible rows, the current one ticked.
    const auto* themes = orlune::test::ui::masterMenuItem (menu, "Themes");
    ASSERT_NE (themes, nullptr);
    ASSERT_NE (themes->subMenu, nullptr);
    EXPECT_TRUE (themes->isEnabled);
    // The expected rows are built from the descriptors themselves, so a theme added to the visible
    // list needs no change here.
    std::vector<std::string> rows;
    for (const auto& row : ThemeManager::getVisibleThemeDescriptors())
        rows.push_back ("-1 " + row.displayName.toStdString() + (row.key == panel.currentThemeKey ? " (ticked)" : ""));
    EXPECT_EQ (orlune::test::ui::describe (*themes->subMenu), rows);

    // Scale ticks within a hundredth.
    struct Case
    {
        float scale;
        const char* ticked;
    };
    // 1.255 is 0.005 from 125% and ticks it, while 1.23 is 0.02 away and ticks nothing. Ticked
    // texts are joined by commas, so two ticks at once would fail as well.
    for (const auto& c : {Case{1.23f, ""}, Case{1.255f, "125%"}, Case{0.75f, "75%"}, Case{2.0f, "200%"}})
    {
        panel.interfaceScale = c.scale;
        juce::StringArray ticked;
        const auto scaled = panel.buildSettingsMenu();
        for (juce::PopupMenu::MenuItemIterator it (scaled); it.next();)
            if (it.getItem().isTicked && it.getItem().text.endsWith ("%"))
                ticked.add (it.getItem().text);
        EXPECT_EQ (ticked.joinIntoString (","), juce::String (c.ticked)) << c.scale;
    }

    // Actions with empty slots do nothing; with slots they report to the editor.
    panel.interfaceScale = 1.0f;
    menu = panel.buildSettingsMenu();
    // An empty std::function throws when called, so each action has to check its slot first.
    orlune::test::ui::masterMenuItem (menu, "150%")->action();
    // This entry lies in the "Themes" submenu, so the lookup searches below the top level.
    orlune::test::ui::masterMenuItem (menu, "Paper Lantern")->action();
    float chosenScale = 0.0f;
    juce::String chosenKey;
    bool monitor = false;
    panel.onInterfaceScaleSelected = [&chosenScale] (float s) { chosenScale = s; };
    panel.onThemeKeySelected = [&chosenKey] (const juce::String& key) { chosenKey = key; };
    panel.onScaleToMonitorChanged = [&monitor] (bool on) { monitor = on; };
    // The same menu is used as before the slots were filled: its actions look up the slot when
    // they run, not when the menu is built.
    orlune::test::ui::masterMenuItem (menu, "150%")->action();
    orlune::test::ui::masterMenuItem (menu, "Paper Lantern")->action();
    orlune::test::ui::masterMenuItem (menu, "Scale to Monitor Size")->action();
    EXPECT_FLOAT_EQ (chosenScale, 1.5f);
    EXPECT_EQ (chosenKey, "orlune.paper_lantern");
    EXPECT_TRUE (monitor);

    // These two entries change the panel itself and need no slot. The skin also lays out the panel
    // anew, which the button's position shows.
    orlune::test::ui::masterMenuItem (menu, "Skin: Silk-Grain")->action();
    EXPECT_TRUE (panel.silkGrainSkin);
    EXPECT_EQ (panel.shieldButton.getY(), 6);
    orlune::test::ui::masterMenuItem (menu, "Floating HUD")->action();
    EXPECT_FALSE (panel.floatingHud);
    const auto after = orlune::test::ui::describe (panel.buildSettingsMenu());
    EXPECT_EQ (after[7], "-1 Skin: Silk-Grain (ticked)");
    EXPECT_EQ (after[8], "-1 Floating HUD");

    // Every opening reloads the menu's look from the current theme key; a key of no row
    // gives the first row's look and ticks no theme.
    panel.currentThemeKey = "orlune.paper_lantern";
    // The returned menu is dropped, as the look it reloads on the way is what is checked.
    panel.buildSettingsMenu();
    EXPECT_EQ (panel.menuLookAndFeel.theme.background,
               orlune::test::ui::masterReactorTheme ("orlune.paper_lantern").theme.background);
    panel.currentThemeKey = "no.such.theme";
    menu = panel.buildSettingsMenu();
    EXPECT_EQ (panel.menuLookAndFeel.theme.background, registry().front().theme.background);
    for (juce::PopupMenu::MenuItemIterator it (*orlune::test::ui::masterMenuItem (menu, "Themes")->subMenu); it.next();)
        EXPECT_FALSE (it.getItem().isTicked) << it.getItem().text;
}

TEST_F (MasterReactorPanelTest, FloatingReadoutShowsTheKnobOrThePeakBesideTheMouse)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    rig.openShieldAtRest();
    const auto moveTo = [&panel] (juce::Point<float> p)
    { panel.mouseMove (orlune::test::ui::mouseEventAt (panel, p)); };

    // Over the knob (its moves reach the panel in the panel's coordinates).
    panel.masterKnob.setValue (-12.34);
    panel.mouseMove (orlune::test::ui::mouseEventAt (panel.masterKnob, {20.0f, 20.0f}));
    // Point 20, 20 on the knob is 45, 758 on the panel, so the knob's corner sits at 25, 738.
    EXPECT_EQ (panel.mousePosition, juce::Point<int> (45, 758));
    auto hud = panel.currentHud();
    ASSERT_TRUE (hud.has_value());
    EXPECT_EQ (hud->text, "-12.3 dB");
    EXPECT_EQ (hud->border, juce::Colour (0xFF00E0FFu));
    const int knobTextWidth = hud->box.getWidth() - 12;
    // The box is the text plus 12 wide and 20 high, centred on the mouse's height: 758 - 10 = 748.
    // Its right edge is 4 short of the mouse, hence 45 - (width + 12) - 4.
    EXPECT_EQ (hud->box, juce::Rectangle<int> (45 - knobTextWidth - 16, 748, knobTextWidth + 12, 20))
        << "no room on the right: it opens to the left";

    // Over the meter: "PK" and the larger peak, to the right of the mouse where it fits.
    const auto neutral = panel.getActiveThemeMaterials().macroReactor.accent;
    struct Case
    {
        float left, right;
        bool latched;
        const char* text;
        juce::Colour border;
    };
    // The larger of the two peaks is shown, rounded to a tenth, so -0.08 reads -0.1. A peak that
    // close to full level turns the border red without a latch, and a latch turns it red even when
    // the peak reads -INF.
    for (const auto& c : {Case{-3.2f, -7.0f, false, "PK -3.2", neutral},
                          Case{-9.0f, -0.08f, false, "PK -0.1", juce::Colour (0xFFFF2020u)},
                          Case{-70.0f, -80.0f, false, "PK -INF", neutral},
                          Case{-70.0f, -80.0f, true, "PK -INF", juce::Colour (0xFFFF2020u)}})
    {
        // Peaks and latch are set without a tick, which would replace them from the rig's reading.
        panel.peakDb = {c.left, c.right};
        panel.clipLatched = c.latched;
        moveTo ({10.0f, 45.0f});
        hud = panel.currentHud();
        ASSERT_TRUE (hud.has_value()) << c.text;
        EXPECT_EQ (hud->text, c.text);
        EXPECT_EQ (hud->border, c.border) << c.text;
        // Where it fits, the box starts 14 to the right of the mouse and 10 above it: 10, 45 gives
        // 24, 35.
        EXPECT_EQ (hud->box.getPosition(), juce::Point<int> (24, 35));
    }
    panel.clipLatched = false;
    panel.peakDb = {-3.2f, -3.2f};
    moveTo ({20.0f, 20.0f});
    EXPECT_FALSE (panel.currentHud().has_value()) << "above the meter there is nothing to read";
    moveTo ({20.0f, 41.0f});
    EXPECT_EQ (panel.currentHud()->box.getPosition(), juce::Point<int> (34, 31));

    // Absent while switched off, with the mouse gone, or the shield not fully open.
    panel.floatingHud = false;
    EXPECT_FALSE (panel.currentHud().has_value());
    panel.floatingHud = true;
    panel.shieldLevel = 0.01f;
    EXPECT_FALSE (panel.currentHud().has_value());
    panel.shieldLevel = 0.0f;
    panel.shieldClosed = true;
    EXPECT_FALSE (panel.currentHud().has_value());
    panel.shieldClosed = false;
    panel.mouseExit (orlune::test::ui::mouseEventAt (panel, {20.0f, 41.0f}));
    EXPECT_FALSE (panel.currentHud().has_value());
}

TEST_F (MasterReactorPanelTest, TicksRepaintOnlyWhatChanged)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    std::vector<juce::Rectangle<int>> areas;
    // The panel takes ownership of the recorder. Installing it asks for a repaint itself, so the
    // list is cleared before the first check.
    panel.setCachedComponentImage (new MasterRepaintAreas (areas));
    areas.clear();

    // Behind the closed shield the meter moves unseen.
    for (float level : {-10.0f, -30.0f, -5.0f})
    {
        rig.feed (level, level + 2.0f, true);
        rig.tick (3);
    }
    EXPECT_TRUE (areas.empty());

    // While the shield moves, everything.
    panel.shieldButton.onClick();
    rig.tick();
    ASSERT_EQ (areas.size(), 1u);
    // An empty area stands for a repaint of the whole panel, and one tick must ask for it once.
    EXPECT_TRUE (areas[0].isEmpty());
    rig.feed (-30.0f, -100.0f);
    // This is long enough for the shield to reach zero and for the level to fall from -5 to -30
    // dB, 13 ticks, so nothing is still moving in the next check.
    rig.tick (300);
    ASSERT_EQ (panel.shieldLevel, 0.0f);

    // At rest: nothing while nothing changes, then only the column that changed.
    areas.clear();
    rig.tick (20);
    EXPECT_TRUE (areas.empty());
    // A rise shows at once, so this single tick changes the right column and leaves the left one
    // as it was.
    rig.reading.rmsDb[1] = -20.0f;
    rig.tick();
    EXPECT_EQ (areas, std::vector<juce::Rectangle<int>>{panel.meterColumnArea (1)});

    // The readout repaints its own box when it appears, moves or changes.
    areas.clear();
    panel.mouseMove (orlune::test::ui::mouseEventAt (panel, {10.0f, 400.0f}));
    ASSERT_EQ (areas.size(), 1u);
    // The recorded area is one pixel larger on each side than the box.
    EXPECT_EQ (areas[0], panel.currentHud()->box.expanded (1));
    areas.clear();
    rig.tick();
    EXPECT_TRUE (areas.empty());
    // The peak moves the left column's marker and also changes the readout's text from -INF to a
    // number, which can alter the width of its box. Both boxes are repainted, so nothing of the
    // old one stays behind.
    rig.reading.peakDb[0] = -1.0f;
    rig.tick();
    EXPECT_EQ (areas.size(), 3u) << "the left column and the readout's old and new box";

    // The list is destroyed before the rig, since it was declared later, so the recorder has to go
    // first or a late repaint would write to a dead list.
    panel.setCachedComponentImage (nullptr);
}

TEST_F (MasterReactorPanelTest, WordmarkShowsOnTheClosingShieldAboveSixTenths)
{
    orlune::test::ui::MasterReactorRig rig (*processor);
    auto& panel = *rig.panel;
    // Paints the panel directly at a given shield level, without ticks that would move it. The
    // limit itself is excluded: 0.6 draws no wordmark.
    const auto drawn = [&panel] (float level)
    {
        panel.shieldLevel = level;
        return orlune::test::ui::recordText (90, 822, [&panel] (juce::Graphics& g) { panel.paint (g); })
            .contains ("ORLUNE");
    };
    EXPECT_TRUE (drawn (1.0f));
    EXPECT_TRUE (drawn (0.7f));
    EXPECT_FALSE (drawn (0.6f));
    EXPECT_FALSE (drawn (0.0f));
}

// In silence, the shield at rest and the pointer away, the meters sleep, and the frame that
// reads sound wakes them: frame by frame they show what meters ticking on every frame show,
// fall after the sound two decibels a tick, and sleep again once dark.
TEST_F (MasterReactorPanelTest, SleepingMetersShowEveryFrameAsMetersThatNeverSleep)
{
    orlune::test::ui::MasterReactorRig sleeping (*processor), ticking (*processor);
    for (auto* rig : {&sleeping, &ticking})
        rig->openShieldAtRest();
    // Only this panel polls by its own timer state; the other is moved on by tick() in each frame
    // and serves as the reference.
    sleeping.panel->startPolling (MasterReactorPanel::timerIntervalMs);
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 200, 822);
    window.addAndMakeVisible (sleeping.host);
    window.addAndMakeVisible (ticking.host);
    ticking.host.setTopLeftPosition (100, 0);
    window.addToDesktop (0);
    window.setVisible (true);

    auto& panel = *sleeping.panel;
    int awakeFrames = 0;
    // Runs one frame on both panels and tells whether they look the same. An awake panel gets its
    // timer callback by hand; a sleeping one gets the poll that looks for work, which can wake it.
    // The reference has to tick before the pictures are taken, or it would lag one frame behind.
    const auto frame = [&]
    {
        if (panel.isTimerRunning())
        {
            ++awakeFrames;
            panel.timerCallback();
        }
        else
        {
            OrluneUI::ShowingTimer::pollForWorkNow();
        }
        ticking.tick();
        return orlune::test::ui::sameImages (orlune::test::ui::paintToImage (panel),
                                             orlune::test::ui::paintToImage (*ticking.panel));
    };
    // Both rigs must get the same reading before a frame, or their pictures would differ for
    // reasons other than sleeping.
    const auto feedBoth = [&] (float rms, float peak, bool clipped = false)
    {
        sleeping.feed (rms, peak, clipped);
        ticking.feed (rms, peak, clipped);
    };

    for (int f = 0; f < 5; ++f)
        ASSERT_TRUE (frame()) << f;
    EXPECT_FALSE (panel.isTimerRunning()) << "silence";

    feedBoth (-12.0f, -6.0f);
    // The panel is asleep here, so this frame goes through the poll and is not counted as awake.
    ASSERT_TRUE (frame());
    EXPECT_EQ (panel.displayLevelDb[0], -12.0f) << "the frame that read the sound shows it";
    for (int f = 0; f < 10; ++f)
        ASSERT_TRUE (frame()) << f;
    feedBoth (-3.0f, -0.5f, true); // a clip
    for (int f = 0; f < 5; ++f)
        ASSERT_TRUE (frame()) << f;
    EXPECT_TRUE (panel.clipLatched);

    feedBoth (-100.0f, -100.0f);
    // From -3 dB the display needs 29 ticks to pass -60 and go to -100, so 60 frames leave room to
    // fall asleep again.
    for (int f = 0; f < 60; ++f)
        ASSERT_TRUE (frame()) << f;
    // Ten and five frames with sound plus the 29 of the fall make 44. A panel that slept through
    // the fall would stay well below 40.
    EXPECT_GT (awakeFrames, 40) << "the level fell tick by tick";
    EXPECT_FALSE (panel.isTimerRunning()) << "asleep once dark, the clip light latched";
    EXPECT_EQ (panel.displayLevelDb[0], -100.0f);
    // The window is destroyed before the rigs, as it was declared after them, so their hosts are
    // taken out of it first.
    window.removeAllChildren();
}
