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
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/OrluneMidiLearnMenu.h"
#include "ui/foundation/ThemeManager.h"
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
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

class PluginEditorTest : public EditorTestFixture
{
};

juce::StringArray litButtons (const HeaderPanel& header)
{
    juce::StringArray lit;
    for (const auto& entry : header.navigationEntries)
        if (entry.button->getToggleState())
            lit.add (entry.button->getButtonText());
    return lit;
}

int visiblePage (const Editor& editor)
{
    int shown = -1;
    for (int i = 0; i < (int)editor.pages.size(); ++i)
        if (editor.pages[(size_t)i]->isVisible())
        {
            if (shown >= 0)
                return -2; // more than one page visible
            shown = i;
        }
    return shown;
}

juce::MouseEvent rightClick (Editor& editor, juce::Point<float> at, juce::ModifierKeys extra)
{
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

    ASSERT_EQ (editor->pages.size(), 9u);
    const std::vector<juce::Component*> expectedPages = {
        editor->synthPanel.get(),   editor->livingMatrixPanel.get(), editor->arpPanel.get(),
        editor->rdPanel2.get(),     editor->globalPanel.get(),       editor->forgePanel.get(),
        editor->keysealPanel.get(), editor->rdPanel.get(),           editor->envelopePage.get(),
    };
    EXPECT_EQ (editor->pages, expectedPages);
    EXPECT_NE (dynamic_cast<RD_Panel2*> (editor->pages[3]), nullptr);
    EXPECT_NE (dynamic_cast<WavetableTestPanel*> (editor->pages[8]), nullptr);

    // Added in construction order; the layout brings the keyboard forward, and the
    // onboarding layer stays last.
    std::vector<juce::Component*> expectedChildren = {editor->headerPanel.get(), editor->masterReactorPanel.get()};
    expectedChildren.insert (expectedChildren.end(), expectedPages.begin(), expectedPages.end());
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             editor->advancedFilterPanel.get(), editor->sampleEditorPanel.get(), editor->masterMacroOverlay.get(),
             editor->heliosMiniPanel.get(), editor->presetBrowserOverlay.get(), editor->performancePage.get(),
             editor->intentPanel.get(), editor->intentMediumPanel.get(), editor->keyboard.get(),
             &editor->onboardingLayer})
        expectedChildren.push_back (child);
    EXPECT_EQ (editor->contentRoot.getChildren(),
               juce::Array<juce::Component*> (expectedChildren.data(), (int)expectedChildren.size()));
    EXPECT_EQ (editor->getChildComponent (0), &editor->contentRoot);

    bool layerClicks = true, childrenClick = false;
    editor->onboardingLayer.getInterceptsMouseClicks (layerClicks, childrenClick);
    EXPECT_FALSE (layerClicks);
    EXPECT_TRUE (childrenClick);
    EXPECT_TRUE (editor->onboardingLayer.isVisible());

    for (juce::Component* overlay : std::initializer_list<juce::Component*>{
             editor->advancedFilterPanel.get(), editor->sampleEditorPanel.get(), editor->presetBrowserOverlay.get(),
             editor->performancePage.get(), editor->intentPanel.get(), editor->intentMediumPanel.get()})
        EXPECT_FALSE (overlay->isVisible()) << overlay->getName();
    EXPECT_FALSE (editor->advancedFilterPanel->graph.isRuntimeActive());
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_EQ (visiblePage (*editor), 0);
    EXPECT_EQ (litButtons (*editor->headerPanel), juce::StringArray ("SYNTH"));
}

