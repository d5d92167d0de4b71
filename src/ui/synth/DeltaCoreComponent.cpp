/*
 * Draws and drives a synth section of three knobs and a wave button, and turns presses on that
 * button into parameter changes or Key Seal locks. A press first goes to the MIDI-learn menu or to
 * Key Seal; one that neither takes reaches the ordinary button handling, whose click runs
 * stepWave. A timer tick carries changes the other way, from the parameter to the glyph, and also
 * turns the amount and feedback knobs into the smoothed energy that paint reads. The constructor
 * starts the timer last and the destructor stops it first, because a tick uses the knobs without
 * checking them.
 */
#include "ui/synth/DeltaCoreComponent.h"

#include "keyseal/TargetRegistry.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/synth/DeltaSectionKnob.h"

#include <cmath>

namespace
{
const juce::String waveParameterId ("DELTA_WAVE");

// On Linux JUCE counts only the right button as a popup click; Ctrl with the left button
// opens the menu too.
bool isPopupClick (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
}

juce::AudioParameterChoice* findWaveChoice (juce::AudioProcessorValueTreeState& parameters)
{
    // The cast of a null pointer gives null, so a missing parameter and one that is not a choice
    // look the same to callers.
    return dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (waveParameterId));
}

// The parameter's value in its own units, rounded; 0 without the parameter.
int currentIndexOf (juce::AudioProcessorValueTreeState& parameters)
{
    // With six choices the range is 0 to 5, so a normalised 0.4 converts to 2.
    if (auto* parameter = parameters.getParameter (waveParameterId))
        return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
    return 0;
}

bool isDiscreteLockTarget (const juce::String& parameterId)
{
    // An id without a definition counts as not lockable, which makes beginKeysealEdit leave the
    // press to the ordinary button handling.
    const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    return definition != nullptr && definition->isDiscrete;
}
} // namespace

//==============================================================================
DeltaCoreComponent::WaveStepper::WaveStepper (DeltaLookAndFeel& ownerLookAndFeel,
                                              MirewhelpAudioProcessor& processorToUse,
                                              juce::AudioProcessorValueTreeState& parametersToUse)
    : juce::Button ("Wave")
    , deltaLookAndFeel (&ownerLookAndFeel)
    , processor (processorToUse)
    , parameters (parametersToUse)
{
}

DeltaCoreComponent::WaveStepper::~WaveStepper()
{
    // A stepper destroyed in the middle of a capture gives its gesture up, so the adapter is not
    // left with an active gesture owned by a deleted component.
    finishKeysealEdit (false);
}

int DeltaCoreComponent::WaveStepper::numberOfChoices() const
{
    auto* choice = findWaveChoice (parameters);
    // The floor of 1 keeps the modulo in keysealClick from dividing by zero when the choice is
    // missing or empty.
    return juce::jmax (1, choice != nullptr ? choice->choices.size() : 0);
}

int DeltaCoreComponent::WaveStepper::beginKeysealEdit()
{
    // An edit already under way keeps its first answer, so a second call neither starts another
    // gesture nor changes the owner.
    if (keysealState != 0)
        return keysealState == 1 ? 1 : 2;

    auto* service = KeysealInteractionService::findFor (processor);
    if (service == nullptr || !isDiscreteLockTarget (waveParameterId))
        return 0;

    const auto began = KeysealGestureStart::begin (service->gestureAdapter.get(), *this,
                                                   juce::StringArray (waveParameterId), "Key Seal Delta Wave");
    if (began == KeysealGestureStart::Plain)
        return 0;
    if (began == KeysealGestureStart::Locking)
    {
        keysealState = 1;
        // Remembered so that finishKeysealEdit can check that the adapter's gesture still belongs
        // to this stepper before it ends or cancels it.
        keysealControl = this;
        return 1;
    }
    keysealState = 2;
    return began;
}

int DeltaCoreComponent::WaveStepper::latestKeysealIndex() const
{
    // Only a capture has a value of its own to read from the adapter; idle and refused presses
    // report the parameter.
    if (keysealState != 1)
        return currentIndexOf (parameters);
    const auto* service = KeysealInteractionService::findFor (processor);
    return service != nullptr ? juce::roundToInt (service->gestureAdapter->getCurrentNativeValue (waveParameterId)) : 0;
}

