/*
 * Turns mouse input into MIDI messages and macro writes, and animates the keys from what the
 * engine reports. Mouse handlers find a key or strip, then press, release or drag it; every
 * message leaves through one queue call. activeKeyIndex ties them together: it names the key whose
 * note-off is still owed, and -1 means none. The timer tick fades glows, raises them again from
 * engine state, and repaints the keys whose look changed. It stops itself when nothing is left to
 * follow, so code that starts a flash must wake it.
 */
#include "ui/synth/OrluneKeyboard.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>

namespace
{
// The spellings are tried in this order and the first parameter that exists is used.
const char* const kScaleTypeParamCandidates[] = {"SCALE_TYPE", "scaleType", "scale_type"};
const char* const kScaleRootParamCandidates[] = {"SCALE_ROOT", "scaleRoot", "scale_root"};
const char* const kMacroIds[] = {"MACRO1", "MACRO2", "MACRO3", "MACRO4", "MACRO5", "MACRO6", "MACRO7", "MACRO8"};

// Indexed by (note - root) mod 12.
constexpr bool kMajorScale[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
constexpr bool kNaturalMinorScale[12] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0};

// A pitch wheel message carries 0..16383, and 8192 means no bend.
constexpr int kBendCentre = 8192;
// Item numbers start above 0 because a popup menu returns 0 when it is dismissed without a choice.
constexpr int kMenuOff = 1;
constexpr int kMenuFirstMacro = 100;

juce::RangedAudioParameter* findFirstParam (juce::AudioProcessorValueTreeState& parameters,
                                            const char* const* candidates, int count)
{
    for (int i = 0; i < count; ++i)
        if (auto* parameter = parameters.getParameter (candidates[i]))
            return parameter;
    return nullptr;
}

// Ctrl with the left button counts too, since isPopupMenu reports that combination on macOS but
// not on the other platforms.
bool isPopupClick (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
}

// value 0..1 onto 0..maximum, halves rounded away from zero.
int scaledStripValue (float value, int maximum)
{
    // The strip's rest position lands exactly on the bend centre: 0.5 * 16383 = 8191.5, which
    // rounds to 8192. Truncating would give 8191 and leave a slight bend.
    const auto scaled = std::round ((double)juce::jlimit (0.0f, 1.0f, value) * maximum);
    return juce::jlimit (0, maximum, (int)scaled);
}
} // namespace

// arpStepOn is declared with 16 entries while the loops run to kNumSteps, so a different step
// count has to stop the build.
static_assert (HeliosController::kNumSteps == 16, "one step-on parameter per arpeggiator step");

OrluneKeyboard::OrluneKeyboard (MirewhelpAudioProcessor& owner)
    : processor (owner)
    , glideReadout (std::make_unique<OrlunePlainSliderReadoutAdapter>())
    , millisecondClock ([] { return juce::Time::getMillisecondCounterHiRes(); })
    , captionFont (OrluneFonts::regular (9.5f))
{
    // Promises that paint covers every pixel, so nothing behind the keyboard gets drawn for it.
    setOpaque (true);

    for (int k = 0; k < numKeys; ++k)
    {
        auto& key = keys[(size_t)k];
        key.noteNumber = lowestNote + k;
        // The mask has bits 1, 3, 6, 8 and 10 set. Note 25 gives 25 % 12 = 1, a black key; note 24
        // gives 0, a white one.
        key.isBlack = ((blackKeyMask >> (key.noteNumber % 12)) & 1) != 0;
        key.shape.setUsingNonZeroWinding (true);
    }

    loadExpressionTargetFromState();
    // Needs the note numbers assigned in the loop above.
    updateScaleData();

    auto& parameters = processor.getValueTreeState();
    glideSlider.setName ("Glide");
    glideSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    glideSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (glideSlider);
    if (auto* glide = parameters.getParameter ("GLIDE_TIME"))
    {
        glideAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, "GLIDE_TIME", glideSlider);
        // The default is stored normalised, while the slider works in the parameter's own units,
        // hence the conversion.
        glideSlider.setDoubleClickReturnValue (true, glide->convertFrom0to1 (glide->getDefaultValue()),
                                               juce::ModifierKeys::altModifier);
    }
    glideReadout->attach (glideSlider, *this, parameters, "GLIDE_TIME", "Glide Time",
                          juce::Colour (OrlunePlainSliderReadoutAdapter::defaultAccent));
    glideReadout->processor = &processor;
    glideSlider.processor = &processor;
    glideSlider.parameters = glideReadout->getValueTreeState();
    glideSlider.parameterId = glideReadout->getParameterId();

    // Keeping the raw value pointers spares every tick a lookup by name. Step 0 reads ARP_STEP_1;
    // a parameter that does not exist leaves a null pointer, which keyLitByArpStep treats as off.
    for (int step = 0; step < HeliosController::kNumSteps; ++step)
        arpStepOn[(size_t)step] = parameters.getRawParameterValue ("ARP_STEP_" + juce::String (step + 1));

    processor.addChangeListener (this);
    startPolling (timerIntervalMs);
}

