// What the two Delta sections share: following the editor's theme, pausing with the
// performance page and their teardown.

#include "support/MessagePump.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/DeltaSectionFixture.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
using Palette = DeltaLookAndFeel::DeltaMaterialPalette;
using Reason = MirewhelpAudioProcessorEditor::ThemeApplyReason;
using orlune::test::ui::HeadlessWindow;

const ThemeDescriptor& paperLantern()
{
    return *ThemeManager::findThemeByKey ("orlune.paper_lantern");
}

// A palette no theme gives: a rebuild shows as its replacement.
Palette sentinel()
{
    auto palette = Palette::legacyDark();
    palette.labelText = juce::Colour (0xFF123456);
    return palette;
}

// One section as the tests drive it.
struct Section
{
    const char* name;
    juce::Component* component;
    DeltaLookAndFeel* lookAndFeel;
    juce::String* cachedThemeKey;
    std::function<void()> tick;
    std::vector<ModulatableKnob*> knobs;
};

class DeltaThemeTest : public DeltaSectionTest
{
protected:
    std::vector<Section> makeBoth()
    {
        auto& c = makeCore();
        auto& r = makeRouting();
        return {{"core",
                 &c,
                 &c.deltaLookAndFeel,
                 &c.cachedThemeKey,
                 [&c] { c.timerCallback(); },
                 {c.ratioKnob.get(), c.amountKnob.get(), c.feedbackKnob.get()}},
                {"routing",
                 &r,
                 &r.deltaLookAndFeel,
                 &r.cachedThemeKey,
                 [&r] { r.timerCallback(); },
                 {r.abKnob.get(), r.baKnob.get(), r.daKnob.get(), r.dbKnob.get()}}};
    }
};

