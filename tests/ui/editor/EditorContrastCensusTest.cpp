// Every text of every page and overlay, in every theme of the theme menu, measured against the
// pixels it is drawn on (ContrastCensus.h).
#include "app/WindowNotice.h"
#include "presets/PresetScanStatus.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "support/MessagePump.h"
#include "support/WallClockLimits.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpCallout.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"
#include "support/TempFolder.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/BrowserLookAndFeel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

#include "ui/support/OscillatorPanelTestAccess.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <map>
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
    {"", "page8", "LFO", "a lane's LFO caption, dimmed with its disabled Shapes switch while the lane is not an LFO"},
};

bool exempt (const juce::String& theme, const juce::String& scene, const MeasuredText& text)
{
    for (const auto& e : exemptions)
        if (theme.contains (e.theme) && scene.startsWith (e.scene) && text.text.startsWith (e.text))
            return true;
    return false;
}

// Texts that stay under the line at the pixels they draw in one theme, and why: one file per
// theme, a row per text (its characters as drawn, its height, plain or bold, enabled or
// disabled, then the reason, all tab-separated). A failure with a row is not reported; a row
// without its reason is, and so is a row no scene fails any more, so the list only shrinks.
// ORLUNE_REGENERATE_CENSUS_SHORTFALLS=1 writes the theme's file afresh from its failures,
// keeping the reasons of the rows that stay.
juce::File shortfallsFile (const juce::String& theme)
{
    return juce::File (ORLUNE_UI_TEST_DATA_DIR).getChildFile ("contrast-shortfalls").getChildFile (theme + ".tsv");
}

juce::String shortfallKey (const MeasuredText& text)
{
    return text.text + "\t" + juce::String (text.height, 1) + "\t" + (text.bold ? "bold" : "plain") + "\t" +
           (text.disabled ? "disabled" : "enabled");
}

// A theme's rows: each text's key and the reason given for it (empty when none is).
std::map<juce::String, juce::String> loadShortfalls (const juce::String& theme)
{
    std::map<juce::String, juce::String> rows;
    juce::StringArray lines;
    lines.addLines (shortfallsFile (theme).loadFileAsString());
    for (const auto& line : lines)
    {
        if (line.trim().isEmpty())
            continue;
        juce::StringArray fields;
        fields.addTokens (line, "\t", {});
        const auto key = juce::StringArray (fields.begin(), juce::jmin (4, fields.size())).joinIntoString ("\t");
        rows[key] = fields.size() > 4 ? fields[4].trim() : juce::String();
    }
    return rows;
}

// The smallest font, in the picture's pixels, a text that can be used is drawn in: below it the
// interface's face closes up ("MIDI 60" reads "MIDI GO" at 8 px). A dimmed text of a disabled
// control may be smaller.
constexpr float smallestReadableHeight = 9.0f;

// Components whose text is a name, never drawn (an icon button's), and why.
struct Unpainted
{
    const char* scene;
    const char* text;
    const char* reason;
};

const Unpainted unpaintedTexts[] = {
    {"", "VA", "the oscillator's engine buttons draw the engine's icon"},
    {"", "WT", "the oscillator's engine buttons draw the engine's icon"},
    {"", "FORGE", "the oscillator's engine buttons draw the engine's icon"},
    {"", "SMP", "the oscillator's engine buttons draw the engine's icon"},
    {"", "OR", "the oscillator's orrery switch draws a ring"},
    {"", "Wave", "the Delta router's wave button draws the wave"},
    {"", "\xf0\x9f\x94\x92", "a lock button draws a padlock"},
    {"", "X", "a close button draws a cross"},
    {"", "x", "a close button draws a cross"},
    {"", "Close help", "the help card's close button draws a cross"},
    {"", "Dedav ATLAS visualizer toggle", "draws the visualizer's icon"},
    {"prompt", "Velmira feedback", "the prompt panel's feedback button draws a speech bubble"},
};

bool unpainted (const juce::String& scene, const juce::String& text)
{
    for (const auto& u : unpaintedTexts)
        if (scene.startsWith (u.scene) && text == juce::String::fromUTF8 (u.text))
            return true;
    return false;
}

