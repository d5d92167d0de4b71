/*
 * Extends a rotary slider so that one control edits its parameter, shows and edits the modulation
 * routes that target it, and takes part in Key Seal and MIDI Learn. A press picks one of several
 * gestures, and the drag and release handlers follow the flags that press left behind. Routes are
 * a cached copy of the modulation manager's lists, refreshed on its change messages and straight
 * after this knob adds or removes one. A timer runs while there is something to follow and stops
 * itself otherwise, so code that creates such work has to wake it.
 */
#include "ui/panels/ModulatableKnob.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/OrluneEQSchema.h"
#include "core/OrluneModRouting.h"
#include "core/PerceptualCutoff.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/GrainModRoutePublisher.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/modulation/OrluneEQModRoutePublisher.h"
#include "ui/panels/OrluneModAmount.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// These two destinations drag along the PerceptualCutoff scale instead of the slider's own, and
// fall back on the filter cutoff parameters when the knob has no parameter id.
constexpr int kCutoff1Destination = 8;
constexpr int kCutoff2Destination = 11;
constexpr int kMaxGrainSelector = 18;
constexpr int kLegacyPopupTimeoutMs = 2000;
// How long the readout of a newly learned controller stays up before timerCallback hides it.
constexpr double kLearnedHoldMs = 1600.0;
constexpr juce::uint32 kKeysealAccent = 0xfff2ac40;
const char* const kPublishFailedTitle = "Modulation Failed!";
const char* const kPublishFailedMessage =
    "The modulation route could not be published. The target may be unavailable or all modulation slots may be in use.";

bool isCutoffDestination (int destination) noexcept
{
    return destination == kCutoff1Destination || destination == kCutoff2Destination;
}

// Selector 0, used for a knob without an EQ target, falls outside this range.
bool isEqSelector (int selector) noexcept
{
    return selector >= 1 && selector <= 30;
}

// Clamped to lo..hi; non-finite values and magnitudes below 0.0005 give 0.
float liveValue (float value, float lo, float hi) noexcept
{
    // A NaN let through here would compare unequal to itself in liveValuesMoved and cause a
    // repaint on every tick.
    if (!std::isfinite (value))
        return 0.0f;
    const float clamped = juce::jlimit (lo, hi, value);
    return std::abs (clamped) < 0.0005f ? 0.0f : clamped;
}
} // namespace

ModulatableKnob::ModulatableKnob (MirewhelpAudioProcessorEditor& editorToUse, int destination, int laneToUse,
                                  juce::String parameterIdToUse, juce::String displayNameToUse, int grain)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    , editor (editorToUse)
    , destinationId (destination)
    , lane (laneToUse)
    , grainDestination (juce::jlimit (0, kMaxGrainSelector, grain))
    , displayName (std::move (displayNameToUse))
{
    // The manager is dereferenced without a check throughout this class, so it has to exist before
    // any knob is made and outlive them all.
    jassert (editor.getModulationManager() != nullptr);
    applyPopupDisplaySetting();
    editor.getModulationManager()->addChangeListener (this);
    setParameterTarget (std::move (parameterIdToUse), {});
    // Subscribing brings only later changes, so the callback is run once by hand to pick up routes
    // that exist already.
    changeListenerCallback (editor.getModulationManager());
}

ModulatableKnob::~ModulatableKnob()
{
    hideReadout();
    stopTimer();
    // A lock gesture this knob still runs is abandoned, not committed.
    if (auto* service = findKeysealService(); service != nullptr && keySealGestureActive &&
                                              service->gestureAdapter->getGestureOwner() == this)
        service->gestureAdapter->cancelUserGesture();
    // An open drag edit is closed while the editor and the processor it refers to are still there.
    dragEdit.reset();
    // Without this the manager would go on calling a destroyed knob.
    editor.getModulationManager()->removeChangeListener (this);
}

MirewhelpAudioProcessor& ModulatableKnob::processor() const
{
    return editor.getProcessor();
}

KeysealInteractionService* ModulatableKnob::findKeysealService() const
{
    return KeysealInteractionService::findFor (editor.getProcessor());
}

// An empty display name keeps the present one. An id the value tree doesn't know is stored as
// empty, which lets the rest of the class take a non-empty parameterId as one that was found.
void ModulatableKnob::setParameterTarget (juce::String newParameterId, juce::String newDisplayName)
{
    if (newDisplayName.isNotEmpty())
        displayName = newDisplayName;

    const auto id = newParameterId.trim();
    parameterId = id.isNotEmpty() && processor().getValueTreeState().getParameter (id) != nullptr ? id : juce::String();
}

void ModulatableKnob::setReadoutTarget (juce::String newParameterId, juce::String newDisplayName)
{
    setParameterTarget (std::move (newParameterId), std::move (newDisplayName));
}

// A selector outside 1..30 turns the EQ target off and clears the instance id with it. The route
// cache is rebuilt at once because both values decide which list applies.
void ModulatableKnob::setOrluneEQModulationTarget (int selector, juce::String instanceId)
{
    if (isEqSelector (selector))
    {
        eqSelector = selector;
        eqInstanceId = instanceId.trim();
    }
    else
    {
        eqSelector = 0;
        eqInstanceId = {};
    }
    refreshActiveModulationCache();
    repaint();
}

