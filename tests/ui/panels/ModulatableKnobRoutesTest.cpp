#include "ui/panels/KnobRouteFixture.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"

#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using juce::Colour;
using namespace orlune::test::ui;

constexpr int kReso1 = 9;
constexpr int kLfo1 = 1, kLfo2 = 2, kVelocity = 13;
const Colour lfo1Colour (0xffff4500);

// How much of `ink` a painted pixel holds over what lay under it: the alpha a at which `under`
// overlaid with ink at a comes nearest to `painted`; -1 when no alpha explains the pixel (some
// other colour was drawn there).
float inkAlpha (Colour painted, Colour under, Colour ink)
{
    const float p[] = {painted.getFloatRed(), painted.getFloatGreen(), painted.getFloatBlue()};
    const float u[] = {under.getFloatRed(), under.getFloatGreen(), under.getFloatBlue()};
    const float i[] = {ink.getFloatRed(), ink.getFloatGreen(), ink.getFloatBlue()};
    float dot = 0.0f, norm = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        dot += (p[c] - u[c]) * (i[c] - u[c]);
        norm += (i[c] - u[c]) * (i[c] - u[c]);
    }
    if (norm < 1.0e-4f)
        return -1.0f;
    const float a = juce::jlimit (0.0f, 1.0f, dot / norm);
    for (int c = 0; c < 3; ++c)
        if (std::abs (u[c] + a * (i[c] - u[c]) - p[c]) > 10.0f / 255.0f)
            return -1.0f;
    return a;
}

float inkAt (const juce::Image& painted, const juce::Image& under, juce::Point<float> at, Colour ink)
{
    const int x = (int)std::floor (at.x), y = (int)std::floor (at.y);
    return inkAlpha (painted.getPixelAt (x, y), under.getPixelAt (x, y), ink);
}

class KnobRoutes : public KnobRouteFixture
{
};

//==============================================================================
TEST_F (KnobRoutes, RingsFollowTheKnobsSizeAndItsTextBox)
{
    struct Case
    {
        int w, h, textBox;
        float arc, track, gap, pitch;
        juce::Point<float> centre;
        juce::Rectangle<float> ring0;
        int ringsDrawn;
    };
    const Case cases[] = {
        {54, 54, 0, 2.0f, 1.0f, 1.5f, 3.5f, {27.0f, 27.0f}, {7.0f, 7.0f, 40.0f, 40.0f}, 5},
        {50, 70, 20, 2.0f, 1.0f, 1.5f, 3.5f, {25.0f, 24.75f}, {7.25f, 7.0f, 35.5f, 35.5f}, 4},
        {100, 100, 0, 4.0f, 1.6f, 2.15f, 6.15f, {50.0f, 50.0f}, {7.0f, 7.0f, 86.0f, 86.0f}, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        auto& knob = addKnob (kReso1, {}, {0, 0, c.w, c.h});
        if (c.textBox > 0)
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 50, c.textBox);
        const auto g = knob.getModulationAdornmentGeometry();
        EXPECT_FLOAT_EQ (g.arcThickness, c.arc);
        EXPECT_FLOAT_EQ (g.trackThickness, c.track);
        EXPECT_FLOAT_EQ (g.ringGap, c.gap);
        EXPECT_FLOAT_EQ (g.ringPitch, c.pitch);
        EXPECT_EQ (g.centre, c.centre);
        EXPECT_EQ (g.ringBounds, c.ring0);
        EXPECT_EQ (g.bounds, juce::Rectangle<float> (0.0f, 0.0f, (float)c.w, (float)c.h));
        int drawn = 0;
        while (g.isRingDrawn (drawn))
            ++drawn;
        EXPECT_EQ (drawn, c.ringsDrawn);
        // The ring's top at twelve o'clock; rings below 0 and unusable layouts give the centre.
        EXPECT_EQ (g.getPointOnRing (0.0f, 0), juce::Point<float> (c.centre.x, c.ring0.getY()));
        EXPECT_EQ (g.getPointOnRing (1.0f, -1), c.centre);
    }

    const auto tiny = ModulationAdornmentGeometry::forKnob (0.5f, 30.0f, false, 0.0f);
    EXPECT_FALSE (tiny.isUsable());
    EXPECT_EQ (tiny.centre, juce::Point<float> (0.25f, 15.0f));
    EXPECT_TRUE (tiny.ringBounds.isEmpty());
    EXPECT_EQ (tiny.arcThickness, 0.0f);
    EXPECT_EQ (tiny.handleRadius, 4.0f);
    EXPECT_EQ (tiny.getPointOnRing (1.0f, 0), tiny.centre);
}