// Where the subject shows a disabled control (or a control inside a disabled one): its texts
// dim on purpose, to say the control cannot be used now.
juce::RectangleList<int> disabledAreas (juce::Component& subject)
{
    juce::RectangleList<int> areas;
    // A menu's rows that cannot be chosen are dimmed to 0x99 of an active row.
    if (auto* menu = dynamic_cast<orlune::test::ui::PopupMenuPicture*> (&subject))
        areas = menu->inactiveRowAreas();
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (!child->isVisible())
                continue;
            // The Key Seal page paints its list's action buttons itself.
            if (auto* keyseal = dynamic_cast<KeysealPanel*> (child))
                for (int action = 0; action < 4; ++action)
                    if (!keyseal->actionButtonEnabled (action))
                        areas.add (subject.getLocalArea (keyseal, keyseal->computeLayout().actionButton (action).toNearestInt()));
            if (!child->isEnabled())
                areas.add (subject.getLocalArea (child, child->getLocalBounds()));
            else
                visit (*child);
        }
    };
    visit (subject);
    return areas;
}

// One picture the census measures: a name for the failure list, how to arrange the editor
// for it (each scene starts from the plain synth page) and to put back what it changed
// outside the editor, and the texts it must show that no Label, Button or ComboBox holds.
struct Scene
{
    juce::String name;
    std::function<void (Editor&)> arrange;
    // What is measured; the editor when null.
    std::function<juce::Component*(Editor&)> subject;
    std::vector<juce::String> painted{};
    std::function<void (Editor&)> restore{};
};

// Whether a fade or a move that outlasts the settle's few ticks is still under way in `c`: the
// browser's fade in or out (a step per tick, so it takes longer where ticks come late), the
// rack's card moves.
bool stillMoving (juce::Component& c)
{
    if (auto* browser = dynamic_cast<orlune::PresetBrowserOverlay*> (&c);
        browser != nullptr && browser->isTimerRunning())
        return true;
    if (auto* rack = dynamic_cast<Zuzorudiv::ZuzorudivPanel*> (&c); rack != nullptr && rack->cardAnimator.isAnimating())
        return true;
    for (auto* child : c.getChildren())
        if (stillMoving (*child))
            return true;
    return false;
}

// Lets every fading card and every 33 ms tick reach its resting state: a few ticks, and then
// as long as a longer fade or move in the editor is still under way.
void settle (Editor& e)
{
    orlune::test::pumpMessagesFor (160);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil (
        [&e] { return !stillMoving (e) && !juce::Desktop::getInstance().getAnimator().isAnimating(); },
        (int)(1000.0 * orlune::test::wallClockLimit (10.0))))
        << "the editor's fades and moves came to rest";
}

void returnToSynthPage (Editor& e)
{
    PluginEditorTestAccess::closePerformancePage (e);
    PluginEditorTestAccess::hideIntentPanel (e);
    if (PluginEditorTestAccess::presetBrowserOverlay (e) != nullptr &&
        PluginEditorTestAccess::presetBrowserOverlay (e)->isVisible())
        PluginEditorTestAccess::presetBrowserOverlay (e)->hide();
    e.dismissFeatureHelp();
    PluginEditorTestAccess::closeAdvancedFilter (e);
    e.setPage (1); // a page change closes a tour card
    e.setPage (0);
    settle (e);
}

// The FX rack with one card of every type, the second one bypassed.
void fillRack (Editor& e)
{
    auto& rack = *PluginEditorTestAccess::rdPanel2 (e)->rackPanel;
    if (rack.cards.size() > 1)
        return;
    for (auto type : {Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus,
                      Zuzorudiv::Phaser, Zuzorudiv::Parallax, Zuzorudiv::Rerarera, Zuzorudiv::Prism,
                      Zuzorudiv::Dynamics, Zuzorudiv::OrluneEQ})
        rack.createModuleAt (type, rack.cards.size());
    if (rack.cards.size() > 1)
        rack.cards[1]->modulePanel->bypassButton.triggerClick();
    settle (e); // the click, and the 100 ms its button flashes down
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

// A two-second stereo tone written once into the test run's home.
juce::File generatedSample()
{
    static const orlune::test::TempFolder folder;
    const auto file = folder / "census-tone.wav";
    if (!file.existsAsFile())
    {
        constexpr double rate = 48000.0;
        juce::AudioBuffer<float> buffer (2, (int)(2.0 * rate));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.03f * (float)i * (c == 0 ? 1.0f : 1.2f)));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
    return file;
}

