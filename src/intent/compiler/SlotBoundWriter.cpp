/*
 * Moves one candidate's parameters through the compiler's approved write and remembers what moved.
 * Bounds and fixed values read the state first and write only where something must change. Each
 * accepted write adds an entry to one list, which the report line joins at the end.
 */
#include "intent/compiler/SlotBoundWriter.h"

#include "intent/compiler/OrlunePatchCompiler.h"

namespace orlune::intent
{
// Adding 4 keeps negative indices in range: -1 gives slot 3, 5 gives slot 1. The references are
// kept, so their objects must outlive the writer.
SlotBoundWriter::SlotBoundWriter (const OrlunePatchCompiler& compilerToUse, juce::ValueTree& stateToWrite,
                                  const IntentParameterCatalog& catalogToUse, OrluneCompileReport& reportToFill,
                                  int candidateIndex)
    : compiler (compilerToUse)
    , state (stateToWrite)
    , catalog (catalogToUse)
    , report (reportToFill)
    , slot ((size_t)(((candidateIndex % 4) + 4) % 4))
{
}

std::optional<float> SlotBoundWriter::read (const juce::String& id) const
{
    return compiler.readParam (state, id);
}

bool SlotBoundWriter::write (const juce::String& id, float value)
{
    const auto row = catalog.find (id);
    return row && compiler.setApprovedParamNative (state, *row, value, report);
}

void SlotBoundWriter::bound (const juce::String& id, float value, bool ceiling)
{
    const auto row = catalog.find (id);
    if (!row)
        return;
    // A parameter the candidate lacks plays at its default.
    const auto current = read (id).value_or (row->defaultValue);
    if (ceiling ? current <= value : current >= value)
        return;
    if (compiler.setApprovedParamNative (state, *row, value, report))
        moved.add (id + (ceiling ? " at most " : " at least ") + juce::String (value, 3));
}

void SlotBoundWriter::set (const juce::String& id, float value)
{
    // Unlike in bound, a parameter missing from the state is written even when the value equals
    // its default.
    if (const auto current = read (id); current && *current == value)
        return;
    if (write (id, value))
        moved.add (id + " " + juce::String (value, 3));
}

void SlotBoundWriter::lowPassAt (const SlotValues& cutoffs)
{
    const auto lowPass = [this] (const juce::String& id)
    {
        // Types 0 and 1 and those from 12 up stay as they are, as does a missing type.
        if (const auto type = read (id); type && *type > 1.5f && *type < 11.5f && write (id, 0.0f))
            moved.add (id + " low-pass");
    };
    lowPass ("FILTER1_TYPE");
    if (read ("FILTER_ROUTING").value_or (0.0f) >= 0.5f)
        lowPass ("FILTER2_TYPE");
    // Both cutoffs are bounded whatever the routing.
    atMost ("FILTER1_CUTOFF", cutoffs);
    atMost ("FILTER2_CUTOFF", cutoffs);
}

void SlotBoundWriter::addReportLine (const juce::String& heading)
{
    // The list is not emptied here, so call this once, after the last move.
    if (!moved.isEmpty())
        report.appliedActions.add (heading + ": " + moved.joinIntoString (", ") + ".");
}
} // namespace orlune::intent