void DeltaCoreComponent::WaveStepper::finishKeysealEdit (bool commit)
{
    if (keysealState == 1)
        if (auto* service = KeysealInteractionService::findFor (processor))
        {
            auto& adapter = *service->gestureAdapter;
            // Another control may own the adapter's gesture by now, and ending or cancelling that
            // one would disturb an edit this stepper did not start.
            if (adapter.isGestureActive() && keysealControl != nullptr && adapter.getGestureOwner() == keysealControl)
            {
                if (commit)
                    adapter.endGesture();
                else
                    adapter.cancelUserGesture();
            }
        }
    // Reset whether or not a gesture was ended, since beginKeysealEdit would otherwise answer the
    // next press from the old state.
    keysealState = 0;
    keysealControl = nullptr;
}

void DeltaCoreComponent::WaveStepper::keysealClick()
{
    // Steps from the value held by the edit, not from the drawn glyph. With six waves, 2 gives 3
    // and 5 wraps to 0.
    const int next = (latestKeysealIndex() + 1) % numberOfChoices();
    bool written = false;
    if (auto* service = KeysealInteractionService::findFor (processor))
    {
        auto& adapter = *service->gestureAdapter;
        // The ownership test runs before the update, so a gesture that is gone or belongs to
        // another control receives no value. A false result here makes the finish below cancel
        // instead of commit.
        written = adapter.isGestureActive() && adapter.getGestureOwner() == this &&
                  adapter.updateDiscreteIndex (waveParameterId, next);
    }
    finishKeysealEdit (written);
}

void DeltaCoreComponent::WaveStepper::mouseDown (const juce::MouseEvent& e)
{
    // Cleared before any early return, so the drag and release of a popup click or a Key Seal
    // press stay away from the button base class.
    pressPassedOn = false;
    if (isPopupClick (e))
    {
        juce::PopupMenu menu;
        OrluneMidiLearnMenu::addItems (menu, processor, waveParameterId, false);
        orlune::ui::showMenu (
            std::move (menu), *this,
            [safeThis = juce::Component::SafePointer<WaveStepper> (this), &owner = processor] (int result)
            {
                // The result can arrive after the stepper has been deleted, so the pointer is
                // checked before the processor reference is used. A result of 0 means the menu was
                // dismissed without a choice.
                if (safeThis == nullptr || result == 0)
                    return;
                OrluneMidiLearnMenu::performAction (result, waveParameterId, owner);
            });
        return;
    }

    const int edit = beginKeysealEdit();
    if (edit == 0)
    {
        // The base class has to see the press, the drag and the release as one sequence, or its
        // click, and with it stepWave, would not come about.
        pressPassedOn = true;
        juce::Button::mouseDown (e);
        return;
    }

    // A captured edit begins and ends within this one press, so no gesture stays open until the
    // release. A refused one only returns the state to idle.
    if (edit == 1)
        keysealClick();
    else
        finishKeysealEdit (false);

    // Read from the parameter, so after a lock is written the glyph still shows the parameter's
    // own wave and not the locked one.
    waveIndex = currentIndexOf (parameters);
    repaint();
}

void DeltaCoreComponent::WaveStepper::mouseDrag (const juce::MouseEvent& e)
{
    if (pressPassedOn)
        juce::Button::mouseDrag (e);
}

void DeltaCoreComponent::WaveStepper::mouseUp (const juce::MouseEvent& e)
{
    if (pressPassedOn)
        juce::Button::mouseUp (e);
    // Cleared only after the base class has had the release it needs to complete the click.
    pressPassedOn = false;
}

