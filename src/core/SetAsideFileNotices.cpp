/*
 * Builds the notice for an unreadable settings file, echoes its text to standard error and queues
 * it until it is collected. One mutex guards the queue, so threads may add and take at the same
 * time.
 */
#include "core/SetAsideFileNotices.h"

#include <iostream>
#include <mutex>

namespace orlune
{
namespace
{
struct PendingNotices
{
    std::mutex lock;
    std::vector<SetAsideFileNotice> notices;
};

PendingNotices& pending()
{
    static PendingNotices instance;
    return instance;
}
} // namespace

SetAsideFileNotice makeSetAsideFileNotice (const juce::String& whatItHolds, const juce::File& file,
                                           const juce::String& reason, const std::optional<juce::File>& keptAs,
                                           const juce::String& moveFailure)
{
    const auto opening = "Your " + whatItHolds + " could not be read (" + reason + ")";
    // keptAs alone picks the wording; moveFailure and the file's own path enter the text only when
    // keptAs is empty.
    const auto text = keptAs.has_value()
                          ? opening + ": the app started with their defaults and kept the file as "
                                + keptAs->getFullPathName() + "."
                          : opening + " from " + file.getFullPathName() + ", which could not be moved aside ("
                                + moveFailure + "): their defaults are used and nothing is saved until it is"
                                                " repaired or removed.";
    return {file, keptAs, reason, text};
}

void tellSetAsideFile (SetAsideFileNotice notice)
{
    std::cerr << "ORLUNE: " << notice.text << std::endl;
    auto& store = pending();
    // Taken after the stream write, so slow output never holds up another thread at the queue.
    const std::lock_guard guard (store.lock);
    store.notices.push_back (std::move (notice));
}

std::vector<SetAsideFileNotice> takeSetAsideFileNotices()
{
    auto& store = pending();
    const std::lock_guard guard (store.lock);
    // Swaps in an empty list under the lock, so no notice is returned twice.
    return std::exchange (store.notices, {});
}
} // namespace orlune
