#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class ZuzorudivEngine;

// Which lanes of the FX rack the prompt-to-patch transactions read and write for a classic
// module type. Message thread (the rack's chain model lives there).
namespace orlune::state
{
// The lanes of the rack's modules of `type`, each once, in chain order: with `allInstances`
// every such module's lane; otherwise the lane of the module the editor shows for the type
// (the k-th of the type in chain order, k = the rack's editor target, a negative one
// counting as 0), falling back to the first module of the type. Empty without a rack or
// without a module of the type.
std::vector<int> intentProjectionLanesForType (const ZuzorudivEngine* rack, const juce::String& type, bool allInstances);
} // namespace orlune::state
