#pragma once

#include "processor/PluginProcessor.h"

// Brackets an edit of sound state that is not a parameter (envelope shapes, Dedav
// settings, the FX chain) as one undo step: begins a non-parameter undo bracket with a
// name on construction and ends it on destruction. Message thread only.
class ScopedNonParameterUndoTransaction
{
public:
    ScopedNonParameterUndoTransaction (MirewhelpAudioProcessor& processorToUse, const juce::String& name)
        : processor (processorToUse)
    {
        processor.beginNonParameterUndoTransaction (name);
    }

    ~ScopedNonParameterUndoTransaction() { processor.endNonParameterUndoTransaction(); }

    ScopedNonParameterUndoTransaction (const ScopedNonParameterUndoTransaction&) = delete;
    ScopedNonParameterUndoTransaction& operator= (const ScopedNonParameterUndoTransaction&) = delete;

private:
    MirewhelpAudioProcessor& processor;
};
