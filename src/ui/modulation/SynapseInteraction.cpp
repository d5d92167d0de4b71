// The route slot row's mouse gestures, drops and options menu.
#include "ui/modulation/SynapseComponent.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

namespace
{
constexpr int kSynapseDepthDestinationBase = 191; // "Route 1 Depth"; 191 + k targets slot k
// 191 + 31, so the inclusive range 191 to 222 covers the depths of slots 0 to 31. itemDropped
// turns away a dragged destId that falls inside it.
constexpr int kSynapseLastDepthDestination = 222;

// A property of a property set that exists and is no method.
bool synapseHasProperty (const juce::DynamicObject& object, const char* name)
{
    return object.hasProperty (name) && !object.getProperty (name).isMethod();
}
} // namespace

bool SynapseComponent::isInDepthStrip (juce::Point<int> position) const noexcept
{
    // The strip is the bottom 14 px, or the whole row when that is shorter: at h = 40 it takes y
    // 26 to 39. Presses and drops both ask here, so they agree on where it lies.
    const int w = getWidth(), h = getHeight();
    return position.x >= 0 && position.x < w && position.y >= h - juce::jmin (h, 14) && position.y < h;
}

std::optional<float> SynapseComponent::depthForPosition (float x, int w) noexcept
{
    // A row 16 px wide or less has no track to map onto.
    if (w <= 16)
        return std::nullopt;
    // The track is inset 8 px at each side. At w = 216 it is 200 px long: x = 108 gives 0, x = 158
    // gives 0.5, and a pointer dragged past an end stays clamped at -1 or 1.
    const float raw = juce::jlimit (-1.0f, 1.0f, (x - 8.0f) / (float)(w - 16) * 2.0f - 1.0f);
    // Snapping makes the exact ends and zero easy to hit. At w = 216, x above 206 gives 1, x below
    // 10 gives -1, and x less than 5 px from the centre at 108 gives 0.
    if (raw > 0.98f)
        return 1.0f;
    if (raw < -0.98f)
        return -1.0f;
    if (std::abs (raw) < 0.05f)
        return 0.0f;
    return raw;
}

//==============================================================================
void SynapseComponent::mouseDown (const juce::MouseEvent& event)
{
    // A mouse listener can also be handed events of other components, whose coordinates are
    // relative to those; the row handles only its own.
    if (event.eventComponent != this)
        return;
    const auto position = event.getPosition();
    // The press is only remembered here; mouseUp opens the menu if no drag followed. It also wins
    // over the depth strip where the two overlap.
    destinationPressed = destinationBox.getBounds().contains (position);
    depthDragActive = false;
    depthEdit.reset();
    if (destinationPressed || !isInDepthStrip (position))
        return;

    // Set before the outcome is known, so that a drag after any of the three results stays a depth
    // gesture and mouseDrag does not turn it into drag and drop.
    depthDragActive = true;
    auto* adapter = KeysealGestureStart::adapterOf (processor);
    switch (KeysealGestureStart::begin (adapter, *this, juce::StringArray (depthParamId), "Key Seal Mod Depth Write"))
    {
        // Mode 1 sends later drag values to the adapter instead of the slider. Returning here
        // means the press itself moves nothing: the row shows the adapter's initial value until
        // the pointer drags.
        case KeysealGestureStart::Locking:
            keysealGestureMode = 1;
            currentDepth = adapter->getInitialNativeValue (depthParamId);
            repaint();
            return;
        // Mode 2 matches neither branch of setDepthFromDrag, so the rest of the gesture is
        // swallowed without a write until mouseUp returns the mode to 0.
        case KeysealGestureStart::Refused:
            keysealGestureMode = 2;
            repaint();
            return;
        case KeysealGestureStart::Plain: break;
    }
    // A press alone sets the depth where it landed; the press and its drag are one step.
    depthEdit.emplace (parameters, "Mod Depth");
    // Must follow the creation of depthEdit, so that the first value falls inside the step that
    // mouseUp closes.
    setDepthFromDrag (event.position.x);
}