TEST_F (PluginEditorTest, NavigationShowsOnePageAndKeepsHeaderAndStateInStep)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *editor->headerPanel;

    struct Case
    {
        const char* what;
        std::function<void (Editor&)> act;
        int page;
        juce::StringArray lit;
        int storedPage;
    };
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
        {"FORGE", [] (Editor& e) { e.headerPanel->onNavigate (HeaderPanel::Dedav); }, 5, {"FORGE"}, 5},
        {"GLOBAL", [] (Editor& e) { e.headerPanel->onNavigate (HeaderPanel::Global); }, 4, {"GLOBAL"}, 4},
        {"MATRIX click",
         [] (Editor& e) { e.headerPanel->matrixButton.setToggleState (true, juce::sendNotificationSync); },
         1,
         {"MATRIX"},
         1},
        {"header right-click", [] (Editor& e) { e.headerPanel->onPageSelected (1000); }, 7, {}, 0},
        {"arpeggiator strip OPEN", [] (Editor& e) { e.heliosMiniPanel->onOpen(); }, 2, {"ARP"}, 2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->setPage (0);
        c.act (*editor);
        EXPECT_EQ (visiblePage (*editor), c.page);
        EXPECT_EQ (editor->currentPage, c.page);
        EXPECT_EQ (litButtons (header), c.lit);
        EXPECT_EQ ((int)uiState()["uiHeaderPage"], c.storedPage);
        EXPECT_EQ (editor->keysealPanel->pageActive, c.page == 6);
    }
}

TEST_F (PluginEditorTest, PageSwitchClosesTheSampleEditorAndLeavesWriteOnlyForTheMutationPage)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& service = *editor->keysealService;

    editor->setPage (2);
    auto& sampleEditor = *editor->sampleEditorPanel;
    sampleEditor.setVisible (true);
    editor->setPage (9);
    EXPECT_FALSE (sampleEditor.isVisible());
    EXPECT_EQ (sampleEditor.bayA.cancelledGestures, 1);
    EXPECT_EQ (sampleEditor.bayB.cancelledGestures, 1);
    EXPECT_EQ (editor->currentPage, 2);
    EXPECT_EQ (visiblePage (*editor), 2);

    service.toggleWrite (editor->headerPanel.get());
    ASSERT_NE (service.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (editor->headerPanel->keysealWriteArmed);
    editor->setPage (3);
    EXPECT_NE (service.writeState, KeysealInteractionService::Off);
    editor->setPage (7);
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_FALSE (editor->headerPanel->keysealWriteArmed);

    // A MIDI learn from a control's menu leaves WRITE of this processor's service too.
    service.toggleWrite (nullptr);
    ASSERT_NE (service.writeState, KeysealInteractionService::Off);
    OrluneMidiLearnMenu::leaveKeysealWriteBeforeMidiLearn (*processor);
    EXPECT_EQ (service.writeState, KeysealInteractionService::Off);
    EXPECT_FALSE (editor->headerPanel->keysealWriteArmed);
}

TEST_F (PluginEditorTest, RestoresPageAndMacroDockFromTheSoundState)
{
    struct Case
    {
        juce::var stored; // void: no property
        int page;
    };
    for (const auto& c : {Case{{}, 0}, Case{7, 5}, Case{-3, 0}, Case{2, 2}})
    {
        SCOPED_TRACE (c.stored.toString());
        if (c.stored.isVoid())
            uiState().removeProperty ("uiHeaderPage", nullptr);
        else
            uiState().setProperty ("uiHeaderPage", c.stored, nullptr);

        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->currentPage, c.page);
        EXPECT_EQ (visiblePage (*editor), c.page);
        EXPECT_EQ (litButtons (*editor->headerPanel).size(), 1);
    }

    uiState().setProperty ("uiMacroOpen", false, nullptr);
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->macroDockOpen);
    EXPECT_EQ (editor->macroDockPhase, 0);
    EXPECT_FALSE (editor->masterMacroOverlay->isVisible());
    EXPECT_FALSE (editor->heliosMiniPanel->isVisible());
    EXPECT_EQ (editor->masterReactorPanel->getX(), 1075);
    EXPECT_EQ (editor->getWidth(), 1170);
    EXPECT_EQ (editor->headerPanel->getWidth(), 1065);
    EXPECT_EQ (editor->pages[(size_t)editor->currentPage]->getWidth(), 1060);
}