// Handles at the knob's value (depth 0): route 0's at (27, 7), route 1's 3.5 px further in.
TEST_F (KnobRoutes, AHandleIsHitWithinTenPixelsAndTheFirstRouteWins)
{
    auto& knob = addKnob (kReso1);
    EXPECT_EQ (knob.getModulationHandleAt ({27.0f, 7.0f}), -1) << "no routes, no handles";
    route (0, kLfo1, kReso1, 0.0f);
    route (1, kLfo2, kReso1, 0.0f);
    ASSERT_EQ (knob.activeModulations.size(), 2u);

    const std::pair<juce::Point<float>, int> cases[] = {
        {{27.0f, 7.0f}, 0},  {{27.0f, 17.0f}, 0}, // 10 px below route 0's handle
        {{27.0f, 10.5f}, 0},                      // on route 1's handle, but route 0's is near too
        {{27.0f, 19.0f}, 1},                      // 12 px from route 0's, 8.5 from route 1's
        {{37.1f, 10.5f}, -1}, {{16.9f, 7.0f}, -1}, // 10.1 px from either
    };
    for (const auto& [position, expected] : cases)
        EXPECT_EQ (knob.getModulationHandleAt (position), expected) << position.toString();

    // A deeper route's handle moves along its ring; at its old place route 1's is found.
    route (0, kLfo1, kReso1, 0.5f);
    EXPECT_EQ (knob.getModulationHandleAt (handleOf (knob, 0)), 0);
    EXPECT_EQ (knob.getModulationHandleAt ({27.0f, 7.0f}), 1);
}

// Routes on rings of 4 arc thicknesses or less are neither drawn nor hit: a 54 px knob has
// five rings.
TEST_F (KnobRoutes, ASixthRouteIsNeitherDrawnNorHit)
{
    auto& knob = addKnob (kReso1);
    const int sources[] = {1, 2, 3, 4, 5, 9};
    for (int slot = 0; slot < 5; ++slot)
        route (slot, sources[slot], kReso1, 0.2f * (float)slot - 0.4f);
    const auto five = paintKnob (knob);
    route (5, sources[5], kReso1, -0.9f);
    ASSERT_EQ (knob.activeModulations.size(), 6u);
    EXPECT_TRUE (sameImages (paintKnob (knob), five));

    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 54; ++x)
            ASSERT_LE (knob.getModulationHandleAt ({(float)x, (float)y}), 4) << x << ", " << y;
}

// An EQ field route moves its field along the field's own scale: frequency and Q
// logarithmically, gain, threshold and amount linearly; fields repeat every five selectors.
TEST_F (KnobRoutes, EqFieldsTravelAlongTheirOwnScales)
{
    const float nan = std::nanf ("");
    struct Case
    {
        int selector;
        float base, travel, reached;
    };
    const Case cases[] = {
        {1, 1000.0f, 0.5f, 4472.1f},   {6, 1000.0f, 0.5f, 4472.1f},  {1, 1000.0f, -1.0f, 20.0f},
        {1, 1000.0f, 2.0f, 20000.0f},  {2, 0.05f, -0.5f, 0.1f},      {2, 1.0f, 0.5f, 4.2426f},
        {3, 0.0f, 1.0f, 24.0f},        {3, 0.0f, -2.0f, -24.0f},     {3, 40.0f, 0.0f, 24.0f},
        {4, -30.0f, 0.0f, -30.0f},     {4, nan, 0.0f, -60.0f},       {4, nan, 0.5f, -30.0f},
        {5, 0.0f, 0.5f, 0.5f},         {5, 0.5f, nan, 0.5f},         {30, 0.0f, -0.5f, -0.5f},
        {0, 1234.0f, 0.5f, 1234.0f},   {31, 1234.0f, 0.5f, 1234.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ModulatableKnob::applyOrluneEQTargetTravel (c.selector, c.base, c.travel), c.reached,
                     std::abs (c.reached) * 1.0e-4f + 1.0e-5f)
            << c.selector << " from " << c.base << " by " << c.travel;
}

//==============================================================================
// A press on the handle and a drag of `up` pixels (negative: down) before the release; the
// depth the route's slot holds afterwards.
class KnobDepthDrag : public KnobRouteFixture
{
protected:
    float dragHandle (ModulatableKnob& knob, float up, bool shift)
    {
        const auto handle = handleOf (knob, 0);
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier |
                                       (shift ? juce::ModifierKeys::shiftModifier : 0));
        const juce::Point<float> to (handle.x, (float)juce::roundToInt (handle.y) - up);
        knob.mouseDown (dragEventAt (knob, handle, handle, mods));
        EXPECT_EQ (knob.grabbedHandle, 0);
        EXPECT_EQ (knob.activeReadoutKind, ModulatableKnob::ActiveReadoutKind::DepthDrag);
        knob.mouseDrag (dragEventAt (knob, to, handle, mods));
        knob.mouseUp (dragEventAt (knob, to, handle, mods));
        EXPECT_EQ (knob.grabbedHandle, -1);
        return routeValue (*processor, 0, "_DEPTH");
    }
};

