#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/DeltaCoreComponent.h"

#include "processor/midilearn/MidiLearnManager.h"
#include "support/InertAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/DeltaSectionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using orlune::test::ui::describe;
using orlune::test::ui::HeadlessWindow;
using orlune::test::ui::mouseEventAt;
using Stepper = DeltaCoreComponent::WaveStepper;

using orlune::test::ui::RecordedMenus;
using DiscreteRecordingAdapter = orlune::test::ui::RecordingGestureAdapter;

// Records the change gestures and values of one parameter, in order.
struct ParameterEvents final : juce::AudioProcessorParameter::Listener
{
    explicit ParameterEvents (juce::RangedAudioParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterEvents() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float value) override
    {
        events.push_back ("value " + juce::String (parameter.convertFrom0to1 (value)).toStdString());
    }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::RangedAudioParameter& parameter;
    std::vector<std::string> events;
};

class DeltaCoreTest : public DeltaSectionTest
{
protected:
    void SetUp() override
    {
        DeltaSectionTest::SetUp();
        processor->removeMidiLearnForParameter ("DELTA_WAVE");
        processor->cancelMidiLearn();
    }

    void TearDown() override
    {
        if (window != nullptr && core != nullptr)
            window->removeChildComponent (core.get());
        window.reset();
        DeltaSectionTest::TearDown();
    }

    // The core in a window of its own, so clicks arrive as from a mouse.
    DeltaCoreComponent& showCore (int size = 120)
    {
        auto& section = makeCore (size);
        window = std::make_unique<HeadlessWindow>();
        window->setBounds (0, 0, size, size);
        window->addToDesktop (0);
        window->setVisible (true);
        window->addAndMakeVisible (section);
        return section;
    }

    // A press on the stepper with the buttons and keys of `mods`, a drag of `drag` px and the
    // release, through the window's peer as from a mouse. A button asks the system pointer
    // whether it is over the button, so the pointer goes to the press once (no more often:
    // other tests on the same display read it too).
    void pressDragRelease (juce::ModifierKeys mods, float drag = 3.0f)
    {
        const auto centre = core->waveStepper->getBounds().getCentre().toFloat();
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        // The events take their keys from the keyboard state, their buttons from the peer.
        const auto keysBefore = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons();
        juce::Desktop::setMousePosition (window->localPointToGlobal (centre).roundToInt());
        const auto now = juce::Time::currentTimeMillis();
        const auto end = centre + juce::Point<float> (drag, 0.0f);
        const std::pair<juce::Point<float>, juce::ModifierKeys> steps[] = {
            {centre, mods}, {end, mods}, {end, mods.withoutMouseButtons()}};
        for (const auto& [position, stepMods] : steps)
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, stepMods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    now);
        juce::ModifierKeys::currentModifiers = keysBefore;
    }

    void clickStepper() { pressDragRelease (juce::ModifierKeys::leftButtonModifier, 0.0f); }

    DiscreteRecordingAdapter& installAdapter()
    {
        return DiscreteRecordingAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    }

    std::unique_ptr<HeadlessWindow> window;
};

