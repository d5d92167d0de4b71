#pragma once

namespace orlune::app
{
// Makes an unexpected end of the app leave a line in its log (standard error) instead of
// nothing: a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) gets its name and a
// backtrace, after which the signal ends the process as before (same exit status, core dump
// where enabled); an uncaught exception gets its text before it aborts; and an exit that some
// library calls before the app has quit gets a line saying so. Call once, first thing, on the
// message thread; `noteCleanQuit` marks the app's own quit.
void logFatalEnds();
void noteCleanQuit();
} // namespace orlune::app