// A text a visible Label, Button or ComboBox holds, and where it shows in the subject.
struct HeldText
{
    juce::String text;
    juce::Rectangle<int> area;
};

// The texts the subject's visible Labels, Buttons and ComboBoxes hold where they can be seen:
// inside every parent, not under a later opaque sibling of theirs or of a parent, not faded
// out, not being edited.
std::vector<HeldText> heldTexts (juce::Component& subject)
{
    std::vector<HeldText> held;
    std::function<void (juce::Component&, juce::Rectangle<int>, const std::vector<juce::Rectangle<int>>&)> visit =
        [&] (juce::Component& parent, juce::Rectangle<int> clip, const std::vector<juce::Rectangle<int>>& covers)
    {
        const auto& children = parent.getChildren();
        for (int i = 0; i < children.size(); ++i)
        {
            auto& child = *children[i];
            if (!child.isVisible() || child.getAlpha() <= 0.0f)
                continue;
            const auto whole = subject.getLocalArea (&child, child.getLocalBounds());
            const auto area = whole.getIntersection (clip);
            if (area.getWidth() < 4 || area.getHeight() < 4)
                continue;
            auto coversHere = covers;
            for (int j = i + 1; j < children.size(); ++j)
                if (children[j]->isVisible() && children[j]->isOpaque())
                    coversHere.push_back (subject.getLocalArea (children[j], children[j]->getLocalBounds()));
            const auto covered = [&] (juce::Point<int> p)
            { return std::any_of (coversHere.begin(), coversHere.end(), [p] (const auto& r) { return r.contains (p); }); };
            juce::String text;
            if (auto* label = dynamic_cast<juce::Label*> (&child))
                text = label->isBeingEdited() ? juce::String() : label->getText();
            else if (auto* button = dynamic_cast<juce::Button*> (&child))
                text = button->getButtonText();
            else if (auto* box = dynamic_cast<juce::ComboBox*> (&child))
                text = box->getText();
            // A control a parent cuts (a card at the edge of a scrolled chain) shows part of its text.
            if (text.trim().isNotEmpty() && area == whole && !covered (area.getCentre()))
                held.push_back ({text, area});
            if (dynamic_cast<juce::ComboBox*> (&child) == nullptr)
                visit (child, area, coversHere);
        }
    };
    visit (subject, subject.getLocalBounds(), {});
    return held;
}

// A text without blanks or ellipsis, in lower case, to compare what a component holds with
// what was drawn.
juce::String comparable (const juce::String& text)
{
    return text.removeCharacters (" \n\t").replace ("...", "").replace (juce::String::fromUTF8 ("\xe2\x80\xa6"), "").toLowerCase();
}

// Whether the census measured `wanted`: the texts drawn around `area` (the whole picture
// when empty), in drawing order, hold it, or an ellipsised start of it.
bool measured (const orlune::test::ui::Census& census, const juce::String& wanted, juce::Rectangle<int> area)
{
    const auto target = comparable (wanted);
    juce::String around;
    for (const auto* list : {&census.shown, &census.hidden})
        for (const auto& text : *list)
            if (area.isEmpty() || area.expanded (4).contains (text.area.getCentre()))
            {
                const auto drawn = comparable (text.text);
                const bool cut = text.text.contains ("...") || text.text.contains (juce::String::fromUTF8 ("\xe2\x80\xa6"));
                if (drawn.contains (target) || (cut && drawn.length() >= 2 && target.startsWith (drawn)))
                    return true;
                around << drawn;
            }
    return around.contains (target);
}

// A menu drawn as its window draws it, in the holder (which owns it), as the subject: with its
// current row and a hovered row highlighted when asked.
juce::Component* showMenu (juce::Component& holder, const juce::PopupMenu& menu, juce::LookAndFeel* look,
                           bool highlighted)
{
    holder.deleteAllChildren();
    auto* picture = new orlune::test::ui::PopupMenuPicture (menu, 260, look, highlighted);
    picture->setLookAndFeel (look);
    holder.addAndMakeVisible (picture);
    return picture;
}

