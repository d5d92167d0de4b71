#pragma once

#include "processor/assets/WavetableCatalog.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

class MirewhelpAudioProcessor;

namespace orlune::performance
{
// The text the genome model shows for a value that its parameter's own text would only give
// as a number: the wavetable slots of the two oscillators name their table ("Glass Bell",
// "Missing: Glass Bell" once its file is gone). Every other parameter, and a slot without a
// catalog entry, gives "" (the model then formats the value itself). The entry is read anew on
// every call, since a table's name and file may change under an unchanged slot; the text is
// built again only when they did. Message thread.
class GenomeValueText
{
public:
    using EntryForSlot = std::function<ORLUNE::WavetableCatalog::Entry (int slot)>;

    explicit GenomeValueText (EntryForSlot entryForSlot);

    juce::String operator() (const juce::String& parameterId, float value);

private:
    struct Shown
    {
        juce::String source; // the entry's name, or its stable id
        bool missing = false;
        juce::String text;
    };

    EntryForSlot entryForSlot;
    std::array<Shown, 2> shown; // per oscillator
};

// The text over the processor's wavetable catalog, as the page installs it into its genome model.
std::function<juce::String (const juce::String&, float)> makeGenomeValueText (MirewhelpAudioProcessor&);
} // namespace orlune::performance