OrluneKeyboard::~OrluneKeyboard()
{
    // Ticks end before the members they read are torn down.
    stopPolling();
    stopTimer();
    // A drag cut short by closing the editor still closes its undo step here.
    expressionEdit.reset();
    processor.removeChangeListener (this);

    if (activeKeyIndex >= 0 && activeKeyIndex < numKeys)
        triggerNoteOff (keys[(size_t)activeKeyIndex].noteNumber);
    activeKeyIndex = -1;
    if (lastPitchBendSent != kBendCentre)
    {
        lastPitchBendSent = kBendCentre;
        queue (juce::MidiMessage::pitchWheel (1, kBendCentre));
    }
}

//==============================================================================
void OrluneKeyboard::queue (const juce::MidiMessage& message)
{
    processor.enqueueUiMidiMessage (message);
}

// Velocity is fixed at 127, wherever on the key the press lands. The mask keeps the note within
// MIDI's 0..127.
void OrluneKeyboard::triggerNoteOn (int note)
{
    queue (juce::MidiMessage::noteOn (1, note & 0x7f, (juce::uint8)127));
}

void OrluneKeyboard::triggerNoteOff (int note)
{
    queue (juce::MidiMessage::noteOff (1, note & 0x7f, (juce::uint8)0));
}

int OrluneKeyboard::keyIndexAt (juce::Point<float> p) const noexcept
{
    // Left and top edges belong to the key, right and bottom edges do not, so a point on the
    // border of two adjoining keys hits one of them.
    const auto hits = [p] (const KeyState& key)
    {
        const auto& r = key.hitBounds;
        return p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom();
    };
    // Black keys lie over the white ones, so they are searched first; otherwise a white key
    // underneath would take the click.
    for (bool black : {true, false})
        for (int k = 0; k < numKeys; ++k)
            if (keys[(size_t)k].isBlack == black && hits (keys[(size_t)k]))
                return k;
    return -1;
}

juce::RangedAudioParameter* OrluneKeyboard::targetMacro() const
{
    if (expressionTargetMacro < 0 || expressionTargetMacro > 7)
        return nullptr;
    return processor.getValueTreeState().getParameter (kMacroIds[expressionTargetMacro]);
}

float OrluneKeyboard::targetMacroValue (float fallback) const
{
    if (auto* macro = targetMacro())
        return juce::jlimit (0.0f, 1.0f, macro->getValue());
    return fallback;
}

// True in any write state but Off, or while the page is active. Without a service it is false and
// the keyboard just plays.
bool OrluneKeyboard::keysealChoosesNotes() const noexcept
{
    return keysealService != nullptr &&
           (keysealService->writeState != KeysealInteractionService::Off || keysealService->pageActive);
}

void OrluneKeyboard::selectKeysealNote (int note)
{
    if (keysealChoosesNotes())
        keysealService->selectNoteFromUi (note);
}

