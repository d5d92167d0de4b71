#include "ui/support/PluginEditorTestAccess.h"
#include "keyseal/Controller.h"
#include "keyseal/Document.h"
#include "keyseal/KeySealIds.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/ModulatableKnob.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace
{
using namespace ORLUNE::KeySeal;

// The processor, its editor with WRITE armed on note 60, which holds 16 locks (continuous
// and discrete), and three more notes with locks.
struct KeysealRig
{
    KeysealRig()
    {
        auto& controller = processor.getKeySealController();
        for (const int note : {60, 48, 72, 84})
        {
            int locked = 0;
            for (const auto& definition : kDefinitions)
            {
                if (locked == (note == 60 ? 16 : 6))
                    break;
                if (!controller.isTargetEligible (definition.persistentId, note))
                    continue;
                const bool written = definition.isDiscrete
                                         ? controller.setDiscreteLock (note, definition.id, definition.maxNativeIndex)
                                         : controller.setLock (note, definition.id, LockMode::Relative, 0.25f);
                locked += written ? 1 : 0;
            }
        }
        editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        service().toggleWrite (nullptr);
        service().selectNoteFromUi (60);
    }

    KeysealInteractionService& service() { return *PluginEditorTestAccess::keysealService (*editor); }

    // The ids of lockable targets the parameter tree has, `count` of them, cycling.
    std::vector<juce::String> targetIds (int count)
    {
        std::vector<juce::String> ids;
        while ((int)ids.size() < count)
            for (const auto& definition : kDefinitions)
                if ((int)ids.size() < count &&
                    processor.getValueTreeState().getParameter (definition.persistentId) != nullptr)
                    ids.emplace_back (definition.persistentId);
        return ids;
    }

    // Touches the lock tree, so every kept read is taken again.
    void touchLocks()
    {
        auto keySeal = processor.getValueTreeState().state.getChildWithName (Ids::keySeal);
        keySeal.setProperty ("benchTouch", !(bool)keySeal.getProperty ("benchTouch", false), nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// 300 knobs of lockable targets repainted while the selected note holds 16 locks: each knob
// paints and reads its lock state, as the knob's route rings do on every paint (the reads
// under 5 ms; BM_KeysealVisualStateReads has them alone). Arg 1: the lock tree changed just
// before (the first repaint after an edit); arg 2: the knobs' drawing without the reads.
void BM_KeysealKnobWallRepaint (benchmark::State& state)
{
    KeysealRig rig;
    std::vector<std::unique_ptr<ModulatableKnob>> knobs;
    for (const auto& id : rig.targetIds (300))
    {
        knobs.push_back (std::make_unique<ModulatableKnob> (*rig.editor, 0, -1, id, id, 0));
        knobs.back()->setBounds (0, 0, 48, 48);
    }
    juce::Image canvas (juce::Image::ARGB, 48, 48, true);
    const bool afterEdit = state.range (0) == 1;
    const bool reads = state.range (0) != 2;
    int locked = 0;

    for (auto _ : state)
    {
        if (afterEdit)
            rig.touchLocks();
        locked = 0;
        for (auto& knob : knobs)
        {
            juce::Graphics g (canvas);
            knob->paintEntireComponent (g, true);
            KeysealInteractionService::TargetVisualState visual;
            if (reads && rig.service().getTargetVisualState (knob->getParameterId(), visual))
                locked += visual.lockedOnSelectedNote ? 1 : 0;
        }
    }
    state.counters["locked_knobs"] = locked;
    const char* const labels[] = {"300 knobs, 16-lock note", "300 knobs, 16-lock note, after an edit",
                                  "300 knobs drawn, no lock reads"};
    state.SetLabel (labels[state.range (0)]);
}
BENCHMARK (BM_KeysealKnobWallRepaint)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The lock reads of those 300 repaints alone.
void BM_KeysealVisualStateReads (benchmark::State& state)
{
    KeysealRig rig;
    const auto ids = rig.targetIds (300);
    for (auto _ : state)
        for (const auto& id : ids)
        {
            KeysealInteractionService::TargetVisualState visual;
            benchmark::DoNotOptimize (rig.service().getTargetVisualState (id, visual));
        }
    state.SetLabel ("300 targets");
}
BENCHMARK (BM_KeysealVisualStateReads)->Unit (benchmark::kMillisecond);

// For comparison: what each read cost when it copied and compiled the whole sound state.
void BM_KeysealReadThatCopiesTheState (benchmark::State& state)
{
    KeysealRig rig;
    for (auto _ : state)
    {
        Runtime runtime;
        benchmark::DoNotOptimize (Document::compile (rig.processor.getValueTreeState().copyState(), runtime, nullptr));
    }
    state.SetLabel ("one read");
}
BENCHMARK (BM_KeysealReadThatCopiesTheState)->Unit (benchmark::kMicrosecond);

// The full cache rebuild (128 notes listed, the selected note's targets), with the lock tree
// just changed (under 5 ms).
void BM_KeysealRefreshCachesFull (benchmark::State& state)
{
    KeysealRig rig;
    for (auto _ : state)
    {
        rig.touchLocks();
        rig.service().refreshCaches (true);
    }
    state.counters["notes_with_locks"] = (double)rig.service().notesWithLocks.count();
    state.SetLabel ("128 notes, 4 with locks");
}
BENCHMARK (BM_KeysealRefreshCachesFull)->Unit (benchmark::kMillisecond);

// The service's 16 ms tick with nothing to do.
void BM_KeysealIdleTick (benchmark::State& state)
{
    KeysealRig rig;
    for (auto _ : state)
        rig.service().timerCallback();
}
BENCHMARK (BM_KeysealIdleTick)->Unit (benchmark::kNanosecond);
