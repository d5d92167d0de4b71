#pragma once

#include <type_traits>

class MirewhelpAudioProcessor;

// The processor a feature's calls interface belongs to. Each calls interface
// (samples/SampleSlotCalls.h and its siblings) declares the processor-facing calls of one
// feature; MirewhelpAudioProcessor inherits it publicly and non-virtually, and it holds no
// state, so this cast is a fixed pointer adjustment the compiler resolves: no virtual dispatch,
// nothing on the audio thread beyond the call itself. Each interface's constructor is private to
// the processor and its copying is deleted (tests/compile/FeatureCallsMisuse.cpp and
// FeatureCallsCopyMisuse.cpp check both), so every object of one is the processor and the cast is
// to its real type. Used only in an interface's definitions, where the
// processor's type is complete.
template <typename Calls>
inline constexpr bool isStatelessFeatureCalls = std::is_empty_v<Calls> && !std::is_polymorphic_v<Calls>;

template <typename Calls> MirewhelpAudioProcessor& processorOf (Calls& calls) noexcept
{
    static_assert (isStatelessFeatureCalls<Calls>, "a feature's calls hold no state and nothing virtual");
    return static_cast<MirewhelpAudioProcessor&> (calls);
}

template <typename Calls> const MirewhelpAudioProcessor& processorOf (const Calls& calls) noexcept
{
    static_assert (isStatelessFeatureCalls<Calls>, "a feature's calls hold no state and nothing virtual");
    return static_cast<const MirewhelpAudioProcessor&> (calls);
}
