#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Node and property names of the lock tree inside the sound state.
namespace ORLUNE::KeySeal::Ids
{
inline const juce::Identifier keySeal{"KeySeal"};
inline const juce::Identifier version{"version"};
inline const juce::Identifier note{"Note"};
inline const juce::Identifier midi{"midi"};
inline const juce::Identifier lock{"Lock"};
inline const juce::Identifier target{"target"};
inline const juce::Identifier mode{"mode"};
inline const juce::Identifier value{"value"};
inline const juce::Identifier nativeIndex{"nativeIndex"};

inline constexpr int kSchemaVersion = 1;
inline constexpr const char* kRelative = "rel";
inline constexpr const char* kAbsolute = "abs";
} // namespace ORLUNE::KeySeal::Ids
