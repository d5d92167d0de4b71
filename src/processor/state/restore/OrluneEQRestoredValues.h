#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::state
{
// Gives a state being restored an acceptable "PARAM" entry for every field of every possible
// dynamic-EQ lane (8 x 56) and for every route's "MODn_OEQ_DST", before it replaces the live
// tree. An existing acceptable entry stays; otherwise the value comes from the root property
// of that ID, then (lane fields) the lane's EQ module state, then the field's default (0 for
// an EQ destination). Acceptable: a finite number (numeric text counts) within the field's
// range, and for choices and switches within 1e-6 of an integer. No undo record; any thread
// (the tree is not live).
void normaliseRestoredOrluneEQValues (juce::ValueTree state);
} // namespace orlune::state
