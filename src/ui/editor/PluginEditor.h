#pragma once

#include "ui/editor/EditorPage.h"
#include "ui/editor/FeatureHelpHost.h"
#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/foundation/widgets/PanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class ThemeID : std::int32_t;
struct ThemeDescriptor;
class MirewhelpAudioProcessor;
class CustomLookAndFeel;
class ModulationManager;
class EditorModSourceProvider;
class KeysealInteractionService;
class ProcessorTimerWatch;
class HeaderPanel;
class MasterReactorPanel;
class SynthPanel;
class AdvancedFilterPanel;
class LivingMatrixPanel;
class ArpPanel;
class ForgePanel;
class GlobalPanel;
class WavetableTestPanel;
class RD_Panel;
class RD_Panel2;
class KeysealPanel;
class MasterMacroOverlay;
class HeliosMiniPanel;
class OrluneKeyboard;
class SampleEditorPanel;
class PerformancePagePanel;
class FeatureHelpCallout;
class OnboardingCard;
namespace plinkhaus::updater
{
class UpdaterPresenter;
}
namespace orlune
{
class PresetBrowserOverlay;
namespace intent
{
class OrluneDevIntentPanel;
class VelmiraMediumPanel;
} // namespace intent
} // namespace orlune

// ORLUNE's window: the header bar, nine switchable pages, the master section, the macro dock,
// the on-screen keyboard band and the overlays over them. The editor owns every panel and
// service of the interface and only references the processor. Everything lives in
// `contentRoot` at a fixed logical size (1170 x 832, plus up to 170 to the right while the
// macro dock is open), scaled as a unit by the interface scale.
//
// Pages by number: 0 synth, 1 modulation matrix, 2 arpeggiator, 3 FX rack, 4 global, 5 Dedav,
// 6 Key Seal, 7 mutation, 8 four envelopes. Message thread only.
class MirewhelpAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::DragAndDropContainer,
                                      public juce::ChangeListener,
                                      public orlune::help::FeatureHelpHost,
                                      public juce::Timer
{
public:
    enum class ThemeApplyReason
    {
        StartUp = 0,
        UserChoice = 1,
        ByThemeId = 2,
    };

    // Builds every panel, restores the page and the macro dock from the sound state, applies
    // the start-up theme and the stored interface scale, and, in scale-to-monitor mode, fits
    // the window to its monitor once the message loop runs again.
    explicit MirewhelpAudioProcessorEditor (MirewhelpAudioProcessor& processor);
    ~MirewhelpAudioProcessorEditor() override;

    // Right-click shortcuts on the header bar: 1000 (the second-last page), with Ctrl 1001
    // (the last page), with Shift page 3.
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    // The theme's window background; a veil while the macro dock slides.
    void paint (juce::Graphics&) override;
    // The living-matrix cables, above every child.
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    // The processor's change messages: the prompt panel's data-sharing state, the undo and
    // redo buttons and the preset selector.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // Opens the help topic `helpId` beside `anchor`, on the tab `stateKey` (empty: the
    // overview), replacing an open card at once. An unknown id only writes
    // "ORLUNE Help: missing record <id>" to stderr.
    void presentFeatureHelp (const juce::String& helpId, juce::Component& anchor,
                             const juce::String& stateKey) override;
    // Fades out the open help card, if any.
    void dismissFeatureHelp() override;
    // Steps the macro dock animation every 16 ms while the dock moves; stops once it settles.
    void timerCallback() override;

    // Shows page 0..8, or 1000 (the second-last page) or 1001 (the last). Closes what floats
    // over the old page, keeps the header's page buttons in step and stores pages 0..5 as
    // "uiHeaderPage" in the sound state.
    void setPage (int page);
    // Shows a page by its name ("Synth", "Zadezo Dudodo", "Arpeggiator", "Zuzorudiv FX",
    // "Global", "Dedav", "RD", "R&D", "RD_Panel", "R&D Panel", "WavetableTestPanel"); other
    // names do nothing.
    void showPanel (const juce::String& name);

    // Shows the sample editor popup over the synth page on `slot` (clamped to 1..2): closes
    // the filter view, switches to page 0 and lights only SAMPLE.
    void openSampleEditor (int slot);

    // Fits the window to the display it lies most on, with 80 pixels to spare (setUiScale
    // keeps it inside); does nothing while the editor is not on screen or no display is known.
    void scaleToMonitor();

    // Sets the interface scale (clamped to 0.5..2.0; NaN counts as 1), sizes the window (on
    // screen, moved so that as much of it as fits lies in its display's user area) and stores
    // the scale as "uiScale" in the sound state and "uiScaleGlobal" in the UI settings.
    void setUiScale (float scale);
    // Applies the theme of `key` (trimmed; empty means the default row) to the editor's
    // look-and-feel, the shared menu look and every panel that keeps its own theme, then
    // repaints. A key that names no base theme applies the default row, says so on stderr and
    // is never persisted; with `persist` a resolved key is stored as "uiThemeKey".
    void applyThemeByKey (const juce::String& key, ThemeApplyReason reason, bool persist);
    // The key of the theme applied now.
    const juce::String& currentThemeKey() const { return activeThemeKey; }

    // The processor the editor shows, for the panels it builds.
    MirewhelpAudioProcessor& getProcessor() const noexcept { return audioProcessor; }
    // The editor's look-and-feel, shared by its panels.
    CustomLookAndFeel* getCustomLookAndFeel() const noexcept { return lookAndFeel.get(); }
    // The modulation routes the knobs draw and edit; null only while the editor builds or goes.
    ModulationManager* getModulationManager() const noexcept { return modulationManager.get(); }
    HeaderPanel* getHeaderPanel() const noexcept { return headerPanel.get(); }
    // The component of a page number; null for a number without a page.
    juce::Component* getPageComponent (int page) const noexcept
    {
        return page >= 0 && page < (int)pages.size() ? pages[(size_t)page] : nullptr;
    }
    // The pages and overlays the tour pictures draw.
    SynthPanel* getSynthPanel() const noexcept { return synthPanel.get(); }
    ForgePanel* getForgePanel() const noexcept { return forgePanel.get(); }
    MasterMacroOverlay* getMasterMacroOverlay() const noexcept { return masterMacroOverlay.get(); }
    orlune::PresetBrowserOverlay* getPresetBrowserOverlay() const noexcept { return presetBrowserOverlay.get(); }

private:
    friend struct PluginEditorTestAccess;

    // Tells the user of a failure: a warning box with the title and the message, centred on
    // the editor, that does not hold up the message loop. Tests put a recorder in its place.
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;
    MirewhelpAudioProcessor& audioProcessor;
    std::unique_ptr<CustomLookAndFeel> lookAndFeel;
    juce::String activeThemeKey;
    juce::String requestedThemeKey;
    std::unique_ptr<ModulationManager> modulationManager;
    std::unique_ptr<EditorModSourceProvider> modSourceProvider; // the matrix rows' source traces
    std::unique_ptr<KeysealInteractionService> keysealService;
    std::unique_ptr<ProcessorTimerWatch> processorTimerWatch; // lets the processor's timer sleep
    std::unique_ptr<HeaderPanel> headerPanel;
    // The update status strip; only when the processor has an update coordinator.
    std::unique_ptr<plinkhaus::updater::UpdaterPresenter> updaterPresenter;
    std::unique_ptr<MasterReactorPanel> masterReactorPanel;
    std::unique_ptr<SynthPanel> synthPanel;
    std::unique_ptr<AdvancedFilterPanel> advancedFilterPanel;
    std::unique_ptr<LivingMatrixPanel> livingMatrixPanel;
    std::unique_ptr<ArpPanel> arpPanel;
    std::unique_ptr<ForgePanel> forgePanel;
    std::unique_ptr<GlobalPanel> globalPanel;
    std::unique_ptr<WavetableTestPanel> envelopePage; // EditorPage::envelopes: the four-envelope page
    std::unique_ptr<RD_Panel> rdPanel;                // EditorPage::mutation: the mutation page
    std::unique_ptr<RD_Panel2> rdPanel2;              // EditorPage::fx: the FX page, holding the rack (`rackPanel`)
    std::unique_ptr<KeysealPanel> keysealPanel;
    std::unique_ptr<MasterMacroOverlay> masterMacroOverlay;
    std::unique_ptr<HeliosMiniPanel> heliosMiniPanel;
    std::unique_ptr<OrluneKeyboard> keyboard;
    std::unique_ptr<SampleEditorPanel> sampleEditorPanel;
    std::unique_ptr<orlune::PresetBrowserOverlay> presetBrowserOverlay;
    std::unique_ptr<PerformancePagePanel> performancePage;
    std::unique_ptr<orlune::intent::OrluneDevIntentPanel> intentPanel;
    std::unique_ptr<orlune::intent::VelmiraMediumPanel> intentMediumPanel;
    // Hands the keys a floating prompt-to-patch window does not use to keyPressed.
    struct ForwardedKeys : juce::KeyListener
    {
        explicit ForwardedKeys (MirewhelpAudioProcessorEditor& owner) : editor (owner) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return editor.keyPressed (key); }
        MirewhelpAudioProcessorEditor& editor;
    };
    ForwardedKeys floatingRailKeys{*this};
    // Once a floating prompt-to-patch window has gone, the editor's own window takes the
    // focus back for itself, where no key reaches the editor: while the performance page is
    // open, that focus goes on to the page.
    struct PageFocusKeeper : juce::FocusChangeListener
    {
        explicit PageFocusKeeper (MirewhelpAudioProcessorEditor& owner);
        ~PageFocusKeeper() override;
        void globalFocusChanged (juce::Component* focused) override;
        MirewhelpAudioProcessorEditor& editor;
    };
    PageFocusKeeper pageFocusKeeper{*this};
    juce::Component contentRoot;
    juce::Component onboardingLayer; // click-through layer above the pages
    juce::Component::SafePointer<FeatureHelpCallout> activeHelpCallout; // the open help card
    bool helpModeActive = false; // not stored: every editor starts with help mode off
    float uiScale = 1.0f;
    bool scaleToMonitorMode = false;
    bool macroDockOpen = true;
    int macroDockPhase = 2;         // 0 collapsed, 1 expanding, 2 expanded, 3 collapsing
    float macroDockProgress = 1.0f; // 0 collapsed .. 1 expanded
    PanelBase::SliderAttachments sliderAttachments;
    PanelBase::ComboBoxAttachments comboBoxAttachments;
    PanelBase::ButtonAttachments buttonAttachments;
    std::vector<juce::Component*> pages; // page number -> page, nine entries
    int currentPage = 0;
    bool advancedFilterViewOpen = false;
    bool performancePageOpen = false;
    bool performanceGuardActive = false;
    bool browserOpenedFromPerformance = false; // the preset browser covers the performance page
    bool intentOpenedFromPerformance = false;  // the rail floats over the performance page
    bool intentRailUserMoved = false;          // dragged since it was last opened
    bool velmiraMediumPanelPreferred = true;
    // The guided-tour card on screen; the editor deletes it when it closes it.
    juce::Component::SafePointer<OnboardingCard> activeOnboardingCard;
    // Advanced by every tour start and every card the editor closes (never 0): card
    // callbacks and delayed card actions act only while their generation is current.
    std::uint32_t onboardingGeneration = 0;
    bool initialOnboardingPending = false;  // a first-run attempt is scheduled
    bool initialOnboardingResolved = false; // this editor makes no more first-run attempts
    int initialOnboardingAttempts = 0;
    // The first-run attempts, delayed card actions and tour replays still waiting; they go
    // with the editor.
    orlune::ui::DelayedCalls onboardingDelayedCalls;
    bool suppressNextSynthFirstRunCard = false; // the next switch to page 0 offers no tour
    bool suppressNextForgeTour = false;         // the next switch to page 5 offers no tour
    // The manual pages the tours' last steps link to; an address that is not "https:" shows
    // no button.
    juce::String synthManualUrl, forgeManualUrl;

    // The compact arpeggiator strip's request: page 2 with only the ARP button lit.
    void openArpeggiatorPage();

    // The header's Genome button: the performance page replaces the whole interface. Closes
    // a tour card, the filter view and the sample editor, settles the macro dock, stops the
    // hidden panels' timers, visualizers and grain interest, and keeps everything else hidden
    // until the page closes; the window keeps its size. When the page is open already, it
    // is only refreshed and brought to the front.
    void openPerformancePage();

    // Brings back the page, the header with its lit page button, the master section, the
    // keyboard and the dock strips, restarts every timer opening stopped (whether its panel
    // shows or not) and sizes the window to the dock. Does nothing while the page is closed.
    void closePerformancePage();

    // While the performance page is open: hides every other panel and shows the page.
    void applyPerformanceModeVisibilityGuard();

    // The performance page's browse request: the preset browser over the suspended page,
    // which comes back with keyboard focus when the browser hides.
    void openBrowserOverPerformancePage();

    // The prompt-to-patch rail: the medium surface when it is preferred, else the mini one.
    // Over the performance page the surface floats as its own always-on-top window; hiding
    // it puts it back into the editor.
    void showIntentPanel();
    void hideIntentPanel();
    void openIntentFromPerformance();

    // The header's Velmira button and Ctrl+I: hides a visible surface, else shows one.
    void toggleIntentPanel();

    // The surfaces' switch: changes the surface in place (floating stays floating) and
    // stores the choice as "velmiraMediumPanelEnabled" in the UI settings.
    void setVelmiraMediumPanelPreference (bool preferred);

    // Places the active surface, at its default position with `resetPosition` (or while it
    // has no size), else where it is, kept inside its clamp area.
    void layoutIntentRail (bool resetPosition);
    int getActiveVelmiraPreferredHeight() const;

    // The rail's default rectangle in contentRoot coordinates; empty without a surface.
    juce::Rectangle<int> getIntentRailDefaultLocalBounds() const;

    // Where the rail must stay: the editor's screen area for a floating surface, else the
    // editor's full area in contentRoot coordinates.
    juce::Rectangle<int> getIntentRailClampAreaForCurrentHost() const;

    // Shows the dual filter view in place of the synth page: closes the sample editor popup
    // (ending its bays' gestures), switches to page 0 and lights only FILTER. The view's graph
    // runs only while the editor is on screen.
    void openAdvancedFilter();

    // Hides the filter view and stops its graph; on page 0 the synth page shows again with
    // only SYNTH lit.
    void closeAdvancedFilter();

    // The Key Seal page's jump from a lock to the control of its target (a parameter id):
    // the synth page, the sample editor on the oscillator's slot or the filter view. True
    // when that control now shows; false for a target without a control to jump to.
    bool jumpToKeysealControl (const juce::String& parameterId);

    // The master section's "Expand Macro Matrix": opens or closes the macro dock and stores the
    // choice as "uiMacroOpen" in the sound state. Opening widens the window at once; closing
    // narrows it once the dock has slid out. Ignored while the dock is moving.
    void toggleMacroDock();

    // The "Scale to Monitor Size" switch: stored as "uiScaleToMonitor" in the UI settings;
    // switching it on fits the window at once, switching it off changes no size.
    void setScaleToMonitorMode (bool on);

    // Applies the first base theme with this id (the default row when there is none).
    void applyThemeByLegacyId (ThemeID id, ThemeApplyReason reason, bool persist);

    // The header's browser button: hides a shown (or showing) preset browser, else shows it.
    void togglePresetBrowser();

    // "Open Community Presets...": the browser in front on the community catalog.
    void openCommunityPresets();

    // The prompt-to-patch surfaces' save: the "Save Preset" dialog with the current preset's
    // name; Save with a name that is not blank saves it as a user preset, Cancel, Escape or a
    // blank name save nothing.
    void openNormalPresetSaveDialogFromVelmira();

    // The dialog's end: `result` 1 is Save.
    void finishPresetSaveDialog (int result, const juce::String& name);

    // A rail rectangle moved inside the rail's clamp area, 8 pixels from its edges (at least 40
    // pixels across and the top 32 stay inside a small area); its size is kept.
    juce::Rectangle<int> clampIntentRailBounds (juce::Rectangle<int> bounds) const;

    // Guided tours. The first run shows the welcome card once the editor is really on
    // screen; the Synth and Dedav pages offer their tours on their first visits. `force`
    // marks a user's request, which bypasses "onboarding.enabled.v1" and the seen flags.
    // The attempt runs after `delayMs`; triggers while one is pending merge into it.
    void scheduleInitialOnboardingAttempt (const juce::String& reason, int delayMs);

    // The synth tour, when the welcome card was seen and the synth tour not yet.
    void maybeShowSynthFirstRunCard();

    // Records a card as seen: the key set true in the UI settings, saved at once.
    void markOnboardingKeyConsumed (const juce::String& key);
    void showWelcomeOnboarding (bool force);
    void showSynthOnboarding (bool force);
    void showForgeTour (bool force);

    // The header menu's tour items: a replay shows the page and its tour (not recorded as
    // seen); a reset closes an open card and clears the tour's seen flags.
    void replaySynthTour();
    void replayForgeTour();
    void resetSynthTour();
    void resetForgeTour();

    // One step of the tour generation: 4294967295 is followed by 1.
    static std::uint32_t nextOnboardingGeneration (std::uint32_t generation);

    juce::ValueTree uiState() const;
    void rethemePanels (const ThemeDescriptor& row);
    void connectMasterSectionSlots();
    void connectHeaderAppearanceSlots();
    // The browser's preview callbacks, the preset manager's save notifications and the
    // header's browser, community and manual slots.
    void connectPresetActions();
    // After a successful save: with data sharing on, a generated sound accepted and then
    // saved goes to the data log and wakes the uploader; the capture is done with.
    void presetSavedFromManager (const juce::String& name);
    // The prompt-to-patch surfaces' close, height, switch, save and drag requests.
    void connectPromptSurfaces();
    // The mini panel's feedback button and popover onto the active surface.
    void moveFeedbackControlsToActiveSurface();
    // The header's WRITE, the keyboard, the Key Seal page while it is shown and every
    // visible modulatable knob, after each change of the Key Seal WRITE state or note.
    void refreshFromKeysealService();
    // The header's undo and redo buttons are enabled exactly while their stack holds a step.
    void refreshUndoRedoButtons();
    // Page 6, refreshed from the Key Seal controller and holding the keyboard focus.
    void openKeysealPage();
    void addPagesToContent();
    // The header's help switch: the pages follow; switching off fades an open help card.
    void onHelpModeChanged (bool active);
    // Brings the header's help button and every page's help hotspots in line with
    // helpModeActive.
    void applyHelpModeState();
    void applyHelpModeToPages();
    // Deletes the open help card at once, without a fade.
    void closeHelpCalloutImmediately();
    // Deletes the card on screen at once, without its callback; callers advance the tour
    // generation first.
    void closeActiveOnboardingCard();
    void runInitialOnboardingAttempt();
    std::uint32_t advanceOnboardingGeneration();
    bool isOnboardingCardActive() const;
    bool isOnboardingGenerationCurrent (std::uint32_t generation) const;
    void afterCardDelay (std::uint32_t generation, std::function<void (MirewhelpAudioProcessorEditor&)> action);
    // A card's dismissal: records `seenKey` (none when empty) only when the user closed the
    // card (a button, Escape, a click beside it), never when it closed itself because its page
    // or the editor stopped showing; then forgets the card. Nothing once the generation moved on.
    std::function<void (int)> tourDismissCallback (std::uint32_t generation, juce::String seenKey);
    // A page tour starts when tours are on and it is unseen (either unless forced) and the page
    // is on screen: the new generation, after the open card is closed; nothing otherwise.
    std::optional<std::uint32_t> beginPageTour (bool force, juce::Component* page, const char* seenKey);
    // Shows `card` over `over`'s area (following it), or over the whole editor.
    void presentOnboardingCard (OnboardingCard& card, juce::Component* over);
    void replayTour (int page);
    void initialiseOnboardingManualUrls();
    void pausePanelsForPerformancePage();
    void resumePanelsAfterPerformancePage();
    // The synth page's animated pictures (the Delta sections' glow, the orrery hosts) stop
    // while a view covers the page and run again after it.
    void setSynthPageAnimationsRunning (bool running);
    void presetBrowserHidden();
    juce::Component* activeIntentSurface() const;
    bool isIntentSurfaceVisible() const;
    int intentRailWidth() const;
    int intentRailTopLimit() const;
    // Takes a floating surface off the desktop and puts it back into contentRoot.
    void embedIntentSurface (juce::Component& surface);
    // Makes a surface its own always-on-top window, whose unused keys (Escape, Ctrl+I) go on
    // to the editor's keyPressed.
    void floatIntentSurface (juce::Component& surface);
    // Window size for the dock state and the interface scale, at the current position.
    void sizeWindowToDock();
    // The editor's own window on the desktop (the component that holds it and has a peer);
    // null while it has none.
    juce::Component* ownWindow();
    // A window's bounds on screen with the frame the system draws around it, when it says.
    static juce::Rectangle<int> outerBounds (juce::Component& window);
    // Moves a window, frame included, so that as much of it as fits lies inside `userArea`.
    static void keepWindowInside (juce::Component& window, juce::Rectangle<int> userArea);
    // Ends both bays' gestures, stops the popup's timer and hides it.
    void closeSampleEditor();
    void setFilterGraphFromVisibility();
    juce::Rectangle<int> fullArea() const;
    // The display whose total area holds most of `area` (on a tie the later one); null when
    // no display is known.
    static const juce::Displays::Display* displayHoldingMostOf (juce::Rectangle<int> area);
    void layoutPresetBrowser (juce::Rectangle<int> full);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirewhelpAudioProcessorEditor)
};
