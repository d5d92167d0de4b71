/*
 * Picks one panel class by module type in the constructor and wires that panel's callbacks to the
 * card's own std::function members, which the rack fills in afterwards. Mouse events from the
 * panel and its controls arrive through a nested listener, so the handlers first convert each
 * position to card coordinates. A press inside the grip arms a drag, enough movement fires
 * onDragStarted, and a release or exit disarms it. A card without a panel stays inert, which is
 * why the methods test modulePanel before using it.
 */
#include "ui/fx/rack/FXModuleComponent.h"

#include "dsp/fx/ModularFXEngine.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/fx/chorus/ZuzorudivChorusPanel.h"
#include "ui/fx/delay/ZuzorudivDelayPanel.h"
#include "ui/fx/distortion/ZuzorudivDistortionPanel.h"
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"
#include "ui/fx/eq/ZuzorudivEQPanel.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/fx/parallax/ZuzorudivParallaxPanel.h"
#include "ui/fx/phaser/ZuzorudivPhaserPanel.h"
#include "ui/fx/prism/ZuzorudivPrismPanel.h"
#include "ui/fx/rerarera/ZuzorudivRerareraPanel.h"
#include "ui/fx/reverb/ZuzorudivReverbPanel.h"

namespace Zuzorudiv
{
namespace
{
// In pixels, compared with the distance after truncation to int: a move by (3, 4) is exactly 5 and
// starts a drag, while (4, 2) is about 4.47, becomes 4 and does not.
constexpr int kDragThreshold = 5;
} // namespace

// The panels receive the attachment lists by reference. The lists are declared after modulePanel,
// but the panel is only created in the body, when all members already exist.
FXModuleComponent::FXModuleComponent (ZuzorudivPanel& rack, MirewhelpAudioProcessorEditor& editor,
                                      MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                                      ModularFXEngine* rackEngine, int moduleLane, ModuleType type)
    : rackPanel (rack)
    , moduleType (type)
    , lane (moduleLane)
    , engine (rackEngine)
{
    // The panel of the module's type; none for Unknown.
    if (type == OrluneEQ)
        modulePanel = std::make_unique<ZuzorudivOrluneEQPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                                comboBoxAttachments, buttonAttachments);
    else if (type == Distortion)
        modulePanel = std::make_unique<ZuzorudivDistortionPanel> (editor, parameters, lane, sliderAttachments,
                                                                  comboBoxAttachments, buttonAttachments);
    else if (type == Reverb)
        modulePanel = std::make_unique<ZuzorudivReverbPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                              comboBoxAttachments, buttonAttachments);
    else if (type == Prism)
        modulePanel = std::make_unique<ZuzorudivPrismPanel> (editor, processor, parameters, lane);
    else if (type == Dynamics)
        modulePanel = std::make_unique<ZuzorudivDynamicsPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                                comboBoxAttachments, buttonAttachments);
    else if (type == Parallax)
        modulePanel = std::make_unique<ZuzorudivParallaxPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                                comboBoxAttachments, buttonAttachments);
    else if (type == Rerarera)
        modulePanel = std::make_unique<ZuzorudivRerareraPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                                comboBoxAttachments, buttonAttachments);
    else if (type == Delay)
        modulePanel = std::make_unique<ZuzorudivDelayPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                             comboBoxAttachments, buttonAttachments);
    else if (type == Chorus)
        modulePanel = std::make_unique<ZuzorudivChorusPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                              comboBoxAttachments, buttonAttachments);
    else if (type == EQ)
        modulePanel = std::make_unique<ZuzorudivEQPanel> (editor, parameters, lane, sliderAttachments, comboBoxAttachments,
                                                          buttonAttachments);
    else if (type == Phaser)
        modulePanel = std::make_unique<ZuzorudivPhaserPanel> (editor, processor, parameters, lane, sliderAttachments,
                                                              comboBoxAttachments, buttonAttachments);
    // Without a panel there is nothing to listen to or wire up, so the callbacks below are never
    // installed.
    if (modulePanel == nullptr)
        return;
    addAndMakeVisible (*modulePanel);
    // Presses and moves over the panel and its controls reach the grip tracking here.
    addMouseListener (this, true);

    // The panel passes itself as the argument, but the rack works with cards, so the argument is
    // dropped and this card is reported instead.
    modulePanel->onFocusClicked = [this] (ZuzorudivFXModuleBase*)
    {
        if (onFocusRequested)
            onFocusRequested (this);
    };
    modulePanel->onRemoveClicked = [this] (ZuzorudivFXModuleBase*)
    {
        if (onRemoveRequested)
            onRemoveRequested (this);
    };
    // moduleId is still empty while this lambda is created. It is read at click time, after the
    // rack has set it. The parameters are captured by reference and must outlive the panel.
    modulePanel->onBypassToggled = [this, &parameters] (bool bypassed)
    {
        // The rack's bypass and the chain the rack stores are one step.
        const orlune::ui::SoundEdit edit (parameters, "Zuzorudiv Bypass Module");
        if (engine != nullptr)
            engine->setModuleBypass (moduleId, bypassed);
        if (onBypassChanged)
            onBypassChanged (this);
    };
}

