/*
 * Keeps one permanent strip for the audio problem and a growing list of owned strips for set-aside
 * files. New audio text, added file strips and dismissals all end in layOut(), which stacks the
 * visible strips and then reports their total height if it changed.
 */
#include "app/WindowNotices.h"

#include "core/SetAsideFileNotices.h"

namespace orlune::app
{
WindowNotices::WindowNotices (std::function<void()> openAudioSettings, std::function<void (int)> onHeightChanged)
    : heightChanged (std::move (onHeightChanged))
    , audioNotice ("Audio Settings...", std::move (openAudioSettings))
{
    // Clicks on bare areas pass through to whatever lies behind, while the strips' buttons still
    // receive theirs.
    setInterceptsMouseClicks (false, true);
    addChildComponent (audioNotice);
}

void WindowNotices::setAudioProblem (const juce::String& problem)
{
    audioNotice.setText (problem);
    layOut();
}

void WindowNotices::showSetAsideFiles()
{
    for (auto& told : takeSetAsideFileNotices())
    {
        auto notice = std::make_unique<WindowNotice> ("Dismiss", nullptr);
        // The raw pointer is only a key that dismiss() compares with the owned strips; it is not
        // dereferenced there.
        notice->getButton().onClick = [this, shown = notice.get()]
        {
            // After the click has finished with the button that goes with the strip.
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<WindowNotices> (this), shown]
                                             {
                                                 if (auto* notices = safe.getComponent())
                                                     notices->dismiss (shown);
                                             });
        };
        notice->setText (told.text);
        addAndMakeVisible (*notice);
        fileNotices.push_back (std::move (notice));
    }
    layOut();
}

void WindowNotices::dismiss (WindowNotice* notice)
{
    for (auto it = fileNotices.begin(); it != fileNotices.end(); ++it)
        if (it->get() == notice)
        {
            fileNotices.erase (it);
            break;
        }
    layOut();
}

int WindowNotices::getNoticesHeight() const
{
    int total = audioNotice.isVisible() ? WindowNotice::height : 0;
    for (const auto& notice : fileNotices)
        total += notice->isVisible() ? WindowNotice::height : 0;
    return total;
}

std::vector<WindowNotice*> WindowNotices::getShownNotices()
{
    std::vector<WindowNotice*> shown;
    if (audioNotice.isVisible())
        shown.push_back (&audioNotice);
    for (auto& notice : fileNotices)
        if (notice->isVisible())
            shown.push_back (notice.get());
    return shown;
}

void WindowNotices::resized()
{
    auto area = getLocalBounds();
    for (auto* notice : getShownNotices())
        notice->setBounds (area.removeFromTop (WindowNotice::height));
}

void WindowNotices::layOut()
{
    // Called directly because a strip showing or going need not change this component's own
    // bounds, and JUCE calls resized() only when the size changes.
    resized();
    const auto height = getNoticesHeight();
    if (height != lastHeight)
    {
        // Stored before the callback, so a layOut() reached from inside it sees the new height and
        // does not report it again.
        lastHeight = height;
        if (heightChanged)
            heightChanged (height);
    }
}
} // namespace orlune::app
