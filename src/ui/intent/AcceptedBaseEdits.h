#pragma once

#include <juce_data_structures/juce_data_structures.h>

class MirewhelpAudioProcessor;

// Whether the sound accepted from a candidate has been edited since: a view of the live state
// that holds what an edit of the sound changes and leaves out what the editor writes on its
// own. The rack's trees are left out because the rack editor writes them when it next catches
// up with the rack, which may be after the accept; the rack is compared as the running engine
// holds it. A record of the oscillators' samples without any sample, which a restore writes
// (an undo or redo back to the accepted sound), is no sample either. The editor's settings (the shown page, the scale, the dock) are root properties
// named "ui..." and are left out too. Message thread.
namespace orlune::intent
{
juce::ValueTree editableSoundView (MirewhelpAudioProcessor& processor);

// Where two views differ, in the order of `after`, then what only `before` has: root
// properties by name ("@name"), children by type and "id". At most `limit` entries, the last
// one "..." when there are more.
juce::StringArray differingParts (const juce::ValueTree& before, const juce::ValueTree& after, int limit = 6);
} // namespace orlune::intent
