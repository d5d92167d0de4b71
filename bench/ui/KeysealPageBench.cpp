#include "ui/support/PluginEditorTestAccess.h"
#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/keyseal/KeysealInteractionService.h"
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

    KeysealInteractionService& service() { return PluginEditorTestAccess::keysealPanel (*editor)->service; }

    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// One whole paint of the page at scale 1 (1217 x 770) and 2 (2434 x 1540): five visible rows
// with their effective values, the inspector's dial, texts and range bar, the note map. Arg 2
// is what changed since the last paint: 0 nothing (the timer's pulse, a hover), 1 the status
// (a new text each time: the toast is drawn again), 2 the selection (between the first two
// rows: both rows and the inspector), 3 the page note (between 60 and 72, outside the timing:
// all of the content).
void BM_KeysealPagePaint (benchmark::State& state)
{
    KeysealPageRig rig;
    auto& page = *PluginEditorTestAccess::keysealPanel (*rig.editor);
    const int scale = (int)state.range (0);
    const auto change = state.range (1);
    page.setBounds (0, 0, 1217 * scale, 770 * scale);
    rig.service().selectNoteFromUi (60);
    page.refreshFromController (false);
    const auto first = page.locks.at (0).persistentTargetId, second = page.locks.at (1).persistentTargetId;
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        if (change == 1)
            page.statusText = (step % 2) == 0 ? "NOTE COPIED" : "LOCK ADDED";
        else if (change == 2)
            page.selectedTargetId = (step % 2) == 0 ? first : second;
        else if (change == 3)
        {
            state.PauseTiming();
            rig.service().selectNoteFromUi ((step % 2) == 0 ? 60 : 72);
            page.refreshFromController (false);
            state.ResumeTiming();
        }
        juce::Graphics g (canvas);
        page.paint (g);
    }
    state.counters["locks"] = (double)page.locks.size();
    static const char* const changes[] = {"", ", new status", ", new selection", ", new note"};
    state.SetLabel ((juce::String (scale == 1 ? "1217 x 770" : "2434 x 1540") + changes[change]).toStdString());
}
BENCHMARK (BM_KeysealPagePaint)
    ->ArgsProduct ({{1, 2}, {0, 1, 2, 3}})
    ->Unit (benchmark::kMillisecond);
