/*
 * Checks an orb's layout, look, glyph choice and drop handling by calling its methods and setting
 * its fields directly, and its outgoing drag by feeding pointer events to a real window. The
 * fixture tests work on a processor that outlives each orb, so a route written by a drop stays
 * until the teardown clears it. The drag test stands apart from the fixture and builds its own
 * processor, window and orb.
 */
#include "ui/modulation/DestOrbComponent.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

namespace orlune::test::destorb
{
class DestOrbComponentTest : public EditorTestFixture
{
protected:
    void TearDown() override
    {
        // Covers all 32 slots, including those a test filled by hand, because the drop test
        // expects slot 0 to be the lowest free one.
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
    }

    static DestOrbComponent makeOrb (int destId = 8, const char* code = "C1", const char* label = "Cutoff 1")
    {
        // The braced return builds the orb directly in the caller's variable, which matters
        // because a juce::Component can be neither copied nor moved.
        return {*processor, destId, code, label, juce::Colour (0xffff8800)};
    }
};

void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
}

TEST_F (DestOrbComponentTest, AFortyPixelOrbPlacesGemGlyphAndCode)
{
    const auto gem = DestOrbComponent::gemArea (40, 40);
    // A margin of 3 on each side leaves 40 - 6 = 34. The glyph is inset by 0.22 of that, 7.48, so
    // it starts at 3 + 7.48 = 10.48 and spans 34 - 14.96 = 19.04.
    expectRectNear (gem, {3.0f, 3.0f, 34.0f, 34.0f});
    expectRectNear (DestOrbComponent::glyphArea (gem), {10.48f, 10.48f, 19.04f, 19.04f});
    // (9.12, 9.12, 21.76, 21.76) to whole pixels.
    EXPECT_EQ (DestOrbComponent::codeArea (gem), juce::Rectangle<int> (9, 9, 22, 22));
    // An orb smaller than its two margins gets an empty gem, not a negative size: 4 - 6 and 2 - 6
    // both end at 0.
    EXPECT_EQ (DestOrbComponent::gemArea (4, 2), juce::Rectangle<float> (3.0f, 3.0f, 0.0f, 0.0f));
}

// The look by state over a whole pulse period: idle, highlighted (a source dragged over it)
// and routed, whether highlighted or not.
TEST_F (DestOrbComponentTest, TheLookFollowsHighlightAndRouteCount)
{
    auto orb = makeOrb();
    orb.setSize (40, 40);
    using State = DestOrbComponent::VisualState;
    struct Case
    {
        const char* name;
        bool dragOver;
        int routes;
        State state;
        float ringAlpha, ringThickness;
        bool spokes;
    };
    // A route outranks the highlight for the state and the ring's alpha, yet the highlight still
    // thickens a routed ring from 1.3 to 2.1.
    const Case cases[] = {
        {"idle", false, 0, State::Idle, 0.35f, 1.3f, false},
        {"hovered", true, 0, State::Hover, 0.82f, 2.1f, false},
        {"routed", false, 1, State::Routed, 0.98f, 1.3f, true},
        {"routed and hovered", true, 1, State::Routed, 0.98f, 2.1f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        orb.isDragOver = c.dragOver;
        orb.routeCount = c.routes;
        orb.updateVisualState();
        // The time is an argument, so no clock is needed: steps of 0.37 s give 25 samples, from 0
        // to 8.88 s.
        for (double seconds = 0.0; seconds < 9.0; seconds += 0.37)
        {
            const auto look = orb.computeLook (seconds);
            EXPECT_EQ (look.state, c.state);
            EXPECT_FLOAT_EQ (look.ringAlpha, c.ringAlpha);
            EXPECT_FLOAT_EQ (look.ringThickness, c.ringThickness);
            EXPECT_EQ (look.spokes, c.spokes);
            // Without a route the body's alpha may swing by 0.025 around 0.24 while the glyph
            // stays constant; with one the glyph's intensity may swing between 0.85 and 1.
            if (c.routes == 0)
            {
                EXPECT_GE (look.bodyAlpha, 0.215f);
                EXPECT_LE (look.bodyAlpha, 0.265f);
                EXPECT_FLOAT_EQ (look.glyphIntensity, c.dragOver ? 0.88f : 0.24f);
            }
            else
            {
                EXPECT_FLOAT_EQ (look.spokeThickness, 1.5f);
                EXPECT_EQ (look.spokeAlpha, 0x52);
                EXPECT_GE (look.glyphIntensity, 0.85f);
                EXPECT_LE (look.glyphIntensity, 1.0f);
            }
        }
    }
}

TEST_F (DestOrbComponentTest, TheGlyphComesFromTheFirstMatchingNameRule)
{
    using Glyph = OrluneIconography::GlyphArchetype;
    // Names that could suit two glyphs pin the order of the rules: Osc1 Level is a wave, not a
    // level, and Delay Feedback is fbk, not time.
    const std::tuple<const char*, const char*, Glyph> cases[] = {
        {"L1", "Osc1 Level", Glyph::wave},      {"P1", "Osc1 Pitch", Glyph::wave},
        {"R1", "Resonance 1", Glyph::curve},    {"TS", "Time Scale", Glyph::time},
        {"AA", "Amp Attack", Glyph::time},      {"DF", "Delay Feedback", Glyph::fbk},
        {"AS", "Amp Sustain", Glyph::level},    {"DD", "Dist Drive", Glyph::generic},
        {"HI", "EQ High", Glyph::generic},      {"FM", "FM Amount", Glyph::generic},
        {"M1", "Macro 1", Glyph::macro},
    };
    for (const auto& [code, label, glyph] : cases)
        EXPECT_EQ (DestOrbComponent::chooseGlyph (code, label), glyph) << code << " " << label;
}

// A dropped source id routes it to the orb's destination in the lowest free slot; anything
// but an int is refused, and a full matrix takes nothing.
TEST_F (DestOrbComponentTest, ADroppedSourceAsksForARoute)
{
    auto orb = makeOrb();
    orb.setSize (40, 40);
    juce::Component source;
    const auto details = [&source] (juce::var description)
    { return juce::DragAndDropTarget::SourceDetails (description, &source, {20, 20}); };

    EXPECT_FALSE (orb.isInterestedInDragSource (details ("LFO1")));
    EXPECT_FALSE (orb.isInterestedInDragSource (details (juce::var (new juce::DynamicObject()))));
    ASSERT_TRUE (orb.isInterestedInDragSource (details (1)));

    orb.itemDragEnter (details (1));
    EXPECT_TRUE (orb.isDragOver);
    // No itemDragExit comes before the drop, so the drop itself has to end the highlight.
    orb.itemDropped (details (1));
    EXPECT_FALSE (orb.isDragOver);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 0, "_SRC"), 1.0f);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 0, "_DST"), 8.0f);
    EXPECT_NEAR (orlune::test::ui::routeValue (*processor, 0, "_DEPTH"), 0.0f, 1.0e-3f);
    EXPECT_EQ ((int)orlune::test::ui::routeProperty (*processor, 0, "_LANE"), -1);

    // Slot 0 still holds the route dropped above, so filling 1 to 31 occupies the whole matrix.
    // None of them uses source 3, so overwriting one would show in the description.
    for (int slot = 1; slot < 32; ++slot)
        orlune::test::ui::setRoute (*processor, slot, 2, 9);
    const auto before = orlune::test::ui::describeRouteSlots (*processor);
    orb.itemDropped (details (3));
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);
}