//==============================================================================
TEST_F (DeltaCoreTest, BuildsThreeKnobsOnTheEditorsLookAndTheWaveStepper)
{
    auto& section = makeCore();
    EXPECT_EQ (&section.getLookAndFeel(), &section.deltaLookAndFeel);
    EXPECT_EQ (section.getTimerInterval(), 33);
    ASSERT_EQ (sliderAttachments.size(), 3u);
    EXPECT_TRUE (comboAttachments.empty());

    struct Row
    {
        ModulatableKnob* knob;
        const char* parameterId;
        int destination;
        const char* tooltip;
        const char* name;
        float value;
    };
    const Row rows[] = {
        {section.ratioKnob.get(), "DELTA_RATIO", 120, "Delta Ratio", "Delta Ratio", 4.5f},
        {section.amountKnob.get(), "DELTA_AMOUNT", 123, "Delta Mod Amount", "Delta Amount", 0.25f},
        {section.feedbackKnob.get(), "DELTA_FEEDBACK", 121, "Delta Feedback", "Delta Feedback", 0.75f},
    };
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.parameterId);
        ASSERT_NE (row.knob, nullptr);
        EXPECT_EQ (section.getChildComponent ((int)i), row.knob) << "child order";
        EXPECT_EQ (row.knob->destinationId, row.destination);
        EXPECT_EQ (row.knob->lane, -1);
        EXPECT_EQ (row.knob->grainDestination, 0);
        EXPECT_EQ (row.knob->getParameterId(), row.parameterId);
        EXPECT_EQ (row.knob->getDisplayName(), row.name);
        EXPECT_EQ (row.knob->getTooltip(), row.tooltip);
        EXPECT_EQ (row.knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (row.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&row.knob->getLookAndFeel(), &editor->getLookAndFeel()) << "the editor's look, not the Delta one";
        setParameter (row.parameterId, row.value);
        EXPECT_NEAR (row.knob->getValue(), row.value, 1.0e-3) << "attached";
    }

    auto& stepper = *section.waveStepper;
    EXPECT_EQ (section.getChildComponent (3), &stepper);
    EXPECT_EQ (stepper.getName(), "Wave");
    EXPECT_EQ (stepper.getTooltip(), "Delta Wave");
    EXPECT_FALSE (stepper.getClickingTogglesState());
    EXPECT_EQ (&stepper.getLookAndFeel(), &section.deltaLookAndFeel) << "inherited from the section";
    EXPECT_EQ (stepper.deltaLookAndFeel, &section.deltaLookAndFeel);
}

// The stepper's look, copied from an image while it stands, shows what drawing it shows, and
// a new wave or hover shows at the next paint.
TEST_F (DeltaCoreTest, TheSteppersCopiedLookShowsWhatItDraws)
{
    auto& section = showCore();
    auto& stepper = *section.waveStepper;
    const auto paintOf = [&] (auto&& paint)
    {
        juce::Image image (juce::Image::ARGB, stepper.getWidth(), stepper.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (section.deltaLookAndFeel.palette.chassisTop.withAlpha (1.0f)); // as over the chassis
        paint (g);
        return image;
    };
    for (const int wave : {0, 3, 4})
        for (const bool highlighted : {false, true})
        {
            SCOPED_TRACE (juce::String (wave) + (highlighted ? " highlighted" : ""));
            stepper.waveIndex = wave;
            const auto drawn = paintOf ([&] (juce::Graphics& g) { stepper.paintLook (g, highlighted); });
            for (int paint = 0; paint < 2; ++paint) // drawn into its image, then copied from it
            {
                const auto copied = paintOf ([&] (juce::Graphics& g) { stepper.paintButton (g, highlighted, false); });
                int apart = 0, worst = 0;
                for (int y = 0; y < drawn.getHeight(); ++y)
                    for (int x = 0; x < drawn.getWidth(); ++x)
                    {
                        const int d =
                            orlune::test::ui::colourDistance (drawn.getPixelAt (x, y), copied.getPixelAt (x, y));
                        apart += d > 2 ? 1 : 0;
                        worst = std::max (worst, d);
                    }
                // Blending the translucent disc and the glyph's edge into an image first rounds a
                // few of them a few steps apart; a wrong look differs by far more, at hundreds.
                EXPECT_LE (apart, 6) << "paint " << paint;
                EXPECT_LE (worst, 8) << "paint " << paint;
            }
        }
}

TEST_F (DeltaCoreTest, PlacesTheKnobsOnTheTrianglesCentreAndCorners)
{
    struct Layout
    {
        int size;
        juce::Rectangle<int> ratio, stepper, amount, feedback;
    };
    const Layout layouts[] = {
        {120, {41, 41, 38, 38}, {9, 11, 31, 31}, {81, 11, 31, 31}, {45, 85, 31, 31}},
        {140, {48, 48, 44, 44}, {10, 12, 36, 36}, {94, 12, 36, 36}, {52, 99, 36, 36}},
    };
    auto& section = makeCore();
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.size);
        section.setSize (layout.size, layout.size);
        EXPECT_EQ (section.ratioKnob->getBounds(), layout.ratio);
        EXPECT_EQ (section.waveStepper->getBounds(), layout.stepper);
        EXPECT_EQ (section.amountKnob->getBounds(), layout.amount);
        EXPECT_EQ (section.feedbackKnob->getBounds(), layout.feedback);
    }
}

