#pragma once

#include "ui/filter/AdvancedFilterGraph.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class MirewhelpAudioProcessorEditor;
class FeatureHelpHotspot;
class ModulatableKnob;
class OrlunePlainSliderReadoutAdapter;
class AdvancedFilterLabelsToggleLookAndFeel;
class SourceOrb;

// The dual filter page "DUAL SPECTRAL PROCESSOR", shown over the synth page: both filters'
// types, characters, cutoff, resonance, drive and envelope amount, their routing (serial or
// parallel), balance, key tracking and link, above the response graph. A fixed 1060 x 670
// page: the knobs and sliders are components, while the type, character and link selectors,
// the routing diagram, the close cross, OPEN MATRIX and every caption are painted and made
// clickable by hit testing. A click acts on release over the target it was pressed on. The
// captions follow the filter type (FilterUiSemantics). Message thread only.
class AdvancedFilterPanel : public juce::Component
{
public:
    // The painted, clickable areas.
    enum HitTarget : int
    {
        none = 0,
        close = 1,            // kCloseRect grown by 4 px
        openMatrix = 2,
        filterAType = 3,
        filterBType = 4,
        link = 5,
        filterACharacter = 6, // 6..9: segments 0..3
        filterBCharacter = 10, // 10..13
    };

    // The page's design rectangles.
    static inline const juce::Rectangle<int> kHeader{0, 0, 1060, 56}, kAnalysis{0, 56, 1060, 254},
        kFilterA{18, 319, 403, 236}, kRouting{429, 319, 233, 250}, kFilterB{671, 319, 389, 236},
        kDock{0, 581, 1060, 89}, kOpenMatrix{956, 607, 92, 40}, kDockSources{116, 598, 832, 56},
        kCloseRect{1038, 18, 22, 24}, kACutoffControl{40, 393, 90, 90}, kAResonanceControl{146, 393, 90, 90},
        kADriveControl{264, 389, 52, 52}, kAEnvControl{339, 389, 52, 52}, kBCutoffControl{693, 393, 90, 90},
        kBResonanceControl{801, 393, 90, 90}, kBDriveControl{918, 389, 52, 52}, kBEnvControl{990, 389, 52, 52},
        kKeytrackControl{457, 489, 52, 52}, kBalanceKnob{584, 487, 56, 56}, kSerialButton{445, 329, 93, 24},
        kParallelButton{548, 329, 98, 24}, kATypeSelector{173, 329, 135, 23}, kBTypeSelector{827, 329, 128, 23},
        kLinkSelector{536, 367, 57, 23}, kACharacterSegments{240, 512, 173, 30},
        kBCharacterSegments{882, 512, 178, 30}, kViewFrequency{930, 19, 106, 23},
        kControlLabelsToggle{532, 500, 30, 30};

    AdvancedFilterPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& apvts);
    ~AdvancedFilterPanel() override;

    // The title band at the top of the page.
    static juce::Rectangle<int> headerStrip() { return kHeader; }
    // Where the help hotspot sits: 24 x 24, centred on the header's height at x 378.
    static juce::Rectangle<int> helpHotspotBounds();

    // The painted target under a point of the page; the first match wins.
    HitTarget hitTestTarget (juce::Point<int> position) const;

    // The filter-type menu of filter A (true) or B (false).
    void showFilterTypeMenu (bool filterA);
    void selectFilterType (bool filterA, int index);
    // Writes a choice parameter's index as one gesture, only when it is a choice of the
    // parameter and differs from the current one.
    void setChoiceParameter (const char* parameterId, int index);
    // Serial (mode 0 or below) or parallel (above 0); the routing buttons follow.
    void setRoutingMode (int mode);

    // Readers of the parameters (a missing id gives 0, serial, or the fallback).
    int getChoiceIndex (const char* parameterId) const;
    juce::String getChoiceText (const char* parameterId, const juce::String& fallback) const;
    int getRoutingMode() const;
    juce::String formatSliderValue (const juce::String& parameterId, juce::Slider& slider) const;
    // The balance knob's readout: the shares of A and B (parallel) or of A alone and A->B
    // (serial), in whole percent.
    static juce::String balanceReadoutText (float balance, int routingMode);
    // The two lines painted under the balance knob: A's share and B's (A->B's in serial).
    static std::pair<juce::String, juce::String> balanceLines (double balance, int routingMode);

    // Tints the knobs and sliders with their filter's accent, writing only colours that change.
    void refreshSemanticControlColours();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Filled by the editor: closes the page; opens the modulation matrix page.
    std::function<void()> onClose, onOpenMatrix;

    MirewhelpAudioProcessorEditor& editor;
    juce::AudioProcessorValueTreeState& apvts;
    AdvancedFilterGraph graph;
    juce::OwnedArray<SourceOrb> sourceOrbs; // the dock's row, 44 x 44 each
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.filter_core"
    bool helpModeActive = false;                     // the editor's help mode

    std::unique_ptr<ModulatableKnob> filterACutoffKnob, filterAResonanceKnob, filterADriveKnob, filterBCutoffKnob,
        filterBResonanceKnob, filterBDriveKnob, balanceKnob;
    OrluneKeysealPlainSlider filterAEnvSlider, filterBEnvSlider, keytrackSlider;
    juce::TextButton serialButton{"SERIAL"}, parallelButton{"PARALLEL"};
    std::unique_ptr<AdvancedFilterLabelsToggleLookAndFeel> labelsToggleLookAndFeel;
    juce::ToggleButton labelsToggle;
    bool showControlLabels = true;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 10> sliderAttachments;
    std::array<std::unique_ptr<OrlunePlainSliderReadoutAdapter>, 3> readoutAdapters;
    std::unique_ptr<juce::ParameterAttachment> routingAttachment;
    std::array<std::unique_ptr<juce::ParameterAttachment>, 5> selectorAttachments;
    int hoveredTarget = none;
    int pressedTarget = none;

private:
    void initialiseModulatableKnob (ModulatableKnob& knob, const juce::String& parameterId, const juce::String& title);
    void syncRoutingButtons();
    void flipLink();
    void applyLabelsToggle();
    juce::AudioParameterChoice* findChoice (const char* parameterId) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedFilterPanel)
};