//==============================================================================
void ModulatableKnob::refreshActiveModulationCache()
{
    const auto& manager = *editor.getModulationManager();
    // The explicit reference return type avoids copying a list on each lookup; a miss refers to
    // the manager's own empty list, which outlives the call.
    const auto lookUp = [&manager] (const auto& map, const auto& key) -> const std::vector<ModulationInfo>&
    {
        const auto found = map.find (key);
        return found != map.end() ? found->second : manager.emptyRoutes;
    };

    // A grain selector wins over an EQ selector, and that over the plain destination. The plain
    // key holds lane + 1 above the low 16 bits of the destination: lane 0 with destination 8 gives
    // 65544, and lane -1 gives just 8.
    if (grainDestination >= 1)
        activeModulations = lookUp (manager.grainRoutesBySelector, grainDestination);
    else if (!isEqSelector (eqSelector))
        activeModulations = lookUp (manager.routesByDestination, (lane + 1) * 65536 + (destinationId & 0xFFFF));
    else if (!Orlune::OrluneEQSchema::isValidInstanceId (eqInstanceId))
        activeModulations.clear();
    else
        activeModulations = lookUp (manager.eqRoutesByKey,
                                    ModulationManager::makeOrluneEQDestinationKey (eqSelector, eqInstanceId));

    // Routes to the fixed effect that lane 0 replaced show on the lane-0 knob.
    if (grainDestination == 0 && eqSelector == 0 && lane == 0 &&
        OrluneModRouting::isZuzorudivDestination (destinationId))
    {
        // This key has no lane part, so it finds the routes stored under lane -1. They are
        // appended, which keeps the handle indices of the knob's own routes at the front.
        const auto& legacy =
            lookUp (manager.routesByDestination, OrluneModRouting::toLegacyDestination (destinationId) & 0xFFFF);
        activeModulations.insert (activeModulations.end(), legacy.begin(), legacy.end());
    }

    // Both handles are indices into the list just replaced. One that now points past its end is
    // dropped, because the drag and paint code would otherwise reach for a route that is gone.
    const auto count = (int)activeModulations.size();
    if (hoveredHandle >= count)
        hoveredHandle = -1;
    if (grabbedHandle >= count)
        grabbedHandle = -1;
}

float ModulatableKnob::getLiveModValue (int sourceId) const
{
    const auto& global = processor().getGlobalModulation();
    if (sourceId >= 1 && sourceId <= 4)
        return liveValue (global.getLfoValue (sourceId - 1), -1.0f, 1.0f);
    if (sourceId >= 9 && sourceId <= 12)
        return liveValue (global.getLfoValue (sourceId - 5), -1.0f, 1.0f);
    if (sourceId >= 5 && sourceId <= 8)
    {
        const auto envelopes = global.getDisplayEnvelopes (0);
        const float values[] = {envelopes.amp, envelopes.filter, envelopes.mod1, envelopes.mod2};
        return liveValue (values[sourceId - 5], 0.0f, 1.0f);
    }
    if (sourceId >= 16 && sourceId <= 23)
    {
        const int macro = sourceId - 16;
        // Base and offset are added before clamping: 0.8 plus 0.5 shows as 1, and 0.8 minus 0.5 as
        // 0.3.
        return liveValue (global.getMacroValue (macro) + global.getMacroModulationOffset (macro), 0.0f, 1.0f);
    }
    if (sourceId == 25)
        return liveValue (global.getModWheel(), 0.0f, 1.0f);
    return 0.0f;
}

// The knob's own parameter id comes first; the two cutoff destinations have a fixed parameter to
// fall back on. Other knobs without an id get null, which callers have to handle.
juce::AudioProcessorParameter* ModulatableKnob::getGestureControlledParameter() const
{
    auto& parameters = processor().getValueTreeState();
    if (parameterId.isNotEmpty())
        return parameters.getParameter (parameterId);
    if (destinationId == kCutoff2Destination)
        return parameters.getParameter ("FILTER2_CUTOFF");
    if (destinationId == kCutoff1Destination)
        return parameters.getParameter ("FILTER1_CUTOFF");
    return nullptr;
}

juce::String ModulatableKnob::resolveOrluneEQOwnerForAuthoring()
{
    // The cast turns a negative lane into a huge number, so a single comparison rejects everything
    // outside 0..7.
    if (!isEqSelector (eqSelector) || (unsigned)lane > 7u)
        return {};

    const auto moduleState =
        Orlune::OrluneEQSchema::findMatchingModuleState (processor().getValueTreeState().state, lane);
    if (moduleState.isValid())
    {
        const auto id = moduleState.getProperty ("oeqInstanceId").toString().trim();
        if (Orlune::OrluneEQSchema::isValidInstanceId (id))
        {
            // The id is read afresh from the module now in this lane and remembered, so a new
            // route binds to that module and not to one seen earlier.
            eqInstanceId = id;
            return id;
        }
    }
    // With no valid module in the lane the remembered id is cleared too, and publishRoute then
    // fails instead of using a stale owner.
    eqInstanceId = {};
    return {};
}

