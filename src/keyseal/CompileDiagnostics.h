#pragma once

#include <juce_core/juce_core.h>

namespace ORLUNE::KeySeal
{
// What a compilation of a lock tree found. Compilation stops at the first error, so
// `errors` holds at most one message.
struct CompileDiagnostics
{
    bool ok = true;
    int notesCompiled = 0;
    int locksCompiled = 0;
    int skippedTargets = 0; // locks whose target names no registry row
    juce::StringArray errors;
};
} // namespace ORLUNE::KeySeal
