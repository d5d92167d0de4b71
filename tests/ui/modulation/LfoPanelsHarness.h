#pragma once

#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/modulation/LfoModulePanel.h"

#include <memory>

namespace orlune::test::ui
{
// A panel of the LFO section built outside the editor's pages, with attachment lists of its
// own that go before the panel does (as the editor releases its lists first).
template <typename Panel>
struct HostedLfoPanel
{
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments comboBoxes;
    PanelBase::ButtonAttachments buttons;
    std::unique_ptr<Panel> panel;

    ~HostedLfoPanel()
    {
        sliders.clear();
        comboBoxes.clear();
        buttons.clear();
        if (panel != nullptr)
            panel->setLookAndFeel (nullptr);
        panel.reset();
    }
    Panel* operator->() const { return panel.get(); }
    Panel& operator*() const { return *panel; }
};

// LFO n's module as the hub builds it.
inline std::unique_ptr<HostedLfoPanel<LfoModulePanel>> makeHostedLfoModule (MirewhelpAudioProcessor& processor,
                                                                            MirewhelpAudioProcessorEditor& editor,
                                                                            int n, bool compact)
{
    auto hosted = std::make_unique<HostedLfoPanel<LfoModulePanel>>();
    const auto prefix = "LFO" + juce::String (n) + "_";
    hosted->panel = std::make_unique<LfoModulePanel> (
        processor, editor, processor.getValueTreeState(), hosted->sliders, hosted->comboBoxes, hosted->buttons,
        "LFO " + juce::String (n), prefix + "SHAPE", prefix + "RATE", prefix + "SYNC", prefix + "RATE_SYNC",
        prefix + "BIPOLAR", prefix + "ENVELOPE", n - 1, compact);
    return hosted;
}
} // namespace orlune::test::ui