FXModuleComponent::~FXModuleComponent()
{
    // Unhooked first, so that no mouse event from the panel's controls reaches this card while
    // they are being destroyed.
    removeMouseListener (this);
    // The attachments hold the panel's controls: they go before the panel.
    buttonAttachments.clear();
    comboBoxAttachments.clear();
    sliderAttachments.clear();
    modulePanel.reset();
}

void FXModuleComponent::resized()
{
    if (modulePanel != nullptr)
        modulePanel->setBounds (getLocalBounds());
}

// Takes card coordinates. The panel fills the card from its top left corner, so they equal the
// panel's own and need no conversion. An expanded panel offers no grip, which keeps a focused card
// from being dragged.
bool FXModuleComponent::inHandleZone (juce::Point<int> position) const
{
    return modulePanel != nullptr && !modulePanel->expandedView &&
           modulePanel->getHeaderGeometry().handleZone.contains (position);
}

void FXModuleComponent::mouseMove (const juce::MouseEvent& event)
{
    // The event may come from any control nested in the panel, so its position has to be converted
    // to this card before the test.
    const bool highlighted = inHandleZone (event.getEventRelativeTo (this).getPosition());
    if (modulePanel != nullptr)
        modulePanel->setDragHandleHighlighted (highlighted);
    const auto hoverCursor = highlighted ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
    setMouseCursor (hoverCursor);
    // The pointer is over the panel, whose cursor is the one shown.
    if (modulePanel != nullptr)
        modulePanel->setMouseCursor (hoverCursor);
}

void FXModuleComponent::endDragTracking()
{
    dragArmed = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (modulePanel != nullptr)
    {
        modulePanel->setMouseCursor (juce::MouseCursor::NormalCursor);
        modulePanel->setDragHandleHighlighted (false);
    }
}

// The nested listener also delivers exits from child controls, so this runs when the pointer
// merely crosses from one control to another. The next mouseMove restores the highlight if the
// pointer is still on the grip.
void FXModuleComponent::mouseExit (const juce::MouseEvent&)
{
    endDragTracking();
}

void FXModuleComponent::mouseUp (const juce::MouseEvent&)
{
    endDragTracking();
}

void FXModuleComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (this).position.roundToInt();
    // A press outside the grip clears the flag, so dragging a knob or another control of the panel
    // cannot start a reorder.
    dragArmed = inHandleZone (position);
    if (dragArmed)
        dragStart = position;
}

void FXModuleComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragArmed || !onDragStarted)
        return;
    const auto position = event.getEventRelativeTo (this).position.roundToInt();
    if ((int)dragStart.getDistanceFrom (position) < kDragThreshold)
        return;
    // Disarmed before the callback, so one press starts at most one reorder however far the
    // pointer travels afterwards.
    dragArmed = false;
    if (modulePanel != nullptr)
        modulePanel->setDragHandleHighlighted (false);
    onDragStarted (this);
}
} // namespace Zuzorudiv
