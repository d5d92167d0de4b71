// The editor in a window, page after page: the timers of what does not show (other pages, a
// closed popup, everything behind the performance page) do not run, and those of what shows
// again run again, its first frame up to date. At rest, what shows ticks only with work.
#include "ui/editor/EditorTestFixture.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include "support/WallClockLimits.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
struct PageCase
{
    const char* name;
    std::function<void (MirewhelpAudioProcessorEditor&)> open;
};

// Every page of the header and the two overlays, as the user opens them.
std::vector<PageCase> editorPages()
{
    return {
        {"SYNTH", [] (auto& e) { e.setPage (0); }},
        {"SAMPLE", [] (auto& e) { e.openSampleEditor (1); }},
        {"FILTER", [] (auto& e) { PluginEditorTestAccess::openAdvancedFilter (e); }},
        {"MATRIX", [] (auto& e) { e.setPage (1); }},
        {"ARP", [] (auto& e) { e.setPage (2); }},
        {"FX", [] (auto& e) { e.setPage (3); }},
        {"GLOBAL", [] (auto& e) { e.setPage (4); }},
        {"FORGE", [] (auto& e) { e.setPage (5); }},
        {"KEY SEAL", [] (auto& e) { e.setPage (6); }},
    };
}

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
    // The ticking timers of the editor by class, with their callbacks a second.
    std::map<std::string, int> tickingByClass() const
    {
        std::map<std::string, int> ticking;
        OrluneUI::ShowingTimer::forEach (
            [&] (const OrluneUI::ShowingTimer& timer)
            {
                const auto* owner = timer.getShowingOwner();
                if (owner == nullptr || (owner != editor.get() && !editor->isParentOf (owner)) || !timer.isTicking())
                    return;
                ticking[classNameOf (timer)] += 1000 / juce::jmax (1, timer.getTimerInterval());
            });
        return ticking;
    }

    static std::string describe (const std::map<std::string, int>& ticking)
    {
        std::string text;
        for (const auto& [name, perSecond] : ticking)
            text += name + " " + std::to_string (perSecond) + "/s; ";
        return text;
    }
};

TEST_F (EditorHiddenTimersTest, OnlyTheTimersOfWhatShowsRun)
{
    auto pages = editorPages();
    pages.push_back ({"performance page", [] (auto& e) { PluginEditorTestAccess::openPerformancePage (e); }});
    pages.push_back ({"SYNTH again", [] (auto& e) { e.setPage (0); }});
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
        // With no note to light the keyboard sleeps, shown or not (its frames look for notes).
        EXPECT_EQ (census (PluginEditorTestAccess::keyboard (*editor).get()).tickingUnder, 0);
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

// At rest, after a second of the message loop on each page, a timer with nothing to follow
// sleeps: a knob without route, learn or hover, a macro orb whose parameter stands, the
// keyboard with no note, the Key Seal service with nothing played; and the MIDI-learn manager
// with no binding and no learn armed.
TEST_F (EditorHiddenTimersTest, AtRestOnEveryPageNothingWithoutWorkTicks)
{
    const char* const sleepers[] = {"ModulatableKnob", "MasterMacroOverlay::MacroOrb", "OrluneKeyboard",
                                    "KeysealInteractionService", "AdvancedEnvelopePanel"};
    for (const auto& page : editorPages())
    {
        SCOPED_TRACE (page.name);
        page.open (*editor);
        // A timer with nothing left to follow stops at its next tick: a second of the loop on
        // a quiet machine, longer when a busy one runs the ticks late.
        const auto asleep = [&]
        {
            const auto ticking = tickingByClass();
            for (const auto* sleeper : sleepers)
                if (ticking.count (sleeper) != 0)
                    return false;
            return !processor->getMidiLearnManager()->isTimerRunning();
        };
        orlune::test::pumpMessagesFor (1000);
        orlune::test::pumpMessagesUntil (asleep, (int)(orlune::test::wallClockLimit (10.0) * 1000.0));
        const auto ticking = tickingByClass();
        for (const auto* sleeper : sleepers)
            EXPECT_EQ (ticking.count (sleeper), 0u) << sleeper << " ticks at rest; ticking: " << describe (ticking);
        EXPECT_FALSE (processor->getMidiLearnManager()->isTimerRunning()) << "no binding, no learn";
    }

    // A route given to a knob starts its timer; once the route goes, its next tick stops it.
    editor->setPage (0);
    ModulatableKnob* knob = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        if (auto* k = dynamic_cast<ModulatableKnob*> (&c); k != nullptr && knob == nullptr && k->isShowing() &&
                                                            k->destinationId > 0 && k->modulationEnabled)
            knob = k;
        for (auto* child : c.getChildren())
            find (*child);
    };
    find (*PluginEditorTestAccess::synthPanel (*editor));
    ASSERT_NE (knob, nullptr);
    ASSERT_FALSE (knob->isTimerRunning());
    ASSERT_TRUE (knob->publishRoute (1)); // LFO 1
    EXPECT_TRUE (knob->isTicking());
    knob->removeRoute (0);
    knob->timerCallback();
    EXPECT_FALSE (knob->isTimerRunning());
}

