#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQOwnershipState.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

// The sound as the host would save it now.
juce::ValueTree savedSound (MirewhelpAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int)blob.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Pointer events fed to a window's peer as a mouse with its left button would send them.
class RackPointerFeed
{
public:
    explicit RackPointerFeed (juce::Component& window)
        : peer (window.getPeer())
    {
    }

    void press (juce::Point<float> at) { send (at, juce::ModifierKeys::leftButtonModifier); }
    void moveHeld (juce::Point<float> at) { send (at, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Point<float> at) { send (at, 0); }

private:
    void send (juce::Point<float> at, int buttons)
    {
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::ComponentPeer* const peer;
    juce::int64 time = juce::Time::currentTimeMillis();
};
// The editor as the app shows it, on its FX page, in a window fed pointer events.
struct ShownFxPage
{
    ShownFxPage()
        : editor (dynamic_cast<Editor*> (processor.createEditor()))
    {
        if (editor == nullptr)
            return;
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        editor->setPage (3);
    }

    ~ShownFxPage()
    {
        if (editor != nullptr)
            window.removeChildComponent (editor.get());
    }

    MirewhelpAudioProcessor processor;
    std::unique_ptr<Editor> editor;
    orlune::test::ui::HeadlessWindow window;
};
} // namespace

// A bay click adds its module as one undo step: its card shows at once, the header's undo
// button lights, and the saved sound holds the chain as shown (a dynamic EQ with its owner).
// A click on a card's B is one more step. Undo takes each edit back out of the rack, the
// cards and the saved sound again.
TEST (ZuzorudivPanel, ABayClickIsOneUndoStepShownAsACardAndSaved)
{
    ShownFxPage page;
    ASSERT_NE (page.editor, nullptr);
    auto& processor = page.processor;
    auto& editor = page.editor;
    auto& window = page.window;
    auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    ASSERT_TRUE (rack.isShowing());
    rack.setBounds (0, 0, 1060, 670);
    // A press and release on the bay card as the user gives them, with the bay scrolled to it.
    const auto click = [&rack, &window] (Zuzorudiv::ModuleType type)
    {
        for (auto& card : rack.bayCards)
            if (card->type == type)
            {
                rack.bayViewport.setViewPosition (0, card->getY() - 10);
                const auto centre = window.getLocalPoint (card.get(), card->getLocalBounds().getCentre());
                ASSERT_EQ (window.getComponentAt (centre), card.get()) << card->name;
                window.clickAt (centre.toFloat());
                return;
            }
        FAIL() << "no bay card for the type";
    };
    const auto steps = processor.soundState().undoHistory().getUndoStack().size();
    ASSERT_TRUE (orlune::test::mirrorOf (*processor.getZuzorudivEngine()).empty());
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->undoButton.isEnabled());

    click (Zuzorudiv::Delay);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 1);
    const std::vector<orlune::test::RackEntry> delayOnly{{"Delay", 0, false}};
    EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), delayOnly);
    EXPECT_EQ (orlune::test::slotsOf (savedSound (processor)), delayOnly);
    EXPECT_EQ (orlune::test::slotsOf (processor.getValueTreeState().state), delayOnly)
        << "the panel keeps the live chain too";
    ASSERT_EQ (orlune::test::ui::cardIdsOf (rack), orlune::test::ui::engineIdsOf (processor));
    const auto& card = *rack.cards[0];
    EXPECT_EQ (card.moduleType, Zuzorudiv::Delay);
    EXPECT_TRUE (card.isShowing());
    EXPECT_EQ (card.getParentComponent(), &rack.chainContainer);
    EXPECT_EQ (card.getBounds().withHeight (0), juce::Rectangle<int> (10, 10, 220, 0));
    processor.sendSynchronousChangeMessage();
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->undoButton.isEnabled());

    click (Zuzorudiv::OrluneEQ);
    click (Zuzorudiv::Reverb);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 3);
    const std::vector<orlune::test::RackEntry> three{{"Delay", 0, false}, {"OrluneEQ", 1, false}, {"Reverb", 2, false}};
    EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), three);
    const auto saved = savedSound (processor);
    EXPECT_EQ (orlune::test::slotsOf (saved), three);
    const auto owner = saved.getChildWithName ("ZuzorudivChain").getChild (1)["oeqInstanceId"].toString();
    Orlune::OrluneEQOwnershipState::OwnerLocation location;
    EXPECT_TRUE (Orlune::OrluneEQOwnershipState::resolveUniqueOwner (saved, owner, location)) << owner;
    EXPECT_EQ (location.lane, 1);
    ASSERT_EQ (orlune::test::ui::cardIdsOf (rack), orlune::test::ui::engineIdsOf (processor));
    EXPECT_EQ (rack.cards[2]->getX(), 10 + 2 * 230);

    // B on the reverb's card, pressed where it shows.
    rack.chainViewport.setViewPosition (rack.cards[2]->getX() - 10, 0);
    auto& bypass = rack.cards[2]->modulePanel->bypassButton;
    const auto onB = window.getLocalPoint (&bypass, bypass.getLocalBounds().getCentre());
    ASSERT_EQ (window.getComponentAt (onB), &bypass);
    window.clickAt (onB.toFloat());
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return bypass.getToggleState(); }));
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 4);
    const std::vector<orlune::test::RackEntry> reverbBypassed{
        {"Delay", 0, false}, {"OrluneEQ", 1, false}, {"Reverb", 2, true}};
    EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), reverbBypassed);
    EXPECT_EQ (orlune::test::slotsOf (savedSound (processor)), reverbBypassed);
    processor.sendSynchronousChangeMessage();
    EXPECT_TRUE (rack.cards[2]->modulePanel->bypassButton.getToggleState()) << "the cards match: nothing is rebuilt";

    // Undo: the bypass, then each added module, last first.
    const std::vector<std::vector<orlune::test::RackEntry>> afterUndo{
        three, {{"Delay", 0, false}, {"OrluneEQ", 1, false}}, delayOnly, {}};
    for (const auto& expected : afterUndo)
    {
        processor.soundState().undoHistory().undo();
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); }));
        processor.sendSynchronousChangeMessage();
        EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), expected);
        EXPECT_EQ (orlune::test::slotsOf (savedSound (processor)), expected);
        EXPECT_EQ (orlune::test::ui::cardIdsOf (rack), orlune::test::ui::engineIdsOf (processor));
    }
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps);
}

