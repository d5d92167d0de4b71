/*
 * Sends mouse, wheel, key and tick calls straight to PerformancePagePanel's handlers and checks
 * what changes in the page's state, the macro parameters, the render engine's fields, the stored
 * settings and the painted pixels. The fixture holds one processor for the whole suite and builds
 * a fresh page for each test, so whatever a test leaves in the processor or the global settings
 * has to be undone in TearDown. Points to click are worked out from the page's own layouts where
 * possible and are otherwise fixed pixels that hold for one page size. Internal state is read, and
 * sometimes set, through PerformancePagePanelTestAccess. Tests that need the genome call
 * activate() before they read the map, the picker or the snapshot.
 */
#include "core/GlobalUiProps.h"
#include "presets/PresetManagerRig.h"
#include "support/AllocationCounter.h"
#include "processor/PluginProcessor.h"
#include "ui/performance/GenomeStartupCamera.h"
#include "ui/performance/PerformancePageProbes.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace
{
// The base of the tests below. A page starts at 1000 by 600 with its preferences read from
// settings that the previous TearDown has emptied, so the tests can rely on the defaults, such as
// quality tier 1.
class PerformancePageInputTest : public ::testing::Test
{
protected:
    using Role = PerformancePagePanel::ButtonRole;
    using Stage = orlune::performance::GenomeCameraStage;

    // Built once and shared, so parameter values carry over from one test to the next unless they
    // are put back.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        page = std::make_unique<PerformancePagePanel> (*processor, processor->getPresetManager());
        page->setSize (1000, 600);
    }

    void TearDown() override
    {
        // The page goes first, so that no live page is listening while the settings are removed
        // and the macros jump to zero.
        page.reset();
        auto& settings = orlune::ui::getGlobalUiProps();
        // Every key here is a preference that a test may change through the page. A test that
        // stores another key must add it to this list, or the next page starts from the leftover
        // value.
        for (const char* key : {"performanceQualityTier", "performanceBrightnessMode", "performanceBloomEnabled",
                                "performanceBloomAmountMode", "genomeAutoOrbitEnabled", "genomeSemanticSurfaceVisible",
                                "genomeStartupCamera"})
            settings.removeValue (key);
        // Writes the removal to disk as well; without it the file could still hold values from
        // this test, and one test reads that file directly.
        settings.saveIfNeeded();
        // Macros are counted from 0 in the tests and from 1 in the parameter names, so i = 0
        // resets MACRO1 and i = 7 resets MACRO8.
        for (int i = 0; i < 8; ++i)
            tree().getParameter ("MACRO" + juce::String (i + 1))->setValueNotifyingHost (0.0f);
    }

    // The renderer's active flag without a context, and the genome captured, as the tick does.
    void activate()
    {
        PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
        PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready);
    }

    static juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }
    // Reads the raw parameter value, which the audio side sees, whereas setMacro takes the
    // normalised one. The tests compare the two directly, which holds because the macros run from
    // 0 to 1.
    static float macro (int i) { return tree().getRawParameterValue ("MACRO" + juce::String (i + 1))->load(); }
    static void setMacro (int i, float v) { tree().getParameter ("MACRO" + juce::String (i + 1))->setValueNotifyingHost (v); }

    static juce::MouseEvent at (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        // The left button is added to the given modifiers and does not replace them, so a shift
        // press is still a left press.
        return orlune::test::ui::mouseEventAt (c, p, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    }
    juce::MouseEvent at (juce::Point<float> p, juce::ModifierKeys mods = {}) const { return at (*page, p, mods); }

    // A press at `from` and a release at `to`.
    void click (juce::Point<float> from, juce::Point<float> to)
    {
        // No drag is sent in between, even when the two points differ, so a handler sees the new
        // position only at the release.
        page->mouseDown (at (from));
        page->mouseUp (at (to));
    }
    void click (juce::Point<float> p) { click (p, p); }
    void clickRole (Role role)
    {
        const auto centre = centreOf (role);
        // Checks that the point really belongs to the role before clicking. On a mismatch the
        // helper returns without a click, so a layout change shows up here and not as a puzzling
        // failure later in the test.
        ASSERT_EQ (PerformancePagePanelTestAccess::hitTestButton (*page, centre.roundToInt()), role);
        click (centre);
    }
    juce::Point<float> centreOf (Role role) const
    {
        // The settings controls are looked up by position: the roles from QualityLow to
        // SettingsAutoOrbitToggle must stay contiguous and in the same order as settingsControls.
        // QualityLow gives index 0, the role after it index 1. A role inserted in the range needs
        // a control at the same place.
        if ((int)role >= (int)Role::QualityLow && (int)role <= (int)Role::SettingsAutoOrbitToggle)
            return PerformancePagePanelTestAccess::settingsControls (*page)[(size_t)((int)role - (int)Role::QualityLow)].area.getCentre();
        // The header moves with the width, so the centres are computed from the current one and
        // stay right after a setSize.
        const float w = (float)page->getWidth();
        const auto chrome = PerformancePagePanel::ChromeLayout::forWidth (w);
        // The step buttons are 42 px square, hence the 21: at width 1000 the previous button
        // covers x 250 to 291 and its centre is 271. The buttons on the right are measured back
        // from the right edge, which puts Close at x 924.
        const std::pair<Role, juce::Point<float>> centres[] = {
            {Role::PreviousPreset, {chrome.previousX + 21.0f, 103.0f}}, {Role::NextPreset, {chrome.nextX + 21.0f, 103.0f}},
            {Role::PresetBrowser, {w / 2.0f, 156.0f}},                  {Role::PromptPanel, {w - 262.0f, 48.0f}},
            {Role::Settings, {w - 165.0f, 48.0f}},                      {Role::Close, {w - 76.0f, 48.0f}},
        };
        for (const auto& [r, centre] : centres)
            if (r == role)
                return centre;
        // Reached for a role that is in neither group, such as PresetStar. The origin comes back,
        // and clickRole's check then compares whatever lies there with the role.
        return {};
    }

    // Takes the page as an argument and adds no mouse button, since a wheel turn comes without a
    // press.
    static void wheel (PerformancePagePanel& p, juce::Point<float> where, float deltaY, juce::ModifierKeys mods = {})
    {
        // Value-initialised, so the horizontal delta is 0 and the flags are false; only the
        // vertical delta and the modifiers matter to the result.
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        p.mouseWheelMove (orlune::test::ui::mouseEventAt (p, where, mods), details);
    }

    juce::Point<float> orb (int macro) const
    {
        // Asks the layout anew on each call, so the point follows the current page size. Inside
        // this method the parameter hides the fixture's macro() function.
        return PerformancePagePanel::MacroBankLayout::forSize ((float)page->getWidth(), (float)page->getHeight())
            .centreOf (macro);
    }
    juce::Point<float> mapPoint (int segment, float fraction = 0.5f)
    {
        // The segments have to be laid out for the current size before their bounds are read, and
        // no paint has happened that could have done it.
        PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
        const auto& b = PerformancePagePanelTestAccess::genomeMapSegments (*page)[(size_t)segment].bounds;
        // The fraction runs along the segment's width: 0 is its left edge, 0.5 its middle and 1
        // its right edge.
        return {b.getX() + fraction * b.getWidth(), b.getCentreY()};
    }

    std::unique_ptr<PerformancePagePanel> page;
    // Pages hold on to this processor, so it must outlive them: TearDown drops the page after each
    // test and the suite drops the processor at the very end.
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformancePageInputTest, ControlsAreFoundByTheirAreasInTheirOrder)
{
    // One point on a page in a given state, with the control expected there; the text names the
    // row in a failure message.
    struct Case
    {
        const char* what;
        int width;
        bool active, settingsOpen;
        juce::Point<int> point;
        Role expected;
    };
    // Areas include their left and top edges and exclude the right and bottom ones. The previous
    // button starts at 250 and is 42 wide, so 291 still hits and 292 misses; low quality starts at
    // 890 and is 39 wide, so 928 hits and 929 falls through to the panel. Where areas overlap, the
    // order of the search decides: an open panel wins over the stage buttons, even between its
    // rows.
    const Case cases[] = {
        {"previous preset's left edge", 1000, false, false, {250, 82}, Role::PreviousPreset},
        {"previous preset's last pixel", 1000, false, false, {291, 123}, Role::PreviousPreset},
        {"previous preset's right edge", 1000, false, false, {292, 100}, Role::None},
        {"previous preset's bottom edge", 1000, false, false, {260, 124}, Role::None},
        {"next preset", 1000, false, false, {708, 82}, Role::NextPreset},
        {"star", 1000, false, false, {493, 59}, Role::PresetStar},
        {"browse", 1000, false, false, {418, 142}, Role::PresetBrowser},
        {"prompt", 1000, false, false, {694, 31}, Role::PromptPanel},
        {"settings", 1000, false, false, {796, 64}, Role::Settings},
        {"exit", 1000, false, false, {959, 64}, Role::Close},
        {"stage button, renderer inactive", 1000, false, false, {780, 165}, Role::None},
        {"surface toggle, renderer inactive", 1000, false, false, {900, 100}, Role::None},
        {"orbit toggle, renderer inactive", 1000, false, false, {925, 100}, Role::None},
        {"stage button, renderer active", 1000, true, false, {780, 165}, Role::StageOverview},
        {"free stage, renderer active", 1000, true, false, {945, 179}, Role::StageFree},
        {"surface toggle, renderer active", 1000, true, false, {900, 100}, Role::SemanticSurfaceToggle},
        {"orbit toggle, renderer active", 1000, true, false, {925, 100}, Role::AutoOrbitToggle},
        {"region label", 1000, true, false, {60, 130}, Role::RegionLabel},
        // The settings panel (x 554..874 at W 1000) over the stage buttons.
        {"a control of the panel over a stage button", 1000, true, true, {780, 160}, Role::QualityHigh},
        {"between the panel's rows over a stage button", 1000, true, true, {780, 175}, Role::SettingsPanelBackground},
        {"the panel's margin", 1000, true, true, {560, 300}, Role::SettingsPanelBackground},
        {"beside the panel", 1000, true, true, {553, 300}, Role::None},
        {"low quality at W 1200", 1200, false, true, {890, 149}, Role::QualityLow},
        {"low quality's last pixel", 1200, false, true, {928, 168}, Role::QualityLow},
        {"low quality's right edge", 1200, false, true, {929, 155}, Role::SettingsPanelBackground},
        {"low quality's bottom edge", 1200, false, true, {900, 169}, Role::SettingsPanelBackground},
        {"the inspector switch", 1200, false, true, {958, 405}, Role::FunctionInspectorToggle},
        {"regenerate", 1200, false, true, {1057, 488}, Role::RegenerateSeed},
        {"free startup camera", 1200, false, true, {976, 309}, Role::StartupCameraFree},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // All rows share one page, so each sets the width, the renderer flag and the panel state
        // itself and does not depend on the row before it.
        page->setSize (c.width, 600);
        PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = c.active;
        PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (*page);
        PerformancePagePanelTestAccess::settingsPanelOpen (*page) = c.settingsOpen;
        // Declared outside the block so that it outlives the counter, whose scope then covers
        // little more than the hit test.
        Role found = Role::None;
        {
            orlune::test::ScopedAllocationCount heapCalls;
            found = PerformancePagePanelTestAccess::hitTestButton (*page, c.point);
            // The count is read before the assertion builds any message of its own, so only
            // allocations made up to this point are compared with zero.
            EXPECT_EQ (heapCalls.count(), 0u) << "a hit test is geometry only";
        }
        EXPECT_EQ (found, c.expected);
    }
}