// Both sections start with the editor's theme, keep their palette while the key stays (the
// routing tick then does nothing at all, not even a repaint), take a new theme on their next
// tick, and fall back to the registry's first row, once, for a key no theme has. Their knobs
// keep the editor's look-and-feel throughout.
TEST_F (DeltaThemeTest, TheSectionsFollowTheEditorsThemeKey)
{
    editor->applyThemeByKey ("orlune.paper_lantern", Reason::UserChoice, false);
    auto sections = makeBoth();
    const auto light = Palette::forMaterials (buildMaterialsForDescriptor (paperLantern()));

    HeadlessWindow window;
    window.setBounds (0, 0, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    core->setTopLeftPosition (0, 0);
    routing->setTopLeftPosition (150, 0);
    window.addAndMakeVisible (*core);
    window.addAndMakeVisible (*routing);

    for (auto& section : sections)
    {
        SCOPED_TRACE (section.name);
        EXPECT_EQ (section.lookAndFeel->palette, light) << "the theme at construction";
        EXPECT_EQ (*section.cachedThemeKey, "orlune.paper_lantern");

        // The same key: no palette is built.
        section.lookAndFeel->palette = sentinel();
        const int repaintsBefore = window.getRepaintRequests();
        section.tick();
        EXPECT_EQ (section.lookAndFeel->palette, sentinel());
        if (section.component == routing.get())
        {
            EXPECT_EQ (window.getRepaintRequests(), repaintsBefore) << "the routing tick does nothing";
        }
    }

    editor->applyThemeByKey ("orlune.glacier_drift", Reason::UserChoice, false);
    for (auto& section : sections)
    {
        SCOPED_TRACE (section.name);
        const int repaintsBefore = window.getRepaintRequests();
        section.tick();
        EXPECT_EQ (section.lookAndFeel->palette, Palette::legacyDark());
        EXPECT_EQ (*section.cachedThemeKey, "orlune.glacier_drift");
        EXPECT_GT (window.getRepaintRequests(), repaintsBefore) << "repainted on the change";
        for (auto* knob : section.knobs)
            EXPECT_EQ (&knob->getLookAndFeel(), &editor->getLookAndFeel());
    }

    PluginEditorTestAccess::activeThemeKey (*editor) = "orlune.no_such_theme";
    for (auto& section : sections)
    {
        SCOPED_TRACE (section.name);
        section.lookAndFeel->palette = sentinel();
        section.tick();
        EXPECT_EQ (section.lookAndFeel->palette, Palette::legacyDark()) << "the first row";
        EXPECT_EQ (*section.cachedThemeKey, registry().front().key);
        section.lookAndFeel->palette = sentinel();
        section.tick();
        EXPECT_EQ (section.lookAndFeel->palette, sentinel()) << "applied once";
    }
    window.removeChildComponent (core.get());
    window.removeChildComponent (routing.get());
}

// Through the message loop: a theme applied by the editor reaches the core at its 33 ms
// timer and the routing block at its 200 ms timer, while they show.
TEST_F (DeltaThemeTest, TheTimersCarryAThemeChangeToTheSections)
{
    auto sections = makeBoth();
    HeadlessWindow window;
    window.setBounds (0, 0, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (*core);
    window.addAndMakeVisible (*routing);
    EXPECT_EQ (core->getTimerInterval(), DeltaCoreComponent::timerIntervalMs);
    EXPECT_EQ (routing->getTimerInterval(), DeltaRoutingComponent::timerIntervalMs);
    EXPECT_EQ (DeltaCoreComponent::timerIntervalMs, 33);
    EXPECT_EQ (DeltaRoutingComponent::timerIntervalMs, 200);

    editor->applyThemeByKey ("orlune.paper_lantern", Reason::UserChoice, false);
    const auto light = Palette::forMaterials (buildMaterialsForDescriptor (paperLantern()));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    double coreAt = 0.0, routingAt = 0.0;
    orlune::test::pumpMessagesUntil (
        [&]
        {
            const auto now = juce::Time::getMillisecondCounterHiRes() - started;
            if (coreAt == 0.0 && core->deltaLookAndFeel.palette == light)
                coreAt = now;
            if (routingAt == 0.0 && routing->deltaLookAndFeel.palette == light)
                routingAt = now;
            return coreAt > 0.0 && routingAt > 0.0;
        });
    EXPECT_GT (coreAt, 0.0);
    EXPECT_GT (routingAt, 0.0);
    std::cout << "theme reached the core after " << coreAt << " ms, the routing block after " << routingAt << " ms\n";
    window.removeChildComponent (core.get());
    window.removeChildComponent (routing.get());
}

// The performance page stops both sections' timers on the synth page and starts them again
// when it closes.
TEST_F (DeltaThemeTest, ThePerformancePagePausesTheSectionsTimers)
{
    makeBoth();
    PluginEditorTestAccess::synthPanel (*editor)->addAndMakeVisible (*core);
    PluginEditorTestAccess::synthPanel (*editor)->addAndMakeVisible (*routing);
    ASSERT_TRUE (core->isTimerRunning());
    ASSERT_TRUE (routing->isTimerRunning());

    PluginEditorTestAccess::openPerformancePage (*editor);
    EXPECT_FALSE (core->isTimerRunning());
    EXPECT_FALSE (routing->isTimerRunning());

    PluginEditorTestAccess::closePerformancePage (*editor);
    EXPECT_TRUE (core->isTimerRunning());
    EXPECT_TRUE (routing->isTimerRunning());
    EXPECT_EQ (core->getTimerInterval(), 33);
    EXPECT_EQ (routing->getTimerInterval(), 200);

    PluginEditorTestAccess::synthPanel (*editor)->removeChildComponent (core.get());
    PluginEditorTestAccess::synthPanel (*editor)->removeChildComponent (routing.get());
}

// The owners' order of destruction, run from inside the message loop's timer round while
// both sections' timers are due: the attachments, the sections (each stops its timer and lets
// go of its look-and-feel before its children), then the editor. Nothing ticks afterwards;
// under AddressSanitizer nothing touches freed memory.
TEST_F (DeltaThemeTest, DeletingTheEditorMidTickLeavesNothingRunning)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        if (editor == nullptr)
            editor = makeEditor();
        makeBoth();
        PluginEditorTestAccess::synthPanel (*editor)->addAndMakeVisible (*core);
        PluginEditorTestAccess::synthPanel (*editor)->addAndMakeVisible (*routing);
        orlune::test::pumpMessagesFor (60 + 70 * round); // a few ticks

        struct Teardown final : juce::Timer
        {
            std::function<void()> run;
            bool done = false;
            void timerCallback() override
            {
                stopTimer();
                run();
                done = true;
            }
        } teardown;
        teardown.run = [this]
        {
            sliderAttachments.clear();
            core.reset();
            routing.reset();
            editor.reset();
        };
        // Due in the same round as the sections' timers.
        core->stopTimer();
        routing->stopTimer();
        teardown.startTimer (30);
        core->startTimer (DeltaCoreComponent::timerIntervalMs);
        routing->startTimer (30);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return teardown.done; }));
        EXPECT_EQ (editor, nullptr);
        orlune::test::pumpMessagesFor (80);
    }
}
} // namespace