//==============================================================================
bool ModulatableKnob::publishRoute (int sourceId)
{
    // Stays negative when the source id is out of range, when the EQ owner can't be resolved or
    // when a publisher reports failure, so all of these end in the same warning.
    int slot = -1;
    if (sourceId >= 1 && sourceId < OrluneModRouting::kNumModSources)
    {
        // Lives only inside this block: the edit is finished before the warning is shown or the
        // route list is rebuilt.
        const orlune::ui::SoundEdit edit (processor().getValueTreeState(), "Add Modulation");
        if (grainDestination >= 1)
            slot = ORLUNE::UI::GrainModRoutePublisher::createGrainRoute (processor(), sourceId, grainDestination,
                                                                         parameterId, displayName);
        else if (!isEqSelector (eqSelector))
            slot = processor().addModulationRoute (sourceId, destinationId, lane, parameterId, displayName);
        else if (const auto owner = resolveOrluneEQOwnerForAuthoring();
                 Orlune::OrluneEQSchema::isValidInstanceId (owner))
            slot = ORLUNE::UI::OrluneEQModRoutePublisher::createRoute (processor(), sourceId, eqSelector, owner,
                                                                       parameterId, displayName);
    }

    if (slot < 0)
    {
        orlune::ui::presentWarning (kPublishFailedTitle, kPublishFailedMessage);
        return false;
    }
    // Rebuilding and refreshing at once makes the new route visible here without waiting for the
    // manager's change message.
    editor.getModulationManager()->rebuildNowForUi();
    takeRoutesFromManager();
    return true;
}

void ModulatableKnob::removeRoute (int index)
{
    // The index may come from a menu that was open while the routes changed, so it is checked
    // again here.
    if (index < 0 || index >= (int)activeModulations.size())
        return;

    // A copy, so the slot and the selectors stay valid whatever happens to activeModulations while
    // the route is being cleared.
    const auto route = activeModulations[(size_t)index];
    {
        const orlune::ui::SoundEdit edit (processor().getValueTreeState(), "Remove Modulation");
        if (route.grainDestination >= 1)
        {
            // A grain route is kept in two places, the sideband and the ordinary slot, and both
            // have to be cleared. The sideband goes first, while the slot still holds its route.
            ORLUNE::UI::GrainModRoutePublisher::clearGrainSideband (processor(), route.slotIndex);
            processor().clearModulationRoute (route.slotIndex);
        }
        else if (isEqSelector (route.eqSelector))
        {
            ORLUNE::UI::OrluneEQModRoutePublisher::clearRoute (processor(), route.slotIndex);
        }
        else
        {
            processor().clearModulationRoute (route.slotIndex);
        }
    }
    editor.getModulationManager()->rebuildNowForUi();
    takeRoutesFromManager();
}

//==============================================================================
juce::PopupMenu ModulatableKnob::buildContextMenu()
{
    juce::PopupMenu menu;
    OrluneReadouts::addReadoutModeItems (menu, this);

    // The choices of the first slot's source parameter supply the names for all sources, and the
    // position in that list is the source id. The loop starts at 1, matching publishRoute, which
    // refuses source 0.
    const auto* sources = dynamic_cast<juce::AudioParameterChoice*> (processor().getValueTreeState().getParameter ("MOD1_SRC"));
    juce::PopupMenu addMenu;
    if (sources != nullptr)
        for (int id = 1; id < sources->choices.size(); ++id)
            addMenu.addItem (id, sources->choices[id]);
    menu.addSubMenu ("Add Modulation", addMenu, modulationEnabled);
    menu.addSeparator();

    if (activeModulations.empty())
        menu.addItem (-1, "No active modulations", false);
    for (size_t i = 0; i < activeModulations.size(); ++i)
    {
        const int source = activeModulations[i].sourceId;
        const auto name = sources != nullptr && source >= 0 && source < sources->choices.size() ? sources->choices[source]
                                                                                                 : juce::String ("Unknown");
        // The item id carries the route's position in the list: the third route gets
        // removeRouteFirstItemId + 2, and handleMenuResult subtracts the base again.
        menu.addItem (removeRouteFirstItemId + (int)i, "Remove '" + name + "'");
    }

    OrluneMidiLearnMenu::addItems (menu, processor(), parameterId, true);
    return menu;
}

void ModulatableKnob::handleMenuResult (int result)
{
    if (result >= 1 && result <= 999)
    {
        // Checked again because modulation may have been switched off since the menu was built.
        if (modulationEnabled)
            publishRoute (result);
        return;
    }
    if (result >= removeRouteFirstItemId && result <= 2999)
    {
        removeRoute (result - removeRouteFirstItemId); // a list that changed meanwhile may lack it
        return;
    }

    switch (result)
    {
    case OrluneMidiLearnMenu::learnItemId:
    case OrluneMidiLearnMenu::relearnItemId:
        // Key Seal's write mode is left before arming, so the two modes don't both claim the next
        // actions.
        OrluneMidiLearnMenu::leaveKeysealWriteBeforeMidiLearn (processor());
        if (processor().armMidiLearnForParameter (parameterId))
        {
            midiLearnArmed = midiLearnSeenArmed = true;
            learnedChannel = 0;
            learnedController = -1;
            // Remembers the binding that exists at this moment. watchMidiLearn compares against it
            // to tell a newly learned controller from the old one.
            learnedBindingSerial = processor().getMidiLearnBindingInfo (parameterId).bindingSequence;
            learnedHoldUntilMs = 0.0;
            activeReadoutKind = ActiveReadoutKind::MidiLearn;
            wakeTimer();
            updateActiveNativeReadout (true);
            repaint();
        }
        break;
    case OrluneMidiLearnMenu::removeItemId:
        if (processor().removeMidiLearnForParameter (parameterId))
            resetMidiLearnWatch();
        break;
    case OrluneMidiLearnMenu::cancelItemId:
        processor().cancelMidiLearn();
        resetMidiLearnWatch();
        break;
    default:
        break;
    }
}

