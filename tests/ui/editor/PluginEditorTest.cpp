/*
 * Drives a MirewhelpAudioProcessorEditor built by makeEditor() and checks its component order,
 * page navigation, restored state, layout, scaling, painting and teardown. The tests call the
 * editor's own methods or the callbacks of its child panels, then read the result through
 * PluginEditorTestAccess, the header's buttons and the uiState() tree. That tree and the global UI
 * properties outlive a single editor, so a test that needs a starting value writes it before
 * makeEditor(). A page is identified by its index in the editor's page list, from 0 to 8, and the
 * helpers turn visible pages and lit buttons into values that can be compared directly.
 */
#include "core/GlobalUiProps.h"
#include "keyseal/Controller.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/ArpPanel.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

// Adds nothing to the shared fixture; the derived type gives these tests a suite name of their
// own.
class PluginEditorTest : public EditorTestFixture
{
};

// Collects the captions in the order of navigationEntries, so one comparison shows both that the
// expected button is lit and that no other is. The result is empty when no button is lit.
juce::StringArray litButtons (const HeaderPanel& header)
{
    juce::StringArray lit;
    for (const auto& entry : header.navigationEntries)
        if (entry.button->getToggleState())
            lit.add (entry.button->getButtonText());
    return lit;
}

// Returns the index of the visible page, -1 when none is visible and -2 when two or more are. Both
// failures are negative, so they cannot equal an expected page index. isVisible() reads the page's
// own flag, so the editor need not be on the desktop.
int visiblePage (const Editor& editor)
{
    int shown = -1;
    for (int i = 0; i < (int)PluginEditorTestAccess::pages (editor).size(); ++i)
        if (PluginEditorTestAccess::pages (editor)[(size_t)i]->isVisible())
        {
            if (shown >= 0)
                return -2; // more than one page visible
            shown = i;
        }
    return shown;
}

// Builds the event for a direct call to mouseDown(). The editor is both the event component and
// the original one, so the point must be in editor coordinates, with the interface scale already
// applied.
juce::MouseEvent rightClick (Editor& editor, juce::Point<float> at, juce::ModifierKeys extra)
{
    // withFlags() adds the right button to the keys already held, so Ctrl or Shift stays set in
    // the event.
    const auto mods = extra.withFlags (juce::ModifierKeys::rightButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &editor, &editor, now, at, now, 1, false);
}
} // namespace

