#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace ORLUNE
{
// One wavetable of the catalog the oscillators play from: the slot it owns (1 .. 4096, what
// the oscillators' table parameters hold), the stable id a saved sound stores, where it comes
// from and whether it can be played. A plain record, copied out of the catalog for readers.
struct WavetableCatalogEntry
{
    enum Kind : int32_t
    {
        BuiltInBasic = 0,
        BuiltInProcedural = 1,
        NativeFactory = 2,
        GeneratedFromSample = 3,
        UserWavetable = 4
    };

    int32_t slot = 0;              // 1 .. 4096, or 0 without a slot
    int32_t unslottedSequence = 0; // set once, the first time the entry has no slot
    juce::String stableId;
    juce::String name;
    int32_t kind = BuiltInBasic;
    juce::StringArray categoryPath;
    juce::File file;
    juce::String sourceVersion;
    juce::String sourceSignature;
    bool builtIn = false;
    bool loaded = false;
    bool missing = false;
    bool available = true;
};
} // namespace ORLUNE
