#pragma once

#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class PresetManager;

// The bar across the top of the editor. For now it carries the eight page buttons (lit for
// the page shown), their navigation records and the callback slots the editor fills; the
// preset controls, hero buttons, undo, redo, help and the main menu come with the header's
// own work. Message thread only.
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
    // A right-click on the bar's background asks for page 1000, with Ctrl for page 1001.
    void mouseDown (const juce::MouseEvent&) override;

    // Lights, without notification, exactly the page buttons whose page is `pageIndex`; -1
    // turns every page button off.
    void setActivePage (int pageIndex);
    // Shows the Key Seal WRITE state (the WRITE button itself comes later).
    void setKeysealWriteState (bool armed, bool noteSelected, bool capturing);
    // Refreshes the preset name and navigation display (the preset controls come later).
    void updatePresetSelector() { repaint(); }
    // Re-themes the bar and its buttons.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    std::function<void (int pageIndex)> onPageSelected;
    std::function<void (NavigationTarget)> onNavigate;
    std::function<void (bool active)> onHelpModeChanged;

    PresetManager& presetManager;
    ThemeDescriptor themeDescriptor;
    juce::TextButton synthButton{"SYNTH"}, sampleButton{"SAMPLE"}, filterButton{"FILTER"}, matrixButton{"MATRIX"},
        arpButton{"ARP"}, fxButton{"FX"}, forgeButton{"FORGE"}, globalButton{"GLOBAL"};
    std::vector<NavigationEntry> navigationEntries; // in left-to-right order
    bool keysealWriteArmed = false, keysealNoteSelected = false, keysealCapturing = false;

private:
    void buttonClicked (juce::Button*) override;
};