TEST_F (PluginEditorTest, BuildsItsPagesAndOverlaysInStackingOrder)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    // An assertion rather than an expectation, because indices 3 and 8 are read below and a
    // shorter list would be read past its end.
    ASSERT_EQ (PluginEditorTestAccess::pages (*editor).size(), 9u);
    const std::vector<juce::Component*> expectedPages = {
        PluginEditorTestAccess::synthPanel (*editor).get(),   PluginEditorTestAccess::livingMatrixPanel (*editor).get(),
        PluginEditorTestAccess::arpPanel (*editor).get(),     PluginEditorTestAccess::rdPanel2 (*editor).get(),
        PluginEditorTestAccess::globalPanel (*editor).get(),  PluginEditorTestAccess::forgePanel (*editor).get(),
        PluginEditorTestAccess::keysealPanel (*editor).get(), PluginEditorTestAccess::rdPanel (*editor).get(),
        PluginEditorTestAccess::envelopePage (*editor).get(),
    };
    // Compares pointers in order, because a page's position in this list is the number that
    // navigation uses for it.
    EXPECT_EQ (PluginEditorTestAccess::pages (*editor), expectedPages);
    EXPECT_NE (dynamic_cast<RD_Panel2*> (PluginEditorTestAccess::pages (*editor)[3]), nullptr);
    EXPECT_NE (dynamic_cast<WavetableTestPanel*> (PluginEditorTestAccess::pages (*editor)[8]), nullptr);

    // Added in construction order; the layout brings the keyboard forward, and the
    // onboarding layer stays last.
    std::vector<juce::Component*> expectedChildren = {PluginEditorTestAccess::headerPanel (*editor).get(),
                                                      PluginEditorTestAccess::masterReactorPanel (*editor).get()};
    // The pages follow the header and the master reactor, and ten more components follow them,
    // which makes 21 children in back to front order.
    expectedChildren.insert (expectedChildren.end(), expectedPages.begin(), expectedPages.end());
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             PluginEditorTestAccess::advancedFilterPanel (*editor).get(),
             PluginEditorTestAccess::sampleEditorPanel (*editor).get(),
             PluginEditorTestAccess::masterMacroOverlay (*editor).get(),
             PluginEditorTestAccess::heliosMiniPanel (*editor).get(),
             PluginEditorTestAccess::presetBrowserOverlay (*editor).get(),
             PluginEditorTestAccess::performancePage (*editor).get(),
             PluginEditorTestAccess::intentPanel (*editor).get(),
             PluginEditorTestAccess::intentMediumPanel (*editor).get(),
             PluginEditorTestAccess::keyboard (*editor).get(), &PluginEditorTestAccess::onboardingLayer (*editor)})
        expectedChildren.push_back (child);
    // JUCE paints children in array order, so this comparison fixes what covers what as well as
    // which components exist.
    EXPECT_EQ (PluginEditorTestAccess::contentRoot (*editor).getChildren(),
               juce::Array<juce::Component*> (expectedChildren.data(), (int)expectedChildren.size()));
    EXPECT_EQ (editor->getChildComponent (0), &PluginEditorTestAccess::contentRoot (*editor));

    // Both flags start with the opposite of the expected value, so the checks pass only if the
    // call really writes them.
    bool layerClicks = true, childrenClick = false;
    PluginEditorTestAccess::onboardingLayer (*editor).getInterceptsMouseClicks (layerClicks, childrenClick);
    // The layer lies in front of its siblings. If it took clicks itself, the controls under it
    // would not receive them; its own children still do.
    EXPECT_FALSE (layerClicks);
    EXPECT_TRUE (childrenClick);
    EXPECT_TRUE (PluginEditorTestAccess::onboardingLayer (*editor).isVisible());

    for (juce::Component* overlay :
         std::initializer_list<juce::Component*>{PluginEditorTestAccess::advancedFilterPanel (*editor).get(),
                                                 PluginEditorTestAccess::sampleEditorPanel (*editor).get(),
                                                 PluginEditorTestAccess::presetBrowserOverlay (*editor).get(),
                                                 PluginEditorTestAccess::performancePage (*editor).get(),
                                                 PluginEditorTestAccess::intentPanel (*editor).get(),
                                                 PluginEditorTestAccess::intentMediumPanel (*editor).get()})
        EXPECT_FALSE (overlay->isVisible()) << overlay->getName();
    // A freshly built editor leaves the hidden filter panel's graph inactive and its own timer
    // stopped.
    EXPECT_FALSE (PluginEditorTestAccess::advancedFilterPanel (*editor)->graph.isRuntimeActive());
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_EQ (visiblePage (*editor), 0);
    EXPECT_EQ (litButtons (*PluginEditorTestAccess::headerPanel (*editor)), juce::StringArray ("SYNTH"));
}

