#pragma once

#include "ui/foundation/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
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
struct ParameterInfo;
}

// The Dedav page (page 5), the wavetable designer: three framed columns, "PARENT ZOZ BANK"
// (four corner rows, each a preview and its recipe selector, then the mutation amount and
// MUTATE ALL), "INCUBATOR" (the X/Y pad over the Z-domain rail) and "ZOZ INSPECTOR" (the
// visualizer slot, the sub-preset selector, the parameter rows of the selected corner and
// the preset, export, target, finish, auto-send and send rows). The panel draws its
// background and the frame of the selected corner; its own look-and-feel dresses every
// child from the Dedav material. Message thread.
class ForgePanel : public juce::Component
{
public:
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

    explicit ForgePanel (MirewhelpAudioProcessor&);
    ~ForgePanel() override;

    // The background of the panel's Dedav material.
    void paint (juce::Graphics&) override;
    // A 2 px frame around the selected corner's row in that corner's colour at alpha CC.
    void paintOverChildren (juce::Graphics&) override;
    // Places every child in the three columns; a short panel gives up the last slices first
    // (in the inspector the parameter rows, then the preset row, keeping the send row).
    void resized() override;

    // Re-themes the page from a material set.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials);

    // ---- Parameter labels --------------------------------------------------------------

    // The label of one parameter row of a corner running the recipe: the recipe's own word
    // for the key when it has one, else an owner word and a parameter word read from the
    // key ("a.ratio" reads "Osc A Ratio", "a.b.ratio" "Voice 2 Ratio"), else the name.
    static juce::String buildParameterLabel (const juce::String& recipeName,
                                             const ORLUNE::Generators::ParameterInfo& parameter);
    // The recipe's own label for a key; empty when the recipe or the key has none. Names
    // and keys compare exactly.
    static juce::String lookupRecipeSpecificInspectorLabel (const juce::String& recipeName, const juce::String& key);
    // "a" → "Osc A", "b" → "Osc B", "carrier", "modulator", "fm" capitalised as their
    // owners; any other token unchanged.
    static juce::String tokenToOwnerLabel (const juce::String& token);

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

    // ---- Members -----------------------------------------------------------------------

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
    std::unique_ptr<ForgeVisualizerSlot> visualizerSlot;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.forge", hidden until help mode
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
    int selectedCorner = 0; // 0..3; the corner the inspector shows
    // One slider and its label per parameter of the selected corner, children of
    // inspectorContent.
    std::vector<std::pair<std::unique_ptr<juce::Slider>, std::unique_ptr<juce::Label>>> inspectorSliders;
    juce::Viewport inspectorViewport;
    std::unique_ptr<juce::Component> inspectorContent; // the viewport's content, not owned by it

    // Each corner row's tile (preview and selector), written by resized.
    std::array<juce::Rectangle<int>, 4> cornerBounds;
    bool helpModeActive = false; // the editor's help mode: the hotspot stays in front

private:
    void layoutParentBank (int leftWidth, int contentTop, int contentHeight);
    void layoutIncubator (int leftWidth, int middleWidth, int contentTop, int contentHeight);
    void layoutInspector (int x, int width, int contentTop, int contentHeight);
    void layoutInspectorCommandRows (juce::Rectangle<int> block);
    void layoutInspectorContent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ForgePanel)
};