// Sends the note-off but leaves activeKeyIndex as it is. The caller must then press another key or
// set the index to -1, or a later release would send the note-off again.
void OrluneKeyboard::releaseActiveKey()
{
    if (activeKeyIndex < 0 || activeKeyIndex >= numKeys)
        return;
    auto& key = keys[(size_t)activeKeyIndex];
    triggerNoteOff (key.noteNumber);
    key.expression = 0.0f;
}

// Does not release the previous key; callers do that first. The index must be valid, and the
// position becomes the point a glissando measures its distance from.
void OrluneKeyboard::pressKey (int index, juce::Point<float> position)
{
    auto& key = keys[(size_t)index];
    activeKeyIndex = index;
    lastTriggerPosition = position;
    triggerNoteOn (key.noteNumber);
    key.pressGlow = 1.0f;
    key.expression = expressionValue;
    wakeTimer();
}

//==============================================================================
void OrluneKeyboard::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the strips and keys, so a popup click opens the menu anywhere on the keyboard
    // and plays nothing.
    if (isPopupClick (e))
    {
        showExpressionTargetMenu();
        return;
    }

    if (pitchStripArea.contains (e.position))
    {
        pitchStripDragging = true;
        // With the flag already set, mouseDrag goes straight to dragStrip, so a plain click moves
        // the strip to the pointer.
        mouseDrag (e);
        return;
    }
    if (modStripArea.contains (e.position))
    {
        modStripDragging = true;
        mouseDrag (e);
        return;
    }

    const int index = keyIndexAt (e.position);
    if (index < 0)
        return;
    auto& key = keys[(size_t)index];

    // Comes before the scale test, so a note outside the scale can be chosen as well. Without Alt
    // the press goes on and also plays the key if it is in the scale.
    if (keysealChoosesNotes())
    {
        keysealService->selectNoteFromUi (key.noteNumber);
        if (e.mods.isAltDown())
        {
            // Chooses the note to lock without playing it.
            key.pressGlow = 0.15f;
            wakeTimer();
            repaint();
            return;
        }
    }

    // A key outside the scale answers with a dim flash and stays silent. It does not become the
    // active key, so no note-off is owed for it.
    if (!key.inScale)
    {
        key.pressGlow = 0.15f;
        wakeTimer();
        repaint();
        return;
    }

    if (activeKeyIndex != index)
        releaseActiveKey();

    dragStartY = e.position.y;
    // Starting from the macro's present value makes the drag relative, so the macro does not jump
    // when a key is pressed.
    expressionBase = expressionValue = targetMacroValue (expressionValue);
    pressKey (index, e.position);
    repaint();
}

void OrluneKeyboard::dragStrip (bool pitch, float y)
{
    const auto& area = pitch ? pitchStripArea : modStripArea;
    // This value stands when the strip has no height yet, which avoids a division by zero.
    float value = 1.0f;
    if (area.getHeight() > 0.0f)
    {
        // The top is 1 and the bottom 0, and positions beyond either end are clamped. A quarter of
        // the way down gives p = 0.25 and value 0.75: a bend of 12287, or a wheel value of 95.
        const float p = (y - area.getY()) / area.getHeight();
        value = p < 0.0f ? 1.0f : 1.0f - juce::jmin (p, 1.0f);
    }

    if (pitch)
    {
        pitchStripValue = value;
        const int bend = scaledStripValue (value, 16383);
        // Many mouse moves map to the same value, and repeating it would fill the queue with
        // messages that change nothing.
        if (bend != lastPitchBendSent)
        {
            lastPitchBendSent = bend;
            queue (juce::MidiMessage::pitchWheel (1, bend));
        }
    }
    else
    {
        modStripValue = value;
        const int wheel = scaledStripValue (value, 127);
        if (wheel != lastModWheelSent)
        {
            lastModWheelSent = wheel;
            queue (juce::MidiMessage::controllerEvent (1, 1, wheel));
        }
    }
    repaint();
}

void OrluneKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    // The strip where the drag began keeps it, even when the pointer wanders over the keys.
    if (pitchStripDragging || modStripDragging)
    {
        dragStrip (pitchStripDragging, e.position.y);
        return;
    }
    if (!e.mods.isLeftButtonDown())
        return;

    const int index = keyIndexAt (e.position);
    // Crossing a key outside the scale leaves the last note sounding.
    if (index >= 0 && index != activeKeyIndex && keys[(size_t)index].inScale)
    {
        // A glissando: the next key plays once the pointer has moved far enough from where
        // the last one was triggered. The expression keeps the reference of the first press.
        if (e.position.getDistanceFrom (lastTriggerPosition) < glissandoDistance)
            return;
        // The old note ends before the new one starts; pressKey then overwrites the index.
        releaseActiveKey();
        selectKeysealNote (keys[(size_t)index].noteNumber);
        pressKey (index, e.position);
    }

    if (activeKeyIndex >= 0)
    {
        // Upward travel raises the value: from a base of 0.3, 50 px up gives 50 / 100 + 0.3 = 0.8.
        expressionValue = juce::jlimit (0.0f, 1.0f, (dragStartY - e.position.y) / expressionTravel + expressionBase);
        keys[(size_t)activeKeyIndex].expression = expressionValue;
        // The threshold drops changes too small to matter. A click without movement leaves the
        // value at the macro's own, so it opens no edit.
        if (auto* macro = targetMacro(); macro != nullptr && std::abs (macro->getValue() - expressionValue) > 0.001f)
        {
            if (!expressionEdit)
                expressionEdit.emplace (processor.getValueTreeState(), "Keyboard Expression");
            expressionEdit->setNormalised (macro, expressionValue);
        }
    }
    repaint();
}

// Also reached from mouseExit with nothing in use, so each part checks its own state first.
void OrluneKeyboard::mouseUp (const juce::MouseEvent&)
{
    if (pitchStripDragging)
    {
        // The strip springs back to the centre.
        pitchStripDragging = false;
        pitchStripValue = 0.5f;
        if (lastPitchBendSent != kBendCentre)
        {
            lastPitchBendSent = kBendCentre;
            queue (juce::MidiMessage::pitchWheel (1, kBendCentre));
        }
        repaint();
    }
    // Unlike the bend, the modulation strip stays where it was left and sends nothing on release.
    if (modStripDragging)
    {
        modStripDragging = false;
        repaint();
    }
    if (activeKeyIndex >= 0)
    {
        releaseActiveKey();
        activeKeyIndex = -1;
        expressionBase = expressionValue; // the macro keeps the drag's last value
        repaint();
    }
    // Ends the undo step of this press; without an open edit it does nothing.
    expressionEdit.reset();
}

void OrluneKeyboard::mouseExit (const juce::MouseEvent& e)
{
    // Leaving with the button up ends whatever was left in use.
    if (!e.mods.isLeftButtonDown())
        mouseUp (e);
}

//==============================================================================
juce::PopupMenu OrluneKeyboard::createExpressionTargetMenu() const
{
    juce::PopupMenu targets;
    targets.addItem (kMenuOff, "Off", true, expressionTargetMacro < 0);
    for (int i = 0; i < 8; ++i)
        targets.addItem (kMenuFirstMacro + i, "Macro " + juce::String (i + 1), true, expressionTargetMacro == i);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Keyboard Expression");
    menu.addSubMenu ("Expression Target", targets);
    return menu;
}

void OrluneKeyboard::showExpressionTargetMenu()
{
    // The result comes through a callback, and the keyboard may have been deleted while the menu
    // was open.
    juce::Component::SafePointer<OrluneKeyboard> safeThis (this);
    // The menu hangs off the control column.
    const juce::Rectangle<int> column (0, 0, juce::jmin (getWidth(), controlColumnWidth), getHeight());
    orlune::ui::showMenu (
        createExpressionTargetMenu(),
        juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (column)),
        [safeThis] (int result)
        {
            if (safeThis != nullptr)
                safeThis->expressionTargetChosen (result);
        });
}