// Sends the editor to its pages by number, by panel name and through the callbacks of its child
// panels, and expects the visible page, the current page number, the lit button and the stored
// page to agree after each of them.
TEST_F (PluginEditorTest, NavigationShowsOnePageAndKeepsHeaderAndStateInStep)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);

    struct Case
    {
        const char* what;
        std::function<void (Editor&)> act;
        int page;
        juce::StringArray lit;
        // Expected uiHeaderPage after the action. The rows that end on pages 6 to 8 expect 0, the
        // page that the loop selects before the action, so such a page is not what gets stored.
        int storedPage;
    };
    // The numbers 1000 and 1001 stand for pages 7 and 8, while 6 and 4 are plain indices. The rows
    // for 9 and -1 start on page 0 and end there; that an unknown number keeps the current page
    // shows in the next test, where setPage (9) is called from page 2.
    const Case cases[] = {
        // Pages 6 to 8 have no page button: none is lit on them.
        {"setPage 1000", [] (Editor& e) { e.setPage (1000); }, 7, {}, 0},
        {"setPage 1001", [] (Editor& e) { e.setPage (1001); }, 8, {}, 0},
        {"setPage 6", [] (Editor& e) { e.setPage (6); }, 6, {}, 0},
        {"setPage 4", [] (Editor& e) { e.setPage (4); }, 4, {"GLOBAL"}, 4},
        {"setPage 9", [] (Editor& e) { e.setPage (9); }, 0, {"SYNTH"}, 0},
        {"setPage -1", [] (Editor& e) { e.setPage (-1); }, 0, {"SYNTH"}, 0},
        {"showPanel synth", [] (Editor& e) { e.showPanel ("synth"); }, 0, {"SYNTH"}, 0},
        {"showPanel R&D Panel", [] (Editor& e) { e.showPanel ("R&D Panel"); }, 7, {}, 0},
        {"showPanel WavetableTestPanel", [] (Editor& e) { e.showPanel ("WavetableTestPanel"); }, 8, {}, 0},
        {"showPanel Zuzorudiv FX", [] (Editor& e) { e.showPanel ("Zuzorudiv FX"); }, 3, {"FX"}, 3},
        {"FORGE",
         [] (Editor& e) { PluginEditorTestAccess::headerPanel (e)->onNavigate (HeaderPanel::Dedav); },
         5,
         {"FORGE"},
         5},
        {"GLOBAL",
         [] (Editor& e) { PluginEditorTestAccess::headerPanel (e)->onNavigate (HeaderPanel::Global); },
         4,
         {"GLOBAL"},
         4},
        {"MATRIX click",
         [] (Editor& e)
         { PluginEditorTestAccess::headerPanel (e)->matrixButton.setToggleState (true, juce::sendNotificationSync); },
         1,
         {"MATRIX"},
         1},
        {"header right-click",
         [] (Editor& e) { PluginEditorTestAccess::headerPanel (e)->onPageSelected (1000); },
         7,
         {},
         0},
        {"arpeggiator strip OPEN",
         [] (Editor& e) { PluginEditorTestAccess::heliosMiniPanel (e)->onOpen(); },
         2,
         {"ARP"},
         2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Returns to page 0 first, so a row does not depend on where the row before it ended.
        editor->setPage (0);
        c.act (*editor);
        EXPECT_EQ (visiblePage (*editor), c.page);
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), c.page);
        EXPECT_EQ (litButtons (header), c.lit);
        EXPECT_EQ ((int)uiState()["uiHeaderPage"], c.storedPage);
        // The Key Seal page must be told when it is entered and when it is left, so its flag is
        // checked on the other pages as well.
        EXPECT_EQ (PluginEditorTestAccess::keysealPanel (*editor)->pageActive, c.page == 6);
    }
}