void ModulatableKnob::resetMidiLearnWatch()
{
    midiLearnArmed = midiLearnSeenArmed = false;
    learnedChannel = 0;
    learnedController = -1;
    learnedBindingSerial = 0;
    learnedHoldUntilMs = 0.0;
    // Another kind of readout may be up by now and is left alone.
    if (activeReadoutKind == ActiveReadoutKind::MidiLearn)
        hideReadout();
    repaint();
}

//==============================================================================
void ModulatableKnob::setLegacyValuePopup (LegacyValuePopup popup)
{
    legacyValuePopup = popup;
    // The mode at this moment is kept for popups that don't follow the readout mode; those that do
    // have it read anew on each call of applyPopupDisplaySetting.
    legacyModeWhenSet = OrluneReadouts::modeStorage() == OrluneReadouts::legacy;
    applyPopupDisplaySetting();
}

void ModulatableKnob::applyPopupDisplaySetting()
{
    const bool legacy = legacyValuePopup.followsReadoutMode ? OrluneReadouts::modeStorage() == OrluneReadouts::legacy
                                                            : legacyModeWhenSet;
    const bool shown = legacy && legacyValuePopup.shown;
    juce::Component* parent = legacyValuePopup.parent != nullptr ? legacyValuePopup.parent : &editor;
    setPopupDisplayEnabled (shown, shown && legacyValuePopup.onHover, shown ? parent : nullptr,
                            kLegacyPopupTimeoutMs);
}

void ModulatableKnob::hideReadout()
{
    if (readoutOverlay != nullptr)
        readoutOverlay->hideImmediately();
    // The owner slot is shared between knobs, so it is released only when it names this one;
    // clearing it blindly would cut off another knob's readout.
    if (auto& owner = activeReadoutOwnerStorage(); owner == this)
        owner = nullptr;
    activeReadoutKind = ActiveReadoutKind::None;
    readoutCacheValid = false;
}

// Positive when the pointer is above the press point, as y grows downwards. The press position is
// rounded to a whole pixel: pressed at 50.4 and now at 30, the travel is 20.
float ModulatableKnob::upwardTravel (const juce::MouseEvent& e)
{
    return (float)juce::roundToInt (e.mouseDownPosition.y) - e.position.y;
}

juce::Point<float> ModulatableKnob::pointerPosition() const
{
    const auto screen = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    return getLocalPoint (nullptr, screen).roundToInt().toFloat();
}

void ModulatableKnob::updateHoveredHandle (juce::Point<float> position)
{
    const int handle = getModulationHandleAt (position);
    if (handle != hoveredHandle)
    {
        hoveredHandle = handle;
        repaint();
    }
}

//==============================================================================
void ModulatableKnob::mouseDown (const juce::MouseEvent& e)
{
    // A press is work for the timer whichever branch follows, so it is woken before any of the
    // returns.
    wakeTimer();
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        hideReadout();
        contextMenuOpen = true;
        orlune::ui::showMenu (buildContextMenu(), *this,
                              [safeThis = juce::Component::SafePointer<ModulatableKnob> (this)] (int result)
                              {
                                  if (safeThis == nullptr)
                                      return;
                                  safeThis->contextMenuOpen = false;
                                  safeThis->handleMenuResult (result);
                              });
        return;
    }

    applyPopupDisplaySetting();
    keySealPressBlocked = false;
    // The order of the tests below sets the priority of a left press: a modulation handle, then a
    // Key Seal lock, then the cutoff drag, then the plain slider. The first that takes the press
    // returns, so only one gesture owns the drag.
    grabbedHandle = getModulationHandleAt (e.position);
    if (grabbedHandle >= 0)
    {
        const auto& route = activeModulations[(size_t)grabbedHandle];
        if (auto* depth = processor().getValueTreeState().getParameter (route.depthParamId))
        {
            dragEdit.emplace (processor().getValueTreeState(), "Modulation Depth",
                              orlune::ui::SoundEdit::HostGestures{depth});
            // The drag is measured from the handle's position at the press, so grabbing a handle
            // doesn't make it jump.
            depthDragStart = getEndpointProportionForModulation (route, rawRouteDepth (route));
            activeReadoutKind = ActiveReadoutKind::DepthDrag;
            updateActiveNativeReadout (false);
            return;
        }
        grabbedHandle = -1; // a route whose depth cannot be written is pressed as the knob
        juce::Slider::mouseDown (e);
        return;
    }

    if (auto* service = findKeysealService(); service != nullptr && parameterId.isNotEmpty())
    {
        auto& adapter = *service->gestureAdapter;
        const auto began =
            KeysealGestureStart::begin (&adapter, *this, juce::StringArray (parameterId), "Key Seal Control Gesture");
        if (began == KeysealGestureStart::Locking)
        {
            // While this flag is set the drag goes to the gesture adapter, and the slider's own
            // mouse handling is never entered for this press.
            keySealGestureActive = true;
            keySealGestureValue = adapter.getInitialNativeValue (parameterId);
            // Both starting points are taken from the adapter's initial value and not from the
            // slider's, so the drag continues from the value the adapter reports.
            keySealStartProportion =
                (float)juce::jlimit (0.0, 1.0, valueToProportionOfLength ((double)keySealGestureValue));
            keySealCutoffStart =
                isCutoffDestination (destinationId) ? PerceptualCutoff::toPosition (keySealGestureValue) : 0.0f;
            activeReadoutKind = ActiveReadoutKind::KeySeal;
            repaint();
            return;
        }
        if (began == KeysealGestureStart::Refused)
        {
            keySealPressBlocked = true; // Key Seal has said why next to the knob
            return;
        }
    }

    if (isCutoffDestination (destinationId))
    {
        if (auto* cutoff = dynamic_cast<juce::RangedAudioParameter*> (getGestureControlledParameter()))
        {
            startCutoffGesture (*cutoff);
            return;
        }
    }

    juce::Slider::mouseDown (e);
    activeReadoutKind = ActiveReadoutKind::ValueDrag;
    updateActiveNativeReadout (false);
}

