#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/keyseal/KeysealPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// The editor on the Key Seal page, whose note 60 holds 16 locks (continuous in both modes
// and discrete), a continuous one selected; five more notes hold locks.
struct KeysealPageRig
{
    KeysealPageRig()
    {
        auto& controller = processor.getKeySealController();
        for (const int note : {60, 36, 48, 72, 84, 96})
        {
            int locked = 0;
            for (const auto& definition : ORLUNE::KeySeal::kDefinitions)
            {
                if (locked == (note == 60 ? 16 : 3))
                    break;
                if (!controller.isTargetEligible (definition.persistentId, note))
                    continue;
                const auto mode = locked % 2 == 0 ? ORLUNE::KeySeal::LockMode::Relative : ORLUNE::KeySeal::LockMode::Absolute;
                const bool written = definition.isDiscrete
                                         ? controller.setDiscreteLock (note, definition.id, definition.minNativeIndex)
                                         : controller.setLock (note, definition.id, mode, 0.25f);
                locked += written ? 1 : 0;
            }
        }
        editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        editor->setPage (6);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// One whole paint of the page at scale 1 (1217 x 770) and 2 (2434 x 1540): five visible rows
// with their effective values, the inspector's dial, texts and range bar, the note map. Arg 2
// is 0 for a repaint of unchanged content (the timer's pulse, a hover), 1 for the first paint
// after a change (a new status each time, so the content is drawn again).
void BM_KeysealPagePaint (benchmark::State& state)
{
    KeysealPageRig rig;
    auto& page = *rig.editor->keysealPanel;
    const int scale = (int)state.range (0);
    const bool changed = state.range (1) == 1;
    page.setBounds (0, 0, 1217 * scale, 770 * scale);
    page.refreshFromController (false);
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        if (changed)
            page.statusText = (++step % 2) == 0 ? "NOTE COPIED" : "LOCK ADDED";
        juce::Graphics g (canvas);
        page.paint (g);
    }
    state.counters["locks"] = (double)page.locks.size();
    state.SetLabel ((juce::String (scale == 1 ? "1217 x 770" : "2434 x 1540") + (changed ? ", after a change" : "")).toStdString());
}
BENCHMARK (BM_KeysealPagePaint)->Args ({1, 0})->Args ({2, 0})->Args ({1, 1})->Args ({2, 1})->Unit (benchmark::kMillisecond);