juce::Path DeltaCoreComponent::WaveStepper::glyphFor (int index, juce::Rectangle<float> box,
                                                      const DeltaLookAndFeel& lookAndFeel)
{
    const float gx = box.getX(), gy = box.getY(), gw = box.getWidth(), gh = box.getHeight();
    juce::Path glyph;
    const auto polyline = [&glyph, gx, gy, gw, gh] (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto p : points)
        {
            // Points are fractions of the box with y growing downwards: in a 20 by 20 box at (10,
            // 10), the point (0.5, 0.15) lands on (20, 13).
            const juce::Point<float> at (gx + p.x * gw, gy + p.y * gh);
            if (first)
                glyph.startNewSubPath (at);
            else
                glyph.lineTo (at);
            first = false;
        }
    };
    const auto scaled = [&glyph, gx, gy, gw, gh] (const juce::Path& unitGlyph)
    {
        glyph = unitGlyph;
        // Scaling comes first, so that the offset of the box is not multiplied by its size.
        glyph.applyTransform (juce::AffineTransform::scale (gw, gh).translated (gx, gy));
    };

    switch (index)
    {
    case 0:
        glyph.startNewSubPath (gx, gy + gh / 2.0f);
        // Both control points sit on the same spot of the top edge. The curve is only pulled
        // towards them and peaks at an eighth of the box height; the second half mirrors this and
        // bottoms out at seven eighths.
        glyph.cubicTo (gx + gw / 4.0f, gy, gx + gw / 4.0f, gy, gx + gw / 2.0f, gy + gh / 2.0f);
        glyph.cubicTo (gx + 3.0f * gw / 4.0f, gy + gh, gx + 3.0f * gw / 4.0f, gy + gh, gx + gw, gy + gh / 2.0f);
        break;
    case 1:
        polyline ({{0.0f, 0.85f}, {0.5f, 0.15f}, {1.0f, 0.85f}});
        break;
    case 2:
        polyline ({{0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
        break;
    case 3:
        polyline ({{0.0f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {1.0f, 0.75f}});
        break;
    case 4:
        scaled (lookAndFeel.whiteNoiseGlyph);
        break;
    case 5:
        scaled (lookAndFeel.pinkNoiseGlyph);
        break;
    default:
        break;
    }
    return glyph;
}

void DeltaCoreComponent::WaveStepper::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // Repainted under the pulsing glow up to 30 times a second, it looks the same until its
    // wave, colours, size or hover change: copied from an image of its look.
    OrluneUI::LayerKey key;
    // The key has to cover what paintLook reads and can change. A new input there that is left out
    // here would keep showing the old image.
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)waveIndex);
    key.add ((std::uint32_t) (highlighted ? 1 : 0));
    const auto& palette = deltaLookAndFeel->palette;
    key.add (palette.coreBottom).add (palette.secondaryAccent).add (palette.rimHighlight).add (palette.primaryAccent);
    // The rim is a one-pixel line centred on the edge of the bounds, so half of it falls outside
    // them; the extra pixel on each side gives it room in the image.
    lookCache.draw (g, key, getLocalBounds().toFloat().expanded (1.0f),
                    [&] (juce::Graphics& layer) { paintLook (layer, highlighted); });
}

void DeltaCoreComponent::WaveStepper::paintLook (juce::Graphics& g, bool highlighted) const
{
    const auto& palette = deltaLookAndFeel->palette;
    const float w = (float)getWidth(), h = (float)getHeight();

    g.setColour (OrluneUI::withAlphaByte (palette.coreBottom, 0xEB));
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (highlighted ? OrluneUI::withAlphaByte (palette.secondaryAccent, 0x6B)
                             : OrluneUI::withAlphaByte (palette.rimHighlight, 0x2E));
    g.drawEllipse (0.0f, 0.0f, w, h, 1.0f);

    const float m = w / 4.0f;
    // The margin is a quarter of the width on both axes: a 40 by 40 button gets a 20 by 20 box at
    // (10, 10). The floors at zero keep a very flat button from producing a negative height.
    const juce::Rectangle<float> box (m, m, juce::jmax (0.0f, w - 2.0f * m), juce::jmax (0.0f, h - 2.0f * m));
    g.setColour (palette.primaryAccent);
    g.strokePath (glyphFor (waveIndex, box, *deltaLookAndFeel), juce::PathStrokeType (1.5f));
}

