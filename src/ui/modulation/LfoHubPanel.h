#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class FeatureHelpHotspot;
class LfoLiveValues;
class LfoModulePanel;
class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The LFO section: the eight LFO modules shown a page at a time under a strip of page tabs.
// The global page's full layout has two pages of four modules in a two-by-two grid; the
// synth page's compact layout four pages of two side by side. Each tab carries a lamp that
// glows while an LFO of its page moves, so activity on hidden pages shows. The hub opens on
// its first page and never changes its own size. Message thread; it reads the engine only
// through each LFO's published output.
class LfoHubPanel : public PanelBase, public juce::SettableTooltipClient, public OrluneUI::ShowingTimer
{
public:
    enum class LayoutMode
    {
        Compact = 0,
        FullPage = 1,
    };

    struct Page
    {
        int firstModule = 0;
        int moduleCount = 0;
    };

    static constexpr int kNumLfos = 8;
    static constexpr int kTimerIntervalMs = 33;

    LfoHubPanel (juce::AudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                 juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                 ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, LayoutMode mode);
    ~LfoHubPanel() override;

    // Places the current page's modules and the help button.
    void layoutModules();
    // Shows page `index` (clamped); the current page again changes nothing.
    void selectPage (int index);
    // Shows the help button in front while help mode is on, hides it otherwise.
    void setHelpModeActive (bool active);
    // The lamps read `source` instead of the processor's published outputs (null: the lamps
    // stay dark), and so do the modules' pictures. The source must outlive the hub.
    void setLiveValues (const LfoLiveValues* source);

    // The tab under a point of the strip, or -1.
    int tabAt (juce::Point<int> position) const;
    // The top of the hub that holds the tabs: its width, min (height, 24) high.
    juce::Rectangle<int> tabStripArea() const;
    // Tab `index`'s plate on the strip, and the square its lamp lights.
    juce::Rectangle<float> tabBounds (int index) const;
    juce::Rectangle<int> lampArea (int index) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    // Every 33 ms: the lamps follow the LFOs' outputs; only the lamps that stepped are repainted.
    void timerCallback() override;

    // The tab texts and the tooltip of the strip.
    static juce::String tabLabel (const Page& page);
    static const juce::String stripTooltip;

    juce::AudioProcessor& processor;
    MirewhelpAudioProcessor* const synthProcessor;
    const LayoutMode layoutMode;
    std::vector<std::unique_ptr<LfoModulePanel>> modules;
    std::vector<Page> pages;
    int currentPage = 0;
    int hoveredTab = -1;
    OrluneUI::ThemeMaterials materials;
    std::array<float, kNumLfos> lfoActivity{};
    std::vector<float> tabActivity;
    std::vector<int> shownLampSteps; // per tab as last repainted: its glow's alpha, -1 when off
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false;

private:
    std::unique_ptr<LfoLiveValues> processorValues;
    const LfoLiveValues* liveValues = nullptr;
    juce::Font tabFont, currentTabFont;
    // Per tab, the width of its text in the idle and the current tab's font: a repaint that
    // reaches no text (a lamp's step) lays out no glyphs.
    std::vector<std::array<float, 2>> tabTextWidths;
    OrluneUI::LayerImageCache tabPlates{16}; // each tab's plate, by place and colours

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoHubPanel)
};
