#pragma once

#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/foundation/desktop/PointerTooltipWindow.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MirewhelpAudioProcessor;
class FeatureHelpHotspot;
class ForgeLookAndFeel;
class ForgeVisualizerSlot;
class MandalaVisualizer;
class XY_PadComponent;

namespace ORLUNE::Generators
{
class IGenerator;
struct ParameterInfo;
} // namespace ORLUNE::Generators

// The Dedav page (page 5), the wavetable designer: three framed columns, "PARENT ZOZ BANK"
// (four corner rows, each a preview and its recipe selector, then the mutation amount and
// MUTATE ALL), "INCUBATOR" (the X/Y pad over the Z-domain rail) and "ZOZ INSPECTOR" (the
// visualizer slot, the sub-preset selector, the parameter rows of the selected corner and
// the preset, export, target, finish, auto-send and send rows). The panel draws its
// background and the frame of the selected corner; its own look-and-feel dresses every
// child from the Dedav material.
//
// The design shown is kept with the sound: every edit is written, debounced, into the target
// oscillators' OSCn_FORGE_JSON as one undoable "Dedav Edit", and a change of those properties
// made elsewhere (undo, preset load, restore) loads the design back into the panel. Each
// corner runs one recipe of the recipe book; ten recipes offer named sub-presets. Message
// thread; the panel starts no timer of its own.
class ForgePanel : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    // One entry of the recipe book: its name (also the corner's recipe in stored designs),
    // the factory of a fresh generator (the processor's by-name factory for that name) and
    // its named sub-presets, each a list of (parameter index, value).
    struct Recipe
    {
        juce::String name;
        std::unique_ptr<ORLUNE::Generators::IGenerator> (*factory)() = nullptr;
        std::vector<std::pair<std::string, std::vector<std::pair<int, float>>>> subPresets;
    };

    // What a file dialog asks for.
    struct FileDialogRequest
    {
        juce::String title;
        juce::String pattern; // e.g. "*.orluneforge"
        int flags = 0;        // juce::FileBrowserComponent flags
    };

    // The strip under the pad that picks the baked Z range and the preview position.
    class ForgeZDomainRail;

    // The small RESET button beside the send status: a faint rounded plate and a 9.5 px
    // caption, both in the button's textColourOffId colour (the send status colour).
    class ResetUtilityButton : public juce::TextButton
    {
    public:
        ResetUtilityButton();

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        const juce::Font captionFont;
    };

    // Builds the page and loads the design stored for the followed oscillator (the default
    // design when there is none or it does not parse).
    explicit ForgePanel (MirewhelpAudioProcessor&);
    // Cancels a Key Seal preview gesture still running on the rail, leaves the processor's
    // listeners and lets go of the look-and-feel before any member goes.
    ~ForgePanel() override;

    // The background of the panel's Dedav material.
    void paint (juce::Graphics&) override;
    // A 2 px frame around the selected corner's row in that corner's colour at alpha CC.
    void paintOverChildren (juce::Graphics&) override;
    // Shows the current send status when the page comes into view.
    void visibilityChanged() override;
    // Places every child in the three columns; a short panel gives up the last slices first
    // (in the inspector the parameter rows, then the preset row, keeping the send row).
    void resized() override;

    // A change of the sound state: refreshes the recipe selectors and loads the followed
    // oscillator's design when its stored text differs from the one last seen or written.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // Writes a pending design at once.
    void timerCallback() override;

    // Re-themes the page from a theme's materials: the Dedav material is the theme's own when
    // it is a light one (its widget colours derived from its other slots), else the legacy
    // dark one; it dresses the look-and-feel, pad, corner previews, visualizer slot, rail,
    // RESET and the control policies.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials);

    // The recipes that cost most to render: a corner running one throttles regeneration, and
    // an extreme density setting warns.
    static bool isHeavyRecipe (const juce::String& recipeName);
    // "a" → "Osc A", "b" → "Osc B", "carrier", "modulator", "fm" capitalised as their
    // owners; any other token unchanged.
    static juce::String tokenToOwnerLabel (const juce::String& token);

