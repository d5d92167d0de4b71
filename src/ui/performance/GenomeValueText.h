#pragma once

#include "processor/assets/WavetableCatalog.h"

#include <juce_core/juce_core.h>

#include <functional>

class MirewhelpAudioProcessor;

namespace orlune::performance
{
// The text the genome model shows for a value that its parameter's own text would only give
// as a number: the wavetable slots of the two oscillators name their table ("Glass Bell",
// "Missing: Glass Bell" once its file is gone). Every other parameter, and a slot without a
// catalog entry, gives "" (the model then formats the value itself). Message thread.
using WavetableEntryForSlot = std::function<ORLUNE::WavetableCatalog::Entry (int slot)>;
juce::String genomeValueText (const juce::String& parameterId, float value, const WavetableEntryForSlot& entryForSlot);

// The same over the processor's wavetable catalog, as the page installs it into its genome model.
std::function<juce::String (const juce::String&, float)> makeGenomeValueText (MirewhelpAudioProcessor&);
} // namespace orlune::performance
