#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune::app
{
// A strip the standalone window shows under its title bar: a warning mark, a text in one line
// and a button at its right end ("Audio Settings...", "Dismiss"). It is drawn like the app's
// popup menus (their panel, frame and accent stripe, in the colours of the default look, which
// follows the theme) and costs nothing while hidden. Message thread.
class WindowNotice final : public juce::Component
{
public:
    static constexpr int height = 30;

    WindowNotice (const juce::String& buttonText, std::function<void()> onButton);

    // Shows the text, or hides the strip for an empty one. Repaints only when the text or the
    // theme's colours changed since the last paint.
    void setText (const juce::String& text);
    const juce::String& getText() const noexcept { return text; }

    // The button, as a click reaches it.
    juce::Button& getButton() noexcept { return button; }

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

    juce::String text;
    Colours colours;
    const juce::Font font;
    juce::TextButton button;
};
} // namespace orlune::app
