#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the dual filter page calls a filter's controls for its type: the captions above the
// cutoff, resonance, drive and character controls, and the four character choices. Pure.
struct FilterUiSemantics
{
    juce::String cutoffCaption{"CUTOFF"}, resonanceCaption{"RESONANCE"}, driveCaption{"DRIVE"},
        characterCaption{"CHARACTER"};
    std::array<juce::String, 4> characterLabels{"CLEAN", "SOFT", "TUBE", "HARD"};
    bool characterSelectable = true;
};

// For a type index 0..12 of the filter types and a character index 0..3 (only the Vowel type,
// 9, reads it); any type outside 1..12 gets the ladder's defaults.
FilterUiSemantics filterUiSemanticsFor (int type, int character);
