#pragma once

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureStart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

// The position drag of a grain field, as both of its owners (the sample bay and the
// oscillator panel) write it to the oscillator's POSITION parameter: while Key Seal WRITE
// captures, a lock gesture of the selected note named "Key Seal Grain Position" (or nothing
// when Key Seal refuses it); otherwise one edit holding a host gesture, open in the owner's
// `edit` from the press to the release. A missing parameter skips the plain writes. The owner
// keeps the route begin returns and hands it back. Message thread only.
namespace GrainPositionGesture
{
using Route = KeysealGestureStart::Route;
using enum KeysealGestureStart::Route;

Route begin (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
             const juce::String& parameterId, juce::Component& control, std::optional<orlune::ui::SoundEdit>& edit);
void move (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
           const juce::String& parameterId, int route, float position, const std::optional<orlune::ui::SoundEdit>& edit);
// Closes the edit, or commits the lock gesture when `control` still owns it.
void end (MirewhelpAudioProcessor& processor, int route, const juce::Component* control,
          std::optional<orlune::ui::SoundEdit>& edit);
} // namespace GrainPositionGesture
