#pragma once

class MirewhelpAudioProcessor;

namespace orlune::app
{
// Developer switch for measuring the editor while notes sound: ORLUNE_DEV_HOLD_NOTES, a comma
// list of MIDI note numbers (for example "60,64,67,71"), queues a note-on for each into the
// on-screen keyboard's MIDI queue when the app starts, so they sound until released on the
// keyboard or the app quits. Without the variable, or for numbers outside 0..127, nothing.
void queueHeldNotesFromEnvironment (MirewhelpAudioProcessor&);
} // namespace orlune::app
