/*
 * Drives knobs with synthetic presses, drags, hovers and menu results, and compares the native
 * readout they show with one expected line of text. A gesture sets the knob's activeReadoutKind
 * and fills the overlay's payload, which shown() flattens to a string. Time moves only when a test
 * advances the manual clock, and timer callbacks are then called by hand, so rate limits and
 * delays are exact. The last two tests skip the overlay and check the text helpers for values and
 * names.
 */
#include "ui/panels/KnobRouteFixture.h"

#include "processor/midilearn/MidiLearnManager.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/RecordedMenus.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace orlune::test::ui;
using Kind = ModulatableKnob::ActiveReadoutKind;

// The destination that goes with FILTER1_RESONANCE in these tests.
constexpr int kReso1 = 9;

// The readouts of knobs in the window, with the readout clock stepped by hand.
class KnobReadouts : public KnobRouteFixture
{
protected:
    // The readout on screen for the knob as one line: title | value | note | badge | accent,
    // then "preview" for the preview style; "hidden" when the knob shows none.
    static std::string shown (ModulatableKnob& knob)
    {
        // A knob that has not made its overlay yet counts as hidden, the same as one whose overlay
        // is invisible.
        const auto* overlay = knob.readoutOverlay.get();
        if (overlay == nullptr || !overlay->isVisible())
            return "hidden";
        const auto& p = overlay->getPayload();
        return (p.title + " | " + p.value + " | " + p.note + " | " + p.badge + " | " +
                p.accentColour.toDisplayString (true) + (p.underlined ? " | preview" : ""))
            .toStdString();
    }

    // A press on the knob away from every handle; the value drag it starts.
    static void pressBody (ModulatableKnob& knob)
    {
        // 27, 27 is the middle of a 54 px knob, while the route handles sit out on the rings. Pair
        // it with release(), or the drag stays open.
        knob.mouseDown (mouseEventAt (knob, {27.0f, 27.0f}, juce::ModifierKeys::leftButtonModifier));
    }

    static void release (ModulatableKnob& knob, juce::Point<float> at = {27.0f, 27.0f})
    {
        knob.mouseUp (mouseEventAt (knob, at, {}));
    }

    // Rests the pointer on the knob's centre until its hover readout is due.
    void hover (ModulatableKnob& knob)
    {
        // The order matters: the pointer arrives first, then the wait passes, and the overlay's
        // timer is run by hand to act on it. The overlay may not exist yet, hence the null check.
        window->movePointerTo (knob.getBounds().getCentre().toFloat());
        clock.advance (200.0);
        if (knob.readoutOverlay != nullptr)
            knob.readoutOverlay->timerCallback();
    }

    ManualReadoutClock clock;
};

//==============================================================================
TEST_F (KnobReadouts, AValueDragShowsTheBaseValueAtMostTwelveTimesASecond)
{
    // Twelve updates a second means one per 1000 / 12 = 83 ms.
    auto& knob = addKnob (kReso1, "FILTER1_RESONANCE");
    pressBody (knob);
    EXPECT_EQ (knob.activeReadoutKind, Kind::ValueDrag);
    EXPECT_EQ (shown (knob), "Reso | 50% |  | BASE | FFFF9A2E");

    // Within 83 ms the texts stay unless the update is forced; later they follow.
    clock.advance (50.0);
    // Set without notification, so the text can change only through the explicit update calls
    // below.
    knob.setValue (0.8, juce::dontSendNotification);
    knob.updateActiveNativeReadout (false);
    EXPECT_EQ (shown (knob), "Reso | 50% |  | BASE | FFFF9A2E");
    knob.updateActiveNativeReadout (true);
    EXPECT_EQ (shown (knob), "Reso | 80% |  | BASE | FFFF9A2E");
    knob.setValue (0.3, juce::dontSendNotification);
    // The 90 ms count from the forced update, which is the last time the text was written, so an
    // unforced update gets through again.
    clock.advance (90.0);
    knob.updateActiveNativeReadout (false);
    EXPECT_EQ (shown (knob), "Reso | 30% |  | BASE | FFFF9A2E");

    // The release keeps the box up for its grace period, then it goes.
    release (knob);
    EXPECT_EQ (knob.activeReadoutKind, Kind::None);
    EXPECT_EQ (shown (knob), "Reso | 30% |  | BASE | FFFF9A2E");
    // The hide needs both the elapsed time and a timer call; the release by itself leaves the box
    // visible.
    clock.advance (200.0);
    knob.readoutOverlay->timerCallback();
    EXPECT_EQ (shown (knob), "hidden");
}

