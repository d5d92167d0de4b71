#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/synth/OrluneKeyboard.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One paint of the editor's 1060 x 112 keyboard with Key Seal WRITE armed, so every key pulses,
// while a key is held with expression and the strips are off centre; at scale 1 or 2.
// Message thread only.
void BM_KeyboardPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        MirewhelpAudioProcessor processor;
        auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
        PluginEditorTestAccess::keysealService (*editor)->writeState = KeysealInteractionService::Armed;
        keyboard.keys[30].pressGlow = 0.8f;
        keyboard.keys[30].expression = 0.6f;
        keyboard.keys[31].arpGlow = 0.7f;
        keyboard.pitchStripValue = 0.8f;
        keyboard.modStripValue = 0.4f;

        const int scale = (int)state.range (0);
        juce::Image image (juce::Image::ARGB, keyboard.getWidth() * scale, keyboard.getHeight() * scale, true,
                           juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float)scale));
            keyboard.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
        PluginEditorTestAccess::keysealService (*editor)->writeState = KeysealInteractionService::Off;
        editor.reset();
    }
}
BENCHMARK (BM_KeyboardPaint)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
