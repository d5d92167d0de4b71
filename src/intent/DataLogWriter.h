#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orlune::intent
{
// The data log's writer thread: builds each queued line and appends it to the session file,
// in the order the lines were queued, so the message thread never waits on the disk. A line
// is appended only while data sharing is on and has not been turned off since the line was
// queued (an opt-out and an opt-in before the writer got to it, here or in another instance,
// drop it): the writer checks the consent and appends under the consent's append lock, and
// drops the line otherwise. The thread starts with the first queued line; the destructor
// writes what is still queued and joins it.
class DataLogWriter
{
public:
    // Builds one line's JSON object. Runs on the writer thread, so it must only read data
    // that nothing else changes (copies made when the line was queued).
    using LineBuilder = std::function<juce::var()>;

    explicit DataLogWriter (const juce::File& file);
    ~DataLogWriter();

    // Queues one line. Message thread.
    void queue (const juce::String& eventName, LineBuilder build);

    // Blocks until every line queued so far was appended or dropped. Message thread.
    void waitUntilIdle();

    // Called on the writer thread after a line reached the file, with its event name. Set it
    // before the first line is queued.
    std::function<void (const juce::String& eventName)> onLineWritten;

    // Appends one line (its text without the line end) and CR LF; a new file is made
    // owner-only (0600). When the file's last line was cut short by an earlier failed write,
    // the line starts on a line of its own. False when the file cannot be opened or the write
    // fails. Any thread.
    static bool appendLine (const juce::File& file, const juce::String& lineText);

private:
    struct Pending
    {
        juce::String eventName;
        LineBuilder build;
        std::uint64_t optOutsWhenQueued = 0; // DataSharingConsent::optOutCount
    };

    void run();
    void write (Pending& line);

    const juce::File file;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Pending> pending;
    bool busy = false;
    bool exiting = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (DataLogWriter)
};
} // namespace orlune::intent
