#include "processor/PluginProcessor.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/sample/SamplerStyle.h"

#include <benchmark/benchmark.h>

// One tick of the open sample editor at the page size, 1060 x 670, with the dock open: both
// bays and the dock re-read the processor, then the whole popup is painted in the software
// renderer, as the repaints the tick asks for would. Message thread only.
void BM_SampleEditorTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        MirewhelpAudioProcessor processor;
        SampleEditorPanel panel (processor, processor.getValueTreeState());
        panel.setSize (1060, 670);
        panel.open (1);
        panel.stopTimer();
        panel.advancedDock.setCollapsed (state.range (0) == 0);

        juce::Image image (juce::Image::ARGB, 1060, 670, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            panel.timerCallback();
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
        panel.setVisible (false);
    }
}
BENCHMARK (BM_SampleEditorTick)->Arg (0)->Arg (1)->ArgName ("dockClosed")->Unit (benchmark::kMillisecond);

// The popup's hex texture over its inner well, 1026 x 636 at cell 16.
void BM_SamplerHexTexture (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image (juce::Image::ARGB, 1060, 670, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        SamplerStyle::drawSilkGrainHexTexture (g, {17.0f, 17.0f, 1026.0f, 636.0f}, juce::Colours::white, 1.0f, 16.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_SamplerHexTexture)->Unit (benchmark::kMillisecond);