TEST_F (PluginEditorTest, LaysOutTheLogicalFrameAndScalesItAsAUnit)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1340, 832));
    EXPECT_EQ (editor->headerPanel->getBounds(), juce::Rectangle<int> (0, 0, 1235, 40));
    EXPECT_EQ (editor->masterReactorPanel->getBounds(), juce::Rectangle<int> (1245, 5, 90, 822));
    EXPECT_EQ (editor->masterMacroOverlay->getBounds(), juce::Rectangle<int> (1078, 48, 154, 665));
    EXPECT_EQ (editor->heliosMiniPanel->getBounds(), juce::Rectangle<int> (1078, 717, 154, 107));
    EXPECT_EQ (editor->keyboard->getBounds(), juce::Rectangle<int> (5, 715, 1060, 112));
    EXPECT_EQ (editor->synthPanel->getBounds(), juce::Rectangle<int> (5, 45, 1072, 670));
    editor->setPage (1);
    EXPECT_EQ (editor->livingMatrixPanel->getBounds(), juce::Rectangle<int> (5, 45, 1060, 670));
    EXPECT_EQ (editor->presetBrowserOverlay->getBounds(), juce::Rectangle<int> (0, 0, 1340, 832));
    EXPECT_EQ (editor->presetBrowserOverlay->contentArea, juce::Rectangle<int> (40, 40, 1260, 665));
    EXPECT_EQ (editor->presetBrowserOverlay->panelArea, juce::Rectangle<int> (40, 40, 1260, 665));

    editor->setUiScale (3.0f);
    EXPECT_FLOAT_EQ (editor->uiScale, 2.0f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 2680, 1664));
    EXPECT_DOUBLE_EQ ((double)uiState()["uiScale"], 2.0);
    EXPECT_DOUBLE_EQ (orlune::ui::getGlobalUiProps().getDoubleValue ("uiScaleGlobal"), 2.0);
    EXPECT_FLOAT_EQ (editor->masterReactorPanel->interfaceScale, 2.0f);
    // The logical layout stays; the content root carries the scale.
    EXPECT_EQ (editor->headerPanel->getBounds(), juce::Rectangle<int> (0, 0, 1235, 40));
    EXPECT_EQ (editor->contentRoot.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (editor->onboardingLayer.getBounds(), juce::Rectangle<int> (0, 0, 1340, 832));

    editor->setUiScale (0.1f);
    EXPECT_FLOAT_EQ (editor->uiScale, 0.5f);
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
        editor->setPage (2);
        editor->mouseDown (rightClick (*editor, c.logical * c.scale, c.mods));
        EXPECT_EQ (editor->currentPage, c.page);
    }

    // A left click inside the header does nothing.
    editor->setUiScale (1.0f);
    editor->setPage (2);
    const auto now = juce::Time::getCurrentTime();
    editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {500.0f, 20.0f},
                                         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, editor.get(), editor.get(), now, {500.0f, 20.0f}, now, 1, false));
    EXPECT_EQ (editor->currentPage, 2);
}

TEST_F (PluginEditorTest, PaintsTheThemeBackgroundAndCablesOnlyOverAnOpenMatrix)
{
    struct ThemeCase
    {
        const char* settingsKey; // nullptr: fresh settings
        const char* stateKey;
        juce::uint32 background;
    };
    for (const auto& c : {ThemeCase{nullptr, nullptr, 0xFF121416},
                          ThemeCase{"orlune.harbor_dusk", nullptr,
                                    ThemeManager::findThemeByKey ("orlune.harbor_dusk")->theme.background.getARGB()},
                          ThemeCase{"  ", "orlune.paper_lantern",
                                    ThemeManager::findThemeByKey ("orlune.paper_lantern")->theme.background.getARGB()},
                          ThemeCase{"no.such.theme", nullptr, registry().front().theme.background.getARGB()}})
    {
        SCOPED_TRACE (juce::String (c.settingsKey != nullptr ? c.settingsKey : "(fresh)"));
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
            const auto& header = *editor->headerPanel;
            const auto synth = header.synthButton.getBounds();
            const auto sample = header.sampleButton.getBounds();
            EXPECT_NE (image.getPixelAt (synth.getX() + 6, synth.getCentreY()),
                       image.getPixelAt (sample.getX() + 6, sample.getCentreY()));
            const auto rail = image.getPixelAt (synth.getX() + 2, synth.getBottom() - 2);
            EXPECT_TRUE (orlune::test::ui::pixelMatches (
                image, synth.getCentreX(), synth.getBottom() - 2,
                rail.overlaidWith (header.colours.navAccent.withAlpha ((juce::uint8)0xB2)), 6));
            orlune::test::ui::writeToGallery (image, "editor-start.png");
        }
    }
    orlune::ui::getGlobalUiProps().removeValue ("uiThemeKey");
    uiState().removeProperty ("uiThemeKey", nullptr);

    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& matrix = *editor->livingMatrixPanel;

    struct CableCase
    {
        const char* what;
        int page;
        bool cablesOn;
        std::function<void (Editor&)> cover;
        bool drawn;
    };
    const auto nothing = [] (Editor&) {};
    const CableCase cases[] = {
        {"matrix page, cables on", 1, true, nothing, true},
        {"matrix page, cables off", 1, false, nothing, false},
        {"synth page", 0, true, nothing, false},
        {"browser open", 1, true, [] (Editor& e) { e.presetBrowserOverlay->setVisible (true); }, false},
        {"sample editor open", 1, true, [] (Editor& e) { e.sampleEditorPanel->setVisible (true); }, false},
        {"performance page open", 1, true, [] (Editor& e) { e.performancePageOpen = true; }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->setPage (c.page);
        matrix.showLivingCables = c.cablesOn;
        c.cover (*editor);
        const int before = matrix.connectionCurveDrawings;
        orlune::test::ui::paintToImage (*editor);
        EXPECT_EQ (matrix.connectionCurveDrawings - before, c.drawn ? 1 : 0);
        editor->presetBrowserOverlay->setVisible (false);
        editor->sampleEditorPanel->setVisible (false);
        editor->performancePageOpen = false;
    }

    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*editor), "editor-frame.png");
}