TEST_F (KnobReadouts, ADraggedSourceShowsWhereItWouldGo)
{
    struct Case
    {
        const char* name;
        // A destination of 0 with a grain target of 3 is still a valid target; with both at 0 the
        // readout says there is none.
        int destination, grain, source;
        std::string readout;
    };
    const Case cases[] = {
        {"Reso", kReso1, 0, 1, "LFO1 -> Reso | Assign modulation | +0% initial amount | DROP | FFFF4500 | preview"},
        {"Off", 0, 0, 5,
         "Amp Env -> Off | No modulation target | Choose another destination | DROP | FF4169E1 | preview"},
        {"Grain Size", 0, 3, 5, "Amp Env -> Grain Size | Assign modulation | +0% initial amount | DROP | FF4169E1 | preview"},
        {"Reso", kReso1, 0, 30, "Source 30 -> Reso | Assign modulation | +0% initial amount | DROP | FFFF00FF | preview"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        auto& knob = addKnob (c.destination, {}, {10, 10, 54, 54}, c.name, c.grain);
        // The drag's description carries the source id as a plain number. No source component is
        // given, so the name and the accent must come from the id.
        knob.itemDragEnter ({juce::var (c.source), nullptr, {20, 20}});
        EXPECT_EQ (knob.activeReadoutKind, Kind::DropPreview);
        EXPECT_EQ (shown (knob), c.readout);
        knob.itemDragExit ({juce::var (c.source), nullptr, {20, 20}});
        EXPECT_EQ (shown (knob), "hidden");
        EXPECT_EQ (knob.activeReadoutKind, Kind::None);
        // The knob leaves the window before the next case puts another one at the same bounds.
        window->removeChildComponent (&knob);
    }
}

TEST_F (KnobReadouts, ADepthDragReadsWhereTheRouteTakesTheTarget)
{
    struct Case
    {
        int destination;
        const char* parameterId;
        const char* name;
        double lo, hi, value;
        int source;
        float depth;
        std::string readout;
    };
    // The pitch case reaches 0.25 * 48 = 12 st. Fine moves just 0.5 st at depth 0.5 although its
    // slider spans -12 to 12, so the reach can't be worked out from the slider range alone.
    // Destination 191 gets the depth without a reached value.
    const Case cases[] = {
        {kReso1, "FILTER1_RESONANCE", "Reso", 0.0, 1.0, 0.5, 1, 0.5f, "LFO1 -> Reso | +50% / 75% |  | +50% | FFFF4500"},
        {kReso1, "FILTER1_RESONANCE", "Reso", 0.0, 1.0, 0.5, 13, 0.5f,
         "Velocity -> Reso | +50% / 75% | PREVIEW RANGE | +50% | FF00FF00 | preview"},
        {8, "FILTER1_CUTOFF", "Cutoff", 20.0, 20000.0, 1000.0, 3, 0.25f,
         "LFO3 -> Cutoff | +25% / 3.29 kHz |  | +25% | FF32CD32"},
        {2, "", "Osc1 Pitch", -48.0, 48.0, 0.0, 2, 0.25f, "LFO2 -> Osc1 Pitch | +25% / 12 st |  | +25% | FF00BFFF"},
        {4, "", "Fine", -12.0, 12.0, 0.0, 2, 0.5f, "LFO2 -> Fine | +50% / +0.5 st |  | +50% | FF00BFFF"},
        {191, "", "Route 1", 0.0, 1.0, 0.5, 1, 0.99f, "LFO1 -> Route 1 | +100% |  | +100% | FFFF4500"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        // Slot 0 is reused by the cases, so the last route goes before the new knob is added.
        processor->clearModulationRoute (0);
        auto& knob = addKnob (c.destination, c.parameterId, {10, 10, 54, 54}, c.name);
        knob.setRange (c.lo, c.hi);
        knob.setValue (c.value, juce::dontSendNotification);
        route (0, c.source, c.destination, c.depth);
        // Handle 0 exists only once the route is in place, so its position is asked for after
        // route().
        const auto handle = handleOf (knob, 0);
        knob.mouseDown (mouseEventAt (knob, handle, juce::ModifierKeys::leftButtonModifier));
        // Stops here if the press missed the handle, as it would then start a value drag and the
        // text below would mean nothing.
        ASSERT_EQ (knob.activeReadoutKind, Kind::DepthDrag);
        EXPECT_EQ (shown (knob), c.readout);
        release (knob, handle);
        EXPECT_EQ (knob.activeReadoutKind, Kind::None);
        // A release leaves the box up for its grace period; hiding it at once keeps it out of the
        // next case.
        knob.readoutOverlay->hideImmediately();
        window->removeChildComponent (&knob);
    }
}

// A grain route reaches the grain target's span times the depth, written as the knob's value.
TEST_F (KnobReadouts, AGrainRoutesDepthDragReadsTheReachedValue)
{
    auto& knob = addKnob (0, {}, {10, 10, 54, 54}, "Grain Size", 3); // span 495
    knob.setRange (1.0, 500.0);
    knob.setValue (100.0, juce::dontSendNotification);
    // The destination stays 0 and the fourth argument names the grain target, 3, matching the
    // knob's last argument.
    setRoute (*processor, 0, 1, 0, 3, 0, 0.5f);
    refreshRoutes();
    ASSERT_EQ (knob.activeModulations.size(), 1u);
    const auto handle = handleOf (knob, 0);
    knob.mouseDown (mouseEventAt (knob, handle, juce::ModifierKeys::leftButtonModifier));
    // 100 + 0.5 * 495 = 347.5, written with two decimals.
    EXPECT_EQ (shown (knob), "LFO1 -> Grain Size | +50% / 347.50 |  | +50% | FFFF4500");
    release (knob, handle);
}

// The badge names the source when there is one route and gives the number of routes when there are
// more; the accent is then that of the first route. With depth 0.5 the range runs from 50% to 75%
// in these cases, also with three routes.
TEST_F (KnobReadouts, ThePointerOnAKnobSummarisesItsRoutes)
{
    auto& knob = addKnob (kReso1, "FILTER1_RESONANCE");
    struct Case
    {
        std::vector<int> sources;
        std::string readout;
    };
    const Case cases[] = {
        {{1}, "Reso | 50% -> 50% | RANGE 50% -> 75% | LFO1 | FFFF4500"},
        {{1, 5, 16}, "Reso | 50% -> 50% | RANGE 50% -> 75% | 3 ROUTES | FFFF4500"},
        {{13}, "Reso | 50% -> 50% | RANGE 50% -> 75% PREVIEW | Velocity | FF00FF00 | preview"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        // Three slots cover the longest source list, so a case never sees a route of the one
        // before it.
        for (int slot = 0; slot < 3; ++slot)
            processor->clearModulationRoute (slot);
        for (size_t i = 0; i < c.sources.size(); ++i)
            route ((int)i, c.sources[i], kReso1, 0.5f);
        hover (knob);
        EXPECT_EQ (knob.activeReadoutKind, Kind::RouteHover);
        EXPECT_EQ (shown (knob), c.readout);
        // The clock is not advanced here, so the readout has to go on the pointer's exit itself
        // and not after a delay.
        window->movePointerTo ({700.0f, 230.0f});
        EXPECT_EQ (shown (knob), "hidden") << "leaving the knob hides it at once";
    }
}

// The menu hides the hover readout, and the ticks keep it hidden while the menu is open,
// though the pointer stays over the knob; once the menu is gone the readout may come back.
TEST_F (KnobReadouts, NoHoverReadoutWhileTheKnobsMenuIsOpen)
{
    auto& knob = addKnob (kReso1, "FILTER1_RESONANCE");
    route (0, 1, kReso1, 0.5f);
    hover (knob);
    ASSERT_NE (shown (knob), "hidden");

    // Catches the menu the knob opens, so that the test can give its result later through
    // onResult.
    orlune::test::ui::RecordedMenus menus;
    knob.mouseDown (mouseEventAt (knob, {27.0f, 27.0f}, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (menus.menus.size(), 1u);
    for (int tick = 0; tick < 3; ++tick)
    {
        // The tick runs first and the hover after it, so a tick that forgot the open menu would
        // let the readout back in.
        knob.timerCallback();
        hover (knob);
        EXPECT_EQ (shown (knob), "hidden") << tick;
    }

    // Result 0 is what JUCE reports for a menu closed without a choice.
    menus.menus[0].onResult (0);
    knob.timerCallback();
    hover (knob);
    EXPECT_NE (shown (knob), "hidden");
    window->movePointerTo ({700.0f, 230.0f});
}

TEST_F (KnobReadouts, AMidiLearnShowsItsWaitAndItsCapture)
{
    auto& knob = addKnob (8, "FILTER1_CUTOFF", {10, 10, 54, 54}, "Cutoff");
    // MIDI learn readouts use the knob's own thumb colour, as no modulation source is involved.
    const auto accent = knob.findColour (juce::Slider::thumbColourId).toDisplayString (true).toStdString();
    // Menu result 5001 starts the learn, just as picking the entry would.
    knob.handleMenuResult (5001);
    // The escapes are the UTF-8 bytes of an ellipsis, so the text has to go through fromUTF8; a
    // plain juce::String literal is meant for ASCII.
    EXPECT_EQ (shown (knob), juce::String::fromUTF8 ("MIDI LEARN | CUTOFF | MOVE A MIDI CONTROL\xe2\x80\xa6 | WAITING | ")
                                     .toStdString() +
                                 accent);

    knob.timerCallback();
    juce::MidiBuffer midi;
    // Channel 1, controller 74, value 64: the first two come back in the readout as "CC 74" and
    // "CH 1".
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    processor->getMidiLearnManager()->processMidi (midi);
    // The capture is taken over in a step of its own after the MIDI is processed, and the knob's
    // next timer call turns the waiting text into the assigned one.
    processor->getMidiLearnManager()->acceptPendingLearnCapture();
    knob.timerCallback();
    EXPECT_EQ (shown (knob),
               juce::String::fromUTF8 ("MIDI ASSIGNED | CC 74 \xc2\xb7 CH 1 | CUTOFF | MIDI | ").toStdString() + accent);

    clock.advance (1700.0);
    knob.timerCallback();
    EXPECT_EQ (shown (knob), "hidden");
    // A true result shows that a mapping was really stored, and removing it leaves the parameter
    // unmapped for later tests.
    EXPECT_TRUE (processor->removeMidiLearnForParameter ("FILTER1_CUTOFF"));
}

// One knob at a time: a drag on another knob takes the readout over at once, and while it
// holds the drag the first knob shows nothing.
TEST_F (KnobReadouts, ADragOnAnotherKnobTakesTheReadoutOver)
{
    auto& first = addKnob (kReso1, "FILTER1_RESONANCE");
    // Starts at x = 100, clear of the first knob, so that hovering one can't touch the other.
    auto& second = addKnob (12, "FILTER2_RESONANCE", {100, 10, 54, 54}, "Reso 2");
    route (0, 1, kReso1, 0.5f);
    hover (first);
    ASSERT_NE (shown (first), "hidden");

    pressBody (second);
    EXPECT_EQ (shown (first), "hidden");
    EXPECT_EQ (first.activeReadoutKind, Kind::None);
    EXPECT_EQ (shown (second), "Reso 2 | 50% |  | BASE | FFFF9A2E");

    // Even a forced update must not take the readout back while the second knob's drag holds it.
    first.updateActiveNativeReadout (true);
    EXPECT_EQ (shown (first), "hidden");
    EXPECT_EQ (shown (second), "Reso 2 | 50% |  | BASE | FFFF9A2E");
    release (second);
}

TEST_F (KnobReadouts, LegacyAndOffModesShowNoNativeReadout)
{
    auto& knob = addKnob (kReso1, "FILTER1_RESONANCE");
    pressBody (knob);
    ASSERT_NE (shown (knob), "hidden");
    OrluneReadouts::modeStorage() = OrluneReadouts::off;
    // An unforced update is enough, with no time passed since the press: the mode is obeyed
    // without waiting for the 83 ms limit.
    knob.updateActiveNativeReadout (false);
    EXPECT_EQ (shown (knob), "hidden") << "a showing one goes";
    release (knob);

    for (const int mode : {OrluneReadouts::legacy, OrluneReadouts::off})
    {
        SCOPED_TRACE (mode);
        // The mode is set before the press, so here the readout must never start, whereas above it
        // had to be taken down.
        OrluneReadouts::modeStorage() = mode;
        pressBody (knob);
        EXPECT_EQ (shown (knob), "hidden");
        EXPECT_EQ (knob.activeReadoutKind, Kind::None);
        release (knob);
    }
}

//==============================================================================
TEST_F (KnobReadouts, BaseValuesAreWrittenInTheDestinationsUnits)
{
    struct Case
    {
        int destination;
        const char* parameterId;
        double lo, hi;
        float value;
        const char* text;
    };
    // The unit follows the destination and the precision follows the size: 0.25 s reads "250 ms",
    // 2.5 s keeps a decimal and 12 s drops it. Destination 18 is a share of its range, 0.5 of 2.0
    // = 25%. For destination 0 a range of -48 to 48 reads as semitones, where 0.0001 rounds to "0
    // st" without a sign, and 0 to 1 reads as a percentage.
    const Case cases[] = {
        {57, "", 0.0, 20000.0, 5.0f, "5.0 Hz"},    {57, "", 0.0, 20000.0, 440.0f, "440 Hz"},
        {57, "", 0.0, 20000.0, 1000.0f, "1.00 kHz"}, {57, "", 0.0, 20000.0, 12500.0f, "12.5 kHz"},
        {84, "", 0.0, 20.0, 0.25f, "250 ms"},      {84, "", 0.0, 20.0, 2.5f, "2.5 s"},
        {84, "", 0.0, 20.0, 12.0f, "12 s"},        {120, "", 1.0, 8.0, 2.0f, "2:1"},
        {120, "", 1.0, 8.0, 2.5f, "2.50:1"},       {10, "", -24.0, 24.0, 3.0f, "+3 dB"},
        {10, "", -24.0, 24.0, -1.5f, "-1.5 dB"},   {5, "", -100.0, 100.0, 12.0f, "12 ct"},
        {18, "", 0.0, 2.0, 0.5f, "25%"},           {kReso1, "FILTER1_RESONANCE", 0.0, 1.0, 0.3f, "30%"},
        {15, "MIX", 0.0, 1.0, 0.5f, "50/50"}, // the parameter's own readout rule
        // Without a contract, by the slider's range.
        {0, "", -48.0, 48.0, 12.0f, "+12 st"},     {0, "", -48.0, 48.0, -3.5f, "-3.5 st"},
        {0, "", -48.0, 48.0, 0.0001f, "0 st"},     {0, "", 0.0, 1.0, 0.25f, "25%"},
        {0, "", 0.0, 10.0, 2.5f, "2.50"},          {0, "", 0.0, 10.0, 3.0f, "3"},
    };
    for (const auto& c : cases)
    {
        auto& knob = addKnob (c.destination, c.parameterId);
        knob.setRange (c.lo, c.hi);
        EXPECT_EQ (knob.formatBaseValueReadout (c.value), c.text) << c.destination << " " << c.value;
        // The slider's own text must agree with the readout, so both are checked against the same
        // string.
        EXPECT_EQ (knob.getTextFromValue (c.value), c.text);
        window->removeChildComponent (&knob);
    }

    auto& formatted = addKnob (57);
    // A custom formatter comes first, but an empty result means it declines: 5.0 gives "fast",
    // while 0.5 goes on to the destination's Hz format.
    formatted.readoutValueFormatter = [] (float v) { return v > 1.0f ? juce::String ("fast") : juce::String(); };
    EXPECT_EQ (formatted.formatBaseValueReadout (5.0f), "fast");
    EXPECT_EQ (formatted.formatBaseValueReadout (0.5f), "0.5 Hz") << "an empty text falls through";
}

TEST_F (KnobReadouts, NamesOfSourcesAndDestinations)
{
    auto& knob = addKnob (kReso1);
    // Ids without a name of their own still give a text: 30 becomes "Source 30" and a negative id
    // just "Source".
    const std::pair<int, const char*> sources[] = {{1, "LFO1"}, {25, "Mod Wheel"}, {0, "Off"}, {30, "Source 30"},
                                                   {-1, "Source"}};
    for (const auto& [id, name] : sources)
        EXPECT_EQ (knob.getSourceDisplayName (id), name) << id;

    struct Case
    {
        const char* name;
        const char* displayName;
        const char* parameterId;
        const char* componentName;
        int destination;
        const char* routeDisplay;
        const char* routeParameterId;
        const char* base;
        const char* ofRoute;
    };
    // A route's own name or parameter wins over the knob's. Generic words such as " Parameter "
    // and "target" are passed over, spaces and case aside, so the third case takes "Osc1 Fine"
    // from the parameter for both results. With nothing else to go on, the catalog's name for the
    // destination is used, and "Mod Target" comes last.
    const Case cases[] = {
        {"its own name", "Resonance", "", "", kReso1, "", "", "Resonance", "Resonance"},
        {"the route's name first", "Resonance", "", "", kReso1, "Reso A", "", "Resonance", "Reso A"},
        {"a generic name gives way", " Parameter ", "OSC1_FINE", "", 5, "target", "", "Osc1 Fine", "Osc1 Fine"},
        {"the route's parameter", "", "OSC1_FINE", "", 5, "", "OSC2_FINE", "Osc1 Fine", "Osc2 Fine"},
        {"the component's name", "", "", "Big Knob", kReso1, "", "", "Big Knob", "Big Knob"},
        {"the catalog's name", "", "", "", kReso1, "", "", "Reso 1", "Reso 1"},
        {"no usable name", "", "", "", 54, "", "", "Mod Target", "Mod Target"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& named = addKnob (c.destination, c.parameterId, {10, 10, 54, 54}, c.displayName);
        // Set in every case, also to an empty text, so that the component's name counts only where
        // the table gives one.
        named.setName (c.componentName);
        EXPECT_EQ (named.getBaseDestinationReadoutName(), c.base);
        ModulationInfo r;
        r.destinationId = c.destination;
        r.displayName = c.routeDisplay;
        r.paramId = c.routeParameterId;
        EXPECT_EQ (named.getDestinationReadoutName (r), c.ofRoute);
        window->removeChildComponent (&named);
    }
}
} // namespace
