/*
 * Ties a control's parameter writes to the processor's undo bracket and to host change gestures by
 * object lifetime. Constructors look up the synth's processor behind the tree and, except for a
 * part, open a bracket; the destructor or cancel ends the gestures first and then the bracket.
 * `open` and the processor pointer together decide whether the history is touched at all. The free
 * write functions wrap a single write in a short-lived edit that holds a gesture on the same
 * parameter.
 */
#include "ui/foundation/edit/SoundEdit.h"

#include "processor/PluginProcessor.h"
#include "processor/state/RouteSlotParameters.h"
#include "processor/state/undo/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace orlune::ui
{
SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String& name)
    : parameters (tree)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
{
    if (processor != nullptr)
        processor->beginNonParameterUndoTransaction (name);
}

// Delegating first opens the bracket before any gesture begins. It also completes the object, so
// the destructor still runs should the loop throw.
SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String& name, const HostGestures& gestures)
    : SoundEdit (tree, name)
{
    for (auto* parameter : gestures)
        holdGesture (parameter);
}

// With `open` false the destructor and cancel leave the history alone, though gestures can still
// be held and are still ended. The name goes unused as no step is opened.
SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String&, Part)
    : parameters (tree)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
    , open (false)
{
}

SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String& name, Continuing continuing)
    : parameters (tree)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
{
    // Replaces the ordinary begin, so this constructor must not delegate to the first one, which
    // would open a second bracket. The destructor closes both kinds with the same call.
    if (processor != nullptr)
        processor->soundState().undoHistory().beginContinuingNonParameter(name, continuing.historyGeneration);
}

SoundEdit::~SoundEdit()
{
    releaseAllGestures();
    // Both tests are needed: `open` stays true for a tree of another processor, where there is no
    // history to close.
    if (open && processor != nullptr)
        processor->endNonParameterUndoTransaction();
}

void SoundEdit::holdGesture (juce::AudioProcessorParameter* parameter)
{
    if (parameter == nullptr || holdsGesture (parameter))
        return;
    // Listed before the gesture begins, so a callback that asks for the same parameter again finds
    // it held and begins no second one.
    heldGestures.push_back (parameter);
    parameter->beginChangeGesture();
}

void SoundEdit::releaseGesture (juce::AudioProcessorParameter* parameter)
{
    const auto held = std::find (heldGestures.begin(), heldGestures.end(), parameter);
    if (held == heldGestures.end())
        return;
    // Removed before the end call, so neither a callback nor the destructor can end this gesture
    // twice.
    heldGestures.erase (held);
    parameter->endChangeGesture();
}

bool SoundEdit::holdsGesture (const juce::AudioProcessorParameter* parameter) const
{
    return std::find (heldGestures.begin(), heldGestures.end(), parameter) != heldGestures.end();
}

void SoundEdit::releaseAllGestures()
{
    // Taken first: a host's end callback may look at the edit.
    const auto held = std::exchange (heldGestures, {});
    // Walks the local list, so a callback that holds or releases a gesture cannot invalidate the
    // loop's iterators.
    for (auto* parameter : held)
        parameter->endChangeGesture();
}

void SoundEdit::cancel()
{
    releaseAllGestures();
    if (open && processor != nullptr)
        processor->cancelNonParameterUndoTransaction();
    // Cleared even without a processor; a second cancel or the destructor then finds nothing to
    // close.
    open = false;
}

std::uint64_t SoundEdit::currentGeneration (juce::AudioProcessorValueTreeState& tree)
{
    const auto* synth = dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor);
    return synth != nullptr ? synth->soundState().undoHistory().getGeneration() : 0;
}

void SoundEdit::setNormalised (juce::AudioProcessorParameter* parameter, float normalised) const
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

void SoundEdit::setValue (juce::RangedAudioParameter* parameter, float value) const
{
    // The parameter's own range does the conversion: with a linear range of 0 to 200, a value of
    // 50 is sent as 0.25.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void SoundEdit::setChoiceIndex (juce::AudioParameterChoice* choice, int index) const
{
    orlune::state::setChoiceIndex (choice, index);
}

namespace
{
// The null test comes before the edit, so a missing parameter opens no step. `write` runs before
// this function returns, which lets the callers' lambdas capture by reference.
template <typename Parameter, typename Write>
void writeAsOneAction (juce::AudioProcessorValueTreeState& parameters, const juce::String& name, Parameter* parameter,
                       Write&& write)
{
    if (parameter == nullptr)
        return;
    // Must stay a named local: its destructor ends the gesture and closes the step after the write
    // below.
    const SoundEdit edit (parameters, name, SoundEdit::HostGestures{parameter});
    write (edit);
}
} // namespace

void writeNormalised (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                      juce::AudioProcessorParameter* parameter, float normalised)
{
    writeAsOneAction (parameters, name, parameter,
                      [&] (const SoundEdit& edit) { edit.setNormalised (parameter, normalised); });
}

void writeValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                 juce::RangedAudioParameter* parameter, float value)
{
    writeAsOneAction (parameters, name, parameter, [&] (const SoundEdit& edit) { edit.setValue (parameter, value); });
}

void writeChoiceIndex (juce::AudioProcessorValueTreeState& parameters, const juce::String& name,
                       juce::AudioParameterChoice* choice, int index)
{
    writeAsOneAction (parameters, name, choice, [&] (const SoundEdit& edit) { edit.setChoiceIndex (choice, index); });
}
} // namespace orlune::ui