TEST_F (KnobDepthDrag, TheHandlesShareOfTheRoomBecomesTheDepth)
{
    struct Case
    {
        const char* name;
        double value;
        float depth, up;
        bool shift;
        float stored;
    };
    const Case cases[] = {
        {"at the top, up", 1.0, 0.0f, 40.0f, false, 0.0f},
        {"at the top, down the whole travel", 1.0, 0.0f, -400.0f, false, -1.0f},
        {"half the room above", 0.5, 0.0f, 100.0f, false, 0.5f},
        {"from a depth, down", 0.5, 0.5f, -150.0f, false, -0.25f},
        {"within 0.02 of the top", 0.5, 0.0f, 197.0f, false, 1.0f},
        {"within 0.02 of the bottom", 0.5, 0.0f, -197.0f, false, -1.0f},
        {"just outside", 0.5, 0.0f, 192.0f, false, 0.96f},
        {"under 0.0005", 0.5, 0.0f, 0.08f, false, 0.0f},
        {"with Shift", 0.5, 0.0f, 40.0f, true, 0.02f},
        {"without", 0.5, 0.0f, 40.0f, false, 0.2f},
        {"at the bottom, down", 0.0, 0.0f, -40.0f, false, 0.0f},
    };
    auto& knob = addKnob (kReso1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        knob.setValue (c.value, juce::dontSendNotification);
        route (0, kLfo1, kReso1, c.depth);
        const float stored = dragHandle (knob, c.up, c.shift);
        if (c.stored == 0.0f || std::abs (c.stored) == 1.0f)
            EXPECT_EQ (stored, c.stored);
        else
            EXPECT_NEAR (stored, c.stored, 1.0e-4f);
        EXPECT_EQ (knob.getValue(), c.value) << "a depth drag leaves the value alone";
    }
}

// A pitch route (span 48 semitones of travel on a -48..48 knob) is written in whole
// semitones; Shift lets it take any depth, ten times finer. The depth parameter keeps what it
// is given at its 0.01 resolution.
TEST_F (KnobDepthDrag, SemitoneRoutesStepByWholeSemitonesUnlessShiftIsHeld)
{
    struct Written : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float normalised) override { depth = normalised * 2.0f - 1.0f; }
        void parameterGestureChanged (int, bool) override {}
        float depth = -99.0f;
    } written;
    auto& depthParameter = *processor->getValueTreeState().getParameter (routeId (0, "_DEPTH"));

    auto& knob = addKnob (2); // "Osc1 Pitch"
    knob.setRange (-48.0, 48.0);
    knob.setValue (0.0, juce::dontSendNotification);
    for (const float up : {13.0f, 37.0f, 101.0f, -59.0f})
    {
        SCOPED_TRACE (up);
        for (const bool shift : {false, true})
        {
            route (0, kLfo1, 2, 0.0f);
            depthParameter.addListener (&written);
            const float stored = dragHandle (knob, up, shift);
            depthParameter.removeListener (&written);
            const float travel = up / 400.0f * 2.0f * (shift ? 0.1f : 1.0f); // the handle's share of the room
            if (shift)
            {
                EXPECT_NEAR (written.depth, travel, 1.0e-5f);
            }
            else
            {
                const float semitones = written.depth * 48.0f;
                EXPECT_NEAR (semitones, std::round (travel * 48.0f), 1.0e-3f);
            }
            EXPECT_NEAR (stored, std::round (written.depth * 100.0f) / 100.0f, 1.0e-5f);
        }
    }
}

