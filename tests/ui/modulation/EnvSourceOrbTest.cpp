#include "ui/modulation/EnvSourceOrb.h"

#include "ui/keyseal/KeysealFixture.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orlune::test::envorb
{
const juce::ModifierKeys kLeftButton (juce::ModifierKeys::leftButtonModifier);
const juce::Point<float> kRingPoint{20.0f, 5.0f};

class EnvSourceOrbTest : public KeysealFixture
{
protected:
    void SetUp() override
    {
        KeysealFixture::SetUp();
        for (const char* id : {"MSEG_TIME_SCALE", "AMP_MODE_SWITCH", "FILTER_MODE_SWITCH"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
    }

    static std::unique_ptr<EnvSourceOrb> makeOrb (MirewhelpAudioProcessor* owner, const char* label = "AMP",
                                                  const char* modeId = "AMP_MODE_SWITCH")
    {
        auto orb = std::make_unique<EnvSourceOrb> (processor->getValueTreeState(), 5, juce::Colour (0xff4169e1), label,
                                                   0, modeId, "MSEG_TIME_SCALE", owner);
        orb->setSize (40, 40);
        return orb;
    }

    // Press the ring, move `dy` px, release.
    static void ringDrag (SourceOrb& orb, float dy)
    {
        const auto to = kRingPoint.translated (0.0f, dy);
        orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, kRingPoint, kRingPoint, kLeftButton));
        orb.mouseDrag (orlune::test::ui::syntheticMouseEvent (orb, to, kRingPoint, kLeftButton));
        orb.mouseUp (orlune::test::ui::syntheticMouseEvent (orb, to, kRingPoint, {}));
    }

    static float timeScalePosition() { return parameter ("MSEG_TIME_SCALE").getValue(); }
};

TEST_F (EnvSourceOrbTest, TheResetItemShowsOnlyInMsegMode)
{
    setPlainValue ("AMP_MODE_SWITCH", 0.0f);
    auto orb = makeOrb (processor.get());
    juce::PopupMenu dahdsr;
    orb->buildContextMenu (dahdsr);
    EXPECT_EQ (orlune::test::ui::describe (dahdsr),
               (std::vector<std::string>{"0 AMP (header)", "0 Mode (header)", "2001 DAHDSR / classic (ticked)",
                                         "2002 MSEG"}));

    orb->handleContextMenuResult (2002);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("AMP_MODE_SWITCH")).getIndex(), 1);
    juce::PopupMenu mseg;
    orb->buildContextMenu (mseg);
    EXPECT_EQ (orlune::test::ui::describe (mseg),
               (std::vector<std::string>{"0 AMP (header)", "0 Mode (header)", "2001 DAHDSR / classic", "2002 MSEG (ticked)",
                                         "---", "2003 Reset MSEG time scale"}));
    orb->handleContextMenuResult (2001);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter ("AMP_MODE_SWITCH")).getIndex(), 0);

    // Without its mode switch the menu is the title alone.
    auto bare = makeOrb (processor.get(), "AMP", "NO_MODE");
    juce::PopupMenu title;
    bare->buildContextMenu (title);
    EXPECT_EQ (orlune::test::ui::describe (title), (std::vector<std::string>{"0 AMP (header)"}));
}

// The reset goes to the middle of the range (2.125), not to the default 1.0, as one gesture.
TEST_F (EnvSourceOrbTest, ResetWritesTheMiddleOfTheRange)
{
    setPlainValue ("AMP_MODE_SWITCH", 1.0f);
    auto orb = makeOrb (processor.get());
    EXPECT_NEAR (orb->value, timeScalePosition(), 1.0e-6f);
    orb->handleContextMenuResult (2003);
    EXPECT_NEAR (timeScalePosition(), 0.7071f, 0.002f);
    EXPECT_NEAR (plainValue ("MSEG_TIME_SCALE"), 2.125f, 0.006f);
    EXPECT_NEAR (orb->value, 0.7071f, 0.0001f);
    EXPECT_EQ (orb->keysealGestureMode, EnvSourceOrb::plainWrites);
}

// All envelope orbs share the time scale: turning one moves it, and every orb, shown already
// or built later, draws it.
TEST_F (EnvSourceOrbTest, TheTimeScaleIsSharedByEveryEnvelopeOrb)
{
    auto amp = makeOrb (processor.get());
    auto filter = makeOrb (processor.get(), "FILT", "FILTER_MODE_SWITCH");
    const float before = timeScalePosition();
    ringDrag (*amp, -36.0f);
    EXPECT_NEAR (timeScalePosition(), before + 0.2f, 0.01f);
    EXPECT_NEAR (amp->value, timeScalePosition(), 1.0e-6f);
    EXPECT_NEAR (filter->value, timeScalePosition(), 1.0e-6f) << "the other orb follows";
    EXPECT_NEAR (makeOrb (processor.get(), "MOD1", "MOD1_MODE_SWITCH")->value, timeScalePosition(), 1.0e-6f);
}

