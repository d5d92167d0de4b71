// Every text of every page and overlay, in every theme of the theme menu, measured against the
// pixels it is drawn on (ContrastCensus.h).
#include "presets/PresetScanStatus.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpCallout.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/foundation/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
using orlune::test::ui::MeasuredText;

// Texts that may read below the line, and why. A row matches a text of a scene when the
// scene's name starts with `scene` and the text starts with `text`; an empty field matches
// anything.
struct Exemption
{
    const char* theme;
    const char* scene;
    const char* text;
    const char* reason;
};

const Exemption exemptions[] = {
    {"", "menu", "Inactive", "an inactive menu row: dimmed to 0x99 of an active row to say it cannot be chosen"},
    {"", "page8", "LFO", "a lane's LFO caption, dimmed with its disabled Shapes switch while the lane is not an LFO"},
    {"paper_lantern", "sample-editor", "A", "the slot's letter on its badge and tab, beside the OSC A title it repeats"},
};

bool exempt (const juce::String& theme, const juce::String& scene, const MeasuredText& text)
{
    for (const auto& e : exemptions)
        if (theme.contains (e.theme) && scene.startsWith (e.scene) && text.text.startsWith (e.text))
            return true;
    return false;
}

// Where the subject shows a disabled control (or a control inside a disabled one): its texts
// dim on purpose, to say the control cannot be used now.
juce::RectangleList<int> disabledAreas (juce::Component& subject)
{
    juce::RectangleList<int> areas;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (!child->isVisible())
                continue;
            if (!child->isEnabled())
                areas.add (subject.getLocalArea (child, child->getLocalBounds()));
            else
                visit (*child);
        }
    };
    visit (subject);
    return areas;
}

// One picture the census measures: a name for the failure list, and how to arrange the
// editor for it (each scene starts from the plain synth page).
struct Scene
{
    juce::String name;
    std::function<void (Editor&)> arrange;
    // What is measured; the editor when null.
    std::function<juce::Component*(Editor&)> subject;
};

// Lets every fading card and every 33 ms tick reach its resting state.
void settle()
{
    orlune::test::pumpMessagesFor (160);
}

void returnToSynthPage (Editor& e)
{
    e.closePerformancePage();
    e.hideIntentPanel();
    if (e.presetBrowserOverlay != nullptr && e.presetBrowserOverlay->isVisible())
        e.presetBrowserOverlay->hide();
    e.dismissFeatureHelp();
    e.closeAdvancedFilter();
    e.setPage (1); // a page change closes a tour card
    e.setPage (0);
    settle();
}

// The FX rack with one card of every type, the second one bypassed.
void fillRack (Editor& e)
{
    auto& rack = *e.rdPanel2->rackPanel;
    if (rack.cards.size() > 1)
        return;
    for (auto type : {Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus,
                      Zuzorudiv::Phaser, Zuzorudiv::Parallax, Zuzorudiv::Rerarera, Zuzorudiv::Prism,
                      Zuzorudiv::Dynamics, Zuzorudiv::OrluneEQ})
        rack.createModuleAt (type, rack.cards.size());
    if (rack.cards.size() > 1)
        rack.cards[1]->modulePanel->bypassButton.triggerClick();
    settle(); // the click, and the 100 ms its button flashes down
}

// A menu of every kind of row, two of them inactive.
juce::PopupMenu rowsOfEveryKind()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("SECTION");
    menu.addItem (1, "Active row");
    menu.addItem (2, "Ticked row", true, true);
    menu.addItem (3, "Inactive row", false);
    menu.addSeparator();
    juce::PopupMenu sub;
    sub.addItem (4, "Inner");
    menu.addSubMenu ("Sub menu", sub);
    menu.addItem (5, "Inactive ticked row", false, true);
    return menu;
}