void ModulatableKnob::startCutoffGesture (juce::RangedAudioParameter& cutoff)
{
    // The stored 0..1 value is converted to Hz and then to a perceptual position, because the
    // parameter's own scale and the drag's scale need not agree.
    const float hz = cutoff.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, cutoff.getValue()));
    cutoffGestureStart = PerceptualCutoff::toPosition (hz);
    cutoffGestureActive = true;
    activeReadoutKind = ActiveReadoutKind::ValueDrag;
    dragEdit.emplace (processor().getValueTreeState(), "Cutoff", orlune::ui::SoundEdit::HostGestures{&cutoff});
    updateActiveNativeReadout (false);
}

// During a drag the write goes through the edit opened at the press, so the whole movement belongs
// to one edit. With none open, the write gets a short edit of its own.
void ModulatableKnob::writeInDrag (juce::AudioProcessorParameter* parameter, float normalised)
{
    if (dragEdit)
        dragEdit->setNormalised (parameter, normalised);
    else if (parameter != nullptr)
        orlune::ui::SoundEdit (processor().getValueTreeState(), "Knob Drag").setNormalised (parameter, normalised);
}

void ModulatableKnob::mouseDrag (const juce::MouseEvent& e)
{
    wakeTimer();
    // A refused press stays dead until the button is released; otherwise the slider would start
    // moving without having seen the press.
    if (keySealPressBlocked)
        return;
    if (keySealGestureActive)
    {
        if (auto* service = findKeysealService())
            dragKeysealGesture (e, *service);
        return;
    }
    // The range is tested on each event because a change message can shorten the route list in the
    // middle of a drag.
    if (grabbedHandle >= 0 && grabbedHandle < (int)activeModulations.size())
    {
        dragDepthHandle (e, activeModulations[(size_t)grabbedHandle]);
        return;
    }

    if (cutoffGestureActive)
    {
        if (auto* cutoff = dynamic_cast<juce::RangedAudioParameter*> (getGestureControlledParameter()))
        {
            const float fine = e.mods.isShiftDown() ? 0.25f : 1.0f;
            // The full range takes 200 pixels, four times that with Shift. From 0.5, moving up 50
            // pixels gives 0.75, or 0.5625 with Shift.
            const float q = juce::jlimit (0.0f, 1.0f, upwardTravel (e) / 200.0f * fine + cutoffGestureStart);
            writeInDrag (cutoff, juce::jlimit (0.0f, 1.0f, cutoff->convertTo0to1 (PerceptualCutoff::toHz (q))));
        }
        updateActiveNativeReadout (false);
        return;
    }

    juce::Slider::mouseDrag (e);
    activeReadoutKind = ActiveReadoutKind::ValueDrag;
    updateActiveNativeReadout (false);
}

// Repeats the slider's travel arithmetic by hand, since the slider itself is left out of a lock
// gesture. The result goes to the adapter instead of the parameter, so the knob's base value is
// not written here.
void ModulatableKnob::dragKeysealGesture (const juce::MouseEvent& e, KeysealInteractionService& service)
{
    const bool fine = e.mods.isShiftDown();
    const float dy = upwardTravel (e);
    double value = 0.0;
    if (isCutoffDestination (destinationId))
    {
        value = PerceptualCutoff::toHz (
            juce::jlimit (0.0f, 1.0f, dy / 200.0f * (fine ? 0.25f : 1.0f) + keySealCutoffStart));
    }
    else
    {
        const float dx = e.position.x - (float)juce::roundToInt (e.mouseDownPosition.x);
        // Keeps the divisors at 1 or more, so a component without width or height can't cause a
        // division by zero.
        const auto atLeastOne = [] (double d) { return juce::jmax (1.0, d); };
        const double pixels = atLeastOne ((double)getMouseDragSensitivity());
        const auto style = getSliderStyle();
        double travel = dy / pixels; // the knob's own vertical drag, and every other style
        if (style == LinearHorizontal || style == LinearBar)
            travel = dx / atLeastOne (getWidth());
        else if (style == LinearVertical || style == LinearBarVertical)
            travel = dy / atLeastOne (getHeight());
        else if (style == RotaryHorizontalDrag)
            travel = dx / pixels;
        else if (style == RotaryHorizontalVerticalDrag)
            travel = (dx + dy) / pixels;
        // Shift slows this drag to a tenth, against a quarter for cutoffs. With a sensitivity of
        // 250, 25 pixels up from 0.4 gives 0.5, or 0.41 with Shift.
        const double proportion = juce::jlimit (0.0, 1.0, travel * (fine ? 0.1 : 1.0) + keySealStartProportion);
        value = snapValue (proportionOfLengthToValue (proportion), absoluteDrag);
    }

    auto& adapter = *service.gestureAdapter;
    // The value is read back after an accepted update, so the knob shows what the adapter holds
    // and not what was asked for. A rejected update leaves the last value standing.
    if (adapter.updateNativeValue (parameterId, (float)value))
        keySealGestureValue = adapter.getCurrentNativeValue (parameterId);
    repaint();
}