void SynapseComponent::setDepthFromDrag (float x)
{
    const auto depth = depthForPosition (x, getWidth());
    if (!depth)
        return;
    if (keysealGestureMode == 0)
    {
        // The attachment writes MOD<n>_DEPTH without a host gesture; the slider's handler
        // redraws.
        depthSlider.setValue (*depth, juce::sendNotificationSync);
    }
    else if (keysealGestureMode == 1 && processor != nullptr)
    {
        // The service is looked up for each value rather than kept from the press; if there is
        // none, the value is dropped.
        if (auto* service = KeysealInteractionService::findFor (*processor))
            if (service->gestureAdapter->updateNativeValue (depthParamId, *depth))
            {
                // The shown depth moves only when the adapter reports success, so a refused value
                // leaves the row at the last accepted one.
                currentDepth = *depth;
                tracerPathDirty = true;
                repaint();
            }
    }
}

void SynapseComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;
    if (depthDragActive)
    {
        setDepthFromDrag (event.position.x);
        return;
    }
    // Small jitter does not count as a drag, which leaves the press free to become the click that
    // mouseUp looks for.
    if (!event.mouseWasDraggedSinceMouseDown())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // This handler keeps firing while the pointer moves, so a drag already under way must not be
    // started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // The press point, not the current one, picks the payload: a press in the top 12 px carries
    // the whole slot, one elsewhere carries the source index.
    const auto pressed = event.getMouseDownPosition();
    juce::var description;
    if (pressed.x >= 0 && pressed.x < getWidth() && pressed.y >= 0 && pressed.y < juce::jmin (getHeight(), 12))
    {
        // The var takes a counted reference to the object, so it is freed with the last copy of
        // the description.
        auto* slot = new juce::DynamicObject();
        slot->setProperty ("type", "synapse_slot");
        slot->setProperty ("slotIndex", slotIndex);
        description = juce::var (slot);
    }
    else
    {
        // A plain int marks a source, which is how itemDropped tells it from a slot or destination
        // object. Without a source parameter it is 0, which the depth strip ignores.
        description = sourceParameter != nullptr ? sourceParameter->getIndex() : 0;
    }
    container->startDragging (description, this, juce::ScaledImage(), false, nullptr, nullptr);
}

void SynapseComponent::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;
    // Has to run before the flag is cleared below. A press on the box that turned into a drag
    // opens no menu.
    if (destinationPressed && !event.mouseWasDraggedSinceMouseDown())
        showDestinationSelectionMenu();
    if (keysealGestureMode != 0)
    {
        // Only mode 1 has a gesture to end. The owner test keeps this row from ending one that
        // belongs to another component.
        if (keysealGestureMode == 1 && processor != nullptr)
            if (auto* service = KeysealInteractionService::findFor (*processor))
                if (auto& adapter = *service->gestureAdapter; adapter.isGestureActive() && adapter.getGestureOwner() == this)
                    adapter.endGesture();
        // The row shows the slot's own depth again.
        if (auto* depth = parameters.getParameter (depthParamId))
            currentDepth = depth->convertFrom0to1 (depth->getValue());
        keysealGestureMode = 0;
        tracerPathDirty = true;
        repaint();
    }
    destinationPressed = false;
    depthDragActive = false;
    // Closes the step opened in mouseDown; after a press elsewhere the optional is empty and this
    // does nothing.
    depthEdit.reset();
}

//==============================================================================
void SynapseComponent::showOptionsMenu()
{
    juce::PopupMenu menu;
    // A callback may run after the row has been deleted, so those that need the row test a safe
    // pointer instead of capturing this.
    const juce::Component::SafePointer<SynapseComponent> safe (this);
    menu.addItem ("Enable Tracers (Global)", true, globalTracersEnabled,
                  [safe]
                  {
                      // The flag is shared by the rows, so it flips even when this row is gone;
                      // only the repaint needs the row.
                      globalTracersEnabled = !globalTracersEnabled;
                      if (safe != nullptr)
                          safe->repaint();
                  });
    menu.addItem ("Show Synapse Values Globally", true, globalSynapseValuesEnabled,
                  []
                  {
                      globalSynapseValuesEnabled = !globalSynapseValuesEnabled;
                      for (auto* row : synapseRegistry())
                          row->repaint();
                  });
    menu.addItem ("Show Values on This Synapse", true, showValues,
                  [safe]
                  {
                      if (safe == nullptr)
                          return;
                      safe->showValues = !safe->showValues;
                      safe->repaint();
                  });
    menu.addSeparator();
    menu.addItem ("Remove Route", true, false,
                  [safe]
                  {
                      // The row does not clear its own slot here: it hands itself to the handler,
                      // and with no handler set the item does nothing.
                      if (safe != nullptr && safe->onRemoveRequested)
                          safe->onRemoveRequested (safe.getComponent());
                  });
    orlune::ui::showMenu (std::move (menu), optionsButton, nullptr);
}