std::vector<Scene> scenesOfEveryPageAndOverlay (juce::Component& holder)
{
    std::vector<Scene> scenes;
    for (int page = 0; page < 9; ++page)
        if (page != 3 && page != 4 && page != 7)
            scenes.push_back ({"page" + juce::String (page), [page] (Editor& e) { e.setPage (page); }, {}});

    // The FX page at each scroll position of its chain, so every card type shows.
    for (int view = 0; view < 4; ++view)
        scenes.push_back ({"fx" + juce::String (view),
                           [view] (Editor& e)
                           {
                               e.setPage (3);
                               fillRack (e);
                               auto& rack = *e.rdPanel2->rackPanel;
                               rack.layoutChainContainer (Zuzorudiv::ZuzorudivPanel::ChainLayoutMode::immediate);
                               auto& viewport = rack.chainViewport;
                               const auto& content = *viewport.getViewedComponent();
                               viewport.setViewPosition (
                                   juce::roundToInt ((content.getWidth() - viewport.getViewWidth()) * view / 3.0),
                                   juce::roundToInt ((content.getHeight() - viewport.getViewHeight()) * view / 3.0));
                           },
                           {}});
    for (int tab = 0; tab < 2; ++tab)
        scenes.push_back ({"global-lfo-tab" + juce::String (tab + 1),
                           [tab] (Editor& e)
                           {
                               e.setPage (4);
                               e.globalPanel->lfoHub->selectPage (tab);
                           },
                           {}});
    scenes.push_back ({"mutation-zoz",
                       [] (Editor& e)
                       {
                           e.showPanel ("RD");
                           auto& zoz = e.rdPanel->lane (0).zozButton;
                           if (!zoz.getToggleState())
                               zoz.triggerClick();
                           settle();
                       },
                       {}});
    scenes.push_back ({"mutation",
                       [] (Editor& e)
                       {
                           e.showPanel ("RD");
                           auto& zoz = e.rdPanel->lane (0).zozButton;
                           if (zoz.getToggleState())
                               zoz.triggerClick();
                           settle();
                       },
                       {}});

    scenes.push_back ({"sample-editor", [] (Editor& e) { e.openSampleEditor (1); }, {}});
    scenes.push_back ({"filter", [] (Editor& e) { e.openAdvancedFilter(); }, {}});
    scenes.push_back ({"browser",
                       [] (Editor& e)
                       {
                           auto& browser = *e.presetBrowserOverlay;
                           browser.show();
                           settle();
                           orlune::PresetInfo fine, broken;
                           fine.name = "Glass Harbor";
                           fine.author = "ORLUNE";
                           fine.scanStatus = orlune::PresetScanStatus::Ok;
                           broken.name = "Broken Bell";
                           broken.author = "ORLUNE";
                           broken.scanStatus = orlune::PresetScanStatus::ValidationFailed;
                           broken.scanMessage = "Missing oscillator block.";
                           browser.presetList.setResults ({fine, broken});
                       },
                       {}});
    for (const bool medium : {false, true})
        scenes.push_back ({medium ? "prompt-medium" : "prompt-mini",
                           [medium] (Editor& e)
                           {
                               e.setVelmiraMediumPanelPreference (medium);
                               e.showIntentPanel();
                               settle();
                           },
                           {}});
    scenes.push_back ({"performance",
                       [] (Editor& e)
                       {
                           e.openPerformancePage();
                           settle();
                           // The region picker open over the macro banks.
                           auto& page = *e.performancePage;
                           PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (page);
                           PerformancePagePanelTestAccess::genomePickerOpen (page) = !PerformancePagePanelTestAccess::genomePickerEntries (page).empty();
                       },
                       {}});
    scenes.push_back ({"help-card",
                       [] (Editor& e)
                       {
                           e.setPage (4);
                           e.presentFeatureHelp ("help.lfo", *e.globalPanel, {});
                           settle();
                       },
                       {}});
    scenes.push_back ({"tour-card",
                       [] (Editor& e)
                       {
                           e.showSynthOnboarding (true);
                           settle();
                       },
                       {}});
    for (const bool themed : {true, false})
        scenes.push_back ({themed ? "menu-themed" : "menu-default",
                           [] (Editor&) {},
                           [themed, &holder] (Editor& e) -> juce::Component*
                           {
                               auto* look = themed ? static_cast<juce::LookAndFeel*> (e.lookAndFeel.get())
                                                   : &OrluneUI::canonicalMenuLnF();
                               holder.deleteAllChildren();
                               auto* picture = new orlune::test::ui::PopupMenuPicture (rowsOfEveryKind(), 260, look);
                               picture->setLookAndFeel (look);
                               holder.addAndMakeVisible (picture);
                               return picture;
                           }});
    return scenes;
}

class ContrastCensus : public EditorTestFixture, public ::testing::WithParamInterface<juce::String>
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        orlune::test::ui::ignoreXErrorsOnABareServer();
    }

    void TearDown() override
    {
        menuHolder.deleteAllChildren();
        window.removeFromDesktop();
    }

    // Arranges and measures each scene in turn; returns the failures, one a line.
    juce::StringArray failuresOf (Editor& editor, const std::vector<Scene>& scenes)
    {
        juce::StringArray failures;
        for (const auto& scene : scenes)
        {
            returnToSynthPage (editor);
            scene.arrange (editor);
            auto* subject = scene.subject ? scene.subject (editor) : &editor;
            auto census = orlune::test::ui::takeCensus (*subject);
            const auto disabled = disabledAreas (*subject);
            for (auto& text : census.shown)
                text.disabled = disabled.containsPoint (text.area.getCentre());
            const auto file =
                orlune::test::ui::writeToGallery (census.picture, "census-" + shortName() + "-" + scene.name + ".png");
            juce::StringArray all;
            for (const auto& text : census.shown)
                all.add (text.describe() + " @ " + text.area.toString());
            file.withFileExtension ("txt").replaceWithText (all.joinIntoString ("\n"));
            for (const auto& text : census.shown)
                if (!text.passes() && !exempt (GetParam(), scene.name, text))
                    failures.add (shortName() + " | " + scene.name + " | " + text.describe());
        }
        return failures;
    }

    juce::String shortName() const { return GetParam().fromFirstOccurrenceOf (".", false, false); }

    std::unique_ptr<Editor> makeShownEditor()
    {
        auto editor = makeEditor();
        if (editor == nullptr)
            return editor;
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        return editor;
    }

    orlune::test::ui::HeadlessWindow window;
    juce::Component menuHolder;
};

std::vector<juce::String> listedThemes()
{
    std::vector<juce::String> keys;
    for (const auto& row : registry())
        if (row.listedInThemeMenu)
            keys.push_back (row.key);
    return keys;
}
} // namespace

TEST_P (ContrastCensus, EveryPageAndOverlayReads)
{
    const auto editor = makeShownEditor();
    ASSERT_NE (editor, nullptr);
    editor->applyThemeByKey (GetParam(), Editor::ThemeApplyReason::UserChoice, false);

    const auto failures = failuresOf (*editor, scenesOfEveryPageAndOverlay (menuHolder));
    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " texts read poorly:\n" << failures.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (EveryListedTheme, ContrastCensus, ::testing::ValuesIn (listedThemes()),
                          [] (const auto& theme)
                          { return theme.param.fromFirstOccurrenceOf (".", false, false).toStdString(); });
