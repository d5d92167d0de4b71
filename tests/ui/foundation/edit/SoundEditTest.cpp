#include "ui/foundation/edit/SoundEdit.h"

#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "ui/support/GestureCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A control's one-write action through the shared write helpers: one undo step that Undo takes
// back, inside one host gesture; joined to an edit already open; nothing for no change. A
// press-to-release edit holding host gestures, a refused edit cancelled, and an edit that is
// part of another's action.
namespace
{
using orlune::test::ui::GestureCount;

class SoundEditWrites : public ::testing::Test
{
public:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    // Nothing is recorded while a state load runs: the processor's first, and each undo's.
    void SetUp() override { ASSERT_TRUE (settled()); }
    static bool settled()
    {
        return orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); });
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }
    juce::RangedAudioParameter& parameter (const char* id) { return *tree().getParameter (id); }
    juce::AudioParameterChoice* choice (const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (tree().getParameter (id));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (SoundEditWrites, EachWriteIsOneUndoStepInOneHostGesture)
{
    struct Case
    {
        const char* name;
        const char* id;
        std::function<void (SoundEditWrites&)> write;
        float expected; // normalised
    };
    const Case cases[] = {
        {"normalised", "FILTER_LINK",
         [] (SoundEditWrites& t)
         { orlune::ui::writeNormalised (t.tree(), "Link", &t.parameter ("FILTER_LINK"), 1.0f); },
         1.0f},
        {"value", "FILTER2_TYPE",
         [] (SoundEditWrites& t) { orlune::ui::writeValue (t.tree(), "Type", &t.parameter ("FILTER2_TYPE"), 3.0f); },
         -1.0f},
        {"choice index, limited to the choices", "FILTER1_TYPE",
         [] (SoundEditWrites& t) { orlune::ui::writeChoiceIndex (t.tree(), "Type", t.choice ("FILTER1_TYPE"), 999); },
         1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& p = parameter (c.id);
        const float before = p.getValue();
        const float expected = c.expected >= 0.0f ? c.expected : p.convertTo0to1 (3.0f);
        ASSERT_NE (before, expected);
        const auto steps = processor->soundState().undoHistory().getUndoStack().size();
        GestureCount gestures (p);

        c.write (*this);
        EXPECT_FLOAT_EQ (p.getValue(), expected);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1) << "recorded at once, not after a delay";

        processor->soundState().undoHistory().undo();
        ASSERT_TRUE (settled());
        EXPECT_FLOAT_EQ (p.getValue(), before);
    }
}

TEST_F (SoundEditWrites, JoinTheOpenEditAndRecordNothingForNoChange)
{
    auto& link = parameter ("FILTER_LINK");
    auto& routing = parameter ("FILTER_ROUTING");
    const float linkBefore = link.getValue(), routingBefore = routing.getValue();
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    {
        const orlune::ui::SoundEdit edit (tree(), "Both");
        orlune::ui::writeNormalised (tree(), "Link", &link, 1.0f - linkBefore);
        orlune::ui::writeNormalised (tree(), "Routing", &routing, 1.0f - routingBefore);
    }
    ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    processor->soundState().undoHistory().undo();
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (link.getValue(), linkBefore);
    EXPECT_FLOAT_EQ (routing.getValue(), routingBefore);

    orlune::ui::writeNormalised (tree(), "Link", &link, linkBefore);
    orlune::ui::writeNormalised (tree(), "Nothing", nullptr, 1.0f);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps);
}

// An edit holding gestures: each parameter's gesture begins once, inside the step, and ends
// at the release or at the close; all its writes are one step, recorded at the close.
TEST_F (SoundEditWrites, AHeldEditIsOneStepInsideOneGesturePerParameter)
{
    auto& history = processor->soundState().undoHistory();
    auto& link = parameter ("FILTER_LINK");
    auto& routing = parameter ("FILTER_ROUTING");
    const float linkBefore = link.getValue(), routingBefore = routing.getValue();
    const auto steps = history.getUndoStack().size();
    GestureCount linkGestures (link), routingGestures (routing);
    {
        orlune::ui::SoundEdit edit (tree(), "Drag", orlune::ui::SoundEdit::HostGestures{&link, nullptr, &link});
        EXPECT_EQ (linkGestures.begins, 1) << "nulls and repeats are skipped";
        edit.setNormalised (&link, 1.0f - linkBefore);
        edit.holdGesture (&routing);
        edit.holdGesture (&routing);
        edit.setNormalised (&routing, 1.0f - routingBefore);
        EXPECT_TRUE (edit.holdsGesture (&routing));
        edit.releaseGesture (&routing);
        EXPECT_FALSE (edit.holdsGesture (&routing));
        EXPECT_TRUE (edit.holdsAnyGesture());
        EXPECT_EQ (routingGestures.begins, 1);
        EXPECT_EQ (routingGestures.ends, 1);
        EXPECT_EQ (linkGestures.ends, 0) << "held until the close";
        EXPECT_EQ (history.getUndoStack().size(), steps) << "no step before the close";
    }
    EXPECT_EQ (linkGestures.ends, 1);
    ASSERT_EQ (history.getUndoStack().size(), steps + 1) << "one step, recorded at the close";
    history.undo();
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (link.getValue(), linkBefore);
    EXPECT_FLOAT_EQ (routing.getValue(), routingBefore);
}

// A refused action cancels its edit: its gestures end and no step is recorded, also for the
// edit it joined, whose close then records nothing either.
TEST_F (SoundEditWrites, ACancelledEditRecordsNoStep)
{
    auto& history = processor->soundState().undoHistory();
    auto& link = parameter ("FILTER_LINK");
    const float before = link.getValue();
    const auto steps = history.getUndoStack().size();
    GestureCount gestures (link);
    {
        orlune::ui::SoundEdit outer (tree(), "Add");
        orlune::ui::SoundEdit edit (tree(), "Refused", orlune::ui::SoundEdit::HostGestures{&link});
        edit.setNormalised (&link, 1.0f - before);
        edit.cancel();
        EXPECT_EQ (gestures.ends, 1);
        edit.setNormalised (&link, before); // the caller puts back what it changed
    }
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (history.getUndoStack().size(), steps);
    EXPECT_FLOAT_EQ (link.getValue(), before);
}

// A part of an action writes inside the edit open around it; on its own it records no step.
TEST_F (SoundEditWrites, APartJoinsTheOpenEditAndRecordsNothingAlone)
{
    auto& history = processor->soundState().undoHistory();
    auto& link = parameter ("FILTER_LINK");
    const float before = link.getValue();
    const auto steps = history.getUndoStack().size();
    {
        const orlune::ui::SoundEdit edit (tree(), "Action");
        orlune::ui::SoundEdit (tree(), "Part", orlune::ui::SoundEdit::Part{}).setNormalised (&link, 1.0f - before);
    }
    ASSERT_EQ (history.getUndoStack().size(), steps + 1);
    history.undo();
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (link.getValue(), before);

    orlune::ui::SoundEdit (tree(), "Part", orlune::ui::SoundEdit::Part{}).setNormalised (&link, 1.0f - before);
    EXPECT_EQ (history.getUndoStack().size(), steps);
    EXPECT_FLOAT_EQ (link.getValue(), 1.0f - before);
    orlune::ui::SoundEdit (tree(), "Part", orlune::ui::SoundEdit::Part{}).setNormalised (&link, before);
}
} // namespace