void OrluneKeyboard::expressionTargetChosen (int result)
{
    // Item 103 becomes target 3, Macro 4. A dismissed menu returns 0 and falls through to the
    // plain return.
    int target = 0;
    if (result == kMenuOff)
        target = -1;
    else if (result >= kMenuFirstMacro && result < kMenuFirstMacro + 8)
        target = result - kMenuFirstMacro;
    else
        return;

    expressionTargetMacro = target;
    juce::Component::SafePointer<OrluneKeyboard> safeThis (this);
    if (auto state = processor.getValueTreeState().state; state.isValid())
    {
        // The edit must be open before the property changes and close after it, so it lives
        // exactly as long as this block.
        const orlune::ui::SoundEdit edit (processor.getValueTreeState(), "Keyboard Expression Target");
        state.setProperty (expressionTargetProperty, target, nullptr);
    }
    if (safeThis == nullptr)
        return; // a listener of the state closed the editor

    // Takes up the new target's value, so that the next drag does not start from the old macro's
    // position.
    expressionBase = expressionValue = targetMacroValue (expressionValue);
    repaint();
}

void OrluneKeyboard::loadExpressionTargetFromState()
{
    const auto state = processor.getValueTreeState().state;
    if (!state.isValid())
    {
        expressionTargetMacro = -1;
        return;
    }
    const int stored = (int)state.getProperty (expressionTargetProperty, -1);
    // Out-of-range values are pulled in: -5 becomes -1 (off) and 9 becomes 7.
    expressionTargetMacro = stored < 0 ? -1 : juce::jmin (stored, 7);
}

void OrluneKeyboard::updateScaleData()
{
    auto& parameters = processor.getValueTreeState();

    int type = 0;
    if (auto* parameter = findFirstParam (parameters, kScaleTypeParamCandidates, 3))
    {
        // A choice parameter gives its index directly. For other kinds the normalised value is
        // spread over three types: 0.5 * 2 = 1, major.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            type = choice->getIndex();
        else
            type = juce::jlimit (0, 2, juce::roundToInt (juce::jlimit (0.0f, 1.0f, parameter->getValue()) * 2.0f));
    }

    int root = 0;
    if (auto* parameter = findFirstParam (parameters, kScaleRootParamCandidates, 3))
    {
        const auto* integer = dynamic_cast<juce::AudioParameterInt*> (parameter);
        const float value =
            integer != nullptr ? (float)integer->get() : juce::jlimit (0.0f, 1.0f, parameter->getValue()) * 11.0f;
        root = juce::jlimit (0, 11, juce::roundToInt (value));
    }

    // Any type other than 1 or 2 has no table and leaves every key playable.
    const bool* table = type == 1 ? kMajorScale : (type == 2 ? kNaturalMinorScale : nullptr);
    for (auto& key : keys)
    {
        // The outer % keeps the index in 0..11 even for a negative difference. With root 9, note
        // 24 gives 15 % 12 = 3, which is in the minor table but not in the major one.
        key.inScale = table == nullptr || table[((key.noteNumber - root) % 12 + 12) % 12];
        key.isRoot = key.noteNumber % 12 == root;
    }
}

void OrluneKeyboard::changeListenerCallback (juce::ChangeBroadcaster*)
{
    loadExpressionTargetFromState();
    updateScaleData();
    repaint();
}

