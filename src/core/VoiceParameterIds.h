#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The IDs of the parameter families the voice reads, composed from an index and a suffix.
// Message thread (they build strings); used when parameters are resolved once.
namespace VoiceParameterIds
{
// "OSC1_" + suffix for oscillator 0, "OSC2_" + suffix for oscillator 1.
inline juce::String oscillator (size_t index, const char* suffix)
{
    return "OSC" + juce::String (index + 1) + "_" + suffix;
}

// Envelope role 0..3 ("AMP_", "FILTER_", "MOD1_", "MOD2_") + suffix; the amplitude
// envelope's ATTACK, DECAY, SUSTAIN and RELEASE carry no prefix.
inline juce::String envelope (size_t role, const char* suffix)
{
    static const char* const prefixes[] = {"AMP_", "FILTER_", "MOD1_", "MOD2_"};
    const juce::String s (suffix);
    const bool bareStage = s == "ATTACK" || s == "DECAY" || s == "SUSTAIN" || s == "RELEASE";
    return (role == 0 && bareStage ? juce::String() : juce::String (prefixes[role & 3])) + s;
}

// "FILTER1_" + suffix for filter 0, "FILTER2_" + suffix for filter 1.
inline juce::String filter (size_t index, const char* suffix)
{
    return "FILTER" + juce::String (index + 1) + "_" + suffix;
}

// "MOD" + slot + "_" + suffix for route index 0..31 (slot 1..32).
inline juce::String route (size_t index, const char* suffix)
{
    return "MOD" + juce::String (index + 1) + "_" + suffix;
}
} // namespace VoiceParameterIds
