#pragma once

#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/OrluneCompileReport.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

namespace orlune::intent
{
class OrlunePatchCompiler;

// Moves a candidate's parameters to the bounds a word sets, each variation slot (candidate
// index mod 4) with its own value, through the approved write path; a value already beyond a
// bound stays (a parameter the candidate lacks counts at its default). It lists what it moved
// for one report line. Message thread, inside one compile.
class SlotBoundWriter
{
public:
    using SlotValues = std::array<float, 4>;

    SlotBoundWriter (const OrlunePatchCompiler& compiler, juce::ValueTree& state, const IntentParameterCatalog& catalog,
                     OrluneCompileReport& report, int candidateIndex);

    // This candidate's value of four.
    float of (const SlotValues& values) const { return values[slot]; }
    std::optional<float> read (const juce::String& id) const;

    void atMost (const juce::String& id, const SlotValues& values) { bound (id, of (values), true); }
    void atLeast (const juce::String& id, const SlotValues& values) { bound (id, of (values), false); }
    // Writes the value unless the parameter holds it already.
    void set (const juce::String& id, float value);

    // The sound passes low-passes only, closed at most at `cutoffs`: a state-variable, band or
    // peak type at the same cutoff lets the harmonics through (filter 2 matters only in
    // parallel, where it is heard on its own).
    void lowPassAt (const SlotValues& cutoffs);

    // One line, "<heading>: what moved.", when anything moved.
    void addReportLine (const juce::String& heading);

private:
    void bound (const juce::String& id, float value, bool ceiling);
    bool write (const juce::String& id, float value);

    const OrlunePatchCompiler& compiler;
    juce::ValueTree& state;
    const IntentParameterCatalog& catalog;
    OrluneCompileReport& report;
    size_t slot;
    juce::StringArray moved;
};
} // namespace orlune::intent
