#pragma once

#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class PresetManager;

// The bar across the top of the editor. For now it carries the eight page buttons (lit for
// the page shown), their navigation records, the Genome and Velmira hero buttons, the Key
// Seal WRITE button, undo, redo, the help mode switch, and the callback slots the editor
// fills; the preset controls and the main menu come with the header's own work. The header decides nothing itself: a click
// asks the owner through a slot (an empty slot does nothing), and the owner answers with the
// state to show. Message thread only.
class HeaderPanel : public juce::Component, private juce::Button::Listener
{
    // Page buttons: caption in bold Rajdhani, a rounded accent plate while lit. Declared
    // before the buttons, so it outlives them.
    struct NavButtonLookAndFeel : juce::LookAndFeel_V4
    {
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                                   bool down) override;
    };
    NavButtonLookAndFeel navButtonLookAndFeel;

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

    explicit HeaderPanel (PresetManager& presetManager);
    ~HeaderPanel() override;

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
    // Refreshes the preset name and navigation display (the preset controls come later).
    void updatePresetSelector()
    {
        ++presetSelectorUpdates;
        repaint();
    }
    // The WRITE button's menu: "Open Full Panel" (item 1) and "Arm WRITE" or "Disarm WRITE"
    // (item 2), each enabled only while its slot is set.
    juce::PopupMenu createKeysealWriteMenu() const;
    // Runs the slot of a chosen WRITE menu item; 0 (dismissed) and unknown items do nothing.
    void keysealWriteMenuItemChosen (int itemId);
    // Re-themes the bar and its buttons.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);
    // The main menu, built afresh from the slots each time. So far it holds the "Help &
    // Community" section with "Check for Updates... (current v<version>)" and the "Getting
    // Started" section with the tour replays and resets, each item listed only while its slot
    // is set; the other sections come with the header's own work. Each
    // item runs its action after the menu has closed, and nothing once the header is gone.
    juce::PopupMenu createQuickMenu();

    std::function<void (int pageIndex)> onPageSelected;
    std::function<void (NavigationTarget)> onNavigate;
    std::function<void (bool active)> onHelpModeChanged; // after the help button has toggled
    std::function<void()> onKeysealWriteToggle;
    std::function<void()> onOpenKeysealPanel;
    std::function<void()> onBrowserToggle;        // the browser button, "Open Full Browser..."
    std::function<void()> onOpenCommunityPresets; // "Open Community Presets..."
    std::function<void()> onOpenSynthManual;      // "Open Synth Manual"
    std::function<void()> onOpenForgeManual;      // "Open Dedav Manual"
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void()> onCheckForUpdates; // a user-requested update check
    std::function<void()> onOpenGenome;      // the Genome button: the performance page
    std::function<void()> onOpenVelmira;     // the Velmira button: the prompt-to-patch surface
    // The main menu's "Getting Started" items; an empty slot lists no item.
    std::function<void()> onReplayWelcome;
    std::function<void()> onReplaySynthTour;
    std::function<void()> onReplayForgeTour;
    std::function<void()> onResetSynthTour;
    std::function<void()> onResetForgeTour;

    // Appearance slots of the main menu, asked each time the menu is built (the menu itself
    // comes with the header's own work); an empty slot leaves its item out.
    std::function<void (const juce::String& key)> onThemeKeySelected; // the theme items
    std::function<float()> getUiScale;                                // tick of "Interface Scale"
    std::function<bool()> isScaleToMonitorEnabled;                    // tick of "Scale to Monitor Size"
    std::function<void (float scale)> onUiScaleSelected;              // 0.75 .. 2.0 in steps of 0.25
    std::function<void (bool enabled)> onScaleToMonitorToggled;       // the negated tick
    std::function<bool()> isStartupCameraFree;                        // tick of the camera items
    std::function<void (bool free)> onStartupCameraSelected;          // true free, false overview
    std::function<bool()> isSilkGrainSkinActive;                      // tick of "Silk-Grain Skin"
    std::function<void()> onSilkGrainSkinToggle;
    std::function<bool()> isFloatingHudEnabled; // tick of "Floating HUD"
    std::function<void()> onFloatingHudToggle;

    PresetManager& presetManager;
    ThemeDescriptor themeDescriptor;
    juce::TextButton synthButton{"SYNTH"}, sampleButton{"SAMPLE"}, filterButton{"FILTER"}, matrixButton{"MATRIX"},
        arpButton{"ARP"}, fxButton{"FX"}, forgeButton{"FORGE"}, globalButton{"GLOBAL"};
    // Transparent, without text; the bar paints their faces. The owner enables undo and redo.
    juce::TextButton genomeButton, velmiraButton, keysealWriteButton, undoButton{"U"}, redoButton{"R"};
    juce::TextButton helpButton; // toggles help mode; the bar draws its "?"
    bool helpModeActive = false;
    std::vector<NavigationEntry> navigationEntries; // in left-to-right order
    bool keysealWriteArmed = false, keysealNoteSelected = false, keysealCapturing = false;
    bool genomeActive = false, velmiraActive = false;
    int presetSelectorUpdates = 0;

private:
    void buttonClicked (juce::Button*) override;
    void paintCommandButton (juce::Graphics&, const juce::Button&, const juce::String& caption, bool lit) const;
};
