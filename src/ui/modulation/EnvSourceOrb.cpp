/*
 * Drives an envelope orb's ring, preview and menu on top of SourceOrb. A ring gesture arrives as a
 * begin, value changes and an end: the begin stores in `keysealGestureMode` where the values go,
 * each change reads it, and the end sets it back to plainWrites and reloads the ring. The menu's
 * time scale reset borrows the same begin for its single value. Changes made elsewhere come in
 * through `watches`, and parameters are looked up by id at each use instead of being kept as
 * pointers.
 */
#include "ui/modulation/EnvSourceOrb.h"

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/HolographicPath.h"
#include "ui/modulation/SourceOrbParameters.h"

namespace
{
constexpr juce::uint32 kPreviewArgb = 0xffe0c020;
constexpr const char* kGestureName = "Key Seal MSEG Time";
} // namespace

EnvSourceOrb::EnvSourceOrb (juce::AudioProcessorValueTreeState& parameters, int id, juce::Colour sourceColour,
                            juce::String name, int index, juce::String modeSwitchId, juce::String timeScaleId,
                            MirewhelpAudioProcessor* owner)
    : SourceOrb (parameters, id, sourceColour, std::move (name), SourceDetailRequest::Envelope, index, {})
    , envelopeIndex (index)
    , modeSwitchParamId (std::move (modeSwitchId))
    , timeScaleParamId (std::move (timeScaleId))
    , processor (owner)
{
    // Loads the ring's starting position here, without waiting for the first change to be
    // reported.
    if (auto* timeScale = findTimeScale())
        value = SourceOrbParameters::positionOf (*timeScale);
    watches = SourceOrbParameters::watch (valueTreeState, {modeSwitchParamId, timeScaleParamId},
                                          [this] { followParameters(); });
}

void EnvSourceOrb::followParameters()
{
    // The preview draws the mode (in the standard style).
    if (!compactStyle)
        repaint();
    // One callback serves both watched parameters, so a mode change reads the time scale again
    // too.
    if (auto* timeScale = findTimeScale())
        showParameterValue (SourceOrbParameters::positionOf (*timeScale));
}

EnvSourceOrb::~EnvSourceOrb()
{
    if (keysealGestureMode == keysealTakes)
        if (auto* adapter = findOwnGesture())
            adapter->cancelUserGesture();
}

juce::AudioParameterChoice* EnvSourceOrb::findMode() const
{
    return SourceOrbParameters::find<juce::AudioParameterChoice> (valueTreeState, modeSwitchParamId);
}

juce::AudioParameterFloat* EnvSourceOrb::findTimeScale() const
{
    return SourceOrbParameters::find<juce::AudioParameterFloat> (valueTreeState, timeScaleParamId);
}

KeysealGestureAdapter* EnvSourceOrb::findAdapter() const
{
    return KeysealGestureStart::adapterOf (processor);
}

// `keysealGestureMode` records only how this orb's gesture began. The adapter's gesture may have
// ended or belong to another owner by now, so both are checked before this orb ends or cancels
// anything.
KeysealGestureAdapter* EnvSourceOrb::findOwnGesture() const
{
    auto* adapter = findAdapter();
    return adapter != nullptr && adapter->isGestureActive() && adapter->getGestureOwner() == this ? adapter : nullptr;
}

void EnvSourceOrb::onMacroGestureBegin()
{
    keysealGestureMode = KeysealGestureStart::begin (findAdapter(), *this, juce::StringArray (timeScaleParamId), kGestureName);
}

void EnvSourceOrb::onMacroChanged (float newValue)
{
    if (keysealGestureMode == keysealRefused)
        return;
    auto* timeScale = findTimeScale();
    if (keysealGestureMode == keysealTakes && processor != nullptr)
    {
        // `newValue` is a ring position from 0 to 1, while the adapter is given the time scale in
        // the parameter's own units, hence the conversion.
        if (auto* adapter = findAdapter(); adapter != nullptr && timeScale != nullptr)
            adapter->updateNativeValue (timeScaleParamId, timeScale->convertFrom0to1 (newValue));
        // Returns even if the adapter or the parameter was not found: a value of a taken gesture
        // must not fall through to the parameter write below.
        return;
    }
    // A plain write (no host gesture), in the ring's edit.
    if (timeScale != nullptr)
        orlune::ui::SoundEdit (valueTreeState, "MSEG Time Scale").setNormalised (timeScale, newValue);
}

void EnvSourceOrb::onMacroGestureEnd()
{
    if (keysealGestureMode == keysealTakes)
        if (auto* adapter = findOwnGesture())
            adapter->endGesture();
    // Reset whatever the outcome was, so that a refused or taken gesture does not decide where a
    // later value goes.
    keysealGestureMode = plainWrites;
    // After a lock gesture the ring shows the parameter again, not the locked value.
    showTimeScale();
}