//==============================================================================
// 54 x 54 knobs for "Reso 1" at the middle of their travel, JUCE's default rotary angles.
class KnobRouteDrawing : public KnobRouteFixture
{
protected:
    // Along ring 0 of a 54 px knob at the proportion p.
    static juce::Point<float> onRing0 (float p)
    {
        const float angle = juce::MathConstants<float>::pi * (1.2f + 1.6f * p);
        return {27.0f + 20.0f * std::sin (angle), 27.0f - 20.0f * std::cos (angle)};
    }
};

TEST_F (KnobRouteDrawing, AnLfoRouteStrokesFromTheValueToItsHandle)
{
    for (const int destination : {kReso1, 2, 57, 124, 191})
    {
        SCOPED_TRACE (destination);
        for (int slot = 0; slot < 2; ++slot)
            processor->clearModulationRoute (slot);
        auto& knob = addKnob (destination);
        const auto bare = paintKnob (knob);
        route (0, kLfo1, destination, 0.5f);
        const auto painted = paintKnob (knob);

        // Any contract puts the handle three quarters along the travel.
        const auto handle = handleOf (knob, 0);
        EXPECT_NEAR (handle.x, 46.0f, 0.05f);
        EXPECT_NEAR (handle.y, 20.8f, 0.05f);
        EXPECT_GT (inkAt (painted, bare, handle, lfo1Colour), 0.85f) << "handle";
        for (const float p : {0.55f, 0.6f, 0.65f, 0.7f})
            EXPECT_GT (inkAt (painted, bare, onRing0 (p), lfo1Colour), 0.6f) << "depth arc at " << p;
        EXPECT_LT (inkAt (painted, bare, onRing0 (0.4f), lfo1Colour), 0.3f) << "only the track before the value";
        EXPECT_LT (inkAt (painted, bare, onRing0 (0.9f), lfo1Colour), 0.5f) << "no depth arc beyond the handle";
        window->removeChildComponent (&knob);
    }
}

// The window keeps its picture and redraws only what it is asked to: after the knob's own
// "Remove" the ring is gone from it before any tick or change message.
TEST_F (KnobRouteDrawing, RemovingARouteRedrawsTheKnobAtOnce)
{
    auto& knob = addKnob (kReso1);
    const auto bare = paintKnob (knob);
    route (0, kLfo1, kReso1, 0.5f);
    auto shown = orlune::test::ui::paintToImage (*window);
    ASSERT_GT (orlune::test::ui::largestChannelDifference (shown.getClippedImage (knob.getBounds()), bare), 60);

    window->clearRepaintedArea();
    knob.removeRoute (0);
    {
        juce::Graphics g (shown);
        for (const auto& area : window->getRepaintedArea())
        {
            const juce::Graphics::ScopedSaveState clipped (g);
            g.reduceClipRegion (area);
            window->paintEntireComponent (g, true);
        }
    }
    EXPECT_LE (orlune::test::ui::largestChannelDifference (shown.getClippedImage (knob.getBounds()), bare), 2);
}

TEST_F (KnobRouteDrawing, ABipolarLfoDrawsItsLowerBandInItsOwnColour)
{
    auto& knob = addKnob (kReso1);
    const auto bare = paintKnob (knob);
    route (0, kLfo1, kReso1, 0.5f);
    const auto unipolar = paintKnob (knob);
    setBipolar (1, true);
    const auto bipolar = paintKnob (knob);

    // Swinging -1..1 the band reaches below the value (0.25..0.5), in #ff36ceff at 0.3; a
    // unipolar LFO draws only its track there.
    const Colour lower (0xff36ceff);
    const auto below = onRing0 (0.375f);
    const float band = inkAt (bipolar, unipolar, below, lower);
    EXPECT_GT (band, 0.25f);
    EXPECT_LT (band, 0.55f);
    EXPECT_LT (inkAt (unipolar, bare, below, lower), 0.05f);
    EXPECT_LT (inkAt (bipolar, unipolar, onRing0 (0.15f), lower), 0.05f) << "the band ends at the swing's low end";
}

