#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orlune::ui
{
// How the interface's file choosers and warnings reach the screen. Every control opens its
// file chooser through chooseFileToOpen and shows its warning through presentWarning, which hand
// them to one presenter: by default JUCE's asynchronous file chooser and alert window. Tests
// replace either half through dialogPresenter() to read what would be shown and answer later.
// Message thread only.
struct DialogPresenter
{
    // A chooser for one existing file, titled `title` and filtered by `patterns` ("*.wav;*.aif"),
    // kept in the caller's `holder` so it closes with the caller; `onChosen` receives the file,
    // or juce::File() when the chooser is cancelled.
    using FileChooser =
        std::function<void (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                            const juce::String& patterns, std::function<void (const juce::File&)> onChosen)>;
    // A message with the warning icon and the default button.
    using Warning = std::function<void (const juce::String& title, const juce::String& message)>;

    FileChooser chooseFile;
    Warning warn;
};

DialogPresenter& dialogPresenter();

void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                       const juce::String& patterns, std::function<void (const juce::File&)> onChosen);
void presentWarning (const juce::String& title, const juce::String& message);
} // namespace orlune::ui