void EnvSourceOrb::showTimeScale()
{
    if (auto* timeScale = findTimeScale())
    {
        value = SourceOrbParameters::positionOf (*timeScale);
        repaint();
    }
}

void EnvSourceOrb::paintPreview (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto* mode = findMode();
    if (mode == nullptr)
        return;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    juce::Path path;
    // Both shapes are fixed fractions of the area and show the mode only, not the envelope's
    // settings. In a 100 x 50 area at the origin this one starts at (0, 45), peaks at (10, 5),
    // holds y = 20 from x = 30 to 60 and ends at (90, 45).
    if (mode->getIndex() == 0)
    {
        // Attack, decay, sustain, release.
        path.startNewSubPath (x, y + 0.9f * h);
        path.lineTo (x + 0.1f * w, y + 0.1f * h);
        path.lineTo (x + 0.3f * w, y + 0.4f * h);
        path.lineTo (x + 0.6f * w, y + 0.4f * h);
        path.lineTo (x + 0.9f * w, y + 0.9f * h);
    }
    else
    {
        // Two curves that join at 60 % of the width; the wave starts and ends at half height.
        path.startNewSubPath (x, y + 0.5f * h);
        path.cubicTo (x + 0.2f * w, y + 0.1f * h, x + 0.4f * w, y + 0.8f * h, x + 0.6f * w, y + 0.2f * h);
        path.cubicTo (x + 0.8f * w, y + 0.7f * h, x + 0.9f * w, y + 0.4f * h, x + w, y + 0.5f * h);
    }
    drawHolographicPath (*this, g, path, area, juce::Colour (kPreviewArgb));
}

void EnvSourceOrb::buildContextMenu (juce::PopupMenu& menu)
{
    menu.addSectionHeader (label);
    if (onDetailRequest && detailIndex >= 0)
    {
        menu.addItem (openEditorItem, "Open envelope editor...");
        menu.addSeparator();
    }

    auto* mode = findMode();
    if (mode == nullptr)
        return;
    // Index 0 counts as DAHDSR and any other index as MSEG, as in paintPreview(), so exactly one
    // of the two items is ticked.
    const bool dahdsr = mode->getIndex() == 0;
    menu.addSectionHeader ("Mode");
    menu.addItem (dahdsrItem, "DAHDSR / classic", true, dahdsr);
    menu.addItem (msegItem, "MSEG", true, !dahdsr);

    if (findTimeScale() != nullptr && !dahdsr)
    {
        menu.addSeparator();
        menu.addItem (resetTimeScaleItem, "Reset MSEG time scale");
    }
}

void EnvSourceOrb::handleContextMenuResult (int itemId)
{
    switch (itemId)
    {
        case openEditorItem:
            if (onDetailRequest && detailIndex >= 0)
                onDetailRequest ({SourceDetailRequest::Envelope, envelopeIndex});
            return;

        case dahdsrItem:
        case msegItem:
            // Normalised 0 selects the first choice, which the index test reads as DAHDSR; 1
            // selects the last one, which reads as MSEG.
            orlune::ui::writeNormalised (valueTreeState, "Envelope Mode", findMode(),
                                         itemId == dahdsrItem ? 0.0f : 1.0f);
            return;

        case resetTimeScaleItem:
        {
            auto* timeScale = findTimeScale();
            if (timeScale == nullptr)
                return;
            // The middle of the range, not the parameter's default.
            const auto& range = timeScale->getNormalisableRange();
            const auto target = (range.start + range.end) * 0.5f;
            // Begins like a ring gesture, so Key Seal can take or refuse the reset just as it does
            // a drag.
            onMacroGestureBegin();
            if (keysealGestureMode == keysealRefused)
            {
                onMacroGestureEnd();
                return;
            }
            // `target` is already in the parameter's own units and goes to the adapter
            // unconverted. The end then reloads the ring from the parameter, so `value` is not set
            // here.
            if (keysealGestureMode == keysealTakes)
            {
                if (auto* adapter = findAdapter())
                    adapter->updateNativeValue (timeScaleParamId, target);
                onMacroGestureEnd();
                return;
            }
            // A skewed range does not put its middle at 0.5, so the position is computed: for 0 to
            // 10 the target is 5, whatever position that maps to. The mode is already plainWrites,
            // so no gesture end is needed.
            const auto position = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (target));
            orlune::ui::writeNormalised (valueTreeState, "Envelope Time Scale", timeScale, position);
            value = position;
            repaint();
            return;
        }

        // Also reached with 0, the result JUCE gives for a menu dismissed without a choice.
        default:
            return;
    }
}