// The six envelope panels sleep at rest, shown or hidden, and what they follow wakes them: the
// amplitude envelope's play mode set to an LFO is set back with every panel hidden, and a
// stage time moved by automation reaches the synth page's envelope picture.
TEST_F (EditorHiddenTimersTest, TheEnvelopePanelsSleepAtRestAndWakeForWhatTheyFollow)
{
    std::vector<AdvancedEnvelopePanel*> panels;
    for (auto& panel : PluginEditorTestAccess::envelopePage (*editor)->envelopePanels)
        panels.push_back (panel.get());
    for (auto& panel : PluginEditorTestAccess::synthPanel (*editor)->envelopePanels)
        panels.push_back (panel.get());
    auto& tree = processor->getValueTreeState();
    auto* modeSwitch = tree.getParameter ("AMP_MODE_SWITCH");
    auto* playMode = tree.getParameter ("AMP_MSEG_PLAY_MODE");
    ASSERT_NE (modeSwitch, nullptr);
    ASSERT_NE (playMode, nullptr);
    const auto asleep = [&panels]
    {
        for (const auto* panel : panels)
            if (panel->isTimerRunning())
                return false;
        return true;
    };
    // The test's window has no vertical blank: its frames are asked by hand, 100 a second.
    const auto framesFor = [] (int ms)
    {
        for (int t = 0; t < ms; t += 10)
        {
            OrluneUI::ShowingTimer::pollForWorkNow();
            orlune::test::pumpMessagesFor (10);
        }
    };
    const auto framesUntil = [] (const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 200; ++frame)
        {
            OrluneUI::ShowingTimer::pollForWorkNow();
            orlune::test::pumpMessagesFor (10);
            if (done())
                return true;
        }
        return false;
    };

    editor->setPage (3); // FX: no envelope panel shows
    framesFor (300);
    EXPECT_TRUE (asleep());
    modeSwitch->setValueNotifyingHost (1.0f);
    playMode->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (framesUntil ([playMode] { return playMode->getValue() < 0.5f; }))
        << "the amplitude envelope plays as an envelope only";
    modeSwitch->setValueNotifyingHost (0.0f);
    framesFor (300);
    EXPECT_TRUE (asleep());

    editor->setPage (0);
    framesFor (300);
    EXPECT_TRUE (asleep()) << "shown, with nothing moving";
    auto& compact = *PluginEditorTestAccess::synthPanel (*editor)->envelopePanels[0];
    const auto attackId = compact.activeParams().dahdsrIds[1];
    auto* attack = tree.getParameter (attackId);
    ASSERT_NE (attack, nullptr);
    const auto before = attack->getValue();
    attack->setValueNotifyingHost (before > 0.5f ? 0.2f : 0.8f);
    const auto* raw = tree.getRawParameterValue (attackId);
    EXPECT_TRUE (framesUntil ([&] { return compact.display->dahdsrAttack == raw->load(); }))
        << attackId << " is drawn";
    framesFor (300);
    EXPECT_TRUE (asleep());
    attack->setValueNotifyingHost (before);
}
} // namespace
