#include "processor/PluginProcessor.h"
#include "ui/master/MasterMacroOverlay.h"
#include "support/MessagePump.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace orlune::test::macrodrag
{
// A window that is a drag-and-drop container, as the editor is, noting the drags it starts.
class DragContainerWindow final : public orlune::test::ui::HeadlessWindow, public juce::DragAndDropContainer
{
public:
    DragContainerWindow()
    {
        // A drag to other windows puts its picture on the desktop as a window of its own.
        orlune::test::ui::ignoreXErrorsOnABareServer();
        setBounds (0, 0, 300, 700);
        addToDesktop (0);
        setVisible (true);
    }

    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override
    {
        started.push_back (details.description);
        startedBy = details.sourceComponent.get();
    }

    std::vector<juce::var> started;
    juce::Component* startedBy = nullptr;
};

void sendPointer (juce::ComponentPeer& peer, juce::Point<float> at, bool held)
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 20;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys (held ? juce::ModifierKeys::leftButtonModifier : 0),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

// Pressing the badge of the second orb and moving drags the macro as source 17 with its
// 15 x 15 dot; the value stays where it was.
TEST (MacroOrbDrag, TheBadgeDragsTheMacroAsItsModulationSource)
{
    auto processor = std::make_unique<MirewhelpAudioProcessor>();
    auto* parameter = processor->getValueTreeState().getParameter ("MACRO2");
    parameter->setValueNotifyingHost (0.4f);
    DragContainerWindow window;
    auto strip = std::make_unique<MasterMacroOverlay> (*processor);
    strip->setBounds (0, 0, 154, 665);
    window.addAndMakeVisible (*strip);
    auto& orb = *strip->orbs[1];
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto badge = orb.geometry().badge.getCentre() + orb.getPosition().toFloat();
    sendPointer (*peer, badge, false);
    sendPointer (*peer, badge, true);
    EXPECT_TRUE (orb.sourceDragPending);
    sendPointer (*peer, badge.translated (30.0f, 10.0f), true);
    ASSERT_TRUE (window.isDragAndDropActive());
    EXPECT_FALSE (orb.sourceDragPending);
    ASSERT_EQ (window.started.size(), 1u);
    EXPECT_TRUE (window.started[0].isInt());
    EXPECT_EQ ((int)window.started[0], 17);
    EXPECT_EQ (window.startedBy, &orb);

    bool pictureOfTheDot = false;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->getWidth() == 15 && c->getHeight() == 15)
            pictureOfTheDot = true;
    EXPECT_TRUE (pictureOfTheDot);

    sendPointer (*peer, badge.translated (60.0f, 10.0f), false);
    // The picture fades out on the container's own timer before the drag counts as over.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !window.isDragAndDropActive(); }));
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.4f);
    window.removeChildComponent (strip.get());
}
} // namespace orlune::test::macrodrag