TEST_F (PerformancePageInputTest, ButtonsActOnReleaseOverTheControlTheyWerePressedOn)
{
    int browsed = 0, prompted = 0, closed = 0;
    page->onBrowsePresets = [&browsed] { ++browsed; };
    page->onOpenPromptRail = [&prompted] { ++prompted; };
    page->onClose = [&closed] { ++closed; };

    // The press lands on the browse button and the release far from it at x 10, so the press has
    // to be dropped.
    click (centreOf (Role::PresetBrowser), {10.0f, 300.0f});
    EXPECT_EQ (browsed, 0) << "let go elsewhere";
    // A dropped press must also be forgotten, or a later release over the button could still fire
    // it.
    EXPECT_EQ (PerformancePagePanelTestAccess::pressedButton (*page), Role::None);
    clickRole (Role::PresetBrowser);
    EXPECT_EQ (browsed, 1);
    clickRole (Role::PromptPanel);
    EXPECT_EQ (prompted, 1);

    clickRole (Role::Settings);
    ASSERT_TRUE (PerformancePagePanelTestAccess::settingsPanelOpen (*page));
    // One press does two things here: it closes the open panel at once and still arms the Close
    // button, which acts only at the release. The two checks in between tell these steps apart.
    page->mouseDown (at (centreOf (Role::Close)));
    EXPECT_FALSE (PerformancePagePanelTestAccess::settingsPanelOpen (*page)) << "a press outside the panel closes it";
    EXPECT_EQ (closed, 0);
    page->mouseUp (at (centreOf (Role::Close)));
    EXPECT_EQ (closed, 1);

    // The panel's own controls and its ground keep it open.
    clickRole (Role::Settings);
    // At width 1000 this is x 560, inside the panel's left margin, which begins at 554, and clear
    // of its controls.
    click ({(float)page->getWidth() - 440.0f, 300.0f});
    EXPECT_TRUE (PerformancePagePanelTestAccess::settingsPanelOpen (*page));

    clickRole (Role::StartupCameraFree);
    EXPECT_EQ (PerformancePagePanelTestAccess::startupCameraMode (*page), 1);
    EXPECT_EQ (orlune::ui::getGenomeStartupCamera(), "free");
    // The file is parsed right after the click, with no save call in the test, so the choice has
    // to be written at once and not only kept in memory. parseXML returns null when there is no
    // readable file, hence the assertion before it is used.
    const auto xml = juce::parseXML (orlune::ui::getGlobalUiProps().getFile());
    ASSERT_NE (xml, nullptr);
    const auto* stored = xml->getChildByAttribute ("name", "genomeStartupCamera");
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("val"), "free") << "on disk";
    clickRole (Role::StartupCameraOverview);
    EXPECT_EQ (PerformancePagePanelTestAccess::startupCameraMode (*page), 0);
    EXPECT_EQ (orlune::ui::getGenomeStartupCamera(), "overview");

    // Each of the panel's other controls.
    auto& engine = PerformancePagePanelTestAccess::renderEngine (*page);
    // A control and a check that is run after its click. The checks capture the page and engine by
    // reference, so they see the state of that moment.
    struct Case
    {
        Role role;
        std::function<bool()> done;
    };
    // The order matters. Each click has to change something to prove anything, so the values a
    // page starts with are not clicked first: Normal brightness comes after Dim and Bright. Where
    // the engine is checked too, the choice has to reach its pending value as well as the page's
    // settings.
    const Case cases[] = {
        {Role::QualityHigh, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).qualityTier == 2 && engine.pendingQualityTier.load() == 2; }},
        {Role::QualityUltra, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).qualityTier == 3; }},
        {Role::QualityLow, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).qualityTier == 0; }},
        {Role::BrightnessDim, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).brightnessMode == -1; }},
        {Role::BrightnessBright, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).brightnessMode == 1; }},
        {Role::BrightnessNormal, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).brightnessMode == 0; }},
        {Role::BloomToggle, [&] { return ! PerformancePagePanelTestAccess::viewSettings (*page).bloomEnabled && engine.pendingBloomEnabled.load() == 0; }},
        {Role::BloomMore, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).bloomAmountMode == 1; }},
        {Role::BloomLess, [&] { return PerformancePagePanelTestAccess::viewSettings (*page).bloomAmountMode == -1; }},
        {Role::SettingsAutoOrbitToggle, [&] { return ! PerformancePagePanelTestAccess::viewSettings (*page).autoOrbitEnabled; }},
        {Role::FunctionInspectorToggle, [&] { return PerformancePagePanelTestAccess::functionInspectorVisible (*page); }},
        {Role::DebugOverlayToggle, [&] { return PerformancePagePanelTestAccess::debugOverlayVisible (*page) && engine.debugOverlayVisible.load(); }},
        {Role::RegenerateSeed, [&] { return engine.resetRequested.load(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int)c.role);
        clickRole (c.role);
        EXPECT_TRUE (c.done());
        EXPECT_TRUE (PerformancePagePanelTestAccess::settingsPanelOpen (*page));
    }
    // The table above left the overlay on, so this second click switches it off.
    clickRole (Role::DebugOverlayToggle);
    EXPECT_FALSE (PerformancePagePanelTestAccess::debugOverlayVisible (*page));
    EXPECT_FALSE (engine.debugOverlayVisible.load()) << "the two switches move together";
    // The button that opened the panel also closes it. Press and release together must leave it
    // shut, and not close it on the press and open it again on the release.
    clickRole (Role::Settings);
    EXPECT_FALSE (PerformancePagePanelTestAccess::settingsPanelOpen (*page));
}