void ModulatableKnob::mouseUp (const juce::MouseEvent& e)
{
    // Reads and clears the flag in one step, so the next press starts fresh.
    if (std::exchange (keySealPressBlocked, false))
        return;
    if (keySealGestureActive)
    {
        if (auto* service = findKeysealService())
            service->gestureAdapter->endGesture();
        // Cleared even when the service is no longer found, so that the knob can't get stuck in a
        // lock gesture.
        keySealGestureActive = false;
        activeReadoutKind = ActiveReadoutKind::None;
        repaint();
        return;
    }

    // Remembered because grabbedHandle is reset below, while the repaint at the end still depends
    // on it.
    const bool depthDrag = grabbedHandle >= 0 && grabbedHandle < (int)activeModulations.size();
    if (depthDrag)
    {
        // The edit is closed first, then the readout is updated one last time while grabbedHandle
        // still names the route. Clearing the handle earlier would leave that update without its
        // subject. The cutoff branch keeps the same order.
        dragEdit.reset();
        updateActiveNativeReadout (true);
        grabbedHandle = -1;
    }
    else if (cutoffGestureActive)
    {
        dragEdit.reset();
        updateActiveNativeReadout (true);
        cutoffGestureActive = false;
    }
    else
    {
        juce::Slider::mouseUp (e);
        updateActiveNativeReadout (true);
    }

    // After a release the overlay gets its grace period; hideReadout, by contrast, takes it down
    // at once.
    if (readoutOverlay != nullptr)
        readoutOverlay->hideWithGrace (*this);
    if (auto& owner = activeReadoutOwnerStorage(); owner == this)
        owner = nullptr;
    activeReadoutKind = ActiveReadoutKind::None;
    if (depthDrag)
        repaint();
}

// Turns the pointer's travel into a route depth of -1..1 and writes it to the route's depth
// parameter. The handle covers the full range in 400 pixels, or 4000 with Shift. A plain route
// whose contract has no domain is written with depth 0.
void ModulatableKnob::dragDepthHandle (const juce::MouseEvent& e, const ModulationInfo& route)
{
    const bool fine = e.mods.isShiftDown();
    const float p = upwardTravel (e) / 400.0f * (fine ? 0.1f : 1.0f) + depthDragStart;
    const bool plain = isPlainRoute (route);
    const auto contract = OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId);

    float depth = 0.0f;
    if (!plain || contract.domain != OrluneModAmount::Domain::None)
    {
        // The handle's share of the room above or below the knob's value.
        const float t = juce::jlimit (0.0f, 1.0f, p);
        const float u = proportionOfValue (getValue());
        // Depth is the share of the space left on the side the handle is on. With the knob at
        // 0.25, a handle at 0.625 uses 0.375 of 0.75 and gives 0.5; one at 0.125 gives -0.5. With
        // both at the top there is no room, and the guard below gives 0 instead of dividing by
        // zero.
        const float room = t >= u ? 1.0f - u : u;
        depth = room <= 1.0e-6f ? 0.0f : OrluneModAmount::snapDepth ((t - u) / room);

        // Semitone routes step by whole semitones unless Shift asks for any depth.
        const bool semitones = contract.domain == OrluneModAmount::Domain::Semitones ||
                               contract.domain == OrluneModAmount::Domain::SemitoneTravel;
        if (plain && !fine && semitones)
        {
            const auto base = (float)getValue();
            // The rounding is done on the target value, not on the depth: the depth becomes a
            // value, that value a whole number, and the result a depth again. So the target lands
            // on a whole semitone even when the knob's base doesn't.
            const auto whole = std::round (contract.depthToTargetValue (base, depth, *this)); // halves away from zero
            depth = contract.targetValueToDepth (base, whole, *this);
        }
    }

    // The depth parameter is normalised, so -1..1 maps to 0..1: depth 0 is written as 0.5 and
    // depth 0.5 as 0.75.
    writeInDrag (processor().getValueTreeState().getParameter (route.depthParamId), (depth + 1.0f) * 0.5f);
    updateActiveNativeReadout (false);
}