//==============================================================================
DeltaCoreComponent::DeltaCoreComponent (MirewhelpAudioProcessor& processorToUse,
                                        MirewhelpAudioProcessorEditor& editorToUse,
                                        juce::AudioProcessorValueTreeState& parametersToUse,
                                        PanelBase::SliderAttachments& sliderAttachments,
                                        PanelBase::ComboBoxAttachments&)
    : processor (processorToUse)
    , editor (editorToUse)
    , parameters (parametersToUse)
{
    // Set on the section itself so that children without a look-and-feel of their own inherit it.
    setLookAndFeel (&deltaLookAndFeel);

    struct KnobRow
    {
        std::unique_ptr<ModulatableKnob>& knob;
        const char* parameterId;
        int destination;
        const char* tooltip;
        const char* targetName;
    };
    const KnobRow rows[] = {
        {ratioKnob, "DELTA_RATIO", 120, "Delta Ratio", "Delta Ratio"},
        {amountKnob, "DELTA_AMOUNT", 123, "Delta Mod Amount", "Delta Amount"},
        {feedbackKnob, "DELTA_FEEDBACK", 121, "Delta Feedback", "Delta Feedback"},
    };
    for (const auto& row : rows)
        addDeltaSectionKnob (*this, row.knob, editor, parameters, sliderAttachments, row.parameterId, row.destination,
                             row.tooltip, row.targetName);

    waveStepper = std::make_unique<WaveStepper> (deltaLookAndFeel, processor, parameters);
    waveStepper->setClickingTogglesState (false);
    waveStepper->setTooltip ("Delta Wave");
    addAndMakeVisible (*waveStepper);

    waveValue = parameters.getRawParameterValue (waveParameterId);
    waveChoice = findWaveChoice (parameters);

    // Without a choice parameter onClick stays empty and lastWaveIndex stays at -1. As
    // displayedWaveIndex gives no negative index, the first tick that can read a raw value then
    // updates the stepper.
    if (auto* choice = waveChoice)
    {
        const int count = choice->choices.size();
        // An empty choice list gives the range 0 to 0 rather than an upper limit of -1.
        const int index = juce::jlimit (0, juce::jmax (count, 1) - 1, currentIndexOf (parameters));
        waveStepper->waveIndex = index;
        lastWaveIndex = index;
        waveStepper->onClick = [this] { stepWave(); };
    }

    glowTimeMs = clock();
    // Runs once before the timer starts, so the first paint does not have to wait for a tick to
    // get the editor's palette.
    refreshThemeMaterialsFromEditor();
    startTimer (timerIntervalMs);
}

DeltaCoreComponent::~DeltaCoreComponent()
{
    stopTimer();
    // JUCE requires a look-and-feel to be detached before it is destroyed, and deltaLookAndFeel is
    // a member that dies with this section.
    setLookAndFeel (nullptr);
    waveStepper.reset();
    feedbackKnob.reset();
    amountKnob.reset();
    ratioKnob.reset();
}

int DeltaCoreComponent::nextWaveIndex (int current, int numberOfChoices)
{
    const int n = juce::jmax (1, numberOfChoices);
    if (current < 0)
        return 1;
    // Clamping before the step makes an index past the end act as the last wave: with six waves, 9
    // becomes 5 and wraps to 0.
    return (juce::jmin (n - 1, current) + 1) % n;
}

int DeltaCoreComponent::displayedWaveIndex (float rawValue, int maxIndex)
{
    const int v = juce::roundToInt (rawValue);
    // With a maxIndex of 5, 2.6 shows wave 3, -1 shows wave 0 and 7 shows wave 5.
    return v < 0 ? 0 : juce::jmin (maxIndex, v);
}

void DeltaCoreComponent::stepWave()
{
    auto* choice = findWaveChoice (parameters);
    if (choice == nullptr)
        return;

    // Starts from the parameter and not from the drawn index, which can lag behind automation by
    // up to a tick.
    const int next = nextWaveIndex (currentIndexOf (parameters), choice->choices.size());
    waveStepper->waveIndex = next;
    // Recorded together with the stepper's index, so the next tick finds nothing new and does not
    // repaint the same glyph.
    lastWaveIndex = next;
    waveStepper->repaint();

    orlune::ui::writeValue (parameters, waveParameterId, choice, (float)next);
}

void DeltaCoreComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int cx = w / 2, cy = h / 2;
    const int size = juce::jmin (w, h);
    const int half = size / 2;
    // Truncates to whole pixels. A 310 by 310 section has a half of 155 and gets a centre knob of
    // 99, small controls of 80 and offsets of 93, 89 and 105; the stepper then sits at (22, 26)
    // and the feedback knob at (115, 220).
    const auto times = [] (float factor, int value) { return (int)(factor * (float)value); };

    const int k = times (0.32f, size);
    ratioKnob->setBounds (cx - k / 2, cy - k / 2, k, k);

    const int s = times (0.26f, size);
    const int dx = times (0.6f, half), dy = times (0.58f, half), dz = times (0.68f, half);
    waveStepper->setBounds (cx - s / 2 - dx, cy - s / 2 - dy, s, s);
    amountKnob->setBounds (cx - s / 2 + dx, cy - s / 2 - dy, s, s);
    feedbackKnob->setBounds (cx - s / 2, cy - s / 2 + dz, s, s);
    // Timer repaints are limited to this box, so it has to be worked out again from the same
    // chassis bounds that paint uses whenever the size changes.
    glowBox = DeltaLookAndFeel::glowArea (chassisBounds()).getIntersection (getLocalBounds());
}

juce::Rectangle<float> DeltaCoreComponent::chassisBounds() const
{
    const float side = (float)juce::jmin (getWidth(), getHeight());
    // Centres the square along the longer side: at 400 by 300 it starts at (50, 0), and the inset
    // of 30 leaves a chassis of 240 by 240 at (80, 30).
    const float x0 = ((float)getWidth() - side) / 2.0f, y0 = ((float)getHeight() - side) / 2.0f;
    const float inset = 0.1f * side;
    const float inner = juce::jmax (0.0f, side - 2.0f * inset);
    return {x0 + inset, y0 + inset, inner, inner};
}

void DeltaCoreComponent::paint (juce::Graphics& g)
{
    // Uses the time stored by the last tick rather than the clock, so a repaint between ticks
    // shows the same glow that the tick compared.
    deltaLookAndFeel.drawTriangleChassis (g, chassisBounds(), energy, glowTimeMs);
}

void DeltaCoreComponent::timerCallback()
{
    refreshThemeMaterialsFromEditor();

    if (waveValue != nullptr && waveStepper != nullptr)
    {
        // Without a choice there is no list to take the limit from, so the raw value is bounded by
        // 127 instead.
        const int maxIndex = waveChoice != nullptr ? juce::jmax (1, waveChoice->choices.size()) - 1 : 127;
        const int index = displayedWaveIndex (waveValue->load(), maxIndex);
        if (index != lastWaveIndex)
        {
            lastWaveIndex = index;
            waveStepper->waveIndex = index;
            waveStepper->repaint();
        }
    }

    float e = 0.5f * (float)amountKnob->getValue() + 0.5f * (float)feedbackKnob->getValue();
    // The wobble of up to 0.1 either way, with a period of about 1257 ms, is added only above the
    // threshold; otherwise the sine alone would light a section whose knobs are at zero.
    if (e > 0.01f)
        e += (float)(0.1 * std::sin (0.005 * clock()));
    e = juce::jlimit (0.0f, 1.0f, e);

    energyTarget = e;
    // Moves 12 percent of the way to the target on each tick: from 0 towards 1 it goes to 0.12,
    // then 0.2256. The glow therefore fades in and out instead of jumping with the knobs.
    energy = 0.88f * energy + 0.12f * e;
    glowTimeMs = clock();
    // The glow pulses with the clock while it shows; without it the chassis looks the same
    // whatever the energy, so only the tick that puts it out repaints. It lights only the
    // inner triangle, so only that box repaints.
    const auto glow = DeltaLookAndFeel::glowKey (deltaLookAndFeel.palette, energy, glowTimeMs);
    if (glow != paintedGlow)
        repaint (glowBox);
    // Stored on each tick, so the next comparison is against the glow last asked for.
    paintedGlow = glow;
}

void DeltaCoreComponent::refreshThemeMaterialsFromEditor()
{
    if (!deltaLookAndFeel.followTheme (editor.currentThemeKey(), cachedThemeKey))
        return;
    if (waveStepper != nullptr)
        waveStepper->repaint();
    // A new palette also changes colours outside the glow box, so the whole section is repainted
    // here.
    repaint();
}
