#pragma once

namespace orlune::app
{
// Silences the JACK client library's error and information messages, which it prints to
// standard error and output (eight lines at every start without a JACK server). JUCE opens the
// library itself when it looks for JACK devices; this opens the same library first and gives it
// handlers that drop the messages. The app logs what it makes of a failure itself. Nothing
// happens where the library is not installed. Call before the first device scan.
void quietJackLibraryMessages();
} // namespace orlune::app
