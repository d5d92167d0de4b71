#include "ui/foundation/desktop/OpenUrlInBrowser.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace orlune::ui
{
namespace
{
// How long the reaper waits for an opener that keeps running (some run as long as the
// browser they started); one still running after that is left alone.
constexpr auto kReapLimit = std::chrono::hours (1);

void reapWhenFinished (std::unique_ptr<juce::ChildProcess> opener)
{
    // isRunning() collects the exit status once the opener has ended.
    const auto deadline = std::chrono::steady_clock::now() + kReapLimit;
    auto pause = std::chrono::milliseconds (5);
    while (opener->isRunning() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (pause);
        pause = std::min (pause * 2, std::chrono::milliseconds (1000));
    }
}

bool startOpener (const juce::String& argument)
{
    // No stream flags: the opener's output goes to /dev/null, so no pipe is left to close.
    auto opener = std::make_unique<juce::ChildProcess>();
    if (!opener->start (juce::StringArray{"xdg-open", argument}, 0))
        return false;

    std::thread (reapWhenFinished, std::move (opener)).detach();
    return true;
}
} // namespace

bool isBrowsableUrl (const juce::String& url)
{
    if (!url.startsWith ("https://"))
        return false;
    for (auto character : url)
        if (character <= 0x20 || character == 0x7f)
            return false;
    const auto host = url.substring (8).upToFirstOccurrenceOf ("/", false, false);
    return host.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false).isNotEmpty();
}

bool openUrlInBrowser (const juce::String& url)
{
    return isBrowsableUrl (url) && startOpener (url);
}

bool showFolderInFileManager (const juce::File& folder)
{
    return folder.isDirectory() && startOpener (folder.getFullPathName());
}
} // namespace orlune::ui