TEST_F (DeltaCoreTest, StepArithmeticWrapsForwardAndClampsWhatItShows)
{
    struct Step
    {
        int current, choices, next;
    };
    const Step steps[] = {{0, 6, 1}, {4, 6, 5}, {5, 6, 0}, {9, 6, 0}, {-1, 6, 1}, {-40, 6, 1}, {0, 1, 0}, {3, 0, 0}};
    for (const auto& step : steps)
        EXPECT_EQ (DeltaCoreComponent::nextWaveIndex (step.current, step.choices), step.next)
            << step.current << " of " << step.choices;

    struct Shown
    {
        float raw;
        int maxIndex, index;
    };
    const Shown shown[] = {{2.4f, 5, 2}, {2.6f, 5, 3}, {-0.6f, 5, 0}, {-3.0f, 5, 0}, {9.0f, 5, 5}, {300.0f, 127, 127}};
    for (const auto& s : shown)
        EXPECT_EQ (DeltaCoreComponent::displayedWaveIndex (s.raw, s.maxIndex), s.index) << s.raw;
}

// A click steps Delta Wave forward inside one change gesture, from "Noise (Pink)" back to
// "Sine", and the stepper shows the new wave at once.
TEST_F (DeltaCoreTest, AClickStepsTheWaveInsideOneChangeGesture)
{
    auto& section = showCore();
    struct Case
    {
        float from, to;
    };
    for (const auto& c : {Case{5.0f, 0.0f}, Case{2.0f, 3.0f}, Case{0.0f, 1.0f}})
    {
        SCOPED_TRACE (c.from);
        setParameter ("DELTA_WAVE", c.from);
        ParameterEvents events (parameter ("DELTA_WAVE"));
        clickStepper();
        EXPECT_EQ (events.events,
                   (std::vector<std::string>{"begin", "value " + juce::String (c.to).toStdString(), "end"}));
        EXPECT_EQ (valueOf ("DELTA_WAVE"), c.to);
        EXPECT_EQ (section.waveStepper->waveIndex, (int)c.to);
        EXPECT_EQ (section.lastWaveIndex, (int)c.to);
    }
}

// A host, preset or MIDI change of Delta Wave shows on the next tick; the stepper is
// repainted only when its index changes.
TEST_F (DeltaCoreTest, TheNextTickShowsAChangeFromAnywhere)
{
    auto& section = showCore();
    EXPECT_EQ (section.waveStepper->waveIndex, 0);
    setParameter ("DELTA_WAVE", 4.0f);
    EXPECT_EQ (section.waveStepper->waveIndex, 0);
    section.timerCallback();
    EXPECT_EQ (section.waveStepper->waveIndex, 4);
    EXPECT_EQ (section.lastWaveIndex, 4);

    // Constructed on a wave other than the first, the stepper starts on it.
    sliderAttachments.clear();
    window->removeChildComponent (core.get());
    setParameter ("DELTA_WAVE", 5.0f);
    auto& fresh = makeCore();
    EXPECT_EQ (fresh.waveStepper->waveIndex, 5);
    EXPECT_EQ (fresh.lastWaveIndex, 5);
}

// The glow follows amount and feedback: with both at 0 the energy only decays, by 0.88 a
// tick; with both at 1 the target wobbles at most 0.1 below 1 and never above it.
TEST_F (DeltaCoreTest, EnergyFollowsAmountAndFeedbackWithSmoothing)
{
    auto& section = makeCore();
    section.energy = 1.0f;
    section.timerCallback();
    EXPECT_EQ (section.energyTarget, 0.0f);
    EXPECT_FLOAT_EQ (section.energy, 0.88f);
    section.timerCallback();
    EXPECT_FLOAT_EQ (section.energy, 0.88f * 0.88f);

    setParameter ("DELTA_AMOUNT", 1.0f);
    setParameter ("DELTA_FEEDBACK", 1.0f);
    for (int tick = 0; tick < 40; ++tick)
    {
        section.timerCallback();
        EXPECT_GE (section.energyTarget, 0.9f - 1.0e-6f);
        EXPECT_LE (section.energyTarget, 1.0f);
        juce::Thread::sleep (3);
    }
    EXPECT_GT (section.energy, 0.85f);

    setParameter ("DELTA_AMOUNT", 0.5f);
    setParameter ("DELTA_FEEDBACK", 0.0f);
    section.timerCallback();
    EXPECT_NEAR (section.energyTarget, 0.25f, 0.1f + 1.0e-6f);
}

