#pragma once

// Runs the message loop on the calling (message) thread for a while, so that timers and
// asynchronous messages are delivered inside a test.
namespace orlune::test
{
void runMessageLoopFor (int milliseconds);
} // namespace orlune::test
