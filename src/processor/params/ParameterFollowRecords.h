#pragma once

#include "processor/modulation/OrluneEQModRouting.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <cstdint>

// What the processor's parameter and state listeners keep between notifications
// (params/ProcessorListeners.cpp): the route-slot IDs and state properties the route mirror
// follows, slot 1 first, and each oscillator's table choice with the changes waiting for the
// timer.
struct ParameterFollowRecords
{
    static constexpr auto kNumRoutes = ORLUNE::DSP::OrluneEQModRouting::kNumRoutes;
    std::array<std::array<juce::String, 5>, kNumRoutes> routeSlotIds;
    std::array<juce::Identifier, kNumRoutes> routeLaneProperties;
    std::array<juce::Identifier, kNumRoutes> routeInstanceProperties;

    // Each oscillator's table choice as parameterChanged last saw it: the first notification
    // after start only records it.
    std::array<std::atomic<int>, 2> lastSeenWavetable{1, 1};
    std::array<std::atomic<bool>, 2> wavetableSeenOnce{};
    // Wavetable changes that arrived off the message thread and wait for the timer: handing
    // tables to the voices waits for their reads, so it never runs on the audio thread. A
    // table change is recorded with whether a state load was applying its values when it
    // arrived, since the load may be over by the time the timer runs.
    enum PendingWavetableChange : uint32_t
    {
        osc1TableChanged = 1,
        osc2TableChanged = 2,
        wavetableSourceChanged = 4, // a Dedav mode or an engine type
        osc1TableLoaded = 8,        // osc1TableChanged during a state load
        osc2TableLoaded = 16,       // osc2TableChanged during a state load
    };
    std::atomic<uint32_t> pendingWavetableChanges{0};
};
