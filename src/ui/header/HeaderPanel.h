#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/header/HeaderColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class PresetManager;
namespace orlune
{
struct PresetInfo;
}

// The bar across the top of the editor: the eight page buttons, the Genome and Velmira hero
// buttons, the Key Seal WRITE button, undo, redo and the help mode switch, the preset
// controls (the current name, "<", ">", "SAVE", "DELETE") and the main menu. The header
// decides nothing itself: a click asks the owner through a slot (an empty slot does
// nothing) or the preset manager it was built with, and the owner answers with the state to
// show. Dialog, menu and save results reach it through safe pointers and do nothing once it
// is gone. Message thread only.
class HeaderPanel : public juce::Component, private juce::Button::Listener
{
public:
    enum NavigationTarget
    {
        Synth = 0,
        Sample = 1,
        Filter = 2,
        Matrix = 3,
        Arp = 4,
        Fx = 5,
        Dedav = 6,
        Global = 7,
    };

    // One page button: what it asks the owner for and the editor page it stands for (-1 when
    // it opens an overlay instead of a page).
    struct NavigationEntry
    {
        juce::Button* button = nullptr;
        NavigationTarget target = Synth;
        int pageIndex = -1;
    };

    // The page buttons' look: no background of its own (the bar paints under the buttons),
    // captions in Rajdhani.
    struct NavButtonLookAndFeel : juce::LookAndFeel_V4
    {
        ~NavButtonLookAndFeel() override = default;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    // The look of the main menu and of every other header button: no button background,
    // captions in Rajdhani. Menus draw in the header's style from the five popup colours the
    // header sets from the theme: a dark panel with a thin light frame and an accent stripe
    // down its left edge, rows in Rajdhani 16 with a rounded highlight (never on an inactive
    // row, which is drawn at 60 %), an accent bar instead of a tick, an arrow in the row's
    // text colour for a sub-menu, upper-case accent headers over an underline; no shortcut
    // texts or icons.
    struct OrluneMenuLookAndFeel : juce::LookAndFeel_V4
    {
        OrluneMenuLookAndFeel();
        ~OrluneMenuLookAndFeel() override = default;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                         const juce::String& sectionName) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
        juce::Font getPopupMenuFont() override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    private:
        // Built once; the drawing never looks a typeface up.
        const juce::Font rowFont, headerFont;
    };

    explicit HeaderPanel (PresetManager& presetManager);
    ~HeaderPanel() override;

    // The bar's face under its transparent buttons (machined background, page rail, preset
    // well with the name, plates, separators, menu glyph, hexagonal housings); it reads the
    // buttons' states, the flags and the materials and changes nothing.
    void paint (juce::Graphics&) override;
    void resized() override;
    // WRITE button presses: a right-button or Ctrl press opens its menu; a left press toggles
    // WRITE, and the second press of a double-click toggles again and opens the Key Seal
    // page. Other presses, on WRITE or the bar's background, take the background shortcut:
    // a right-click asks for page 1000, with Ctrl for page 1001.
    void mouseDown (const juce::MouseEvent&) override;

    // Lights, without notification, exactly the page buttons whose page is `pageIndex`; -1
    // turns every page button off.
    void setActivePage (int pageIndex);
    // Lights exactly the navigation buttons of `target`, without notification.
    void setActiveNavigationTarget (NavigationTarget target);
    // Shows the Key Seal WRITE state on the WRITE button (tooltip and look); the same state
    // again changes nothing.
    void setKeysealWriteState (bool armed, bool noteSelected, bool capturing);
    // Shows help mode on the help button (toggle state, tooltip "Exit Help Mode" or "Help
    // Mode"), without notification; the state shown already changes nothing.
    void setHelpModeState (bool active);
    // Shows whether the performance page is open and a prompt-to-patch surface is shown on
    // the Genome and Velmira buttons; the same state again changes nothing.
    void setHeroSystemActiveState (bool genomeActive, bool velmiraActive);
    // Shows the preset manager's current name on the name button (repainted only when it
    // changed). The owner calls it on every change of the sound.
    void updatePresetSelector();

    // Adds one submenu per category (a preset's first type tag, else "Uncategorized"), in
    // case-sensitive order, each with its presets sorted by name the same way: the first 31,
    // then a separator and "... (More in Browser)" when there are more. A chosen preset loads
    // into the manager's current slot (one that does not load goes to onPresetLoadFailed);
    // the list is copied into the items.
    void buildCategoryMenu (juce::PopupMenu& menu, const std::vector<orlune::PresetInfo>& presets);

    // The "Save Preset" dialog (the name to save, Return saves, Escape cancels) and the
    // "Delete" dialog for the current name; both are modal windows of their own and return
    // at once.
    void showSaveDialog();
    void showDeleteDialog();
    // What the delete dialog's "Delete" does for a name: deletes its state file and sidecar
    // (the current preset's own files when the name is the current preset's, else the file
    // of that name in the user folder), but only files inside the user folder. After deleting
    // the current preset's file the manager forgets it and the sound is named "Init"; any
    // deletion rescans the user presets. A name with a path separator deletes nothing.
    void deletePresetNamed (const juce::String& name);

