#include "intent/DataLogWriter.h"

#include "core/DataSharingConsent.h"
#include "core/IntentDatasetsFolder.h"
#include "core/OneLineJson.h"
#include "core/OwnerOnlyFiles.h"

#include <system_error>

namespace orlune::intent
{
DataLogWriter::DataLogWriter (const juce::File& f) : file (f) {}

DataLogWriter::~DataLogWriter()
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        exiting = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void DataLogWriter::queue (const juce::String& eventName, LineBuilder build)
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        if (!thread.joinable())
        {
            try
            {
                thread = std::thread ([this] { run(); });
            }
            catch (const std::system_error&)
            {
                return; // no thread, no line: the log loses lines silently, as on a full disk
            }
        }
        pending.push_back ({eventName, std::move (build), DataSharingConsent::optOutCount()});
    }
    wake.notify_one();
}

void DataLogWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (mutex);
    idle.wait (guard, [this] { return pending.empty() && !busy; });
}

void DataLogWriter::run()
{
    std::unique_lock<std::mutex> guard (mutex);
    for (;;)
    {
        wake.wait (guard, [this] { return exiting || !pending.empty(); });
        if (pending.empty())
            return; // exiting with nothing left to write

        auto line = std::move (pending.front());
        pending.pop_front();
        busy = true;
        guard.unlock();

        write (line);
        line = {}; // the line's copies are released here, off the message thread

        guard.lock();
        busy = false;
        if (pending.empty())
            idle.notify_all();
    }
}

void DataLogWriter::write (Pending& line)
{
    const auto text = toOneLineJson (line.build ? line.build() : juce::var());

    bool written = false;
    {
        // Holding the consent's lock across the check and the append means an opt-out
        // waits for an append in progress, and nothing queued before it lands after it.
        // Without consent not even the folder is made.
        const std::lock_guard<std::mutex> consent (DataSharingConsent::appendLock());
        if (!DataSharingConsent::isOn() || DataSharingConsent::optOutCount() != line.optOutsWhenQueued)
            return;
        written = ensureIntentDatasetsDir() && appendLine (file, text);
    }
    if (written && onLineWritten)
        onLineWritten (line.eventName);
}

bool DataLogWriter::appendLine (const juce::File& target, const juce::String& lineText)
{
    // A line left without its end by a failed write would swallow the next one.
    const char* lead = "";
    if (const auto size = target.getSize(); size > 0)
    {
        juce::FileInputStream in (target);
        char last = '\n';
        if (in.openedOk() && in.setPosition (size - 1))
            in.read (&last, 1);
        lead = last == '\n' ? "" : (last == '\r' ? "\n" : "\r\n");
    }

    juce::MemoryOutputStream bytes;
    bytes << lead << lineText << "\r\n";
    return appendToOwnerOnlyFile (target, bytes.getData(), bytes.getDataSize());
}
} // namespace orlune::intent