TEST_F (PluginEditorTest, PageSwitchClosesTheSampleEditorAndLeavesWriteOnlyForTheMutationPage)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& service = *PluginEditorTestAccess::keysealService (*editor);

    // Starts away from page 0, so that staying on the page can be told apart from falling back to
    // the first one.
    editor->setPage (2);
    auto& sampleEditor = *PluginEditorTestAccess::sampleEditorPanel (*editor);
    sampleEditor.setVisible (true);
    // 9 is not a page, so the current page stays 2, yet the sample editor is closed all the same:
    // the closing does not depend on the page number being accepted.
    editor->setPage (9);
    EXPECT_FALSE (sampleEditor.isVisible());
    // Closing has to end a gesture in both bays, and exactly once; a count of 2 would mean that it
    // was cancelled twice.
    EXPECT_EQ (sampleEditor.bayA.cancelledGestures, 1);
    EXPECT_EQ (sampleEditor.bayB.cancelledGestures, 1);
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 2);
    EXPECT_EQ (visiblePage (*editor), 2);

    // Arms WRITE through the service and expects the header to follow, which shows that the
    // service's state change reaches the header's flag.
    service.toggleWrite (PluginEditorTestAccess::headerPanel (*editor).get());
    ASSERT_NE (service.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->keysealWriteArmed);
    // Page 3 keeps WRITE armed and page 7 leaves it. Going through page 3 first shows that it is
    // not the page change as such that disarms it.
    editor->setPage (3);
    EXPECT_NE (service.writeState, KeysealInteractionService::Off);
    editor->setPage (7);
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->keysealWriteArmed);

    // A MIDI learn from a control's menu leaves WRITE of this processor's service too.
    service.toggleWrite (nullptr);
    ASSERT_NE (service.writeState, KeysealInteractionService::Off);
    // Receives just the processor, so the service to disarm has to be found from it. WRITE is
    // armed again beforehand, because the switch to page 7 had already turned it off.
    OrluneMidiLearnMenu::leaveKeysealWriteBeforeMidiLearn (*processor);
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->keysealWriteArmed);
}

// Writes the stored values before building an editor, since the editor takes its page and the
// state of its macro dock from them when it is made.
TEST_F (PluginEditorTest, RestoresPageAndMacroDockFromTheSoundState)
{
    struct Case
    {
        juce::var stored; // void: no property
        int page;
    };
    // The stored page is limited to 0 to 5, the pages that have a header button: 7 becomes 5, -3
    // becomes 0 and 2 stays 2. A missing property gives page 0.
    for (const auto& c : {Case{{}, 0}, Case{7, 5}, Case{-3, 0}, Case{2, 2}})
    {
        SCOPED_TRACE (c.stored.toString());
        // The state tree is shared by the rows, so a missing value has to be produced by removing
        // the property.
        if (c.stored.isVoid())
            uiState().removeProperty ("uiHeaderPage", nullptr);
        else
            uiState().setProperty ("uiHeaderPage", c.stored, nullptr);

        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), c.page);
        EXPECT_EQ (visiblePage (*editor), c.page);
        // Every row restores a page that has a button, so exactly one must be lit.
        EXPECT_EQ (litButtons (*PluginEditorTestAccess::headerPanel (*editor)).size(), 1);
    }

    uiState().setProperty ("uiMacroOpen", false, nullptr);
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (PluginEditorTestAccess::macroDockOpen (*editor));
    EXPECT_EQ (PluginEditorTestAccess::macroDockPhase (*editor), 0);
    EXPECT_FALSE (PluginEditorTestAccess::masterMacroOverlay (*editor)->isVisible());
    EXPECT_FALSE (PluginEditorTestAccess::heliosMiniPanel (*editor)->isVisible());
    // Closing the dock takes 170 off the logical width: the reactor moves from 1245 to 1075, the
    // editor shrinks from 1340 to 1170 and the header from 1235 to 1065.
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->getX(), 1075);
    EXPECT_EQ (editor->getWidth(), 1170);
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->getWidth(), 1065);
    EXPECT_EQ (
        PluginEditorTestAccess::pages (*editor)[(size_t)PluginEditorTestAccess::currentPage (*editor)]->getWidth(),
        1060);
}

