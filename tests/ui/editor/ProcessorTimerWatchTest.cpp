// The processor's 16 ms timer sleeps without work while an editor in a window watches for what
// gives it work unannounced: a change another thread only noted for it (host automation) is
// found by the editor's next frame, which wakes the timer. Without the watch it never sleeps.
#include "ui/editor/EditorTestFixture.h"
#include "dsp/voice/SynthVoice.h"
#include "ui/foundation/timing/ShowingTimer.h"

#include "support/WallClockLimits.h"

#include <thread>

namespace
{
class ProcessorTimerWatchTest : public ShownEditorTestFixture
{
protected:
    void SetUp() override
    {
        ShownEditorTestFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        voice = dynamic_cast<SynthVoice*> (processor->getSynth().getVoice (0));
        ASSERT_NE (voice, nullptr);
    }

    void TearDown() override
    {
        ShownEditorTestFixture::TearDown();
        processor->releaseResources();
    }

    // A table choice made on another thread, as a host's automation makes it.
    static void chooseTableElsewhere (float table)
    {
        std::thread host ([table] { setParameter ("OSC1_WT_TABLE", table); });
        host.join();
    }

    // The processor's timer is a private base; a C-style cast reaches it.
    bool timerRuns() const { return ((const juce::Timer&)*processor).isTimerRunning(); }

    const WavetableSet* installed() const { return voice->getWavetableOsc (0).getInstalledWavetable(); }

    SynthVoice* voice = nullptr;
};

TEST_F (ProcessorTimerWatchTest, AChangeNotedOnAnotherThreadWaitsForTheEditorsNextFrameOrForTheUnwatchedTimer)
{
    setParameter ("OSC1_WT_TABLE", 3.0f); // a first choice on the message thread
    // The timer takes the choice up, and its next tick finds no more work and stops it.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !timerRuns(); },
                                                  (int)(orlune::test::wallClockLimit (10.0) * 1000.0)));
    ASSERT_FALSE (processor->timerHasWork());

    const auto table5 = processor->getWavetableSet (4); // the catalog's fifth table
    ASSERT_NE (table5, nullptr);
    ASSERT_NE (installed(), table5.get());
    chooseTableElsewhere (5.0f);
    EXPECT_TRUE (processor->timerHasWork()) << "noted for the timer";
    orlune::test::pumpMessagesFor (200);
    EXPECT_NE (installed(), table5.get()) << "the timer sleeps until a frame looks (this window draws none)";

    OrluneUI::ShowingTimer::pollForWorkNow(); // a frame of the editor's window
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return installed() == table5.get(); }, 2000));

    // Out of its window the editor watches nothing: the timer runs without sleeping again.
    window.removeChildComponent (editor.get());
    const auto table6 = processor->getWavetableSet (5);
    ASSERT_NE (table6, nullptr);
    chooseTableElsewhere (6.0f);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return installed() == table6.get(); }, 2000));
    window.addAndMakeVisible (*editor);
}
} // namespace
