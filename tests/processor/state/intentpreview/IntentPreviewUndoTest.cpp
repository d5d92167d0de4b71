#include <gtest/gtest.h>

#include "presets/PresetManagerRig.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"

#include <map>
#include <vector>

using namespace orlune::test;

namespace
{
// What a step of a sequence does.
enum class Op
{
    Preview,       // a preview of the first candidate (live or full, per run)
    SecondPreview, // a preview of the second candidate
    Restore,
    Accept,
    Undo,
    Redo,
    PresetLoad,
    AttackGesture // the user drags ATTACK
};

// The sounds a sequence passes through: S the start, B the one redo brings back at the start,
// C and C2 the candidates, E the candidate edited by the user, L the loaded preset.
enum class Sound
{
    S,
    B,
    C,
    C2,
    E,
    L
};

struct Step
{
    Op op;
    size_t undoSteps;
    size_t redoSteps;
    Sound sound;
    bool previewOpen;
};

struct Sequence
{
    const char* what;
    std::vector<Step> steps;
};

// The sound, apart from the ids a rack rebuild gives its modules afresh.
juce::MemoryBlock soundOf (MirewhelpAudioProcessor& processor)
{
    auto state = fromBlob (processor.createCanonicalFullSoundBlob());
    for (auto module : state.getChildWithName ("ZuzorudivModuleStates"))
        module.removeProperty ("id", nullptr);
    return toBlob (state);
}

juce::ValueTree candidate (MirewhelpAudioProcessor& processor, bool full, double decay)
{
    auto state = full ? processor.createCanonicalFullSoundState() : processor.getValueTreeState().copyState();
    paramChild (state, "DECAY").setProperty ("value", decay, nullptr);
    return state;
}

void settle (MirewhelpAudioProcessor& processor)
{
    ASSERT_TRUE (waitForStateLoadClear (processor));
    processor.flushPendingUndoCommit();
}
} // namespace

// Sequences from a sound S that has one undo and one redo step: previews and restores record
// no step, accept and the actions that end a preview leave the pre-preview sound one undo
// away, and the user's own edits during a preview keep their order. Each sequence runs with
// live and with full previews.
TEST (IntentPreviewUndo, SequencesKeepEverySoundTheUserMadeReachable)
{
    using enum Op;
    using enum Sound;
    const Sequence sequences[] = {
        {"preview, preview, restore", {{Preview, 1, 1, C, true}, {SecondPreview, 1, 1, C2, true}, {Restore, 1, 1, S, false}}},
        {"preview, accept, undo", {{Preview, 1, 1, C, true}, {Accept, 2, 0, C, false}, {Undo, 1, 1, S, false}}},
        {"preview, undo, redo", {{Preview, 1, 1, C, true}, {Undo, 1, 1, S, false}, {Redo, 2, 0, C, false}}},
        {"preview, redo, restore, redo",
         {{Preview, 1, 1, C, true}, {Redo, 1, 1, C, true}, {Restore, 1, 1, S, false}, {Redo, 2, 0, B, false}}},
        {"preview, preset load, undo, undo",
         {{Preview, 1, 1, C, true}, {PresetLoad, 3, 0, L, false}, {Undo, 2, 1, C, false}, {Undo, 1, 2, S, false}}},
        {"preview, gesture, accept, undo, undo",
         {{Preview, 1, 1, C, true},
          {AttackGesture, 3, 0, E, true},
          {Accept, 3, 0, E, false},
          {Undo, 2, 1, C, false},
          {Undo, 1, 2, S, false}}},
        {"preview, gesture, restore, undo",
         {{Preview, 1, 1, C, true}, {AttackGesture, 3, 0, E, true}, {Restore, 4, 0, S, false}, {Undo, 3, 1, E, false}}},
    };

    for (const bool full : {false, true})
        for (const auto& sequence : sequences)
        {
            const auto what = juce::String (full ? "full: " : "live: ") + sequence.what;
            PresetManagerRig rig;
            auto& processor = rig.processor;
            const auto preset = rig.writePreset ("Presets/Loaded.orlpreset", rig.soundWith ({{"RELEASE", 1.2f}}));

            dragParam (processor, "FILTER1_CUTOFF", {0.3f});
            settle (processor);
            dragParam (processor, "FILTER1_CUTOFF", {0.6f});
            settle (processor);
            std::map<Sound, juce::MemoryBlock> sounds{{B, soundOf (processor)}};
            processor.soundState().undoHistory().undo();
            settle (processor);
            sounds[S] = soundOf (processor);
            ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);
            ASSERT_EQ (processor.soundState().undoHistory().getRedoStack().size(), 1u);

            for (size_t i = 0; i < sequence.steps.size(); ++i)
            {
                const auto& step = sequence.steps[i];
                const auto where = what + ", step " + juce::String ((int)i + 1);
                juce::String text;
                switch (step.op)
                {
                    case Preview:
                    case SecondPreview:
                    {
                        const auto next = candidate (processor, full, step.op == Preview ? 1.7 : 0.9);
                        const bool previewed = full ? processor.applyIntentFullCandidateStateOnMessageThread (next, &text)
                                                    : processor.applyIntentCandidateStateOnMessageThread (next, &text);
                        ASSERT_TRUE (previewed) << where << ": " << text;
                        break;
                    }
                    case Restore:
                        ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text)) << where << ": " << text;
                        break;
                    case Accept:
                        ASSERT_TRUE (processor.acceptIntentPreviewOnMessageThread (&text)) << where;
                        break;
                    case Undo:
                        processor.soundState().undoHistory().undo();
                        break;
                    case Redo:
                        processor.soundState().undoHistory().redo();
                        break;
                    case PresetLoad:
                        ASSERT_TRUE (rig.manager.tryLoadPreset (preset, orlune::ABSlot::A, &text)) << where << ": " << text;
                        break;
                    case AttackGesture:
                        settle (processor);
                        dragParam (processor, "ATTACK", {0.8f});
                        break;
                }
                settle (processor);

                EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), step.undoSteps) << where;
                EXPECT_EQ (processor.soundState().undoHistory().getRedoStack().size(), step.redoSteps) << where;
                EXPECT_EQ (processor.isIntentPreviewActive(), step.previewOpen) << where;
                const auto now = soundOf (processor);
                const auto [known, isNew] = sounds.try_emplace (step.sound, now);
                EXPECT_TRUE (isNew || known->second == now) << where;
                for (const auto& [other, blob] : sounds)
                    EXPECT_TRUE (other == step.sound || blob != now) << where << ": the sound repeats an earlier one";
            }
        }
}

// A host restore ends a preview without recording the staged step: the host's sound replaces
// the whole session.
TEST (IntentPreviewUndo, AHostRestoreDropsTheStagedStep)
{
    MirewhelpAudioProcessor processor;
    const auto hostSound = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 900.0f));
    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (candidate (processor, true, 1.7)));
    ASSERT_TRUE (processor.soundState().intentPreview().undoStepStaged);

    hostRestore (processor, hostSound);
    settle (processor);
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    dragParam (processor, "ATTACK", {0.8f});
    settle (processor);
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u) << "only the gesture's own step";
    processor.soundState().undoHistory().undo();
    settle (processor);
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), hostSound);
}