// Tries three targets in turn: a handle under the pointer has its route removed, then a lock on
// the selected note is removed, and only if neither applies does the slider handle the double
// click. The handle comes first so that deleting a route can't also change the knob's value.
void ModulatableKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    hideReadout();
    if (const int handle = getModulationHandleAt (e.position); handle >= 0 && handle < (int)activeModulations.size())
    {
        removeRoute (handle);
        return;
    }

    if (auto* service = findKeysealService(); service != nullptr && parameterId.isNotEmpty() &&
                                              service->gestureAdapter->removeSelectedLock (*this, parameterId) != 0)
        return;

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void ModulatableKnob::mouseMove (const juce::MouseEvent& e)
{
    wakeTimer();
    const auto position = pointerPosition();
    updateHoveredHandle (position);

    const bool buttonDown = e.mods.isAnyMouseButtonDown();
    // The Key Seal hint gives way to a handle under the pointer and to a pressed button. It also
    // needs a selected note and a target state; without them the ordinary hover readout below
    // applies.
    if (hoveredHandle < 0 && !buttonDown && parameterId.isNotEmpty())
    {
        if (auto* service = findKeysealService();
            service != nullptr && service->writeState != KeysealInteractionService::Off && service->selectedNote >= 0)
        {
            KeysealInteractionService::TargetVisualState state;
            if (service->getTargetVisualState (parameterId, state) && state.isTarget)
            {
                showKeysealHoverReadout (*service, state.lockedOnSelectedNote, state.eligible, state.effectiveValue);
                return;
            }
        }
    }

    const bool hasRoutes = !activeModulations.empty();
    // Entering this state also replaces a Key Seal hint left from an earlier move; the branch
    // below does so for knobs without routes.
    if (hasRoutes && grabbedHandle < 0 && !buttonDown)
        activeReadoutKind = ActiveReadoutKind::RouteHover;
    else if (activeReadoutKind == ActiveReadoutKind::KeySeal)
        activeReadoutKind = ActiveReadoutKind::None;
    updateActiveNativeReadout (false);
    if (hasRoutes)
        repaint();
}

void ModulatableKnob::showKeysealHoverReadout (KeysealInteractionService& service, bool locked, bool eligible,
                                               float value)
{
    KeysealInteractionService::ReadoutPayload payload;
    payload.title = displayName.toUpperCase();
    const auto formatted = OrluneParameterReadouts::formatParameterValue (
        parameterId, value, processor().getValueTreeState().getParameter (parameterId), this);
    // Values the formatter doesn't handle are shown with three decimals.
    payload.primary = formatted.first ? formatted.second : juce::String (value, 3);
    // Dormant is tested first, so a target that is locked but not eligible reads as dormant here,
    // while the footer still says LOCK.
    payload.secondary = !eligible ? "Target dormant in current context"
                        : locked  ? "KEY SEAL LOCK"
                                  : "Ready for local Write";
    // The 3 sets the octave number of middle C, so note 60 is written as C3.
    payload.footer = juce::MidiMessage::getMidiNoteName (service.selectedNote, true, true, 3) +
                     juce::String::fromUTF8 (locked ? " · LOCK" : " · READY");
    payload.accent = juce::Colour (kKeysealAccent);
    payload.overlayFlag = false;

    const auto geometry = getModulationAdornmentGeometry();
    // If the knob's geometry can't be used, the readout is anchored at the middle of the bounds.
    const auto anchor = geometry.isUsable() ? geometry.centre : getLocalBounds().toFloat().getCentre();
    service.showReadout (*this, anchor, getLocalBounds().toFloat(), payload, 0, false);
    activeReadoutKind = ActiveReadoutKind::KeySeal;
    repaint();
}

void ModulatableKnob::mouseExit (const juce::MouseEvent&)
{
    if (hoveredHandle >= 0 || dragHoverActive)
    {
        hoveredHandle = -1;
        dragHoverActive = false;
        dragHoverSourceId = 0;
        repaint();
    }

    // The preview and the route hover belong to this knob's overlay, while the Key Seal hint
    // belongs to the service and has to be hidden there. A readout for a running drag is in
    // neither branch, so it survives the pointer leaving the knob.
    if (activeReadoutKind == ActiveReadoutKind::DropPreview || activeReadoutKind == ActiveReadoutKind::RouteHover)
    {
        hideReadout();
    }
    else if (activeReadoutKind == ActiveReadoutKind::KeySeal)
    {
        if (auto* service = findKeysealService())
            service->hideReadout();
        activeReadoutKind = ActiveReadoutKind::None;
    }
}

void ModulatableKnob::parentHierarchyChanged()
{
    // The timer follows showing by itself; its work stays wanted under a hidden page.
    if (OrluneUI::isShowingOnScreen (*this))
        wakeTimer();
    else
        hideReadout();
}

void ModulatableKnob::resized()
{
    juce::Slider::resized();
}

juce::String ModulatableKnob::getTextFromValue (double value)
{
    return formatBaseValueReadout ((float)value);
}

//==============================================================================
bool ModulatableKnob::isInterestedInDragSource (const SourceDetails& details)
{
    // Modulation sources travel as a plain int id, so a drag that carries anything else is not
    // accepted.
    return modulationEnabled && details.description.isInt();
}

// Shared by enter and move. On entry a description without an int resets the source to 0; during a
// move the id already known is kept.
void ModulatableKnob::setDragHover (const SourceDetails& details, bool keepSourceWithoutInt)
{
    dragHoverActive = true;
    if (details.description.isInt())
        dragHoverSourceId = (int)details.description;
    else if (!keepSourceWithoutInt)
        dragHoverSourceId = 0;
    dragHoverPosition = details.localPosition.toFloat();
    wakeTimer();
    activeReadoutKind = ActiveReadoutKind::DropPreview;
    updateActiveNativeReadout (false);
    repaint();
}

void ModulatableKnob::clearDragHover()
{
    dragHoverActive = false;
    dragHoverSourceId = 0;
    hideReadout();
}