TEST_F (PerformancePageInputTest, TheStepButtonsAndArrowsLoadTheNeighbouringPresetOnRelease)
{
    // A rig with its own processor and preset manager, so that loading presets leaves the suite's
    // shared processor alone.
    orlune::test::PresetManagerRig rig;
    // Three presets tell back from forward: with only two, a step that wraps would reach the same
    // neighbour in either direction.
    for (const auto* name : {"Alpha", "Bravo", "charlie"})
        rig.writePreset (juce::String ("FactoryPresets/") + name + ".orlpreset", rig.soundWith ({}),
                         orlune::PresetSourceType::Factory);
    rig.manager.getIndex().useLibraryFolders (rig.root.get());
    ASSERT_TRUE (rig.rescan (3));
    // Stepping needs a current preset to start from, so the first entry of the index is loaded
    // before the page is built.
    ASSERT_TRUE (rig.manager.tryLoadPreset (rig.manager.getIndex().getEntries()[0], orlune::ABSlot::A, nullptr));
    // The names are kept as copies and compared with each other, never with "Alpha" or "Bravo", so
    // the test does not depend on how the index sorts them.
    const auto first = rig.manager.getCurrentPreset().name;

    PerformancePagePanel stepPage (rig.processor, rig.manager);
    stepPage.setSize (1000, 600);
    const juce::Point<float> next (PerformancePagePanel::ChromeLayout::forWidth (1000.0f).nextX + 21.0f, 103.0f);
    // Taken before any press, so that the check after the abandoned press and the one after the
    // real step measure from the same frame.
    const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (stepPage).sequence;
    // Uses the overload that names its component, because the page under test is the local one and
    // not the fixture's.
    stepPage.mouseDown (at (stepPage, next));
    stepPage.mouseUp (at (stepPage, {500.0f, 400.0f}));
    EXPECT_EQ (rig.manager.getCurrentPreset().name, first) << "let go outside: nothing loads";
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (stepPage).sequence, sequence);

    stepPage.mouseDown (at (stepPage, next));
    stepPage.mouseUp (at (stepPage, next));
    const auto second = rig.manager.getCurrentPreset().name;
    EXPECT_NE (second, first);
    EXPECT_GT (PerformancePagePanelTestAccess::telemetryFrame (stepPage).sequence, sequence) << "the page starts over from the new sound";

    // Left returns to the preset the button came from and right goes on again, so keys and buttons
    // walk the same sequence. Keys act on the press, with no release to wait for.
    EXPECT_TRUE (stepPage.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (rig.manager.getCurrentPreset().name, first);
    EXPECT_TRUE (stepPage.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (rig.manager.getCurrentPreset().name, second);
}

TEST_F (PerformancePageInputTest, MacrosDragAndWheelInOneGestureEach)
{
    // Records the begin and end of parameter gestures. A host groups automation by these pairs,
    // which is why the tests check their number and order as well as the values.
    orlune::test::performance::MacroGestureLog log (tree());
    const auto c = orb (0);
    // The modifiers held while dragging and the value that has to come out.
    struct Drag
    {
        juce::ModifierKeys mods;
        float expected;
    };
    // All drags start at 0.2 and go up 310 px. A plain drag needs 620 px for the full range, so
    // 310 px adds 0.5 and gives 0.7; with shift or alt it takes 2200 px, so the same way adds
    // about 0.141 and gives about 0.341.
    for (const auto& drag : {Drag{{}, 0.7f}, Drag{juce::ModifierKeys::shiftModifier, 0.2f + 310.0f / 2200.0f},
                             Drag{juce::ModifierKeys::altModifier, 0.2f + 310.0f / 2200.0f}})
    {
        SCOPED_TRACE (drag.mods.getRawFlags());
        setMacro (0, 0.2f);
        log.events.clear();
        // The press carries no modifier, only the drags do, so the fine rate has to be chosen from
        // the drag events.
        page->mouseDown (at (c));
        EXPECT_EQ (PerformancePagePanelTestAccess::pressedMacro (*page), 0);
        // Positions are offsets from the press point, so the three events amount to 310 px in
        // total and not to 610 px. Several events also show that a gesture is not begun again for
        // each one.
        for (const float dy : {100.0f, 200.0f, 310.0f})
            page->mouseDrag (orlune::test::ui::dragEventAt (*page, {c.x, c.y - dy}, c,
                                                            drag.mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
        page->mouseUp (at ({c.x, c.y - 310.0f}));
        EXPECT_NEAR (macro (0), drag.expected, 1.0e-4f);
        EXPECT_EQ (log.events.joinIntoString (","), "begin 0,end 0");
        // Here -1 stands for no macro, since 0 is the first one.
        EXPECT_EQ (PerformancePagePanelTestAccess::pressedMacro (*page), -1);
    }

    // Up past the top stops at 1.
    page->mouseDown (at (c));
    // The last pass left about 0.34, and 900 px would add about 1.45, so the sum has to be cut
    // off.
    page->mouseDrag (orlune::test::ui::dragEventAt (*page, {c.x, c.y - 900.0f}, c, juce::ModifierKeys::leftButtonModifier));
    // The release is back at the press point, yet the value stays at 1: a release moves nothing by
    // itself.
    page->mouseUp (at (c));
    EXPECT_EQ (macro (0), 1.0f);

    // The modifiers held while the wheel turns and the change for a delta of 1.
    struct Step
    {
        juce::ModifierKeys mods;
        float size;
    };
    // Shift and alt refine the step, ctrl makes it coarser. The largest case moves between 0.66
    // and 0.34, so starting from 0.5 keeps all of them clear of the limits.
    for (const auto& step : {Step{{}, 0.085f}, Step{juce::ModifierKeys::shiftModifier, 0.045f},
                             Step{juce::ModifierKeys::altModifier, 0.045f}, Step{juce::ModifierKeys::ctrlModifier, 0.16f}})
    {
        SCOPED_TRACE (step.size);
        setMacro (5, 0.5f);
        log.events.clear();
        wheel (*page, orb (5), 1.0f, step.mods);
        EXPECT_NEAR (macro (5), 0.5f + step.size, 1.0e-4f);
        // Double the delta the other way checks that the step scales with it: with no modifier
        // 0.585 less 0.17 gives 0.415.
        wheel (*page, orb (5), -2.0f, step.mods);
        EXPECT_NEAR (macro (5), 0.5f - step.size, 1.0e-4f);
        // A wheel turn has no release to end a gesture, so each event opens and closes its own.
        EXPECT_EQ (log.events.joinIntoString (","), "begin 5,end 5,begin 5,end 5");
    }

    setMacro (3, 0.8f);
    log.events.clear();
    page->mouseDoubleClick (at (orb (3)));
    EXPECT_EQ (macro (3), 0.0f) << "the default";
    EXPECT_EQ (log.events.joinIntoString (","), "begin 3,end 3");
    // No gesture may be left open after the reset; a host would otherwise take the macro as still
    // being held.
    EXPECT_EQ (PerformancePagePanelTestAccess::macroGestureActive (*page)[3], 0);

    // The settings panel lies over the right bank on this page: the wheel and a double-click
    // there belong to the panel, not to the orb under it.
    page->setSize (1200, 800);
    // At width 1200 the panel starts at x 754, so the point at x 1060 lies on the panel and on an
    // orb at once.
    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = true;
    const juce::Point<float> hidden (1060.0f, orb (4).y);
    // Both preconditions are needed. The macro hit test knows nothing of the panel and still
    // reports the orb, so it is up to the wheel and double-click handlers to ask for the panel
    // first.
    ASSERT_EQ (PerformancePagePanelTestAccess::hitTestMacro (*page, hidden.roundToInt()), 4);
    ASSERT_NE (PerformancePagePanelTestAccess::hitTestButton (*page, hidden.roundToInt()), Role::None);
    setMacro (4, 0.5f);
    wheel (*page, hidden, 1.0f);
    page->mouseDoubleClick (at (hidden));
    EXPECT_EQ (macro (4), 0.5f);
}

TEST_F (PerformancePageInputTest, TheMapScrubsTheFocusAndTheWheelStepsItOrZoomsOrChangesStage)
{
    activate();
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    ASSERT_GE (PerformancePagePanelTestAccess::genomeMapSegments (*page).size(), 2u);
    // A reference into the segment list, valid only while the layout is not rebuilt. The page
    // keeps its size until it has been used.
    const auto& second = PerformancePagePanelTestAccess::genomeMapSegments (*page)[1];
    // Pressed at 60 percent of the segment on purpose: a press snaps to the segment's start,
    // whereas the drag below follows the exact x under the pointer.
    page->mouseDown (at (mapPoint (1, 0.6f)));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, second.start) << "a press focuses the segment's first rung";
    EXPECT_TRUE (PerformancePagePanelTestAccess::genomeMapScrubActive (*page));
    const auto scrubTo = mapPoint (0, 0.5f);
    page->mouseDrag (orlune::test::ui::dragEventAt (*page, scrubTo, mapPoint (1, 0.6f), juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, PerformancePagePanelTestAccess::mapStrandIndexForX (*page, scrubTo.x));
    page->mouseUp (at (scrubTo));
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomeMapScrubActive (*page));

    const int before = PerformancePagePanelTestAccess::focus (*page).index;
    // Over the map the wheel needs no modifier to move the focus, and a negative delta moves it
    // forward. The scrub ended inside the first segment, so there is a rung to step on to.
    wheel (*page, mapPoint (0), -1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, before + 1) << "down steps one rung on";
    wheel (*page, mapPoint (0), 1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, before);

    // Over the scene a modifier steps the guided stages.
    const juce::Point<float> scene (500.0f, 330.0f);
    // The guided stages run Overview, Region, Detail, Inspection. Wheel up with a modifier moves
    // one further in, from Region to Detail.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Region, false);
    wheel (*page, scene, 1.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Detail);
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Inspection, false);
    // Offsets a user would have dragged in, set by hand. At the innermost stage the wheel has
    // nowhere to go, so what it does instead, clearing them, can be seen.
    PerformancePagePanelTestAccess::guidedOrbitOffset (*page) = {5.0f, 3.0f};
    PerformancePagePanelTestAccess::guidedPanOffset (*page) = {0.05f, 0.02f};
    wheel (*page, scene, 1.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Inspection);
    EXPECT_EQ (PerformancePagePanelTestAccess::guidedOrbitOffset (*page), juce::Point<float>()) << "re-framed";
    EXPECT_EQ (PerformancePagePanelTestAccess::guidedPanOffset (*page), juce::Point<float>());
    // The other end of the row: wheel down at Overview stays there and must not wrap or leave for
    // Free.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Overview, false);
    wheel (*page, scene, -1.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Overview);

    // In Free the wheel zooms, over the map as well.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Free, false);
    auto& camera = PerformancePagePanelTestAccess::renderEngine (*page).camera;
    camera.distance = 3.0f;
    // Cleared so that a true value afterwards can only come from the wheel.
    camera.manual = false;
    const int focused = PerformancePagePanelTestAccess::focus (*page).index;
    // One notch down takes the distance from 3 to 3.9. The pointer is over the map, where a guided
    // stage would have stepped the focus, so the focus is checked to have stayed put.
    wheel (*page, mapPoint (0), -1.0f);
    EXPECT_NEAR (camera.distance.load(), 3.9f, 1.0e-5f);
    EXPECT_TRUE (camera.manual.load());
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, focused);
    // Nine notches up would bring the camera far closer than the limit, so the limit itself comes
    // out, exactly.
    wheel (*page, scene, 9.0f);
    EXPECT_EQ (camera.distance.load(), 1.25f) << "no closer than 1.25";
}