// Without a glow the chassis looks the same whatever the energy: ticks at rest ask for no
// paint; while the glow shows (it pulses with the clock) the ticks repaint as its colours
// change, the tick that puts it out included.
TEST_F (DeltaCoreTest, TicksRepaintOnlyWhileTheGlowShows)
{
    auto& section = showCore();
    // Ticks as far apart as the timer's: the glow pulses with the millisecond clock, and two
    // ticks within a millisecond or two may paint the same colours (and rightly ask for nothing).
    const auto repaintsOfTicks = [&] (int ticks)
    {
        const int before = window->getRepaintRequests();
        for (int tick = 0; tick < ticks; ++tick)
        {
            juce::Thread::sleep (16);
            section.timerCallback();
        }
        return window->getRepaintRequests() - before;
    };
    repaintsOfTicks (2);
    EXPECT_EQ (repaintsOfTicks (30), 0);

    setParameter ("DELTA_AMOUNT", 0.5f);
    window->clearRepaintedArea();
    EXPECT_EQ (repaintsOfTicks (10), 10);
    // Only the inner triangle, which the glow lights (the core sits at the window's origin).
    const auto glowArea = DeltaLookAndFeel::glowArea (section.chassisBounds());
    EXPECT_FALSE (window->getRepaintedArea().isEmpty());
    EXPECT_TRUE (glowArea.contains (window->getRepaintedArea().getBounds()))
        << window->getRepaintedArea().getBounds().toString() << " in " << glowArea.toString();
    EXPECT_LT (glowArea.getWidth() * glowArea.getHeight(), section.getWidth() * section.getHeight() / 2);

    setParameter ("DELTA_AMOUNT", 0.0f);
    int ticksToDark = 0, repainting = 0, lastTick = 0;
    while (DeltaLookAndFeel::drawsGlow (section.energy) && ticksToDark < 200)
    {
        lastTick = repaintsOfTicks (1);
        repainting += lastTick;
        ++ticksToDark;
    }
    EXPECT_GT (ticksToDark, 5);
    EXPECT_EQ (lastTick, 1); // the tick that put it out
    // As it fades its colours change on most ticks; near the end an alpha may hold a tick.
    EXPECT_GE (repainting, ticksToDark / 2);
    EXPECT_EQ (repaintsOfTicks (30), 0);
}

// A tick whose glow would paint the colours the last repaint painted asks for nothing: back
// to back within a few milliseconds, with the energy settled, the glow's colours change at
// most a few times a millisecond (the pulse and the wobble are slow), not on every tick. A
// knob turned is painted on the next tick.
TEST_F (DeltaCoreTest, ATickRepaintsOnlyWhenTheGlowsColoursChange)
{
    auto& section = showCore();
    setParameter ("DELTA_AMOUNT", 1.0f);
    for (int tick = 0; tick < 200; ++tick)
        section.timerCallback();

    const int ticks = 3000;
    const int before = window->getRepaintRequests();
    const auto start = juce::Time::getMillisecondCounter();
    for (int tick = 0; tick < ticks; ++tick)
        section.timerCallback();
    const auto elapsedMs = (int)(juce::Time::getMillisecondCounter() - start);
    const int repaints = window->getRepaintRequests() - before;
    EXPECT_LE (repaints, 4 * (elapsedMs + 1)) << ticks << " ticks in " << elapsedMs << " ms";
    EXPECT_LT (repaints, ticks / 10);

    section.amountKnob->setValue (0.3);
    const int beforeTurn = window->getRepaintRequests();
    section.timerCallback();
    EXPECT_EQ (window->getRepaintRequests() - beforeTurn, 1);
}