// The menu the first showing combo box under `root` drawn in a look `wanted` accepts opens,
// with its choice ticked as the box ticks it, and that look.
std::pair<juce::PopupMenu, juce::LookAndFeel*> comboMenu (juce::Component& root,
                                                          const std::function<bool (juce::LookAndFeel&)>& wanted)
{
    std::function<juce::ComboBox*(juce::Component&)> find = [&] (juce::Component& c) -> juce::ComboBox*
    {
        for (auto* child : c.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child);
                box != nullptr && box->isShowing() && box->getNumItems() > 0 && wanted (box->getLookAndFeel()))
                return box;
            if (auto* found = find (*child))
                return found;
        }
        return nullptr;
    };
    auto* box = find (root);
    if (box == nullptr)
        return {{}, nullptr};
    auto menu = *box->getRootMenu();
    for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
        if (item.getItem().itemID != 0)
            item.getItem().isTicked = item.getItem().itemID == box->getSelectedId();
    return {menu, &box->getLookAndFeel()};
}

template <typename Look> std::pair<juce::PopupMenu, juce::LookAndFeel*> comboMenu (juce::Component& root)
{
    return comboMenu (root, [] (juce::LookAndFeel& look) { return dynamic_cast<Look*> (&look) != nullptr; });
}

// A tooltip as a look draws it, at the size the look gives it.
class TooltipPicture : public juce::Component
{
public:
    TooltipPicture (const juce::String& tipText, juce::LookAndFeel& tipLook)
        : text (tipText)
        , look (tipLook)
    {
        const auto bounds = look.getTooltipBounds (text, {0, 0}, {0, 0, 1600, 1000});
        setSize (bounds.getWidth(), bounds.getHeight());
    }
    void paint (juce::Graphics& g) override { look.drawTooltip (g, text, getWidth(), getHeight()); }

private:
    juce::String text;
    juce::LookAndFeel& look;
};