TEST_F (PerformancePageInputTest, TheFreeCameraOrbitsPansAndResets)
{
    activate();
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Free, false);
    auto& camera = PerformancePagePanelTestAccess::renderEngine (*page).camera;
    const juce::Point<float> from (500.0f, 330.0f);
    // Read before the press, as the yaw is checked as a change from wherever the camera happens to
    // be.
    const float yaw = camera.yawDegrees.load();
    page->mouseDown (at (from));
    ASSERT_TRUE (PerformancePagePanelTestAccess::freeOrbitDragActive (*page));
    // 10 px to the right turns the yaw by -3 degrees, 0.3 degrees a pixel. The 300 px upward is
    // far enough to run the pitch into its limit.
    page->mouseDrag (orlune::test::ui::dragEventAt (*page, {510.0f, 30.0f}, from, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (camera.yawDegrees.load(), yaw - 3.0f);
    EXPECT_EQ (camera.pitchDegrees.load(), 80.0f) << "the pitch stops at 80";
    // The same x as before and only a move down, to reach the lower limit of the pitch.
    page->mouseDrag (orlune::test::ui::dragEventAt (*page, {510.0f, 630.0f}, from, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (camera.pitchDegrees.load(), -80.0f);
    const float panX = camera.viewOffsetX.load(), panY = camera.viewOffsetY.load();
    // Shift is added in the middle of the drag and turns it into a pan. The move counts from the
    // previous event at (510, 630), not from the press: 50 px right and 10 px down at 0.0016 a
    // pixel give -0.08 and +0.016. Measured from the press it would be 60 and 310 px, and the view
    // would jump when shift goes down.
    page->mouseDrag (orlune::test::ui::dragEventAt (
        *page, {560.0f, 640.0f}, from, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)));
    EXPECT_NEAR (camera.viewOffsetX.load(), panX - 0.08f, 1.0e-5f);
    EXPECT_NEAR (camera.viewOffsetY.load(), panY + 0.016f, 1.0e-5f);
    EXPECT_TRUE (camera.manual.load());
    page->mouseUp (at ({560.0f, 640.0f}));
    EXPECT_FALSE (PerformancePagePanelTestAccess::freeOrbitDragActive (*page));

    // A look-at point as a double-click on a rung would set it. No rung has been published at the
    // clicked position, so the click counts as one on empty space.
    camera.pivotX = 0.4f;
    camera.pivotWeight = 1.0f;
    page->mouseDoubleClick (at (from));
    EXPECT_EQ (camera.pivotX.load(), 0.0f) << "a double-click on empty space lets go of the look-at point";
    EXPECT_EQ (camera.pivotWeight.load(), 0.0f);

    // With the renderer stopped a double-click puts the camera home and clears the hand flag.
    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = false;
    // The same click at the same place now resets the whole camera, so the renderer's flag alone
    // decides between the two meanings.
    page->mouseDoubleClick (at (from));
    EXPECT_EQ (camera.yawDegrees.load(), -24.0f);
    EXPECT_EQ (camera.pitchDegrees.load(), 8.0f);
    EXPECT_EQ (camera.distance.load(), 3.15f);
    EXPECT_FALSE (camera.manual.load());
}

TEST_F (PerformancePageInputTest, KeysFollowTheirTable)
{
    // Fills in both the key code and the text character, as a real keystroke does, so a handler
    // may look at either.
    const auto typed = [] (juce::juce_wchar c) { return juce::KeyPress ((int)c, juce::ModifierKeys(), c); };
    // Starts from tier 3, because a page begins at tier 1, the very tier that '2' picks, and the
    // key would then change nothing. The digits count from 1 and the tiers from 0.
    PerformancePagePanelTestAccess::applyQualityTierPreference (*page, 3);
    EXPECT_TRUE (page->keyPressed (typed ('2')));
    EXPECT_EQ (PerformancePagePanelTestAccess::viewSettings (*page).qualityTier, 1) << "without the renderer the digits pick the quality";

    activate();
    // The same key now goes to the camera: '2' is the second stage, Region, and the quality must
    // stay as it was.
    EXPECT_TRUE (page->keyPressed (typed ('2')));
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Region);
    EXPECT_EQ (PerformancePagePanelTestAccess::viewSettings (*page).qualityTier, 1);

    // A key and a way to read the switch it flips.
    struct Toggle
    {
        juce::juce_wchar key;
        std::function<bool()> state;
    };
    auto& engine = PerformancePagePanelTestAccess::renderEngine (*page);
    // Upper and lower case are mixed, since a letter has to work either way.
    const Toggle toggles[] = {
        {'b', [&] { return PerformancePagePanelTestAccess::viewSettings (*page).bloomEnabled; }},
        {'I', [&] { return PerformancePagePanelTestAccess::functionInspectorVisible (*page); }},
        {'l', [&] { return PerformancePagePanelTestAccess::viewSettings (*page).semanticSurfaceVisible; }},
        {'o', [&] { return PerformancePagePanelTestAccess::viewSettings (*page).autoOrbitEnabled; }},
    };
    for (const auto& t : toggles)
    {
        SCOPED_TRACE ((char)t.key);
        const bool before = t.state();
        EXPECT_TRUE (page->keyPressed (typed (t.key)));
        EXPECT_NE (t.state(), before);
        // The second press puts the switch back, so one toggle does not disturb the check of the
        // next.
        EXPECT_TRUE (page->keyPressed (typed (t.key)));
        EXPECT_EQ (t.state(), before);
    }
    // Cleared first, so that the flag can only have been raised by the key.
    engine.resetRequested = false;
    EXPECT_TRUE (page->keyPressed (typed ('r')));
    EXPECT_TRUE (engine.resetRequested.load());

    EXPECT_TRUE (page->keyPressed (typed ('d')));
    EXPECT_TRUE (engine.debugOverlayVisible.load());
    EXPECT_TRUE (PerformancePagePanelTestAccess::debugOverlayVisible (*page)) << "the page's switch follows the renderer's";
    // The overlay goes on with a small letter and off with a capital one.
    EXPECT_TRUE (page->keyPressed (typed ('D')));
    EXPECT_FALSE (PerformancePagePanelTestAccess::debugOverlayVisible (*page));
    EXPECT_FALSE (page->keyPressed (typed ('x'))) << "keys nobody takes are left to the editor";

    int closed = 0;
    page->onClose = [&closed] { ++closed; };
    // Two layers are opened at once to see the order in which Escape takes them down: settings
    // panel, then picker, and only with both gone the page itself. Each press removes one.
    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = true;
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (*page);
    PerformancePagePanelTestAccess::genomePickerOpen (*page) = true;
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_TRUE (page->keyPressed (escape));
    EXPECT_FALSE (PerformancePagePanelTestAccess::settingsPanelOpen (*page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    EXPECT_TRUE (page->keyPressed (escape));
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    EXPECT_EQ (closed, 0);
    EXPECT_TRUE (page->keyPressed (escape));
    EXPECT_EQ (closed, 1);

    // With nothing held the change is left to others. The call after the space key returns true,
    // which is the difference the snipe makes.
    EXPECT_FALSE (page->keyStateChanged (true));
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    ASSERT_TRUE (PerformancePagePanelTestAccess::snipeActive (*page));
    EXPECT_TRUE (page->keyStateChanged (false)) << "a held snipe takes the key changes";
}

TEST_F (PerformancePageInputTest, ThePanelsSitByWidthAndShowTheirSettingsAndValues)
{
    // The settings panel starts 446 px from the right edge, 1200 - 446 = 754. On a page 400 wide
    // that would be -46, so it is held at 12. The inspector sits 404 px from the right and has no
    // such stop, which gives 796 and then -4.
    EXPECT_EQ (PerformancePagePanelTestAccess::settingsPanelBounds (1200.0f).getX(), 754.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::settingsPanelBounds (400.0f).getX(), 12.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::functionInspectorBounds (1200.0f).getX(), 796.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::functionInspectorBounds (400.0f).getX(), -4.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::functionInspectorBounds (1200.0f).getBottom(), 641.0f)
        << "as high as its rows: 593 and the margins";

    // Joins the labels of the active controls in the order of the list, so one string shows the
    // state of the whole panel.
    const auto activeLabels = [] (const PerformancePagePanel& p)
    {
        juce::StringArray labels;
        for (const auto& control : PerformancePagePanelTestAccess::settingsControls (p))
            if (control.active)
                labels.add (control.label);
        return labels.joinIntoString (" ");
    };
    PerformancePagePanelTestAccess::applyQualityTierPreference (*page, 3);
    PerformancePagePanelTestAccess::functionInspectorVisible (*page) = true;
    EXPECT_EQ (activeLabels (*page), "ULTRA NORMAL ON NORMAL ON OVERVIEW ON");
    PerformancePagePanelTestAccess::applyBloomEnabledPreference (*page, false);
    PerformancePagePanelTestAccess::applyBloomAmountModePreference (*page, 1);
    PerformancePagePanelTestAccess::applyBrightnessModePreference (*page, -1);
    // One word fewer than before: bloom switched off makes its button inactive, so it drops out of
    // the string and its label is checked by index instead. The bloom amount can still be chosen
    // while bloom is off.
    EXPECT_EQ (activeLabels (*page), "ULTRA DIM MORE ON OVERVIEW ON");
    EXPECT_STREQ (PerformancePagePanelTestAccess::settingsControls (*page)[(size_t)((int)Role::BloomToggle - (int)Role::QualityLow)].label, "OFF");

    // Written past the page's own setters, to stand for a settings file with a value out of range.
    // A page reads it when it is built, hence the second page; TearDown removes the key.
    orlune::ui::getGlobalUiProps().setValue ("performanceQualityTier", 7);
    PerformancePagePanel stored (*processor, processor->getPresetManager());
    EXPECT_TRUE (activeLabels (stored).startsWith ("ULTRA ")) << "a stored 7 reads as the top tier";

    // The inspector's rows: the macros by their fixed names, values held to 0..1.
    page->setSize (1200, 800);
    // Storing into the raw values goes round the parameter's own range, which is the only way to
    // get 1.7 and -0.2 to the inspector.
    auto* m1 = tree().getRawParameterValue ("MACRO1");
    auto* m2 = tree().getRawParameterValue ("MACRO2");
    m1->store (1.7f);
    m2->store (-0.2f);
    const auto rows = PerformancePagePanelTestAccess::functionInspectorRows (*page);
    // Put back as soon as the rows are taken, because the processor is shared with the tests that
    // follow. The rows keep the values they were built with.
    m1->store (0.0f);
    m2->store (0.0f);
    // Row numbers are fixed: the eight macros take rows 13 to 20 and the list ends at row 36. A
    // row added earlier in the list shifts all the indices below.
    EXPECT_EQ (rows[0].label, "morph01");
    EXPECT_EQ (rows[13].label, "M1 EVOLUTION");
    EXPECT_EQ (rows[20].label, "M8 OUTPUT");
    // 1.7 is shown as 1 and -0.2 as 0.
    EXPECT_EQ (rows[13].value, 1.0f);
    EXPECT_EQ (rows[14].value, 0.0f);
    EXPECT_EQ (rows[13].colour, juce::Colour (0xffff6b14));
    EXPECT_EQ (rows[14].colour, juce::Colour (0xff14c7e6));
    EXPECT_EQ (rows[35].label, "noteAttackBurst");
    EXPECT_EQ (rows[36].label, "flowDrive");
}

TEST_F (PerformancePageInputTest, TheSettingsButtonsLightByStateAndHoverOnly)
{
    page->setSize (1200, 800);
    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = true;
    // Paints the whole page afresh on each call and returns the pixel in the middle of the
    // control's top edge, which is clear of the label text inside it.
    const auto edge = [this] (Role role)
    {
        const auto area = PerformancePagePanelTestAccess::settingsControls (*page)[(size_t)((int)role - (int)Role::QualityLow)].area;
        return orlune::test::ui::paintToImage (*page).getPixelAt ((int)area.getCentreX(), (int)area.getY());
    };
    // Tests the hue by comparing channels, so shading and blending may vary. Red 255, green 107,
    // blue 20 passes as orange; red 20, green 199, blue 230 passes as cyan.
    const auto isOrange = [] (juce::Colour c) { return c.getRed() > c.getGreen() + 60 && c.getGreen() > c.getBlue(); };
    const auto isCyan = [] (juce::Colour c) { return c.getBlue() > c.getRed() + 40; };

    // The colours below only make sense if Standard is the active tier, which relies on no stored
    // tier being left over.
    ASSERT_EQ (PerformancePagePanelTestAccess::viewSettings (*page).qualityTier, 1);
    const auto idleHigh = edge (Role::QualityHigh);
    EXPECT_TRUE (isOrange (edge (Role::QualityStandard))) << "the active tier";
    EXPECT_TRUE (isCyan (idleHigh));

    // Set directly and not by a mouse move, so that only the hover state differs between the two
    // paintings.
    PerformancePagePanelTestAccess::hoveredButton (*page) = Role::QualityStandard;
    EXPECT_TRUE (isOrange (edge (Role::QualityStandard))) << "hovered, the active button stays orange";
    PerformancePagePanelTestAccess::hoveredButton (*page) = Role::QualityHigh;
    const auto hoveredHigh = edge (Role::QualityHigh);
    EXPECT_TRUE (isCyan (hoveredHigh));
    EXPECT_GT (hoveredHigh.getBlue(), idleHigh.getBlue() + 10) << "a hovered button lights";

    // The state after pressing a button and sliding off it. The pixel has to equal the idle one
    // exactly, as the light depends on hover alone.
    PerformancePagePanelTestAccess::hoveredButton (*page) = Role::None;
    PerformancePagePanelTestAccess::pressedButton (*page) = Role::QualityHigh;
    EXPECT_EQ (edge (Role::QualityHigh), idleHigh) << "pressed without the pointer over it, no light";
}

TEST_F (PerformancePageInputTest, TheSettingsPanelAndTheInspectorAreDrawnWithEveryRow)
{
    page->setSize (1200, 800);
    activate();
    // The page with neither panel, painted after activate() so that the only later difference is
    // the panel itself.
    const auto plain = orlune::test::ui::paintToImage (*page);

    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = true;
    // One button is hovered so that the saved picture shows the lit look too.
    PerformancePagePanelTestAccess::hoveredButton (*page) = Role::BloomMore;
    const auto settings = orlune::test::ui::paintToImage (*page);
    orlune::test::ui::writeToGallery (settings, "performance-settings.png");
    // Section titles, row labels and button texts all leave ink.
    for (const auto& area : {juce::Rectangle<int> (770, 85, 70, 16), juce::Rectangle<int> (772, 121, 60, 22),
                             juce::Rectangle<int> (772, 143, 60, 32), juce::Rectangle<int> (933, 149, 39, 20),
                             juce::Rectangle<int> (890, 469, 168, 20), juce::Rectangle<int> (772, 377, 80, 22)})
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (settings, area, juce::Colour (0xff090b0f), 60), 4)
            << area.toString();

    // Everything from the first half is switched off again; otherwise the comparison with the
    // plain picture would pick up the settings panel as well.
    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = false;
    PerformancePagePanelTestAccess::hoveredButton (*page) = Role::None;
    PerformancePagePanelTestAccess::functionInspectorVisible (*page) = true;
    const auto inspector = orlune::test::ui::paintToImage (*page);
    orlune::test::ui::writeToGallery (inspector, "performance-inspector.png");

    // The panel ends at y 641: its edge in row 640, nothing of it in row 641.
    const auto differs = [&] (int x, int y) { return inspector.getPixelAt (x, y) != plain.getPixelAt (x, y); };
    EXPECT_TRUE (differs (986, 640));
    EXPECT_FALSE (differs (986, 641));
    // One pixel left of the inspector, which starts at x 796 on this width.
    EXPECT_FALSE (differs (795, 300));

    // The last two rows, 13 px each from y 603: label and value texts in full.
    const auto bright = [&inspector] (juce::Rectangle<int> area)
    {
        // Counts light pixels only, so text scores and the dark ground does not. A row that is cut
        // off or left out falls below the minimum for its text.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += inspector.getPixelAt (x, y).getPerceivedBrightness() > 0.4f ? 1 : 0;
        return count;
    };
    EXPECT_GT (bright ({810, 603, 130, 13}), 20) << "noteAttackBurst";
    EXPECT_GT (bright ({810, 616, 130, 13}), 15) << "flowDrive";
    EXPECT_GT (bright ({1124, 616, 38, 13}), 8) << "flowDrive's value";
    // The band covers y 629 to 639 and so stops just short of the panel's edge in row 640, which
    // would count as ink.
    EXPECT_EQ (bright ({810, 629, 352, 11}), 0) << "nothing below the last row";
    EXPECT_GT (bright ({810, 36, 352, 16}), 40) << "the title";
}

TEST_F (PerformancePageInputTest, PointerMovesAndTheTickRepaintOnlyWhatChanged)
{
    page->setSize (1280, 800);
    // JUCE drops repaint requests for a component that is not visible, so without this the log
    // would stay empty and the checks for no repaint would prove nothing.
    page->setVisible (true);
    // A plain new is right here: setCachedComponentImage takes ownership. Once attached, the image
    // is told of each repaint request, either with an area or for the whole component.
    auto* log = new orlune::test::performance::RepaintLog();
    page->setCachedComponentImage (log);
    // Taken after the resize, since the button's place depends on the width.
    const auto settings = centreOf (Role::Settings);

    page->mouseMove (at ({640.0f, 400.0f}));
    EXPECT_TRUE (log->areas.empty()) << "nothing under the pointer changed";
    page->mouseMove (at (settings));
    ASSERT_EQ (log->areas.size(), 1u);
    EXPECT_TRUE (log->areas[0].contains (settings.roundToInt()));
    EXPECT_FALSE (log->areas[0].contains (centreOf (Role::Close).roundToInt()));
    log->clear();
    // A small move that stays within the button, so the hovered control does not change and
    // nothing needs painting.
    page->mouseMove (at (settings + juce::Point<float> (5.0f, 3.0f)));
    EXPECT_TRUE (log->areas.empty()) << "the same control";
    // Leaving the page has to take the light off the button, which costs one more repaint of a
    // part.
    page->mouseExit (at ({640.0f, 0.0f}));
    EXPECT_EQ (PerformancePagePanelTestAccess::hoveredButton (*page), Role::None);
    EXPECT_EQ (log->areas.size(), 1u);
    EXPECT_EQ (log->whole, 0);

    // While the inspector shows, a tick repaints it when one of its values moved.
    PerformancePagePanelTestAccess::functionInspectorVisible (*page) = true;
    // The first ticks let the page take in the values the inspector starts with. Only after that
    // can a tick with nothing moved be expected to repaint nothing.
    PerformancePagePanelTestAccess::timerCallback (*page);
    PerformancePagePanelTestAccess::timerCallback (*page);
    log->clear();
    PerformancePagePanelTestAccess::timerCallback (*page);
    EXPECT_TRUE (log->areas.empty());
    setMacro (6, 0.4f);
    PerformancePagePanelTestAccess::timerCallback (*page);
    // The bounds are rounded outwards to whole pixels, as the repaint area must be to cover the
    // panel. The tick may repaint other parts too, so the area is searched for and need not be the
    // only one.
    const auto inspector = PerformancePagePanelTestAccess::functionInspectorBounds (1280.0f).getSmallestIntegerContainer();
    EXPECT_NE (std::find (log->areas.begin(), log->areas.end(), inspector), log->areas.end());
    EXPECT_EQ (log->whole, 0);
    // Detaching deletes the log, so the pointer must not be used after this.
    page->setCachedComponentImage (nullptr);
}

TEST_F (PerformancePageInputTest, TheRegionLabelOpensThePickerAndTheWheelWalksTheStrand)
{
    activate();
    const auto label = PerformancePagePanelTestAccess::getSemanticRegionLabelBounds (*page).getCentre();
    click (label);
    ASSERT_TRUE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    ASSERT_GE (PerformancePagePanelTestAccess::genomePickerEntries (*page).size(), 2u);
    const auto list = PerformancePagePanelTestAccess::genomePickerListBounds (*page);
    // Read again after the choice has closed the picker, so closing must leave the list of entries
    // in place.
    const auto& entry = PerformancePagePanelTestAccess::genomePickerEntries (*page)[1];
    // The rows start 6 px below the top of the list and are 26 px high, so 6 + 26 + 13 is the
    // middle of the second row, entry 1. The choice is made on the press, before any release.
    page->mouseDown (at ({list.getCentreX(), list.getY() + 6.0f + 26.0f + 13.0f}));
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, entry.firstStart) << "a choice jumps to its region";
    // The release ends that press over the label. It must not open the picker again, or the click
    // that follows would close it and the next check would fail.
    page->mouseUp (at (label));

    click (label);
    ASSERT_TRUE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    // The press is outside the list and on the label at once. It has to end with the picker
    // closed, not closed by one rule and opened again by the other.
    click (label);
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomePickerOpen (*page)) << "the label closes it again";
    click (label);
    click ({640.0f, 330.0f});
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomePickerOpen (*page)) << "a press elsewhere closes it";

    // Over the scene the wheel steps the focus one rung and keeps the window round it.
    const int from = PerformancePagePanelTestAccess::focus (*page).index;
    wheel (*page, {500.0f, 330.0f}, -1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, from + 1);
    const auto& snapshot = PerformancePagePanelTestAccess::genomeModel (*page).snapshot;
    // The window covers windowStart up to but not including windowStart + windowSize, and the
    // focus has to lie in it after each step.
    EXPECT_LE (snapshot.windowStart, PerformancePagePanelTestAccess::focus (*page).index);
    EXPECT_GT (snapshot.windowStart + snapshot.windowSize, PerformancePagePanelTestAccess::focus (*page).index);
    wheel (*page, {500.0f, 330.0f}, 1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).index, from);

    // The genome surface switched off closes the picker and no label is offered.
    click (label);
    ASSERT_TRUE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    // The renderer stays active, so it is the surface switch alone that takes the label away; a
    // picker left open would have lost the label that closes it.
    EXPECT_TRUE (page->keyPressed (juce::KeyPress ((int)'l', juce::ModifierKeys(), 'l')));
    EXPECT_FALSE (PerformancePagePanelTestAccess::genomePickerOpen (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::hitTestButton (*page, label.roundToInt()), Role::None);
}

