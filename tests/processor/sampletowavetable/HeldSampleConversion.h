#pragma once

#include "processor/sampletowavetable/SampleToWavetableConversionManager.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace orlune::test
{
// Worker hooks that hold a Texture 64 conversion at its frame extraction until released;
// `converting` is signalled once the worker waits there.
struct HeldConversion
{
    juce::WaitableEvent converting;
    std::atomic<bool> release{false};

    ORLUNE::Conversion::SampleToWavetableConversionHooks hooks()
    {
        ORLUNE::Conversion::SampleToWavetableConversionHooks h;
        h.progress = [this] (float, const juce::String& stage)
        {
            if (stage != "Extracting texture frames")
                return;
            converting.signal();
            while (!release.load() && !juce::Thread::currentThreadShouldExit())
                juce::Thread::sleep (1);
        };
        return h;
    }
};
} // namespace orlune::test
