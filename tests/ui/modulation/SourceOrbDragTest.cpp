#include "ui/modulation/SimpleSourceOrb.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SmallParameterTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlune::test::orbdrag
{
// Feeds pointer events to a window's peer as a mouse would send them.
class PointerFeed
{
public:
    explicit PointerFeed (juce::Component& window)
        : peer (window.getPeer())
    {
    }

    void press (juce::Point<float> at) { send (at, juce::ModifierKeys::leftButtonModifier); }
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

// A window that is a drag-and-drop container, as the editor is, with a drop target at its
// right that records what it receives.
class ContainerWindow final : public orlune::test::ui::HeadlessWindow, public juce::DragAndDropContainer
{
public:
    struct Target final : juce::Component, juce::DragAndDropTarget
    {
        bool isInterestedInDragSource (const SourceDetails&) override { return true; }
        void itemDropped (const SourceDetails& details) override { received.push_back (details.description); }
        std::vector<juce::var> received;
    };

    ContainerWindow()
    {
        // A drag sets the mouse cursor on the window, which has no native window here.
        orlune::test::ui::ignoreXErrorsOnABareServer();
        setBounds (0, 0, 200, 100);
        addAndMakeVisible (target);
        target.setBounds (120, 0, 80, 100);
        addToDesktop (0);
        setVisible (true);
    }

    Target target;
};

// A press in the centre starts the drag once the pointer is more than 3 px away, rounded to
// whole pixels; the description is the bare source id.
TEST (SourceOrbDrag, TheCentreStartsADragOfTheSourceIdPastThreePixels)
{
    orlune::test::ui::SmallParameterTree tree;
    ContainerWindow window;
    SimpleSourceOrb orb (tree.parameters, 25, juce::Colour (0xff00aeef), "MW");
    orb.setBounds (20, 20, 40, 40);
    window.addAndMakeVisible (orb);
    PointerFeed pointer (window);
    ASSERT_NE (pointer.peer, nullptr);

    const juce::Point<float> centre{40.0f, 40.0f};
    pointer.press (centre);
    EXPECT_TRUE (orb.dragArmed);
    pointer.moveHeld (centre.translated (0.0f, 3.4f));
    EXPECT_FALSE (window.isDragAndDropActive());
    EXPECT_TRUE (orb.dragArmed);
    pointer.moveHeld (centre.translated (0.0f, 3.6f));
    ASSERT_TRUE (window.isDragAndDropActive());
    EXPECT_FALSE (orb.dragArmed);

    const auto description = window.getCurrentDragDescription();
    EXPECT_TRUE (description.isInt());
    EXPECT_EQ ((int)description, 25);
    EXPECT_FALSE (description.isObject() || description.isString());

    pointer.moveHeld ({150.0f, 50.0f});
    pointer.release ({150.0f, 50.0f});
    ASSERT_EQ (window.target.received.size(), 1u);
    EXPECT_TRUE (window.target.received[0].isInt());
    EXPECT_EQ ((int)window.target.received[0], 25);
    window.removeChildComponent (&orb);
}

// A press in the ring of an orb without value does not arm a drag.
TEST (SourceOrbDrag, TheRingOfASimpleOrbStartsNoDrag)
{
    orlune::test::ui::SmallParameterTree tree;
    ContainerWindow window;
    SimpleSourceOrb orb (tree.parameters, 13, juce::Colours::lime, "VEL");
    orb.setBounds (20, 20, 40, 40);
    window.addAndMakeVisible (orb);
    PointerFeed pointer (window);
    pointer.press ({40.0f, 25.0f});
    pointer.moveHeld ({40.0f, 60.0f});
    EXPECT_FALSE (window.isDragAndDropActive());
    pointer.release ({40.0f, 60.0f});
    EXPECT_TRUE (window.target.received.empty());
    window.removeChildComponent (&orb);
}

class SourceOrbDragEditorTest : public EditorTestFixture
{
};

// LFO 1's orb of the filter page's dock, dragged onto filter A's cutoff knob through the
// editor's container, makes a route from LFO 1 to that cutoff.
TEST_F (SourceOrbDragEditorTest, AnOrbDroppedOnAKnobMakesARoute)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    orlune::test::ui::ignoreXErrorsOnABareServer();
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1800, 1200);
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    PluginEditorTestAccess::openAdvancedFilter (*editor);
    auto& page = *PluginEditorTestAccess::advancedFilterPanel (*editor);
    ASSERT_TRUE (page.isShowing());

    const auto routeFromLfo1 = []
    {
        for (int n = 1; n <= 32; ++n)
            if (valueOf (("MOD" + juce::String (n) + "_SRC").toRawUTF8()) == 1.0f)
                return n;
        return 0;
    };
    ASSERT_EQ (routeFromLfo1(), 0);

    auto& orb = *page.sourceOrbs[0];
    ASSERT_EQ (orb.sourceId, 1);
    auto& knob = *page.filterACutoffKnob;
    const auto from = window.getLocalPoint (&orb, orb.getLocalBounds().getCentre().toFloat());
    const auto to = window.getLocalPoint (&knob, knob.getLocalBounds().getCentre().toFloat());

    PointerFeed pointer (window);
    pointer.press (from);
    pointer.moveHeld (from.translated (0.0f, -10.0f));
    ASSERT_TRUE (editor->isDragAndDropActive());
    EXPECT_EQ ((int)editor->getCurrentDragDescription(), 1);
    pointer.moveHeld (to);
    pointer.release (to);

    const int slot = routeFromLfo1();
    ASSERT_GT (slot, 0);
    EXPECT_EQ (valueOf (("MOD" + juce::String (slot) + "_DST").toRawUTF8()), 8.0f) << "Filter A cutoff";
    processor->clearModulationRoute (slot - 1);
    window.removeChildComponent (editor.get());
}
} // namespace orlune::test::orbdrag
