#include "app/FatalEndLog.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <iostream>
#include <unistd.h>

namespace orlune::app
{
namespace
{
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::atomic<bool> quitting {false};

// Only async-signal-safe calls from here on.
void writeText (const char* text)
{
    for (auto length = std::strlen (text); length > 0;)
    {
        const auto written = ::write (STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= (size_t)written;
    }
}

void onFatalSignal (int signal)
{
    writeText ("ORLUNE: ended by signal SIG");
    const char* name = ::sigabbrev_np (signal);
    writeText (name != nullptr ? name : "?");
    writeText ("; backtrace:\n");
    void* frames[64];
    ::backtrace_symbols_fd (frames, ::backtrace (frames, 64), STDERR_FILENO);
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise (signal);
}

void onTerminate()
{
    std::cerr << "ORLUNE: ended by an uncaught exception";
    if (auto current = std::current_exception())
    {
        try
        {
            std::rethrow_exception (current);
        }
        catch (const std::exception& e)
        {
            std::cerr << ": " << e.what();
        }
        catch (...)
        {
        }
    }
    std::cerr << std::endl;
    std::abort();
}

void onExit()
{
    if (!quitting.load())
        std::cerr << "ORLUNE: ended by a call to exit before the app quit" << std::endl;
}
} // namespace

void logFatalEnds()
{
    // backtrace loads its unwinder on first use, which must not happen inside the handler.
    void* warmUp[1];
    ::backtrace (warmUp, 1);

    // A stack of its own, so that a stack overflow on this thread is reported too.
    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    ::sigaltstack (&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = (int)(SA_RESETHAND | SA_ONSTACK);
    for (const int signal : kFatalSignals)
        ::sigaction (signal, &action, nullptr);

    std::set_terminate (onTerminate);
    std::atexit (onExit);
}

void noteCleanQuit()
{
    quitting.store (true);
}
} // namespace orlune::app
