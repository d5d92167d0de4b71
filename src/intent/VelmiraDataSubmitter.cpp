#include "intent/VelmiraDataSubmitter.h"

#include "core/DataSharingConsent.h"

namespace orlune::intent
{
VelmiraDataSubmitter::VelmiraDataSubmitter()
    : juce::Thread ("OrluneVelmiraDataSubmitter")
    , purgedOptOuts (DataSharingConsent::optOutCount())
{
}

VelmiraDataSubmitter::~VelmiraDataSubmitter()
{
    stop();
}

void VelmiraDataSubmitter::start()
{
    bool wasStarted = false;
    if (! started.compare_exchange_strong (wasStarted, true))
        return;

    request.reset();
    startThread (juce::Thread::Priority::low);
}

bool VelmiraDataSubmitter::stop()
{
    started = false;
    signalThreadShouldExit();
    request.cancel();
    wakeEvent.signal();
    // A request in flight is aborted first (curl notices within about a second); the thread
    // is then waited for, never killed: a killed thread can leave its locks held and end the
    // process, and a loaded machine may take a while to schedule its last steps.
    return waitForThreadToExit (-1);
}

void VelmiraDataSubmitter::wakeUp()
{
    ++wakeUps;
    nextWaitMs = -1;
    wakeEvent.signal();
}

void VelmiraDataSubmitter::setParticipationEnabled (bool enabled)
{
    const bool wasEnabled = participationEnabled.exchange (enabled);
    if (wasEnabled && ! enabled)
        purgeRequested = true;
    wakeUp();
}

void VelmiraDataSubmitter::requestPurge()
{
    purgeRequested = true;
    wakeUp();
}

void VelmiraDataSubmitter::run()
{
    // The first pass starts at once and serves every wake-up given before it.
    wakeEvent.reset();

    while (! threadShouldExit())
    {
        processOnce();

        const int waitMs = nextWaitMs.exchange (-1);
        if (threadShouldExit())
            break;

        // A wake-up given during the pass ends this wait at once.
        wakeEvent.wait (waitMs > 0 ? waitMs : -1);
    }
}
} // namespace orlune::intent