TEST_F (PluginEditorTest, LaysOutTheLogicalFrameAndScalesItAsAUnit)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    // The logical frame at scale 1. The rectangles below are in these units, whatever the scale of
    // the interface.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1340, 832));
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->getBounds(), juce::Rectangle<int> (0, 0, 1235, 40));
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->getBounds(),
               juce::Rectangle<int> (1245, 5, 90, 822));
    // The dock column runs from 1078 to 1232, just inside the header's right edge at 1235; the
    // arpeggiator strip shares its x and width and starts 4 below it, at 717.
    EXPECT_EQ (PluginEditorTestAccess::masterMacroOverlay (*editor)->getBounds(),
               juce::Rectangle<int> (1078, 48, 154, 665));
    EXPECT_EQ (PluginEditorTestAccess::heliosMiniPanel (*editor)->getBounds(),
               juce::Rectangle<int> (1078, 717, 154, 107));
    EXPECT_EQ (PluginEditorTestAccess::keyboard (*editor)->getBounds(), juce::Rectangle<int> (5, 715, 1060, 112));
    // The page area starts at y 45 and is 670 high, so it ends at 715, where the keyboard begins.
    // The synth page is 1072 wide and ends at 1077, one short of the dock column; the matrix page
    // below is 1060 wide, like the keyboard.
    EXPECT_EQ (PluginEditorTestAccess::synthPanel (*editor)->getBounds(), juce::Rectangle<int> (5, 45, 1072, 670));
    editor->setPage (1);
    EXPECT_EQ (PluginEditorTestAccess::livingMatrixPanel (*editor)->getBounds(),
               juce::Rectangle<int> (5, 45, 1060, 670));
    EXPECT_EQ (PluginEditorTestAccess::presetBrowserOverlay (*editor)->getBounds(),
               juce::Rectangle<int> (0, 0, 1340, 832));
    EXPECT_EQ (PluginEditorTestAccess::presetBrowserOverlay (*editor)->contentArea,
               juce::Rectangle<int> (40, 40, 1260, 665));
    EXPECT_EQ (PluginEditorTestAccess::presetBrowserOverlay (*editor)->panelArea,
               juce::Rectangle<int> (40, 40, 1260, 665));

    // The scale is limited to 0.5 to 2.0, so 3.0 becomes 2.0 and the editor measures 2 x 1340 by 2
    // x 832, which is 2680 by 1664.
    editor->setUiScale (3.0f);
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), 2.0f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 2680, 1664));
    // Both stores must hold the limited value 2.0 and not the requested 3.0.
    EXPECT_DOUBLE_EQ ((double)uiState()["uiScale"], 2.0);
    EXPECT_DOUBLE_EQ (orlune::ui::getGlobalUiProps().getDoubleValue ("uiScaleGlobal"), 2.0);
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->interfaceScale, 2.0f);
    // The logical layout stays; the content root carries the scale.
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->getBounds(), juce::Rectangle<int> (0, 0, 1235, 40));
    EXPECT_EQ (PluginEditorTestAccess::contentRoot (*editor).getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (PluginEditorTestAccess::onboardingLayer (*editor).getBounds(), juce::Rectangle<int> (0, 0, 1340, 832));

    // The lower limit: 0.1 becomes 0.5, which halves the frame to 670 by 416.
    editor->setUiScale (0.1f);
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), 0.5f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 670, 416));
}

// The right-click shortcuts test the point in the header's own coordinates, inside the
// scaled content root (the point used to be compared with the header's logical bounds).
TEST_F (PluginEditorTest, HeaderRightClickShortcutsFollowTheInterfaceScale)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    struct Case
    {
        float scale;
        juce::Point<float> logical; // where the click lands in the logical layout
        juce::ModifierKeys mods;
        int page; // page shown afterwards, from page 2
    };
    const auto none = juce::ModifierKeys();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto both = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    // Without keys the shortcut opens page 7, with Ctrl page 8 and with Shift page 3; Shift wins
    // when both are held. The header covers 0 to 1235 by 0 to 40 in logical units, so x 1240 and y
    // 60 or 100 miss it.
    const Case cases[] = {
        {0.5f, {1000.0f, 30.0f}, none, 7},
        {0.5f, {1000.0f, 30.0f}, ctrl, 8},
        {0.5f, {1000.0f, 30.0f}, shift, 3},
        {0.5f, {1000.0f, 30.0f}, both, 3},
        // Inside the header's logical rectangle at editor coordinates, below it in the layout.
        {0.5f, {1000.0f, 60.0f}, none, 2},
        {2.0f, {1000.0f, 30.0f}, none, 7},
        {2.0f, {1200.0f, 39.0f}, ctrl, 8},
        {2.0f, {1240.0f, 20.0f}, none, 2},
        {2.0f, {300.0f, 100.0f}, none, 2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " at " + c.logical.toString() + " mods " +
                      juce::String (c.mods.getRawFlags()));
        editor->setUiScale (c.scale);
        // No shortcut leads to page 2, so still being there afterwards means that the click was
        // ignored.
        editor->setPage (2);
        // Multiplying by the scale gives the editor point. Logical (1000, 60) at 0.5 becomes (500,
        // 30), which looks inside the header but is not; (1200, 39) at 2.0 becomes (2400, 78),
        // which looks outside but is inside.
        editor->mouseDown (rightClick (*editor, c.logical * c.scale, c.mods));
        EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), c.page);
    }

    // A left click inside the header does nothing.
    editor->setUiScale (1.0f);
    // At scale 1 the editor and logical coordinates are the same, so (500, 20) is certainly inside
    // the header and the button alone decides.
    editor->setPage (2);
    const auto now = juce::Time::getCurrentTime();
    editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {500.0f, 20.0f},
                                         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, editor.get(), editor.get(), now, {500.0f, 20.0f}, now, 1, false));
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 2);
}