std::vector<Scene> scenesOfEveryPageAndOverlay (juce::Component& holder)
{
    std::vector<Scene> scenes;
    for (int page = 0; page < 9; ++page)
        if (page != 3 && page != 4 && page != 7)
            scenes.push_back ({"page" + juce::String (page), [page] (Editor& e) { e.setPage (page); }, {}});
    // What the pages paint themselves: the knob captions, the macro column (buffered to an
    // image in the app), the Key Seal page (drawn from layers of its own).
    scenes[0].painted = {"Volume", "Fine", "MACRO // MATRIX", "MACRO 1", "MACRO 8"};
    scenes[4].painted = {"NO LOCKS ON C4", "+ ADD LOCK", "Arm, then touch a ORLUNE control"};
    scenes.push_back ({"macro-value",
                       [] (Editor& e)
                       {
                           OrluneReadouts::modeStorage() = OrluneReadouts::legacy;
                           auto& strip = *PluginEditorTestAccess::masterMacroOverlay (e);
                           strip.legacyDynamicValues = true;
                           strip.orbs[0]->valueDragActive = true;
                           strip.orbs[0]->repaint();
                       },
                       {},
                       {"0%"},
                       [] (Editor& e)
                       {
                           OrluneReadouts::modeStorage() = OrluneReadouts::native;
                           PluginEditorTestAccess::masterMacroOverlay (e)->legacyDynamicValues = false;
                           PluginEditorTestAccess::masterMacroOverlay (e)->orbs[0]->valueDragActive = false;
                       }});

    // The FX page at each scroll position of its chain, so every card type shows.
    for (int view = 0; view < 4; ++view)
        scenes.push_back ({"fx" + juce::String (view),
                           [view] (Editor& e)
                           {
                               e.setPage (3);
                               fillRack (e);
                               auto& rack = *PluginEditorTestAccess::rdPanel2 (e)->rackPanel;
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
                               PluginEditorTestAccess::globalPanel (e)->lfoHub->selectPage (tab);
                           },
                           {}});
    scenes.push_back ({"mutation-zoz",
                       [] (Editor& e)
                       {
                           e.showPanel ("RD");
                           auto& zoz = PluginEditorTestAccess::rdPanel (e)->lane (0).zozButton;
                           if (!zoz.getToggleState())
                               zoz.triggerClick();
                           settle (e);
                       },
                       {}});
    scenes.push_back ({"mutation",
                       [] (Editor& e)
                       {
                           e.showPanel ("RD");
                           auto& zoz = PluginEditorTestAccess::rdPanel (e)->lane (0).zozButton;
                           if (zoz.getToggleState())
                               zoz.triggerClick();
                           settle (e);
                       },
                       {}});

    scenes.push_back ({"sample-editor-empty", [] (Editor& e) { e.openSampleEditor (1); }, {}});
    scenes.push_back ({"sample-editor",
                       [] (Editor& e)
                       {
                           PluginEditorTestAccess::audioProcessor (e).loadSampleForOsc (1, generatedSample());
                           orlune::test::pumpMessagesUntil (
                               [&e]
                               {
                                   return PluginEditorTestAccess::audioProcessor (e).getSampleSlotUIState (1).status !=
                                          MirewhelpAudioProcessor::SampleSlotUIState::Loading;
                               });
                           e.openSampleEditor (1);
                           settle (e);
                       },
                       {},
                       {"0.50s", "1.00s"},
                       [] (Editor& e) { PluginEditorTestAccess::audioProcessor (e).clearSampleForOsc (1); }});
    scenes.push_back ({"filter", [] (Editor& e) { PluginEditorTestAccess::openAdvancedFilter (e); }, {}});
    scenes.push_back ({"browser",
                       [] (Editor& e)
                       {
                           auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (e);
                           browser.show();
                           settle (e);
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
    // The prompt surfaces as the user meets them first (learning off), and at work: learning on
    // and the welcome acknowledged, four candidates generated for a prompt (the second one
    // previewed), then one accepted as the current sound.
    enum class Prompting
    {
        firstMet,
        previewing,
        accepted
    };
    for (const auto prompting : {Prompting::firstMet, Prompting::previewing, Prompting::accepted})
        for (const bool medium : {false, true})
        {
            // The sound before the candidates, put back once the scene is measured.
            auto before = std::make_shared<juce::ValueTree>();
            scenes.push_back (
                {juce::String (medium ? "prompt-medium" : "prompt-mini") +
                     (prompting == Prompting::previewing ? "-working"
                      : prompting == Prompting::accepted ? "-accepted"
                                                         : ""),
                 [medium, prompting, before] (Editor& e)
                 {
                     auto& panel = *PluginEditorTestAccess::intentPanel (e);
                     if (prompting != Prompting::firstMet)
                     {
                         auto& settings = orlune::ui::getGlobalUiProps();
                         settings.setValue ("velmiraParticipationEnabled", true);
                         settings.setValue ("velmiraWelcomeSeen", true);
                         OrluneDevIntentPanelTestAccess::welcomeSeen (panel) = true;
                     }
                     PluginEditorTestAccess::setVelmiraMediumPanelPreference (e, medium);
                     PluginEditorTestAccess::showIntentPanel (e);
                     panel.refreshVelmiraParticipationState();
                     if (prompting != Prompting::firstMet)
                     {
                         *before = PluginEditorTestAccess::audioProcessor (e).getValueTreeState().copyState();
                         OrluneDevIntentPanelTestAccess::promptEditor (panel).setText ("warm evolving pad", true);
                         OrluneDevIntentPanelTestAccess::generate (panel);
                         if (prompting == Prompting::previewing)
                             OrluneDevIntentPanelTestAccess::previewCandidate (panel, 1);
                         else
                             OrluneDevIntentPanelTestAccess::acceptCurrentPreview (panel);
                     }
                     settle (e);
                 },
                 {},
                 {},
                 [before] (Editor& e)
                 {
                     auto& panel = *PluginEditorTestAccess::intentPanel (e);
                     auto& processor = PluginEditorTestAccess::audioProcessor (e);
                     if (processor.isIntentPreviewActive())
                         processor.restoreIntentPreviewStateOnMessageThread();
                     if (before->isValid())
                         processor.restoreIntentStateSnapshotOnMessageThread (*before);
                     OrluneDevIntentPanelTestAccess::promptEditor (panel).clear();
                     auto& settings = orlune::ui::getGlobalUiProps();
                     for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen"})
                         settings.removeValue (key);
                     OrluneDevIntentPanelTestAccess::welcomeSeen (panel) = false;
                     PluginEditorTestAccess::hideIntentPanel (e);
                     panel.refreshVelmiraParticipationState();
                 }});
        }
    scenes.push_back ({"performance",
                       [] (Editor& e)
                       {
                           PluginEditorTestAccess::openPerformancePage (e);
                           settle (e);
                           // The region picker open over the macro banks.
                           auto& page = *PluginEditorTestAccess::performancePage (e);
                           PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (page);
                           PerformancePagePanelTestAccess::genomePickerOpen (page) = !PerformancePagePanelTestAccess::genomePickerEntries (page).empty();
                       },
                       {}});
    scenes.push_back ({"help-card",
                       [] (Editor& e)
                       {
                           e.setPage (4);
                           e.presentFeatureHelp ("help.lfo", *PluginEditorTestAccess::globalPanel (e), {});
                           settle (e);
                       },
                       {}});
    scenes.push_back ({"tour-card",
                       [] (Editor& e)
                       {
                           PluginEditorTestAccess::showSynthOnboarding (e, true);
                           settle (e);
                       },
                       {}});
    // Each menu twice: as it opens with nothing highlighted, and with its current row and a
    // hovered row highlighted.
    for (const bool highlighted : {false, true})
        for (const bool themed : {true, false})
            scenes.push_back (
                {juce::String (themed ? "menu-themed" : "menu-default") + (highlighted ? "-highlighted" : ""),
                 [] (Editor&) {},
                 [themed, highlighted, &holder] (Editor& e) -> juce::Component*
                 {
                     auto* look = themed
                                      ? static_cast<juce::LookAndFeel*> (PluginEditorTestAccess::lookAndFeel (e).get())
                                      : &OrluneUI::canonicalMenuLnF();
                     return showMenu (holder, rowsOfEveryKind(), look, highlighted);
                 }});

    // The menus each look draws, as the app builds them.
    const auto addMenuScenes =
        [&holder, &scenes] (const char* name,
                            std::function<std::pair<juce::PopupMenu, juce::LookAndFeel*> (Editor&)> menuOf)
    {
        for (const bool highlighted : {false, true})
            scenes.push_back (Scene{juce::String (name) + (highlighted ? "-highlighted" : ""), [] (Editor&) {},
                                    [&holder, menuOf, highlighted] (Editor& e) -> juce::Component*
                                    {
                                        auto [menu, look] = menuOf (e);
                                        return look != nullptr ? showMenu (holder, menu, look, highlighted) : nullptr;
                                    }});
    };
    addMenuScenes ("menu-header",
                   [] (Editor& e)
                   {
                       return std::pair (PluginEditorTestAccess::headerPanel (e)->createQuickMenu(),
                                         (juce::LookAndFeel*)&PluginEditorTestAccess::headerPanel (e)->menuLookAndFeel);
                   });
    addMenuScenes ("menu-master",
                   [] (Editor& e)
                   {
                       auto& master = *PluginEditorTestAccess::masterReactorPanel (e);
                       return std::pair (master.buildSettingsMenu(), (juce::LookAndFeel*)&master.menuLookAndFeel);
                   });
    addMenuScenes ("menu-oscillator",
                   [] (Editor& e)
                   {
                       auto& oscillator = *PluginEditorTestAccess::synthPanel (e)->oscillatorPanels[0];
                       return std::pair (
                           OscillatorPanelTestAccess::buildSampleSlotMenu (oscillator),
                           (juce::LookAndFeel*)&OscillatorPanelTestAccess::wavetableMenuLookAndFeel (oscillator));
                   });
    addMenuScenes ("menu-themed-box",
                   [] (Editor& e)
                   {
                       auto* themed = static_cast<juce::LookAndFeel*> (PluginEditorTestAccess::lookAndFeel (e).get());
                       return comboMenu (*PluginEditorTestAccess::synthPanel (e),
                                         [themed] (juce::LookAndFeel& look) { return &look == themed; });
                   });
    // The Prism core's mode boxes open in the look of its dropdowns.
    addMenuScenes (
        "menu-prism", [] (Editor& e)
        { return comboMenu<PrismCoreComponent::PrismDropdownLookAndFeel> (*PluginEditorTestAccess::synthPanel (e)); });
    addMenuScenes ("menu-mutation",
                   [] (Editor& e)
                   {
                       e.showPanel ("RD");
                       return comboMenu<RDOrluneLookAndFeel> (*PluginEditorTestAccess::rdPanel (e));
                   });
    addMenuScenes ("menu-forge",
                   [] (Editor& e)
                   {
                       e.setPage (5);
                       return comboMenu<ForgeLookAndFeel> (*PluginEditorTestAccess::forgePanel (e));
                   });
    addMenuScenes ("menu-browser",
                   [] (Editor& e)
                   {
                       auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (e);
                       browser.show();
                       settle (e);
                       return comboMenu<orlune::BrowserLookAndFeel> (browser);
                   });
    // A menu that sets no look of its own opens in the default one: the envelope's.
    addMenuScenes ("menu-default-envelope",
                   [] (Editor& e)
                   {
                       auto& display = *PluginEditorTestAccess::synthPanel (e)->envelopePanels[0]->display;
                       return std::pair (display.buildContextMenu (false), &juce::LookAndFeel::getDefaultLookAndFeel());
                   });
    // A tooltip as the editor's look draws one, with a control's own text.
    scenes.push_back ({"tooltip", [] (Editor&) {},
                       [&holder] (Editor& e) -> juce::Component*
                       {
                           holder.deleteAllChildren();
                           auto* tip =
                               new TooltipPicture (OscillatorPanelTestAccess::levelKnob (
                                                       *PluginEditorTestAccess::synthPanel (e)->oscillatorPanels[0])
                                                       ->getTooltip(),
                                                   *PluginEditorTestAccess::lookAndFeel (e));
                           holder.addAndMakeVisible (tip);
                           return tip;
                       }});
    // The standalone window's strips, in the default look, which follows the theme: the one while
    // no sound plays, and the one for a settings file set aside at start.
    const auto windowNotice = [&holder] (const char* button, const char* text)
    {
        return [&holder, button, text] (Editor&) -> juce::Component*
        {
            holder.deleteAllChildren();
            auto* notice = new orlune::app::WindowNotice (button, [] {});
            notice->setSize (1342, orlune::app::WindowNotice::height);
            notice->setText (text);
            holder.addAndMakeVisible (notice);
            return notice;
        };
    };
    scenes.push_back ({"audio-notice", [] (Editor&) {},
                       windowNotice ("Audio Settings...",
                                     "No sound: no audio output was found. Looking again every few seconds.")});
    scenes.push_back ({"settings-notice", [] (Editor&) {},
                       windowNotice ("Dismiss", "The interface settings could not be read (it is not XML the app "
                                                "can read): kept aside as ORLUNE.ui.damaged, started with defaults.")});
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
        juce::StringArray failures, failing;
        const auto shortfalls = loadShortfalls (shortName());
        for (const auto& scene : scenes)
        {
            returnToSynthPage (editor);
            scene.arrange (editor);
            auto* subject = scene.subject ? scene.subject (editor) : &editor;
            if (subject == nullptr)
            {
                failures.add (shortName() + " | " + scene.name + " | nothing to measure");
                continue;
            }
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
                if (!text.disabled && text.height < smallestReadableHeight)
                    failures.add (shortName() + " | " + scene.name + " | under " +
                                  juce::String (smallestReadableHeight, 0) + " px: " + text.describe());
            for (const auto& text : census.shown)
                if (!text.passes() && !exempt (GetParam(), scene.name, text))
                {
                    const auto key = shortfallKey (text);
                    failing.addIfNotAlreadyThere (key);
                    if (shortfalls.count (key) == 0)
                        failures.add (shortName() + " | " + scene.name + " | " + text.describe());
                }

            // Nothing the user sees escapes it.
            for (const auto& held : heldTexts (*subject))
                if (!measured (census, held.text, held.area) && !unpainted (scene.name, held.text))
                    failures.add (shortName() + " | " + scene.name + " | not measured: \"" + held.text + "\" @ " +
                                  held.area.toString());
            for (const auto& text : scene.painted)
                if (!measured (census, text, {}))
                    failures.add (shortName() + " | " + scene.name + " | not measured: \"" + text + "\"");
            if (scene.restore)
                scene.restore (editor);
        }
        if (juce::SystemStats::getEnvironmentVariable ("ORLUNE_REGENERATE_CENSUS_SHORTFALLS", {}) == "1")
        {
            failing.sort (false);
            juce::String rows;
            for (const auto& key : failing)
            {
                const auto kept = shortfalls.find (key);
                rows << key << "\t" << (kept != shortfalls.end() ? kept->second : juce::String()) << "\n";
            }
            shortfallsFile (shortName()).replaceWithText (rows);
            return {};
        }
        const auto fileName = shortfallsFile (shortName()).getFileName();
        for (const auto& [key, reason] : shortfalls)
        {
            if (!failing.contains (key))
                failures.add (shortName() + " | mended, drop its row from " + fileName + ": " + key.replace ("\t", " | "));
            else if (reason.isEmpty())
                failures.add (shortName() + " | a row of " + fileName + " without its reason: " + key.replace ("\t", " | "));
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

namespace
{
class ContrastRows : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        orlune::test::ui::ignoreXErrorsOnABareServer();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    void TearDown() override
    {
        editor.reset();
        window.removeFromDesktop();
    }

    orlune::test::ui::HeadlessWindow window;
    std::unique_ptr<Editor> editor;
};

// The caption of a button as drawn, the button measured alone.
MeasuredText captionOf (juce::Button& button)
{
    const auto texts = orlune::test::ui::measureTexts (button);
    return texts.empty() ? MeasuredText{} : texts.front();
}
} // namespace

// With ZOZ on, the lane's AUTO cannot be used: dimmed once, it still reads at the disabled floor,
// and it differs from the enabled one.
TEST_F (ContrastRows, TheDisabledAutoIsDimmedOnceAndStillSeen)
{
    for (const char* theme : {"orlune.foundry_steel", "orlune.paper_lantern", "orlune.ember_night"})
    {
        SCOPED_TRACE (theme);
        editor->applyThemeByKey (theme, Editor::ThemeApplyReason::UserChoice, false);
        editor->showPanel ("RD");
        auto& zoz = PluginEditorTestAccess::rdPanel (*editor)->lane (0).zozButton;
        auto& button = PluginEditorTestAccess::rdPanel (*editor)->lane (0).autoButton;
        if (zoz.getToggleState())
            zoz.triggerClick();
        settle (*editor);
        const auto enabled = captionOf (button);
        zoz.triggerClick();
        settle (*editor);
        auto disabled = captionOf (button);
        disabled.disabled = !button.isEnabled();
        EXPECT_EQ (enabled.text, "AUTO");
        EXPECT_EQ (disabled.text, "AUTO");
        EXPECT_NE (enabled.ink, disabled.ink);
        EXPECT_GE (juce::jmin (disabled.ratio, disabled.drawnRatio), 2.0f) << disabled.describe();
        zoz.triggerClick();
        settle (*editor);
    }
}

// The genome strip's labelled segments each draw their whole label or its short key, never a
// label cut at the segment's edge.
TEST_F (ContrastRows, TheGenomeStripDrawsWholeLabels)
{
    PluginEditorTestAccess::openPerformancePage (*editor);
    settle (*editor);
    auto& page = *PluginEditorTestAccess::performancePage (*editor);
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (page);
    const auto& segments = PerformancePagePanelTestAccess::genomeMapSegments (page);
    ASSERT_FALSE (segments.empty());
    const auto texts = orlune::test::ui::measureTexts (*editor);
    int labelled = 0;
    for (const auto& segment : segments)
    {
        if (segment.bounds.getWidth() <= 42.0f)
            continue;
        ++labelled;
        const auto area = editor->getLocalArea (&page, segment.bounds.toNearestInt()).withHeight (30).translated (0, -20);
        juce::String drawn; // in drawing order; a run may break at a kerned pair
        for (const auto& text : texts)
            if (area.expanded (0, 20).contains (text.area.getCentre()))
                drawn << text.text.removeCharacters (" ");
        const bool whole = drawn.contains (segment.label.removeCharacters (" ")) ||
                           (segment.shortLabel.isNotEmpty() && drawn.contains (segment.shortLabel)) || drawn.endsWith ("...");
        EXPECT_TRUE (whole) << segment.label << " drew " << drawn << " in " << segment.bounds.getWidth();
    }
    EXPECT_GT (labelled, 0);
    PluginEditorTestAccess::closePerformancePage (*editor);
}