private:
    friend struct ForgePanelTestAccess;

    // ---- Control callbacks -------------------------------------------------------------
    // Those marked "(not while refreshing)" do nothing while isRefreshingSelectors is set.

    // Selects the corner; a recipe other than the corner's own builds its generator on the
    // next message-loop turn and then writes the design (not while refreshing).
    void handleRecipeChange (int corner);
    // A fresh, mutated generator for every corner, then the design is written.
    void mutateAllCorners();
    // The Z range from the rail: regenerates on every step; a commit (release, double-click
    // reset) also writes the design and schedules the LAST EDIT send (not while refreshing).
    void handleRangeChanged (float start, float end, int gesture);
    // The Z preview from the rail: regenerates and, with LINK WT on, moves the target
    // oscillators' wavetable position, as Key Seal locks while its WRITE mode is armed.
    void handlePreviewChanged (float position, int gesture);
    // Switching LINK WT on moves the wavetable position to the preview at once, unless Key
    // Seal WRITE is armed.
    void handleLinkToggled (bool enabled);
    // With LINK WT on, the preview shows the wavetable position of the oscillator it moves
    // (OSC 1's while its target is on, else OSC 2's), wherever that changed (an undo, a preset
    // load, the host, the oscillator's knob); a scrub in progress keeps its own.
    void followLinkedWavetablePosition();
    // A new finish mode restarts the finishing gain and is written (not while refreshing).
    void handleFinishChange();
    // Stores a LAST PUCK or LAST EDIT toggle's new state; switching off cancels the sends
    // of that kind already scheduled and forgets a queued one.
    void handleAutoSendToggle (bool lastPuck);

    // ---- Sub-presets -------------------------------------------------------------------

    // Applies the selector's item (1 "CUSTOM", 2.. the recipe's sub-presets) to the selected
    // corner: records it, writes a named sub-preset into the corner's generator, shows the
    // values in the inspector and renders the corner once per burst (not while refreshing).
    void applySubPresetToSelectedCorner (int itemId);

    // ---- Files -------------------------------------------------------------------------
    // One file dialog runs at a time: a new one replaces the last, whose result is dropped.

    // Replaces fileChooser and shows it in the documents folder; only the newest dialog's
    // result reaches its `result`, and none once the panel has gone.
    void openFileDialog (const FileDialogRequest& request, std::function<void (const juce::File&)> result);
    void launchSaveDialog();
    void launchLoadDialog();
    void launchExportDialog();
    // Asks for a library name in a dialog of its own.
    void showSaveToLibraryDialog();
    // What the dialogs' results do; a cancelled dialog hands over an empty file. Each
    // replaces its file whole or leaves it as it was, and reports a failure in a message box.
    void saveDesignToFile (const juce::File& file, const juce::String& json);
    // A file that is not JSON, or JSON without a design, changes nothing.
    void loadDesignFromFile (const juce::File& file);
    // 256 frames of 2048 samples walking the Z range, 44.1 kHz mono 24-bit WAV.
    void exportWavetableToFile (const juce::File& file);
    // Writes the design under the name into the user library's Dedav folder and rescans it.
    void saveDesignToLibrary (const juce::String& name);
    // The library file of a typed name: trimmed ("Untitled_Forge" when blank), the characters
    // a file name cannot hold as "_", ".orluneforge" appended. An invalid file when the name
    // does not stay directly inside the folder.
    static juce::File libraryFileForName (const juce::File& folder, const juce::String& name);
    // Writes the text (UTF-8, no byte-order mark) to a temporary file beside the target and
    // moves it over the target: the target is replaced whole or left as it was.
    static bool replaceFileWithText (const juce::File& target, const juce::String& text);

    // Shows a message box without waiting (icon, title, text). Tests record them.
    std::function<void (juce::MessageBoxIconType, const juce::String&, const juce::String&)> showMessageBox;

    // How a file dialog is shown: by default fileChooser, launched asynchronously, handing
    // the chosen file (empty when cancelled) to the callback. Tests show their own.
    std::function<void (const FileDialogRequest&, std::function<void (const juce::File&)>)> showFileDialog;
    // Runs a callback once after a delay on the message thread, dropped with the panel. By
    // default delayedCalls; tests run the calls themselves.
    std::function<void (int delayMs, std::function<void()>)> callAfterDelay;

    // ---- Sending -----------------------------------------------------------------------

    // The send status in the status label: "Idle", "Sending...", "Applied", "Send failed",
    // "Resetting...", with its tooltip.
    void updateSendStatusUI();
    // The final tooltips of the file and send buttons and the two auto-send toggles from the
    // UI settings (a missing key is written as true and saved).
    void refreshForgeActionAffordances();
    // Forgets the auto-send waiting for the running send.
    void clearQueuedAutoSendRequest();
    // The target mask in decimal, "|", and the design's multi-line JSON.
    static juce::String buildForgeSendSignature (const ORLUNE::OrluneForgePreset& preset, int targetMask);
    // Hands the design to the processor for the masked oscillators as one undo step named
    // `reason`; true when a send started. Nothing without a target, for the design already on
    // its way, or when the processor refuses it. A send not completed within 7 s fails.
    bool dispatchForgePresetToLiveOscillator (const ORLUNE::OrluneForgePreset& preset, int targetMask,
                                              const juce::String& reason);
    // Completes the send in flight once the processor reports its request done, then sends
    // the queued auto-send.
    void checkForgeSendCompletion();
    // With LAST EDIT on, sends the current design unless it is the one applied, on its way or
    // queued; while a send runs it is queued instead.
    void requestAutoSendLastEdit();
    // With LAST PUCK on, sends the design of this release 85 ms later unless a later release
    // comes first.
    void scheduleAutoSendLastPuck();
    void requestAutoSendLastPuck (const ORLUNE::OrluneForgePreset& preset, int targetMask);
    // The manual send: drops a queued auto-send and sends the current design.
    void sendToLiveOscillator();
    // Remembers the clicked target (1 or 2) as the followed one; never leaves both off.
    void handleTargetButtonClicked (int osc);
    void persistAutoSendPreference (const juce::String& key, bool enabled);
    // Forgets the send in flight and the queued one and restarts the processor's Dedav worker.
    void resetForgeEngineFromUI();

    // ---- Parameter labels --------------------------------------------------------------

    // The label of one parameter row of a corner running the recipe: the recipe's own word
    // for the key when it has one, else an owner word and a parameter word read from the
    // key ("a.ratio" reads "Osc A Ratio", "a.b.ratio" "Voice 2 Ratio"), else the name.
    static juce::String buildParameterLabel (const juce::String& recipeName,
                                             const ORLUNE::Generators::ParameterInfo& parameter);
    // The recipe's own label for a key; empty when the recipe or the key has none. Names
    // and keys compare exactly.
    static juce::String lookupRecipeSpecificInspectorLabel (const juce::String& recipeName, const juce::String& key);

    // ---- Colour policies ---------------------------------------------------------------
    // Under a light Dedav material each control gets explicit colours from the material;
    // under any other material exactly those colour ids are removed again, so the
    // look-and-feel's colours show. Each repaints its control.

    // Every policy on every control of the panel, the parameter rows included. Runs on
    // rebuilds of the parameter rows and on theme changes, never while painting.
    void refreshForgeControlPolicyColours();
    // The slider's text-box colours and those of its value box (made opaque).
    void applyForgeSliderReadoutPolicy (juce::Slider&);
    // A recipe selector's background and outline come from the shell, a plain box's from
    // the material's combo colours; both take the combo arrow and text colours.
    void applyForgeComboBoxPolicy (juce::ComboBox&, bool isRecipeSelector);
    void applyForgeLabelPolicy (juce::Label&);
    void applyForgeTogglePolicy (juce::ToggleButton&);

    // ---- Stored design -----------------------------------------------------------------

    // Bit 0 "OSC 1" on, bit 1 "OSC 2" on.
    int resolveSendTargetMask() const;
    // 1 or 2 when only that toggle is on, else preferredHydrationTarget.
    int resolveHydrationTarget() const;
    // The design the controls and corner generators show.
    ORLUNE::OrluneForgePreset captureCurrentForgePreset() const;
    // Writes the design into the masked oscillators whose text differs, as one "Dedav Edit".
    void serializeCurrentStateToJSON (int targetMask);
    // Writes the design 75 ms after the last of a burst of edits, to the targets of that edit.
    void schedulePersistence();
    // Loads a design from its JSON text without writing or sending it; text that does not
    // parse to an object is ignored.
    void hydrateFromJSON (const juce::String& json);

    // ---- Corner editor -----------------------------------------------------------------

    // Selects corner 0..3 and rebuilds its parameter rows (also when already selected);
    // any other value does nothing.
    void setSelectedCorner (int corner);
    // Builds a fresh generator for the corner's selected recipe, mutated when asked.
    void updateGeneratorForCorner (int corner, bool applyMutation);
    // The book name of the corner's recipe ("Classic Saw" when none resolves).
    juce::String getCleanRecipeNameFromSelector (int corner) const;
    // Refills the four recipe selectors from the book, keeping their selections.
    void refreshParentSelectors();
    // Fills recipeBook with the recipes in display order.
    void buildRecipeBook();
    // With LAST EDIT on and a target, commits the design to the live oscillators after the
    // delay, unless a later request or a toggle change supersedes it (not while refreshing).
    void scheduleAutoSendLastEdit (int delayMs);

    // ---- Preview -----------------------------------------------------------------------

    // Asks for one regeneration of the four corner frames and the blend; any number of
    // requests in one message-loop turn cost one. With a heavy recipe in a corner,
    // regenerations are at least 40 ms apart: one asked sooner runs when the 40 ms end.
    void requestGenerateAndBlend();
    // Blends the current corner frames by the puck, finishes and shows the blend.
    void updateBlendBufferAndVisuals();
    // Mirrors the Z preview (0..1) onto the target oscillators' wavetable position, in the
    // linked rail drag's edit (an edit of its own outside one).
    void applyZPreviewToWtPosition (float z);

    // ---- Members -----------------------------------------------------------------------

    MirewhelpAudioProcessor& processor;
    std::unique_ptr<ForgeLookAndFeel> forgeLookAndFeel; // the panel's own look
    OrluneUI::ThemeMaterials materials;                 // the last theme materials applied
    OrluneUI::ForgeMaterial forgeMaterial;              // what the panel, rail and RESET paint with

    juce::GroupComponent parentBankGroup;
    juce::GroupComponent incubatorGroup;
    juce::GroupComponent inspectorGroup;
    std::array<std::unique_ptr<MandalaVisualizer>, 4> parentPreviews;
    std::array<std::unique_ptr<juce::ComboBox>, 4> parentSelectors;
    juce::TextButton mutateAllButton;
    juce::Slider mutationAmountSlider;
    juce::Label mutationAmountLabel;
    std::unique_ptr<XY_PadComponent> xyPad;
    std::unique_ptr<ForgeZDomainRail> zDomainRail;
    float zStart = 0.0f;   // Z range baked across the frames, 0 <= zStart <= zEnd <= 1
    float zEnd = 1.0f;
    float zPreview = 0.5f; // preview position inside the Z range, 0..1
    // A Key Seal gesture of the Z preview: its lock gesture runs; Key Seal took the scrub.
    bool keysealPreviewGestureActive = false;
    bool keysealPreviewGestureClaimed = false;
    // A Z preview drag with LINK WT on: one edit from its begin to its end.
    std::optional<orlune::ui::SoundEdit> previewEdit;
    // Both oscillators' wavetable positions, followed while LINK WT is on.
    std::vector<std::unique_ptr<juce::ParameterAttachment>> wavetablePositionWatches;
    std::unique_ptr<ForgeVisualizerSlot> visualizerSlot;