TEST_F (PluginEditorTest, PaintsTheThemeBackgroundAndCablesOnlyOverAnOpenMatrix)
{
    struct ThemeCase
    {
        const char* settingsKey; // nullptr: fresh settings
        const char* stateKey;
        juce::uint32 background;
    };
    // The rows follow the order of the lookup: nothing set gives the default background, a known
    // key in the settings is used, a blank one gives way to the key in the sound state, and an
    // unknown one falls back to the first registered theme.
    for (const auto& c : {ThemeCase{nullptr, nullptr, 0xFF121416},
                          ThemeCase{"orlune.harbor_dusk", nullptr,
                                    ThemeManager::findThemeByKey ("orlune.harbor_dusk")->theme.background.getARGB()},
                          ThemeCase{"  ", "orlune.paper_lantern",
                                    ThemeManager::findThemeByKey ("orlune.paper_lantern")->theme.background.getARGB()},
                          ThemeCase{"no.such.theme", nullptr, registry().front().theme.background.getARGB()}})
    {
        SCOPED_TRACE (juce::String (c.settingsKey != nullptr ? c.settingsKey : "(fresh)"));
        // These settings and the state tree keep their values between rows, so both keys are set
        // or removed explicitly before the editor is built.
        auto& settings = orlune::ui::getGlobalUiProps();
        if (c.settingsKey != nullptr)
            settings.setValue ("uiThemeKey", c.settingsKey);
        else
            settings.removeValue ("uiThemeKey");
        if (c.stateKey != nullptr)
            uiState().setProperty ("uiThemeKey", c.stateKey, nullptr);
        else
            uiState().removeProperty ("uiThemeKey", nullptr);

        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        const auto image = orlune::test::ui::paintToImage (*editor);
        // Between the header and the master section only the editor's own background shows.
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 1240, 20, juce::Colour (c.background)));
        if (c.settingsKey == nullptr)
        {
            // "SynthPanel (page 0)" is drawn in the page's top left corner; the lit SYNTH
            // button sits on its lit cell over the rail, underlined in the header's accent.
            EXPECT_GT (
                orlune::test::ui::countPixelsDifferingFrom (image, {15, 53, 140, 18}, juce::Colour (c.background)), 40);
            const auto& header = *PluginEditorTestAccess::headerPanel (*editor);
            // The header sits at the editor's origin, so the button bounds can be used directly as
            // image coordinates.
            const auto synth = header.synthButton.getBounds();
            const auto sample = header.sampleButton.getBounds();
            // Samples the same spot in both buttons, 6 pixels in from the left at mid height, so
            // the difference comes from the lit cell and not from the position.
            EXPECT_NE (image.getPixelAt (synth.getX() + 6, synth.getCentreY()),
                       image.getPixelAt (sample.getX() + 6, sample.getCentreY()));
            // Takes the rail colour from the underline's own row, but near the button's edge.
            // Laying the accent over it at alpha 0xB2, about 70 percent, gives the colour expected
            // at the centre.
            const auto rail = image.getPixelAt (synth.getX() + 2, synth.getBottom() - 2);
            EXPECT_TRUE (orlune::test::ui::pixelMatches (
                image, synth.getCentreX(), synth.getBottom() - 2,
                rail.overlaidWith (header.colours.navAccent.withAlpha ((juce::uint8)0xB2)), 6));
            orlune::test::ui::writeToGallery (image, "editor-start.png");
        }
    }
    // Removes the theme left by the last row, so the editor built next and later users of the
    // settings start without one.
    orlune::ui::getGlobalUiProps().removeValue ("uiThemeKey");
    uiState().removeProperty ("uiThemeKey", nullptr);

    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& matrix = *PluginEditorTestAccess::livingMatrixPanel (*editor);

    struct CableCase
    {
        const char* what;
        int page;
        bool cablesOn;
        // Puts something over the matrix page, or does nothing. The performance row sets the
        // editor's open flag without showing the page, so that flag alone has to keep the cables
        // from being drawn.
        std::function<void (Editor&)> cover;
        bool drawn;
    };
    const auto nothing = [] (Editor&) {};
    const CableCase cases[] = {
        {"matrix page, cables on", 1, true, nothing, true},
        {"matrix page, cables off", 1, false, nothing, false},
        {"synth page", 0, true, nothing, false},
        {"browser open", 1, true,
         [] (Editor& e) { PluginEditorTestAccess::presetBrowserOverlay (e)->setVisible (true); }, false},
        {"sample editor open", 1, true,
         [] (Editor& e) { PluginEditorTestAccess::sampleEditorPanel (e)->setVisible (true); }, false},
        {"performance page open", 1, true, [] (Editor& e) { PluginEditorTestAccess::performancePageOpen (e) = true; },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The page is set before the cover is applied, because switching pages closes the sample
        // editor and would undo that row's setup.
        editor->setPage (c.page);
        matrix.showLivingCables = c.cablesOn;
        c.cover (*editor);
        // The counter keeps growing over the rows, so the difference is checked: one drawing for a
        // paint with cables, none otherwise.
        const int before = matrix.connectionCurveDrawings;
        orlune::test::ui::paintToImage (*editor);
        EXPECT_EQ (matrix.connectionCurveDrawings - before, c.drawn ? 1 : 0);
        // Takes away whatever the row put on top, so the next row and the final gallery image
        // start with the matrix uncovered.
        PluginEditorTestAccess::presetBrowserOverlay (*editor)->setVisible (false);
        PluginEditorTestAccess::sampleEditorPanel (*editor)->setVisible (false);
        PluginEditorTestAccess::performancePageOpen (*editor) = false;
    }

    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*editor), "editor-frame.png");
}