// Velocity has no live value here: its live dot stays at the value and its band is fainter.
TEST_F (KnobRouteDrawing, AVelocityRouteDrawsFainterAndItsLiveDotStaysAtTheValue)
{
    auto& knob = addKnob (kReso1);
    const auto bare = paintKnob (knob);
    const auto fringe = [&] (const juce::Image& painted, Colour ink)
    {
        // Pixels 21.6..22.4 px from the centre, beside the arc: only the band's outer glow.
        float sum = 0.0f;
        for (int y = 0; y < 54; ++y)
            for (int x = 0; x < 54; ++x)
            {
                const juce::Point<float> c ((float)x + 0.5f, (float)y + 0.5f);
                const float r = c.getDistanceFrom ({27.0f, 27.0f});
                const float angle = std::atan2 (c.x - 27.0f, 27.0f - c.y); // 0 at twelve o'clock
                if (r >= 21.6f && r <= 22.4f && angle > 0.25f && angle < 1.0f)
                    sum += juce::jmax (0.0f, inkAlpha (painted.getPixelAt (x, y), bare.getPixelAt (x, y), ink));
            }
        return sum;
    };

    route (0, kLfo1, kReso1, 0.5f);
    const float lfoFringe = fringe (paintKnob (knob), lfo1Colour);
    route (0, kVelocity, kReso1, 0.5f);
    const auto velocity = paintKnob (knob);
    const float velocityFringe = fringe (velocity, Colour (0xff00ff00));
    ASSERT_GT (lfoFringe, 0.2f);
    EXPECT_NEAR (velocityFringe / lfoFringe, 0.1f / 0.16f, 0.12f);

    const auto dot = Colour (0xff00ff00).brighter (0.2f);
    for (const auto& [x, y] : {std::pair (26, 6), std::pair (27, 7)})
        EXPECT_GT (inkAlpha (velocity.getPixelAt (x, y), bare.getPixelAt (x, y), dot), 0.7f) << x << ", " << y;
}

TEST_F (KnobRouteDrawing, AGrabbedHandleGrowsWithAThickerOutline)
{
    auto& knob = addKnob (kReso1);
    route (0, kLfo1, kReso1, 0.5f);
    const auto handle = handleOf (knob, 0);
    const auto outward = (handle - juce::Point<float> (27.0f, 27.0f)) / handle.getDistanceFrom ({27.0f, 27.0f});
    const auto resting = paintKnob (knob);
    knob.grabbedHandle = 0;
    const auto grabbed = paintKnob (knob);
    knob.grabbedHandle = -1;

    // Out from the handle's centre: 3 px lies on the grabbed handle's full-alpha fill, where the
    // resting one is fainter and has its inner ring; 5.5 and 6 px lie on the grabbed one's 1.6 px outline (the
    // theme's window colour, 4.75..6.35 px) and beyond the resting one (which ends at 4.55).
    const auto at = [&] (const juce::Image& image, float distance)
    {
        const auto p = handle + outward * distance;
        return image.getPixelAt ((int)p.x, (int)p.y);
    };
    EXPECT_EQ (colourDistance (at (grabbed, 3.0f), lfo1Colour), 0);
    EXPECT_GT (colourDistance (at (resting, 3.0f), lfo1Colour), 15) << "0.9 alpha and the inner ring at rest";
    const auto outline = knob.findColour (juce::ResizableWindow::backgroundColourId);
    for (const float distance : {5.5f, 6.0f})
    {
        SCOPED_TRACE (distance);
        EXPECT_EQ (at (resting, distance), Colour (backdrop));
        EXPECT_LT (colourDistance (at (grabbed, distance), outline), colourDistance (at (grabbed, distance), Colour (backdrop)));
    }
    EXPECT_EQ (at (grabbed, 7.5f), Colour (backdrop)) << "the glow stays inside the knob";
}

