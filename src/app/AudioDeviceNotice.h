#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune::app
{
// The strip the standalone window shows under its title bar while no sound plays: a warning
// mark, the problem in one line and an "Audio Settings..." button. It is drawn like the app's
// popup menus (their panel, frame and accent stripe, in the colours of the default look, which
// follows the theme) and costs nothing while hidden. Message thread.
class AudioDeviceNotice final : public juce::Component
{
public:
    static constexpr int height = 30;

    explicit AudioDeviceNotice (std::function<void()> openAudioSettings);

    // Shows the text, or hides the strip for an empty one. Repaints only when the text or the
    // theme's colours changed since the last paint.
    void setProblem (const juce::String& text);
    const juce::String& getProblem() const noexcept { return problem; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Colours
    {
        juce::Colour background, text, accent, button, buttonText;
        bool operator== (const Colours&) const = default;
    };

    Colours currentColours() const;
    void takeColours (const Colours&);

    juce::String problem;
    Colours colours;
    const juce::Font font;
    juce::TextButton settingsButton {"Audio Settings..."};
};
} // namespace orlune::app
