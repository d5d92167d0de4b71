// The editor in a window, page after page: the timers of what does not show (other pages, a
// closed popup, everything behind the performance page) do not run, and those of what shows
// again run again, its first frame up to date.
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/ShowingTimer.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <functional>
#include <string>

namespace
{
class EditorHiddenTimersTest : public ShownEditorTestFixture
{
protected:
    struct Census
    {
        int tickingUnder = 0;   // ticking timers whose component lies under `root`
        std::string wrong;      // timers whose ticking does not match wanted-and-showing
    };

    // Every timer of the editor ticks exactly when it is wanted and its component shows.
    Census census (const juce::Component* root) const
    {
        Census c;
        OrluneUI::ShowingTimer::forEach (
            [&] (const OrluneUI::ShowingTimer& timer)
            {
                const auto* owner = timer.getShowingOwner();
                if (owner == nullptr || !editor->isParentOf (owner))
                    return;
                const bool shouldTick = timer.isTimerRunning() && owner->isShowing();
                if (timer.isTicking() != shouldTick)
                    c.wrong += classNameOf (*owner) + (shouldTick ? " stopped; " : " ticks hidden; ");
                if (timer.isTicking() && root != nullptr && (root == owner || root->isParentOf (owner)))
                    ++c.tickingUnder;
            });
        return c;
    }
};

TEST_F (EditorHiddenTimersTest, OnlyTheTimersOfWhatShowsRun)
{
    struct PageCase
    {
        const char* name;
        std::function<void (MirewhelpAudioProcessorEditor&)> open;
    };
    const PageCase pages[] = {
        {"SYNTH", [] (auto& e) { e.setPage (0); }},
        {"SAMPLE", [] (auto& e) { e.openSampleEditor (1); }},
        {"FILTER", [] (auto& e) { PluginEditorTestAccess::openAdvancedFilter (e); }},
        {"MATRIX", [] (auto& e) { e.setPage (1); }},
        {"ARP", [] (auto& e) { e.setPage (2); }},
        {"FX", [] (auto& e) { e.setPage (3); }},
        {"GLOBAL", [] (auto& e) { e.setPage (4); }},
        {"FORGE", [] (auto& e) { e.setPage (5); }},
        {"KEY SEAL", [] (auto& e) { e.setPage (6); }},
        {"performance page", [] (auto& e) { PluginEditorTestAccess::openPerformancePage (e); }},
        {"SYNTH again", [] (auto& e) { e.setPage (0); }},
    };
    const juce::Component* synthPage = PluginEditorTestAccess::synthPanel (*editor).get();
    const juce::Component* globalPage = PluginEditorTestAccess::pages (*editor)[4];
    for (const auto& page : pages)
    {
        SCOPED_TRACE (page.name);
        page.open (*editor);
        const auto onSynth = census (synthPage);
        EXPECT_EQ (onSynth.wrong, "");
        const bool synthShows = synthPage->isShowing();
        if (synthShows)
            EXPECT_GT (onSynth.tickingUnder, 0) << "the oscillator panels and their pictures";
        else
            EXPECT_EQ (onSynth.tickingUnder, 0);
        EXPECT_EQ (census (globalPage).tickingUnder > 0, globalPage->isShowing()) << "the LFO modules";
        EXPECT_EQ (census (PluginEditorTestAccess::keyboard (*editor).get()).tickingUnder > 0,
                   !PluginEditorTestAccess::performancePageOpen (*editor));
    }
}

TEST_F (EditorHiddenTimersTest, ANoteHeldBehindThePerformancePageLightsItsKeyInTheFirstFrameBack)
{
    processor->prepareToPlay (48000.0, 256);
    const auto playBlock = [] (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        processor->processBlock (audio, midi);
    };
    auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
    const auto snapshot = [&keyboard] { return keyboard.createComponentSnapshot (keyboard.getLocalBounds()); };
    const auto before = snapshot();

    PluginEditorTestAccess::openPerformancePage (*editor);
    ASSERT_FALSE (keyboard.isTicking());
    playBlock (juce::MidiMessage::noteOn (2, 70, (juce::uint8)100)); // from outside the keyboard
    PluginEditorTestAccess::closePerformancePage (*editor); // no message loop in between: only what showing it ran
    ASSERT_TRUE (keyboard.isTicking());

    const auto shown = snapshot();
    keyboard.timerCallback();
    const auto afterATick = snapshot();
    const auto differing = [] (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT (differing (before, afterATick), 0) << "the held key lights";
    EXPECT_EQ (differing (shown, afterATick), 0) << "the frame drawn on showing lacks the held key";

    playBlock (juce::MidiMessage::noteOff (2, 70));
    processor->releaseResources();
}
} // namespace