// Without a choice parameter Delta Wave the stepper ignores clicks; a Delta Wave of another
// type still shows on the ticks, rounded and kept within 0..127; without one the tick leaves
// the stepper alone.
TEST_F (DeltaCoreTest, WithoutAChoiceParameterClicksDoNothing)
{
    for (const bool withFloatWave : {true, false})
    {
        SCOPED_TRACE (withFloatWave ? "float DELTA_WAVE" : "no DELTA_WAVE");
        orlune::test::InertAudioProcessor host ("Delta");
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const char* id : {"DELTA_RATIO", "DELTA_AMOUNT", "DELTA_FEEDBACK"})
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID{id, 1}, id, juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
        if (withFloatWave)
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID{"DELTA_WAVE", 1}, "Delta Wave", juce::NormalisableRange<float> (0.0f, 200.0f), 2.6f));
        juce::AudioProcessorValueTreeState tree (host, nullptr, "PARAMS_V2", std::move (layout));

        PanelBase::SliderAttachments attachments;
        {
            DeltaCoreComponent section (*processor, *editor, tree, attachments, comboAttachments);
            section.setSize (120, 120);
            EXPECT_FALSE (section.waveStepper->onClick);
            EXPECT_EQ (section.waveValue != nullptr, withFloatWave);
            section.waveStepper->triggerClick();
            orlune::test::pumpPostedMessages();
            if (withFloatWave)
            {
                auto* wave = tree.getParameter ("DELTA_WAVE");
                EXPECT_FLOAT_EQ (wave->convertFrom0to1 (wave->getValue()), 2.6f);
            }

            section.timerCallback();
            EXPECT_EQ (section.waveStepper->waveIndex, withFloatWave ? 3 : 0);
            if (withFloatWave)
            {
                auto* wave = tree.getParameter ("DELTA_WAVE");
                wave->setValueNotifyingHost (wave->convertTo0to1 (150.0f));
                section.timerCallback();
                EXPECT_EQ (section.waveStepper->waveIndex, 127);
            }
            attachments.clear();
        }
    }
}

// A popup click (right button, or Ctrl with the left) opens only the parameter's MIDI-learn
// menu: no step, no Key Seal edit.
TEST_F (DeltaCoreTest, APopupClickOpensOnlyTheMidiLearnMenu)
{
    auto& section = showCore();
    auto& adapter = installAdapter();
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    RecordedMenus menus;
    setParameter ("DELTA_WAVE", 2.0f);

    juce::PopupMenu learnItems;
    OrluneMidiLearnMenu::addItems (learnItems, *processor, "DELTA_WAVE", false);

    struct Click
    {
        const char* what;
        juce::ModifierKeys mods;
    };
    const Click clicks[] = {
        {"right button", juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)},
        {"ctrl + left", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)},
    };
    auto& stepper = *section.waveStepper;
    for (const auto& click : clicks)
    {
        SCOPED_TRACE (click.what);
        menus.menus.clear();
        pressDragRelease (click.mods);
        ASSERT_EQ (menus.menus.size(), 1u);
        EXPECT_EQ (menus.menus[0].target, &stepper);
        EXPECT_EQ (describe (menus.menus[0].menu), describe (learnItems));
        EXPECT_EQ (describe (menus.menus[0].menu).front(), "5001 MIDI Learn");
        EXPECT_EQ (valueOf ("DELTA_WAVE"), 2.0f) << "no step, also after a drag";
        EXPECT_TRUE (adapter.begun.empty()) << "no Key Seal edit";
    }
}