    // The WRITE button's menu: "Open Full Panel" (item 1) and "Arm WRITE" or "Disarm WRITE"
    // (item 2), each enabled only while its slot is set.
    juce::PopupMenu createKeysealWriteMenu() const;
    // Runs the slot of a chosen WRITE menu item; 0 (dismissed) and unknown items do nothing.
    void keysealWriteMenuItemChosen (int itemId);

    // Re-themes the bar: its materials and colours, the menu colours and the captions.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);
    // The captions' colours from the current materials.
    void applyHeaderButtonColours();

    // The main menu, built afresh from the slots, the theme and the preset index each time:
    // actions, appearance, the factory and user presets, the browsers, the tours and help.
    // An item whose slot is empty is left out where its section says so; every item runs its
    // action after the menu has closed, and nothing once the header is gone.
    juce::PopupMenu createQuickMenu();
    // Shows the main menu at the main-menu button and returns.
    void showQuickMenu();

    std::function<void (int pageIndex)> onPageSelected;
    std::function<void (NavigationTarget)> onNavigate;
    std::function<void()> onBrowserToggle;        // the name button, "Open Full Browser..."
    // A preset chosen in the main menu's library did not load: its name and the reason.
    std::function<void (const juce::String& presetName, const juce::String& reason)> onPresetLoadFailed;
    std::function<void()> onOpenCommunityPresets; // "Open Community Presets..."
    std::function<void()> onOpenGenome;           // the Genome button: the performance page
    std::function<void()> onOpenVelmira;          // the Velmira button: the prompt-to-patch surface
    std::function<void()> onOpenMutationPage;     // "Open Mutation Page"
    // Appearance items of the main menu, asked each time the menu is built.
    std::function<void (const juce::String& key)> onThemeKeySelected; // the theme items
    std::function<float()> getUiScale;                                // ticks of "Interface Scale" (1 when empty)
    std::function<bool()> isScaleToMonitorEnabled;                    // tick of "Scale to Monitor Size"
    std::function<void (float scale)> onUiScaleSelected;              // 0.75 .. 2.0 in steps of 0.25
    std::function<void (bool enabled)> onScaleToMonitorToggled;       // the negated tick
    std::function<bool()> isStartupCameraFree;                        // camera ticks (free when empty)
    std::function<void (bool free)> onStartupCameraSelected;          // true free, false overview
    std::function<bool()> isSilkGrainSkinActive;                      // tick of "Silk-Grain Skin"
    std::function<void()> onSilkGrainSkinToggle;
    std::function<bool()> isFloatingHudEnabled; // tick of "Floating HUD"
    std::function<void()> onFloatingHudToggle;
    // The "Getting Started" items; an empty slot lists no item.
    std::function<void()> onReplaySynthTour;
    std::function<void()> onReplayForgeTour;
    std::function<void()> onResetSynthTour;
    std::function<void()> onResetForgeTour;
    std::function<void()> onOpenSynthManual; // "Open Synth Manual"
    std::function<void()> onOpenForgeManual; // "Open Dedav Manual"
    std::function<void()> onCheckForUpdates; // a user-requested update check
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void (bool active)> onHelpModeChanged; // after the help button has toggled
    std::function<void()> onKeysealWriteToggle;
    std::function<void()> onOpenKeysealPanel;

    PresetManager& presetManager;
    ThemeDescriptor themeDescriptor;
    OrluneUI::ThemeMaterials materials;
    HeaderColours colours;
    // The community chat's invite page ("Join the Community (Discord)..."), the build's
    // setting; listed only for an "https:" address.
    juce::String communityUrl;

    // Declared before the buttons, so they outlive them.
    NavButtonLookAndFeel navButtonLookAndFeel;
    OrluneMenuLookAndFeel menuLookAndFeel;

    juce::TextButton synthButton{"SYNTH"}, sampleButton{"SAMPLE"}, filterButton{"FILTER"}, matrixButton{"MATRIX"},
        arpButton{"ARP"}, fxButton{"FX"}, forgeButton{"FORGE"}, globalButton{"GLOBAL"};
    std::vector<NavigationEntry> navigationEntries; // in left-to-right order
    // Transparent, without text; the bar paints their faces. The owner enables undo and redo.
    juce::TextButton undoButton{"U"}, redoButton{"R"};
    juce::TextButton helpButton; // toggles help mode; the bar draws its "?"
    bool helpModeActive = false;
    juce::TextButton mainMenuButton, genomeButton, velmiraButton, keysealWriteButton, presetNameButton;
    juce::TextButton previousPresetButton{"<"}, nextPresetButton{">"}, savePresetButton{"SAVE"},
        deletePresetButton{"DELETE"};
    bool genomeActive = false, velmiraActive = false;
    bool keysealWriteArmed = false, keysealNoteSelected = false, keysealCapturing = false;
    int presetSelectorUpdates = 0; // calls of updatePresetSelector
    // The preset name's font (Rajdhani), sized to the name display when the bar is laid out.
    juce::Font nameFont;

private:
    void buttonClicked (juce::Button*) override;
    void applyMenuColours();
    void paintPresetWell (juce::Graphics&) const;
};
