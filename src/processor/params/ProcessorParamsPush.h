#pragma once

#include "dsp/voice/ProcessorParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Fills ProcessorParams from the parameter tree. Every parameter is resolved once, at
// construction, to the atomic raw value the tree holds, so a push reads atomics only: no
// string building, no look-up, no allocation, no lock. An ID the tree lacks reads as 0 and
// is listed by getUnboundParameterIds(), so a misspelt ID cannot go unnoticed.
class ProcessorParamsPush
{
public:
    // Where the 32 route slots come from: their parameters, or (for the processor) the
    // route mirror, which the owner then copies into the record itself.
    enum class Routes
    {
        fromParameters,
        fromRouteMirror,
    };

    // Resolves the parameters of the tree. Message thread.
    explicit ProcessorParamsPush (juce::AudioProcessorValueTreeState& tree, Routes routes = Routes::fromParameters);

    // Refills the engine fields of the record from the current raw values (floats as they
    // are, integers and choices truncated toward zero, switches true above 0.5) and raises
    // the filter settings version when a filter setting changed. Fields the tree does not
    // hold (host transport, global modulation results) are left alone. One thread at a time:
    // the record has one writer.
    void push (ProcessorParams& record) noexcept;

    // Starts at 1; a push raises it by one when any of filter 1 and 2 cutoff, resonance, env
    // amount, drive and character, the balance, the link or the key tracking changed. Any
    // thread.
    int32_t getFilterSettingsVersion() const noexcept { return filterSettingsVersion.load(); }
    // Raises the version by one without a push: a restore that ends tells the voices to take
    // the filter settings afresh. Any thread.
    void advanceFilterSettingsVersion() noexcept { filterSettingsVersion.fetch_add (1); }

    // The IDs this push reads that the tree lacks, in binding order; empty for the
    // processor's own layout. Message thread.
    const juce::StringArray& getUnboundParameterIds() const noexcept { return unboundIds; }

private:
    enum class Kind : uint8_t
    {
        real,
        integer,
        toggle,
    };

    struct Binding
    {
        const std::atomic<float>* source = nullptr; // null when the tree lacks the ID
        std::ptrdiff_t offset = 0;                  // of the field inside ProcessorParams
        Kind kind = Kind::real;
    };

    void bind (juce::AudioProcessorValueTreeState& tree, const juce::String& id, Kind kind, std::ptrdiff_t offset);

    std::vector<Binding> bindings;
    juce::StringArray unboundIds;
    std::atomic<int32_t> filterSettingsVersion{1};
};
