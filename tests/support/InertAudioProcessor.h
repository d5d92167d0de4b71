#pragma once

#include "processor/layout/InertAudioProcessor.h"

namespace orlune::test
{
// The tests' name for the processor that only hosts a parameter tree.
using InertAudioProcessor = orlune::layout::InertAudioProcessor;
} // namespace orlune::test