// A bay card pressed and moved 3 px is still no drag; at 4 px it drags its type, and
// released over the chain the module is inserted there as one step. A card's grip dragged
// onto another card's left half moves it there.
TEST (ZuzorudivPanel, BayCardsAndCardGripsDragIntoTheChain)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    ShownFxPage page;
    ASSERT_NE (page.editor, nullptr);
    auto& processor = page.processor;
    auto& editor = page.editor;
    auto& window = page.window;
    auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    ASSERT_TRUE (rack.isShowing());
    orlune::test::ui::clickBayCard (rack, Zuzorudiv::Reverb);
    orlune::test::ui::clickBayCard (rack, Zuzorudiv::Chorus);
    rack.cardAnimator.cancelAllAnimations (true);
    const auto steps = processor.soundState().undoHistory().getUndoStack().size();

    auto& delay = *rack.bayCards[2];
    ASSERT_EQ (delay.type, Zuzorudiv::Delay);
    const auto from = window.getLocalPoint (&delay, delay.getLocalBounds().getCentre().toFloat());
    RackPointerFeed pointer (window);
    pointer.press (from);
    pointer.moveHeld (from + juce::Point<float> (3.0f, 0.0f));
    EXPECT_FALSE (rack.isDragAndDropActive());
    pointer.moveHeld (from + juce::Point<float> (4.0f, 0.0f));
    ASSERT_TRUE (rack.isDragAndDropActive());
    EXPECT_EQ (rack.getCurrentDragDescription().toString(), "ZUZORUDIV_MODULE:Delay");

    // Released over the chorus's left half: the delay goes between the two.
    const auto& chorus = *rack.cards[1];
    const auto onChorus = window.getLocalPoint (&chorus, juce::Point<float> (40.0f, 200.0f));
    pointer.moveHeld (onChorus);
    pointer.moveHeld (onChorus + juce::Point<float> (1.0f, 0.0f));
    pointer.release (onChorus + juce::Point<float> (1.0f, 0.0f));
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return rack.cards.size() == 3 && !rack.isDragAndDropActive(); }));
    EXPECT_EQ (rack.cards[1]->moduleType, Zuzorudiv::Delay);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_EQ (orlune::test::ui::cardIdsOf (rack), orlune::test::ui::engineIdsOf (processor));
    rack.cardAnimator.cancelAllAnimations (true);

    // The reverb's grip dragged onto the chorus's left half: reverb, delay, chorus becomes
    // delay, reverb, chorus.
    auto& reverb = *rack.cards[0];
    const auto grip =
        window.getLocalPoint (&reverb, reverb.modulePanel->getHeaderGeometry().handleZone.getCentre().toFloat());
    pointer.press (grip);
    pointer.moveHeld (grip + juce::Point<float> (6.0f, 0.0f));
    ASSERT_TRUE (rack.isDragAndDropActive());
    EXPECT_EQ (rack.draggedCard, &reverb);
    const auto onChorusAgain = window.getLocalPoint (rack.cards[2], juce::Point<float> (40.0f, 200.0f));
    pointer.moveHeld (onChorusAgain);
    pointer.moveHeld (onChorusAgain + juce::Point<float> (1.0f, 0.0f));
    pointer.release (onChorusAgain + juce::Point<float> (1.0f, 0.0f));
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !rack.isDragAndDropActive(); }));
    EXPECT_EQ (rack.cards[1], &reverb);
    EXPECT_EQ (rack.cards[0]->moduleType, Zuzorudiv::Delay);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 2);
    EXPECT_EQ (orlune::test::ui::cardIdsOf (rack), orlune::test::ui::engineIdsOf (processor));

    // X clicked where it shows takes the card (and its button) away.
    rack.cardAnimator.cancelAllAnimations (true);
    auto& remove = rack.cards[1]->modulePanel->removeButton;
    const auto onX = window.getLocalPoint (&remove, remove.getLocalBounds().getCentre().toFloat());
    ASSERT_EQ (window.getComponentAt (onX.roundToInt()), &remove);
    window.clickAt (onX);
    ASSERT_EQ (rack.cards.size(), 2);
    EXPECT_EQ (rack.cards[1]->moduleType, Zuzorudiv::Chorus);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 3);
}