void ModulatableKnob::itemDragEnter (const SourceDetails& details)
{
    setDragHover (details, false);
}

void ModulatableKnob::itemDragMove (const SourceDetails& details)
{
    setDragHover (details, true);
}

void ModulatableKnob::itemDragExit (const SourceDetails&)
{
    clearDragHover();
    repaint();
}

void ModulatableKnob::itemDropped (const SourceDetails& details)
{
    // The preview goes first, so it is not left standing behind the warning that publishRoute may
    // show.
    clearDragHover();
    // The order of the conditions matters: publishRoute has side effects and runs only for an
    // enabled knob and an int id, and the timer starts only after it succeeded on a knob that is
    // showing.
    if (modulationEnabled && details.description.isInt() && publishRoute ((int)details.description) && OrluneUI::isShowingOnScreen (*this))
        startTimer (timerIntervalMs);
    repaint();
}

//==============================================================================
void ModulatableKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != editor.getModulationManager())
        return;

    takeRoutesFromManager();
}

void ModulatableKnob::takeRoutesFromManager()
{
    // The old list is copied for comparison, so a message about other knobs' routes costs no
    // repaint here.
    const auto before = activeModulations;
    refreshActiveModulationCache();
    // Routes are a reason for the timer to run, and one that had stopped for lack of work would
    // not notice them by itself.
    wakeTimer();
    if (activeModulations != before)
        repaint();
}

// Follows an armed learn through three outcomes: still armed, a new controller bound, or ended
// without one. The sequence number decides between the last two: if the parameter had binding 7
// when learning began, finding 7 again means nothing was learned and the readout is withdrawn.
void ModulatableKnob::watchMidiLearn()
{
    const auto info = processor().getMidiLearnBindingInfo (parameterId);
    if (info.armed)
    {
        midiLearnSeenArmed = true;
        activeReadoutKind = ActiveReadoutKind::MidiLearn;
    }
    else if (info.bound && midiLearnSeenArmed && info.bindingSequence != learnedBindingSerial)
    {
        // Ends the watch but leaves the readout kind set, so the learned controller stays on view
        // until the hold time has passed.
        midiLearnArmed = false;
        learnedChannel = info.channel;
        learnedController = info.cc;
        learnedHoldUntilMs = OrluneNativeReadoutOverlay::nowMs() + kLearnedHoldMs;
        activeReadoutKind = ActiveReadoutKind::MidiLearn;
    }
    else
    {
        midiLearnArmed = midiLearnSeenArmed = false;
        if (activeReadoutKind == ActiveReadoutKind::MidiLearn)
            hideReadout();
    }
}

void ModulatableKnob::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;

    if (midiLearnArmed && parameterId.isNotEmpty())
        watchMidiLearn();
    // The hold applies only once the watch is over; while learning is armed the readout stays up
    // without a time limit.
    if (activeReadoutKind == ActiveReadoutKind::MidiLearn && !midiLearnArmed &&
        OrluneNativeReadoutOverlay::nowMs() >= learnedHoldUntilMs)
    {
        learnedHoldUntilMs = 0.0;
        midiLearnSeenArmed = false;
        hideReadout();
    }

    const bool hasRoutes = !activeModulations.empty();
    const bool pointerHere = isMouseOverOrDragging();
    // Handles can move under a resting pointer, so the hover is worked out here as well as on
    // mouse moves.
    if (pointerHere)
        updateHoveredHandle (pointerPosition());

    if (activeReadoutOwnerStorage() == this || grabbedHandle >= 0 || cutoffGestureActive || dragHoverActive ||
        (hasRoutes && pointerHere && !contextMenuOpen && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()))
        updateActiveNativeReadout (false);

    // The rings follow their sources' live values: a repaint when one of them moved.
    if (hasRoutes && isVisible() && liveValuesMoved())
        repaint();

    // Comes last because the steps above can finish the last piece of work, such as the learned
    // readout running out.
    if (!timerHasWork())
        stopTimer();
}

// Lists every reason to keep ticking. A new state that relies on timerCallback must be added here,
// or the timer will stop under it.
bool ModulatableKnob::timerHasWork() const
{
    return !activeModulations.empty() || midiLearnArmed || activeReadoutKind == ActiveReadoutKind::MidiLearn ||
           activeReadoutOwnerStorage() == this || grabbedHandle >= 0 || cutoffGestureActive || dragHoverActive ||
           isMouseOverOrDragging();
}

void ModulatableKnob::wakeTimer()
{
    // A running timer is left alone: mouse moves come through here constantly and would otherwise
    // keep restarting its interval.
    if (!isTimerRunning() && timerHasWork())
        startTimer (timerIntervalMs);
}

// Compares and updates in one go, so a second call straight after the first finds nothing moved.
// The loop has no early exit because each route's value must be stored, not just the first that
// differs.
bool ModulatableKnob::liveValuesMoved()
{
    const auto count = activeModulations.size();
    bool moved = shownLiveValues.size() != count;
    // A changed route count invalidates all stored values. NaN equals nothing, not even itself, so
    // each one is replaced in the loop below.
    if (moved)
        shownLiveValues.assign (count, std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < count; ++i)
    {
        const float live = getLiveModValue (activeModulations[i].sourceId);
        if (live != shownLiveValues[i]) // a first look (NaN) counts as moved
        {
            shownLiveValues[i] = live;
            moved = true;
        }
    }
    return moved;
}