public:
    // The editor's help mode: the hotspot shows and stays in front while it is on.
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.forge", hidden until help mode
    bool helpModeActive = false;

private:
    std::uint64_t blendRevision = 0;                 // one more per blend
    juce::ComboBox subPresetSelector;                // hidden unless the recipe has sub-presets
    juce::TextEditor presetNameEditor;
    juce::TextButton saveButton;
    juce::TextButton loadButton;
    juce::TextButton exportButton;
    juce::TextButton saveToLibraryButton;
    juce::Label finishLabel;
    juce::ComboBox finishSelector;
    juce::ToggleButton osc1TargetButton;
    juce::ToggleButton osc2TargetButton;
    juce::Label autoSendLabel;
    juce::ToggleButton autoSendLastPuckButton;
    juce::ToggleButton autoSendLastEditButton;
    juce::TextButton sendButton;
    juce::Label sendStatusLabel;
    ResetUtilityButton resetButton;
    std::unique_ptr<juce::FileChooser> fileChooser; // the running save, load or export dialog
    std::vector<Recipe> recipeBook;
    std::array<std::unique_ptr<ORLUNE::Generators::IGenerator>, 4> generators; // may be empty
    std::array<juce::AudioBuffer<float>, 4> cornerBuffers; // each corner's frame, 1 x 2048
    juce::AudioBuffer<float> blendBuffer;                  // the finished blend, 1 x 2048
    // The preview's smoothed finishing gain. A fresh panel, a loaded design and a finish change
    // start it afresh: their first frame takes its own gain, so a design draws alike whatever
    // was drawn before it and however often it is drawn again; edits then move it smoothly.
    float finishState = ORLUNE::DSP::ForgePostProcessor::kFirstFrameGainState;
    int selectedCorner = 0; // 0..3; the corner the inspector shows
    // One slider and its label per parameter of the selected corner, children of
    // inspectorContent.
    std::vector<std::pair<std::unique_ptr<juce::Slider>, std::unique_ptr<juce::Label>>> inspectorSliders;
    // Each corner's (primary, secondary) colour; the primaries also colour the pad's corners.
    std::array<std::pair<juce::Colour, juce::Colour>, 4> cornerColours{
        {{juce::Colour (0xff20a0e0u), juce::Colour (0xffd05c00u)},
         {juce::Colour (0xffd020e0u), juce::Colour (0xff20e0d0u)},
         {juce::Colour (0xff20e0a0u), juce::Colour (0xffe0d020u)},
         {juce::Colour (0xffe08020u), juce::Colour (0xff6020e0u)}}};
    OrluneUI::PointerTooltipWindow tooltipWindow{nullptr, 700}; // while the pointer is over the app
    std::atomic<bool> generatePending{false};
    std::atomic<bool> subPresetApplyPending{false}; // a sub-preset render is posted
    int selectedRecipeIds[4] = {-1, -1, -1, -1}; // recipe id (book position + 1) per corner
    int subPresetIds[4] = {1, 1, 1, 1};          // sub-preset selector id per corner; 1 "CUSTOM"
    int sendState = 0; // 0 Idle, 1 Sending, 2 Applied, 3 Send failed, 4 Resetting
    int preferredHydrationTarget = 1;            // followed when both or neither toggle is on
    int persistenceTargetMask = 1;
    juce::String lastForgeJson[2];                 // text last seen in or written to OSC1/OSC2
    int pendingSendRequestId = 0; // the processor's id of the send awaiting completion; 0 none
    juce::String pendingSendSignature, lastAppliedSendSignature;
    int pendingSendCorner = -1; // the corner selected when the pending send started
    bool hasQueuedAutoSend = false;
    // Incrementing one voids every delayed auto-send of that kind already scheduled.
    std::atomic<int> autoSendPuckGeneration{0};
    std::atomic<int> autoSendEditGeneration{0};
    ORLUNE::OrluneForgePreset queuedAutoSendPreset; // the auto-send waiting for the running send
    int queuedAutoSendMask = 0;
    juce::String queuedAutoSendSignature;
    std::atomic<bool> persistencePending{false};
    std::atomic<int> persistenceGeneration{0};
    juce::Viewport inspectorViewport;
    std::unique_ptr<juce::Component> inspectorContent; // the viewport's content, not owned by it
    // Set while the panel rewrites its own controls (hydration, selector refresh): edits are
    // then neither applied, written nor sent.
    std::atomic<bool> isRefreshingSelectors{false};
    std::atomic<bool> cornerRefreshPending{false};
    bool trailingRegenerationPending = false; // a throttled regeneration waits for its window
    // The delayed design write, sends and the throttled regeneration; they go with the panel.
    orlune::ui::DelayedCalls delayedCalls;
    int fileDialogGeneration = 0; // one more per dialog shown; older results are dropped
    int recipeRebuildPendingMask = 0; // bit n: corner n's new recipe is built on the next turn

    // Each corner row's tile (preview and selector), written by resized.
    std::array<juce::Rectangle<int>, 4> cornerBounds;
    // Queues an auto-send while a send runs, else sends it; nothing for a design applied, on
    // its way or already queued.
    void queueOrDispatchAutoSend (const ORLUNE::OrluneForgePreset& preset, int targetMask);
    // Sets the status and, for "Applied" or "Send failed", falls back to "Idle" after the delay
    // when nothing changed it meanwhile.
    void setSendState (int state, int idleAfterMs = 0);
    // Selects the corner that was selected when the send started, and forgets it.
    void reselectSentCorner();
    // 0..1, NaN as 0.
    static float limitToUnit (float value);
    // The Z the corner previews render at: zPreview's place in the ordered, limited range.
    float previewMorphPosition() const;
    // Renders the corner's frame at the preview Z and shows it; nothing without a generator.
    void renderCornerPreview (std::size_t corner);
    void regenerate();
    void rebuildGeneratorsFromSelectors();
    void refreshSelectedCornerAfterEdit (bool dragging);
    void renderSubPresetCorner();
    void loadInitialDesign();
    // Part of the constructor: callbacks and tooltips of the children.
    void installCallbacks();
    // Scratch inputs of the blend, 1 x 2048 each, so no blend allocates.
    std::array<juce::AudioBuffer<float>, 4> blendInputs;

    void layoutParentBank (int leftWidth, int contentTop, int contentHeight);
    void layoutIncubator (int leftWidth, int middleWidth, int contentTop, int contentHeight);
    void layoutInspector (int x, int width, int contentTop, int contentHeight);
    void layoutInspectorCommandRows (juce::Rectangle<int> block);
    void layoutInspectorContent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ForgePanel)
};