// With WRITE on and a note selected, a faint tick at the global value and an amber one at
// the note's value (or the running gesture's) sit under the knob face, and a lock adds a
// diamond. The face is (4.32, 4.32, 45.36, 45.36), so the bar runs at y = 51.68: the amber
// tick covers rows 49..53, the faint one rows 50..52 and the diamond (27, 52.68) +- 2.
TEST_F (KnobRouteDrawing, KeySealMarksShowTheSelectedNotesLock)
{
    using ORLUNE::KeySeal::LockMode;
    const auto target = [] (const char* id) { return ORLUNE::KeySeal::TargetRegistry::findByPersistentId (id)->id; };
    auto& controller = processor->getKeySealController();
    const auto setPlain = [this] (const char* id, float value)
    {
        auto& parameter = *processor->getValueTreeState().getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    };
    // Both parameters at 0.25, both locked on note 60 at 0.75; the sample start is dormant on
    // the virtual-analogue engine. A third knob's parameter is no lockable target. WRITE and
    // the locks are left as found even when a check fails.
    setPlain ("FILTER1_RESONANCE", 0.25f);
    setPlain ("OSC1_SAMPLE_START", 0.25f);
    setPlain ("OSC1_ENGINE_TYPE", 0.0f);
    ASSERT_TRUE (controller.clearAllLocks());
    ASSERT_TRUE (controller.setLock (60, target ("FILTER1_RESONANCE"), LockMode::Absolute, 0.75f));
    ASSERT_TRUE (controller.setLock (60, target ("OSC1_SAMPLE_START"), LockMode::Absolute, 0.75f));

    auto& knob = addKnob (kReso1, "FILTER1_RESONANCE");
    auto& dormant = addKnob (0, "OSC1_SAMPLE_START", {70, 10, 54, 54});
    auto& plain = addKnob (0, "MASTER_LEVEL", {130, 10, 54, 54});
    const auto bare = paintKnob (knob), bareDormant = paintKnob (dormant), barePlain = paintKnob (plain);
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    const juce::ScopeGuard leave{[&service, &controller]
                                 {
                                     service.disarm();
                                     controller.clearAllLocks();
                                 }};
    service.toggleWrite (nullptr);
    service.selectNoteFromUi (60);
    ASSERT_EQ (service.writeState, KeysealInteractionService::NoteSelected);

    struct Case
    {
        const char* name;
        ModulatableKnob* knob;
        const juce::Image* bareImage;
        bool unlock, gesture;
        int tickX;
        juce::uint32 tick;
        bool diamond;
    };
    const Case cases[] = {
        {"locked", &knob, &bare, false, false, 36, 0xe0f2ac40, true},
        // A dormant lock does not act: the note plays the global value, its tick dimmed.
        {"dormant", &dormant, &bareDormant, false, false, 18, 0x6bf2ac40, true},
        {"while a gesture runs", &knob, &bare, false, true, 27, 0xe0f2ac40, true},
        {"not locked: the note plays the global value", &knob, &bare, true, false, 18, 0xe0f2ac40, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.unlock)
        {
            ASSERT_TRUE (controller.removeLock (60, target ("FILTER1_RESONANCE")));
            service.refreshCaches (true);
        }
        c.knob->keySealGestureActive = c.gesture;
        c.knob->keySealGestureValue = 0.5f;
        const auto image = paintKnob (*c.knob);
        const auto& under = *c.bareImage;
        // At the global value the faint tick's top edge (from y = 49.68) lies under the note's.
        const auto faintEdge = juce::Colours::white.withAlpha ((juce::uint8)(0x57 * 0.32f));
        const auto tickBed = c.tickX == 18 ? under.getPixelAt (c.tickX, 49).overlaidWith (faintEdge)
                                           : under.getPixelAt (c.tickX, 49);
        EXPECT_TRUE (pixelMatches (image, c.tickX, 49, tickBed.overlaidWith (Colour (c.tick)), 2));
        if (c.tickX != 18) // the note's tick would cover the faint one
        {
            EXPECT_TRUE (pixelMatches (image, 18, 51,
                                       under.getPixelAt (18, 51).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8)0x57)),
                                       2))
                << "the global value";
        }
        const auto diamond = under.getPixelAt (26, 52).overlaidWith (Colour (0xb8f2ac40));
        EXPECT_EQ ((bool)pixelMatches (image, 26, 52, diamond, 2), c.diamond);
        c.knob->keySealGestureActive = false;
    }

    // Not a lockable target, or WRITE off: nothing.
    EXPECT_TRUE (sameImages (paintKnob (plain), barePlain));
    service.toggleWrite (nullptr);
    EXPECT_TRUE (sameImages (paintKnob (dormant), bareDormant));
}
} // namespace
