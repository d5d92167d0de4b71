#pragma once

#include <juce_core/juce_core.h>

namespace plinkhaus::updater
{
// Owns an installer's part file while it is written: the file is created exclusively (never
// an existing name, never through a link), readable and writable by its owner only (0600),
// and held under an exclusive advisory lock (flock) until it is closed, so that another
// download's clean-up of stale part files leaves it alone. Closing flushes it to the device.
// One thread at a time.
class ExclusivePartWriter
{
public:
    enum class Opened
    {
        yes,
        nameTaken, // a file of that name exists
        failed,    // it could not be created, or not locked (the new, empty file then stays)
    };

    ExclusivePartWriter() = default;
    ~ExclusivePartWriter();
    ExclusivePartWriter (const ExclusivePartWriter&) = delete;
    ExclusivePartWriter& operator= (const ExclusivePartWriter&) = delete;

    Opened open (const juce::File& file);
    // Writes the whole block, looping over partial writes; false when a write fails or writes
    // nothing.
    bool write (const void* data, size_t size);
    // Flushes the file to the device and closes it; false when either failed. Closing a
    // closed writer does nothing and succeeds.
    bool close();
    bool isOpen() const noexcept { return descriptor >= 0; }

private:
    int descriptor = -1;
};

// Deletes the file when it can be opened and locked exclusively without waiting, that is,
// when no writer holds it; true when it was deleted. A link is never followed. Any thread.
bool removeIfUnlocked (const juce::File& file);
} // namespace plinkhaus::updater