TEST_F (PerformancePageInputTest, ADoubleClickOnARungCentresOnItOrMovesIn)
{
    activate();
    // Any rung of the strand will do; the sixth is well inside it. The handle is copied, so it
    // stays usable when the snapshot changes.
    const auto rung = PerformancePagePanelTestAccess::genomeModel (*page).snapshot.strandOrder[5];
    const juce::Point<float> where (520.0f, 330.0f);
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Free, false);
    auto& camera = PerformancePagePanelTestAccess::renderEngine (*page).camera;
    // Farther out than the limit of 2, so that the double-click has to bring the camera closer.
    camera.distance = 5.0f;
    // Nothing is rendered in this test, so the rung's place on the screen is supplied by hand at
    // the point that is then clicked.
    orlune::test::performance::publishRungAt (*page, rung, where.x, where.y, 3.0f);
    page->mouseDoubleClick (at (where));
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).handle, rung);
    EXPECT_EQ (PerformancePagePanelTestAccess::focus (*page).mode, PerformancePagePanel::GenomeFocusMode::Picked);
    EXPECT_EQ (PerformancePagePanelTestAccess::selectionHandle (*page), rung);
    // The free camera stays free and only moves up to the rung, unlike the guided stage at the
    // end, which changes.
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Free);
    EXPECT_EQ (camera.distance.load(), 2.0f) << "no farther than 2";
    EXPECT_EQ (camera.pivotWeight.load(), 1.0f);
    EXPECT_NEAR (camera.pivotZ.load(), -3.0f, 1.0e-5f) << "the rung's position";

    // The same click from Overview goes straight to Detail and does not stop at Region. The rung
    // is published again so that the second click finds it as well.
    PerformancePagePanelTestAccess::requestGenomeCameraStage (*page, Stage::Overview, false);
    orlune::test::performance::publishRungAt (*page, rung, where.x, where.y, 3.0f);
    page->mouseDoubleClick (at (where));
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*page), Stage::Detail) << "a guided stage moves in on the rung";
}
