#pragma once

#include "app/WindowNotice.h"

#include <functional>
#include <memory>
#include <vector>

namespace orlune::app
{
// The strips under the standalone window's title bar, one under another: first the audio
// device's problem while no sound plays (with "Audio Settings..."), then one for each settings
// file that could not be read and was set aside (SetAsideFileNotices), shown once, until its
// "Dismiss" is pressed. Hidden strips take no room. Message thread.
class WindowNotices final : public juce::Component
{
public:
    // `heightChanged` is called after a strip showed or went, with the new total height.
    WindowNotices (std::function<void()> openAudioSettings, std::function<void (int)> heightChanged);

    // The audio device's problem, or an empty text once sound plays.
    void setAudioProblem (const juce::String& problem);

    // Shows a strip for each set-aside notice not yet shown (takeSetAsideFileNotices).
    void showSetAsideFiles();

    // The height of the strips that show.
    int getNoticesHeight() const;

    // The strips that show, top to bottom.
    std::vector<WindowNotice*> getShownNotices();

    void resized() override;

private:
    void dismiss (WindowNotice* notice);
    void layOut();

    std::function<void (int)> heightChanged;
    WindowNotice audioNotice;
    std::vector<std::unique_ptr<WindowNotice>> fileNotices;
    int lastHeight = 0;
};
} // namespace orlune::app