//==============================================================================
void OrluneKeyboard::timerCallback()
{
    // Takes a tenth off per tick, so a full glow needs 66 ticks, about a second, to fall to 0.001.
    // The next tick sets it to exactly zero, which timerHasWork needs to see it as finished.
    const auto decay = [] (float& glow)
    {
        const bool moving = glow > 0.001f;
        glow = moving ? glow * 0.9f : 0.0f;
        return moving;
    };

    // What the tick may change of each key's look, to repaint only the keys that change.
    std::array<KeyLook, numKeys> before;
    for (size_t k = 0; k < keys.size(); ++k)
        before[k] = lookOf (keys[k]);

    const auto& telemetry = processor.getPerformanceTelemetry();
    bool changed = false;
    for (auto& key : keys)
    {
        // The |= form runs every decay; a short-circuiting || would skip the rest once one glow
        // had moved.
        changed |= decay (key.pressGlow);
        changed |= decay (key.arpGlow);
        if (telemetry.isNoteHeld (key.noteNumber))
        {
            key.heldGlow = 1.0f;
            changed = true;
        }
        else
        {
            changed |= decay (key.heldGlow);
        }
    }

    // Steps are lit after the fading, so a step that is still recent shows at full strength.
    const double now = millisecondClock();
    for (int step = 0; step < HeliosController::kNumSteps; ++step)
    {
        if (const int lit = keyLitByArpStep (step, now); lit >= 0)
        {
            keys[(size_t)lit].arpGlow = 1.0f;
            changed = true;
        }
    }

    if (activeKeyIndex >= 0 && activeKeyIndex < numKeys)
    {
        // The held key breathes with the amplitude envelope.
        const float level = processor.getGlobalModulation().getDisplayEnvelopes (0).amp;
        const float envelope = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
        // Replaces the faded press glow while the key is down: an envelope of 0.5 gives 0.7, and
        // silence or a non-finite level gives the floor of 0.4.
        keys[(size_t)activeKeyIndex].pressGlow = 0.4f + 0.6f * envelope;
        changed = true;
    }

    const bool waitingForNote =
        keysealService != nullptr && keysealService->writeState == KeysealInteractionService::Armed;
    if (waitingForNote)
    {
        // The pulse breathes on every key.
        repaint();
        // Returning here also keeps the timer running for as long as the service is armed.
        return;
    }
    if (!changed)
    {
        // Asked afresh, because a note or step may have started since the loops above looked.
        if (!timerHasWork())
            stopTimer();
        return;
    }
    for (size_t k = 0; k < keys.size(); ++k)
        if (lookOf (keys[k]) != before[k])
            repaint (paintArea (keys[k]).getSmallestIntegerContainer());
}

// Besides letting the tick stop, this decides through workArrived whether there is work again, so
// its conditions must match what timerCallback reacts to.
bool OrluneKeyboard::timerHasWork() const
{
    if (activeKeyIndex >= 0 || (keysealService != nullptr && keysealService->writeState == KeysealInteractionService::Armed))
        return true;
    const auto& telemetry = processor.getPerformanceTelemetry();
    for (const auto& key : keys)
        if (key.pressGlow > 0.0f || key.arpGlow > 0.0f || key.heldGlow > 0.0f || telemetry.isNoteHeld (key.noteNumber))
            return true;

    const double now = millisecondClock();
    for (int step = 0; step < HeliosController::kNumSteps; ++step)
        if (keyLitByArpStep (step, now) >= 0)
            return true;
    return false;
}

int OrluneKeyboard::keyLitByArpStep (int step, double now) const
{
    const auto* on = arpStepOn[(size_t)step];
    if (on == nullptr || on->load() < 0.5f)
        return -1;
    const auto& arpeggiator = processor.getHeliosController();
    const double fired = arpeggiator.getLastTriggerTimeOfStep (step);
    const int note = arpeggiator.getLastNoteOfStep (step);
    // A trigger time of zero or less counts as not fired. The note range is checked here because
    // the index below is used unchecked: note 60 becomes key 36.
    if (fired <= 0.0 || now - fired > arpLightMs || note < lowestNote || note >= lowestNote + numKeys)
        return -1;
    const int index = note - lowestNote;
    return keys[(size_t)index].inScale ? index : -1;
}

// Needed after any flash set outside the tick, since the timer may have stopped itself and the
// glow would then stay lit.
void OrluneKeyboard::wakeTimer()
{
    if (!isTimerRunning())
        startTimer (timerIntervalMs);
}