//==============================================================================
// Pointer events fed to a container window, as a mouse would send them.
class DestOrbPointerFeed
{
public:
    // The peer is read once, here, so the window has to be on the desktop already; otherwise the
    // pointer is null, which the test rules out before it sends anything.
    explicit DestOrbPointerFeed (juce::Component& window)
        : peer (window.getPeer())
    {
    }

    void press (juce::Point<float> at) { send (at, juce::ModifierKeys::leftButtonModifier); }
    // Sends the same buttons as a press: JUCE compares them with the previous event, so a button
    // that was already down makes this a drag.
    void moveHeld (juce::Point<float> at) { send (at, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Point<float> at) { send (at, 0); }

    juce::ComponentPeer* const peer;

private:
    void send (juce::Point<float> at, int buttons)
    {
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};

// Window and drag container in one, because a JUCE component starts its drag through a container
// among its parents, and the orb is a child of this window.
class DestOrbContainerWindow final : public orlune::test::ui::HeadlessWindow, public juce::DragAndDropContainer
{
public:
    DestOrbContainerWindow()
    {
        orlune::test::ui::ignoreXErrorsOnABareServer();
        setBounds (0, 0, 200, 100);
        addToDesktop (0);
        setVisible (true);
    }

    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override
    {
        started.push_back (details.description);
    }

    std::vector<juce::var> started;
};

// Three pixels from the press start nothing; four start the drag of the destination object.
TEST (DestOrbDrag, FourPixelsStartTheDragOfTheDestination)
{
    MirewhelpAudioProcessor processor;
    DestOrbContainerWindow window;
    DestOrbComponent orb (processor, 112, "M1", "Macro 1", juce::Colour (0xffaa00ff));
    orb.setBounds (20, 20, 40, 40);
    window.addAndMakeVisible (orb);
    DestOrbPointerFeed pointer (window);
    ASSERT_NE (pointer.peer, nullptr);

    pointer.press ({40.0f, 40.0f});
    pointer.moveHeld ({43.0f, 40.0f});
    EXPECT_TRUE (window.started.empty());
    EXPECT_FALSE (orb.dragStarted);
    // Only 1 pixel past the previous event but 44 - 40 = 4 from the press, so the distance has to
    // be measured from the press.
    pointer.moveHeld ({44.0f, 40.0f});
    ASSERT_EQ (window.started.size(), 1u);
    const auto& description = window.started.front();
    ASSERT_NE (description.getDynamicObject(), nullptr);
    EXPECT_EQ (description["kind"].toString(), "destination");
    // The cast in the next check would also turn a string into a number, so the type is tested
    // separately.
    EXPECT_TRUE (description["destId"].isInt());
    EXPECT_EQ ((int)description["destId"], 112);
    EXPECT_EQ (orb.visualState, DestOrbComponent::VisualState::Dragging);
    pointer.moveHeld ({60.0f, 40.0f});
    EXPECT_EQ (window.started.size(), 1u) << "one drag per press";
    pointer.release ({60.0f, 40.0f});
    EXPECT_FALSE (orb.dragStarted);
    EXPECT_NE (orb.visualState, DestOrbComponent::VisualState::Dragging);
}
} // namespace orlune::test::destorb