TEST_F (PluginEditorTest, TeardownLeavesWriteAndTheSaveCallbacksAndAReopenedEditorTakesOver)
{
    auto& presetManager = processor->getPresetManager();
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (presetManager.onPresetSaved != nullptr);
    EXPECT_TRUE (presetManager.onSaveFinished != nullptr);
    EXPECT_EQ (KeysealInteractionService::findFor (*processor), editor->keysealService.get());

    // WRITE armed on the Key Seal page, where a refresh would reach the page too.
    editor->setPage (6);
    editor->keysealService->toggleWrite (nullptr);
    ASSERT_NE (editor->keysealService->writeState, KeysealInteractionService::Off);
    ASSERT_TRUE (editor->headerPanel->keysealWriteArmed);
    // A lock written behind the page's back: the page lists it only if something refreshes it.
    auto& keyseal = processor->getKeySealController();
    ASSERT_TRUE (keyseal.clearAllLocks());
    editor->keysealPanel->refreshFromController (false);
    ASSERT_TRUE (keyseal.setLock (editor->keysealPanel->pageNote(), 0, ORLUNE::KeySeal::LockMode::Relative, 0.25f));

    // The header goes before the service: what the service holds then is what the editor's
    // own teardown left. The onboarding layer goes before the header and the Key Seal page:
    // what they show then is the last refresh they had.
    struct TeardownProbe : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component& component) override
        {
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
                callbackCleared = service->onStateChanged == nullptr;
            }
        }
        const juce::Component* layer = nullptr;
        const HeaderPanel* header = nullptr;
        const KeysealPanel* page = nullptr;
        bool serviceAlive = false, callbackCleared = false, headerStillArmed = false;
        int writeState = -1, pageLocks = -1;
    } probe;
    probe.layer = &editor->onboardingLayer;
    probe.header = editor->headerPanel.get();
    probe.page = editor->keysealPanel.get();
    editor->headerPanel->addComponentListener (&probe);
    editor->onboardingLayer.addComponentListener (&probe);
    editor.reset();

    EXPECT_TRUE (probe.serviceAlive);
    EXPECT_EQ (probe.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (probe.callbackCleared);
    EXPECT_TRUE (probe.headerStillArmed) << "leaving WRITE at teardown refreshed the header";
    EXPECT_EQ (probe.pageLocks, 0) << "leaving WRITE at teardown refreshed the Key Seal page";
    EXPECT_TRUE (keyseal.clearAllLocks());
    EXPECT_TRUE (presetManager.onPresetSaved == nullptr);
    EXPECT_TRUE (presetManager.onSaveFinished == nullptr);
    EXPECT_EQ (KeysealInteractionService::findFor (*processor), nullptr);

    const auto reopened = makeEditor();
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (KeysealInteractionService::findFor (*processor), reopened->keysealService.get());
}