// Destroys an editor while WRITE is armed, watches from inside the teardown what it leaves behind,
// and then builds a second editor on the same processor.
TEST_F (PluginEditorTest, TeardownLeavesWriteAndTheSaveCallbacksAndAReopenedEditorTakesOver)
{
    auto& presetManager = processor->getPresetManager();
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // The editor installs both callbacks on the preset manager, which belongs to the processor and
    // lives on after the editor.
    EXPECT_TRUE (presetManager.onPresetSaved != nullptr);
    EXPECT_TRUE (presetManager.onSaveFinished != nullptr);
    EXPECT_EQ (KeysealInteractionService::findFor (*processor), PluginEditorTestAccess::keysealService (*editor).get());

    // WRITE armed on the Key Seal page, where a refresh would reach the page too.
    editor->setPage (6);
    PluginEditorTestAccess::keysealService (*editor)->toggleWrite (nullptr);
    ASSERT_NE (PluginEditorTestAccess::keysealService (*editor)->writeState, KeysealInteractionService::Off);
    ASSERT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->keysealWriteArmed);
    // A lock written behind the page's back: the page lists it only if something refreshes it.
    auto& keyseal = processor->getKeySealController();
    // The page is refreshed while no lock exists, so it lists none; the lock set afterwards is
    // unknown to it. A count of 0 during teardown therefore means that no refresh happened.
    ASSERT_TRUE (keyseal.clearAllLocks());
    PluginEditorTestAccess::keysealPanel (*editor)->refreshFromController (false);
    // Locks the note that the page currently shows, so that a refresh would pick the lock up.
    ASSERT_TRUE (keyseal.setLock (PluginEditorTestAccess::keysealPanel (*editor)->pageNote(), 0,
                                  ORLUNE::KeySeal::LockMode::Relative, 0.25f));

    // The header goes before the service: what the service holds then is what the editor's
    // own teardown left. The onboarding layer goes before the header and the Key Seal page:
    // what they show then is the last refresh they had.
    struct TeardownProbe : juce::ComponentListener
    {
        // JUCE calls this from the Component base destructor, when the derived part of that
        // component is already gone. So the header is read when the layer dies, and when the
        // header dies the service is read instead.
        void componentBeingDeleted (juce::Component& component) override
        {
            // The probe listens to two components and tells them apart by address. At this point
            // the header and the Key Seal page still exist, so their members may be read.
            if (&component == layer)
            {
                headerStillArmed = header->keysealWriteArmed;
                pageLocks = (int)page->locks.size();
                return;
            }
            auto* service = KeysealInteractionService::findFor (*processor);
            serviceAlive = service != nullptr;
            if (service != nullptr)
            {
                writeState = service->writeState;
                // The service outlives the header, so a callback still set here could reach
                // components that have already been destroyed.
                callbackCleared = service->onStateChanged == nullptr;
            }
        }
        // A local class cannot use the local variables of the test, so these pointers are filled
        // in from outside before the teardown begins.
        const juce::Component* layer = nullptr;
        const HeaderPanel* header = nullptr;
        const KeysealPanel* page = nullptr;
        // The flags start as false and pageLocks as -1, unlike the values expected later, so a
        // notification that does not arrive makes the test fail.
        bool serviceAlive = false, callbackCleared = false, headerStillArmed = false;
        int writeState = -1, pageLocks = -1;
    } probe;
    probe.layer = &PluginEditorTestAccess::onboardingLayer (*editor);
    probe.header = PluginEditorTestAccess::headerPanel (*editor).get();
    probe.page = PluginEditorTestAccess::keysealPanel (*editor).get();
    PluginEditorTestAccess::headerPanel (*editor)->addComponentListener (&probe);
    PluginEditorTestAccess::onboardingLayer (*editor).addComponentListener (&probe);
    // Destroyed explicitly, while the probe still exists. At the end of the scope the probe,
    // declared later, would go first and leave the components with a dangling listener.
    editor.reset();

    EXPECT_TRUE (probe.serviceAlive);
    EXPECT_EQ (probe.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (probe.callbackCleared);
    EXPECT_TRUE (probe.headerStillArmed) << "leaving WRITE at teardown refreshed the header";
    EXPECT_EQ (probe.pageLocks, 0) << "leaving WRITE at teardown refreshed the Key Seal page";
    // Removes the lock made for this test from the processor's controller.
    EXPECT_TRUE (keyseal.clearAllLocks());
    EXPECT_TRUE (presetManager.onPresetSaved == nullptr);
    EXPECT_TRUE (presetManager.onSaveFinished == nullptr);
    // The destroyed editor's service must no longer be found for the processor; otherwise the
    // lookup would return a dangling pointer.
    EXPECT_EQ (KeysealInteractionService::findFor (*processor), nullptr);

    // The processor is the same one, so this shows that a new editor can register its own service
    // after the first has gone.
    const auto reopened = makeEditor();
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (KeysealInteractionService::findFor (*processor),
               PluginEditorTestAccess::keysealService (*reopened).get());
}