//==============================================================================
bool SynapseComponent::isInterestedInDragSource (const SourceDetails& details)
{
    const auto& description = details.description;
    return description.isInt() || description.isObject() || description.isArray();
}

bool SynapseComponent::computeDepthDropArmed (const SourceDetails& details) const
{
    return details.description.isInt() && canModulateCurrentRouteDepth() && isInDepthStrip (details.localPosition);
}

void SynapseComponent::itemDragEnter (const SourceDetails& details)
{
    dragHover = true;
    depthDropArmed = computeDepthDropArmed (details);
    repaint();
}

void SynapseComponent::itemDragMove (const SourceDetails& details)
{
    const bool armed = computeDepthDropArmed (details);
    // Moves arrive in quantity, so the row repaints only when the armed state flips.
    if (armed != depthDropArmed)
    {
        depthDropArmed = armed;
        repaint();
    }
}

void SynapseComponent::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    depthDropArmed = false;
    repaint();
}

void SynapseComponent::itemDropped (const SourceDetails& details)
{
    dragHover = false;
    depthDropArmed = false;
    const auto& description = details.description;

    if (description.isInt())
    {
        const int source = (int)description;
        if (isInDepthStrip (details.localPosition))
        {
            // A source on the depth strip makes a new route that modulates this route's depth.
            if (canModulateCurrentRouteDepth() && source > 0 && processor != nullptr)
            {
                // For slotIndex 4 the destination is 195 and the label "Route 5 Depth":
                // destinations are offset from 0, names count from 1. A negative result brings up
                // the warning.
                const int n = slotIndex + 1;
                if (processor->addModulationRoute (source, kSynapseDepthDestinationBase + slotIndex, -1, depthParamId,
                                                   "Route " + juce::String (n) + " Depth")
                    < 0)
                    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Modulation Failed!",
                                                            "All modulation slots are currently full.");
            }
        }
        else if (sourceParameter != nullptr)
        {
            // Depth and source share one edit. The depth goes first because the slot has to be
            // classified while it is still empty; source 0 starts no route and leaves the depth as
            // it is.
            const orlune::ui::SoundEdit edit (parameters, "Mod Source");
            if (source > 0)
                startEmptySlotAtDepthZero (edit);
            edit.setChoiceIndex (sourceParameter, source);
        }
    }
    else if (auto* object = description.getDynamicObject(); object != nullptr && !description.isArray())
    {
        // Tested before "type", so an object carrying both keys is treated as a destination.
        if (synapseHasProperty (*object, "destId"))
        {
            // Route-depth destinations come only from depth-strip drops.
            const int destination = (int)object->getProperty ("destId");
            if (destination < kSynapseDepthDestinationBase || destination > kSynapseLastDepthDestination)
                applyDestinationSelection (destination, -1, {}, {});
        }
        else if (synapseHasProperty (*object, "type") && object->getProperty ("type").toString() == "synapse_slot")
        {
            // The payload's index is not checked here; copyFromSlot and swapWithSlot return early
            // on one outside the slot range. A slot dropped on itself changes nothing.
            const int other = (int)object->getProperty ("slotIndex");
            if (other != slotIndex)
            {
                const auto mods = heldModifiers();
                if (mods.isCtrlDown() || mods.isCommandDown())
                    copyFromSlot (other);
                else
                    swapWithSlot (other);
            }
        }
    }
    repaint();
}

// Takes the caller's edit so that the zero depth joins the "Mod Source" step. A slot that already
// holds a route keeps its depth.
void SynapseComponent::startEmptySlotAtDepthZero (const orlune::ui::SoundEdit& edit)
{
    // The depth parameter's default is full negative; a route begun on an empty row starts
    // without depth, as a dropped route does.
    if (slotIndex >= 0 && ORLUNE::UI::OrluneEQLivingMatrixRouting::classifySlot (parameters, slotIndex).empty)
        edit.setValue (slots[(size_t)slotIndex].depth, 0.0f);
}
