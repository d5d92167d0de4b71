#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/master/MasterReactorPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

// One frame of the 90 x 822 master section: a tick with a moving output level (the meter
// columns change every frame) and a paint of the whole panel, with the shield closed or open
// at rest, in the dark default theme or the light one, at scale 1 or 2. Message thread only.
void BM_MasterReactorFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        const int scale = (int)state.range (0);
        const bool open = state.range (1) != 0;
        const bool light = state.range (2) != 0;

        MirewhelpAudioProcessor processor;
        PanelBase::SliderAttachments sliders;
        PanelBase::ComboBoxAttachments boxes;
        PanelBase::ButtonAttachments buttons;
        CustomLookAndFeel look;
        look.loadTheme (*ThemeManager::findThemeByKey (light ? "orlune.paper_lantern" : "orlune.ember_night"));
        juce::Component host;
        host.setLookAndFeel (&look);
        host.setSize (90, 822);
        auto panel =
            std::make_unique<MasterReactorPanel> (processor, processor.getValueTreeState(), sliders, boxes, buttons);
        panel->stopTimer();
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 90, 822);
        panel->shieldClosed = !open;
        panel->shieldLevel = open ? 0.0f : 1.0f;

        int frame = 0;
        panel->readMeters = [&frame]
        {
            MasterReactorPanel::MeterReading reading;
            const float level = -30.0f + 20.0f * std::sin (0.05f * (float)frame);
            reading.rmsDb = {level, level - 3.0f};
            reading.peakDb = {level + 6.0f, level + 4.0f};
            return reading;
        };

        juce::Image image (juce::Image::ARGB, 90 * scale, 822 * scale, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            ++frame;
            panel->timerCallback();
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float)scale));
            panel->paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
        sliders.clear();
        panel.reset();
        host.setLookAndFeel (nullptr);
    }
}
BENCHMARK (BM_MasterReactorFrame)
    ->ArgNames ({"scale", "open", "light"})
    ->ArgsProduct ({{1, 2}, {0, 1}, {0, 1}})
    ->Unit (benchmark::kMillisecond);
