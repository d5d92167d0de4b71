#include "dsp/arpeggiator/HeliosController.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

// One frame of the arpeggiator's step matrix at 1024 × 498, scale 1 or 2, in the default
// theme: sixteen columns with their lanes, plots, handles and texts, two of them selected.
// At scale 1 it should stay under 4 ms.
void BM_StepMatrixPaint (benchmark::State& state)
{
    const auto scale = (float)state.range (0);
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    {
        CustomLookAndFeel look;
        HeliosArpComponent matrix (processor.getValueTreeState());
        matrix.stopTimer(); // the benchmark drives it
        matrix.setLookAndFeel (&look);
        matrix.setController (&processor.getHeliosController());
        matrix.colourSteps = true;
        matrix.selectedSteps.addRange ({4, 6});
        juce::Image image (juce::Image::ARGB, juce::roundToInt (1024 * scale), juce::roundToInt (498 * scale), true,
                           juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            matrix.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (300, 300));
        }
        state.SetLabel (scale == 1.0f ? "1024 x 498" : "2048 x 996");
        matrix.setLookAndFeel (nullptr);
    }
}
BENCHMARK (BM_StepMatrixPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
