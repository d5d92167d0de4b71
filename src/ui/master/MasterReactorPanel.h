#pragma once

#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/PanelBase.h"
#include "ui/foundation/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;

// The master section at the right edge of the editor: output meter, master level and the
// settings menu. Built so far: the master level knob, its caption, the invisible MACROS and
// shield buttons, the layout, the callback slots through which theme and scale choices reach
// the editor, the mirrors the editor writes for the menu ticks, the theme-key validation and
// the skin and HUD switches. The meters, the painting and the menu come with the section's
// own work; so does a timer, which would have nothing to do before the meters. Message
// thread only.
class MasterReactorPanel : public PanelBase
{
public:
    // The look of the two invisible buttons: they draw nothing; the panel paints what lies
    // under them.
    struct StealthButtonLookAndFeel : juce::LookAndFeel_V4
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    };

    MasterReactorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                        PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&);
    ~MasterReactorPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Stores the applied theme's key (its settings menu ticks that theme), loads that theme
    // (the registry's first row when no row has the key) into the menu look and repaints.
    void setCurrentThemeKey (const juce::String& key);
    // The one road of a theme choice, from this panel's menu and from the header's: keys
    // that name no registry row, or an overlay skin, are ignored; otherwise the row's own key
    // goes to onThemeKeySelected, or, when that is empty, its id to onThemeIdSelected.
    void requestThemeKeySelection (const juce::String& key);
    // Flips the Silk-Grain skin, lays the panel out again (the shield button moves) and
    // repaints.
    void requestSilkGrainSkinToggle();

    // Callback slots; an empty slot does nothing.
    std::function<void()> onExpandMacroMatrix;                        // the invisible MACROS button
    std::function<void (float scale)> onInterfaceScaleSelected;       // the menu's scale items
    std::function<void (bool enabled)> onScaleToMonitorChanged;       // "Scale to Monitor Size"
    std::function<void (ThemeID id)> onThemeIdSelected;               // a theme chosen by id
    std::function<void (const juce::String& key)> onThemeKeySelected; // a theme chosen by key

    // Declared before the components that use them, so they outlive them.
    StealthButtonLookAndFeel stealthLookAndFeel;
    CustomLookAndFeel menuLookAndFeel; // the settings menu's look, loaded from currentThemeKey

    bool shieldClosed = true;   // the shield over the payload; the shield button toggles it
    bool silkGrainSkin = false; // the panel's alternative skin; not stored
    bool floatingHud = true;    // the readout that follows the mouse; not stored

    juce::Slider masterKnob;
    juce::Label masterLabel;
    juce::TextButton macroExpandButton;
    juce::TextButton shieldButton;
    juce::Rectangle<int> contentArea, meterArea, knobArea, macroStripArea, shieldButtonArea;

    float interfaceScale = 1.0f; // mirror of the editor's interface scale
    bool scaleToMonitor = false; // mirror of the editor's scale-to-monitor mode
    juce::String currentThemeKey;
};