// While Key Seal takes the gesture the values become the note's lock, in the parameter's own
// units; the parameter stays and the ring shows it again at the release.
TEST_F (EnvSourceOrbTest, AKeysealGestureLocksTheTimeScaleAndLeavesTheParameter)
{
    auto& adapter = orlune::test::ui::RecordingGestureAdapter::installOn (*service);
    adapter.beginAnswer = Adapter::Began;
    auto orb = makeOrb (processor.get());
    const float before = timeScalePosition();

    ringDrag (*orb, -36.0f);
    EXPECT_EQ (adapter.begun, (std::vector<std::string>{"MSEG_TIME_SCALE / Key Seal MSEG Time"}));
    ASSERT_EQ (adapter.updates.size(), 1u);
    EXPECT_EQ (adapter.updates[0].first, "MSEG_TIME_SCALE");
    EXPECT_NEAR (adapter.updates[0].second, parameter ("MSEG_TIME_SCALE").convertFrom0to1 (before + 0.2f), 0.011f);
    EXPECT_GT (adapter.updates[0].second, 1.0f);
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_EQ (timeScalePosition(), before);
    EXPECT_EQ (orb->value, before);
    EXPECT_EQ (orb->keysealGestureMode, EnvSourceOrb::plainWrites);

    // The reset is a gesture of its own with the middle of the range.
    setPlainValue ("AMP_MODE_SWITCH", 1.0f);
    orb->handleContextMenuResult (2003);
    ASSERT_EQ (adapter.updates.size(), 2u);
    EXPECT_FLOAT_EQ (adapter.updates[1].second, 2.125f);
    EXPECT_EQ (adapter.ends, 2);
    EXPECT_EQ (timeScalePosition(), before);
}

TEST_F (EnvSourceOrbTest, ARefusedKeysealGestureWritesNothing)
{
    auto& adapter = orlune::test::ui::RecordingGestureAdapter::installOn (*service);
    adapter.beginAnswer = Adapter::Blocked;
    setPlainValue ("AMP_MODE_SWITCH", 1.0f);
    auto orb = makeOrb (processor.get());
    const float before = timeScalePosition();

    ringDrag (*orb, -36.0f);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    orb->mouseWheelMove (orlune::test::ui::syntheticMouseEvent (*orb, kRingPoint, kRingPoint, {}), wheel);
    orb->handleContextMenuResult (2003);

    EXPECT_EQ (adapter.begun.size(), 3u);
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_EQ (adapter.ends, 0);
    EXPECT_EQ (timeScalePosition(), before);
    EXPECT_EQ (orb->value, before);
}

// Without a processor the orb cannot find Key Seal and writes the parameter itself, even
// while WRITE is armed.
TEST_F (EnvSourceOrbTest, WithoutAProcessorTheOrbWritesDirectlyWhileWriteIsArmed)
{
    armWithNote (60);
    ASSERT_NE (service->writeState, Service::Off);
    auto orb = makeOrb (nullptr);
    const float before = timeScalePosition();
    ringDrag (*orb, -36.0f);
    EXPECT_NEAR (timeScalePosition(), before + 0.2f, 0.01f);
    EXPECT_FALSE (service->gestureAdapter->isGestureActive());
}

// An orb destroyed in the middle of its own lock gesture cancels it; it leaves a gesture of
// another control, and one that Key Seal refused, alone.
TEST_F (EnvSourceOrbTest, DestroyedMidGestureItCancelsOnlyItsOwnGesture)
{
    auto& adapter = orlune::test::ui::RecordingGestureAdapter::installOn (*service);
    const auto pressRing = [] (SourceOrb& orb)
    { orb.mouseDown (orlune::test::ui::syntheticMouseEvent (orb, kRingPoint, kRingPoint, kLeftButton)); };

    adapter.beginAnswer = Adapter::Began;
    auto orb = makeOrb (processor.get());
    pressRing (*orb);
    ASSERT_EQ (adapter.owner, orb.get());
    orb.reset();
    EXPECT_EQ (adapter.cancels, 1);

    adapter.beginAnswer = Adapter::Blocked;
    orb = makeOrb (processor.get());
    pressRing (*orb);
    orb.reset();
    EXPECT_EQ (adapter.cancels, 1);

    adapter.beginAnswer = Adapter::Began;
    orb = makeOrb (processor.get());
    pressRing (*orb);
    adapter.owner = &otherControl; // another control took over the gesture meanwhile
    orb.reset();
    EXPECT_EQ (adapter.cancels, 1);
}
} // namespace orlune::test::envorb