// The menu's items: learn and re-learn leave Key Seal WRITE, then arm Delta Wave; remove
// drops its controller; cancel drops a waiting learn. A result that arrives after the
// stepper is gone does nothing.
TEST_F (DeltaCoreTest, TheMenusItemsLearnRemoveAndCancel)
{
    auto& section = showCore();
    RecordedMenus menus;
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    const auto openMenu = [&]
    {
        menus.menus.clear();
        auto& stepper = *section.waveStepper;
        stepper.mouseDown (mouseEventAt (stepper, {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (menus.menus.size(), 1u);
        return menus.menus.empty() ? std::function<void (int)>() : menus.menus.back().onResult;
    };
    const auto binding = [this] { return processor->getMidiLearnBindingInfo ("DELTA_WAVE"); };

    for (const int item : {5001, 5002})
    {
        SCOPED_TRACE (item);
        processor->cancelMidiLearn();
        service.toggleWrite (nullptr);
        ASSERT_NE (service.writeState, KeysealInteractionService::Off);
        openMenu() (item);
        EXPECT_EQ (service.writeState, KeysealInteractionService::Off) << "WRITE left first";
        EXPECT_TRUE (binding().armed);
    }

    // Captured: the parameter is bound; removing drops the controller.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 64), 0);
    processor->getMidiLearnManager()->processMidi (midi);
    processor->getMidiLearnManager()->acceptPendingLearnCapture();
    ASSERT_TRUE (binding().bound);
    openMenu() (5003);
    EXPECT_FALSE (binding().bound);

    openMenu() (5001);
    ASSERT_TRUE (binding().armed);
    openMenu() (5004);
    EXPECT_FALSE (binding().armed);

    // Dismissed, or chosen after the stepper is gone: nothing happens.
    openMenu() (0);
    EXPECT_FALSE (binding().armed);
    const auto late = openMenu();
    sliderAttachments.clear();
    window->removeChildComponent (core.get());
    core.reset();
    late (5001);
    EXPECT_FALSE (binding().armed);
}

// With Key Seal WRITE capturing, a click writes the wave after the one the edit holds as the
// selected note's lock and leaves Delta Wave alone; a refused write, or a refused press,
// writes nothing and changes nothing. A drag before the release changes none of that.
TEST_F (DeltaCoreTest, KeySealWriteTurnsAClickIntoTheNotesLock)
{
    auto& section = showCore();

    struct Case
    {
        const char* what;
        int beginAnswer;
        float heldIndex;
        bool writeAnswer;
        std::vector<std::pair<std::string, int>> writes;
        int ends, cancels;
    };
    const Case cases[] = {
        {"captured", KeysealGestureAdapter::Began, 2.0f, true, {{"DELTA_WAVE", 3}}, 1, 0},
        {"captured on the last wave", KeysealGestureAdapter::Began, 5.0f, true, {{"DELTA_WAVE", 0}}, 1, 0},
        {"the write refused", KeysealGestureAdapter::Began, 1.0f, false, {{"DELTA_WAVE", 2}}, 0, 1},
        {"the press refused", KeysealGestureAdapter::Blocked, 1.0f, true, {}, 0, 0},
        {"no Key Seal gesture", KeysealGestureAdapter::NotHandled, 1.0f, true, {}, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParameter ("DELTA_WAVE", 4.0f);
        section.timerCallback();
        auto& adapter = installAdapter(); // a fresh one for each case
        adapter.beginAnswer = c.beginAnswer;
        adapter.currentValue = c.heldIndex;
        adapter.discreteAnswer = c.writeAnswer;

        pressDragRelease (juce::ModifierKeys::leftButtonModifier);
        EXPECT_EQ (adapter.begun, (std::vector<std::string>{"DELTA_WAVE / Key Seal Delta Wave"}));
        EXPECT_EQ (adapter.discreteWrites, c.writes);
        EXPECT_EQ (adapter.ends, c.ends);
        EXPECT_EQ (adapter.cancels, c.cancels);
        const bool plainClick = c.beginAnswer == KeysealGestureAdapter::NotHandled;
        EXPECT_EQ (valueOf ("DELTA_WAVE"), plainClick ? 5.0f : 4.0f);
        EXPECT_EQ (section.waveStepper->waveIndex, plainClick ? 5 : 4) << "the stepper shows the global value";
    }
}

// The stepper ends only the gesture it began: a captured click leaves none open, and neither
// a refused press nor the stepper's destruction touches another control's gesture.
TEST_F (DeltaCoreTest, TheStepperEndsOnlyItsOwnKeySealGesture)
{
    auto& section = showCore();
    auto& adapter = installAdapter();
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    clickStepper();
    EXPECT_FALSE (adapter.isGestureActive());

    // A gesture of another control is never ended by the stepper.
    juce::Component other;
    adapter.owner = &other;
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    clickStepper();
    EXPECT_EQ (adapter.owner, &other);
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_EQ (adapter.cancels, 0);
    sliderAttachments.clear();
    window->removeChildComponent (&section);
    core.reset();
    EXPECT_EQ (adapter.owner, &other);
    EXPECT_EQ (adapter.cancels, 0);
    adapter.owner = nullptr;
}
} // namespace
