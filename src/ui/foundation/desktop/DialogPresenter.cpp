/*
 * Hands each request to one shared presenter, whose two functions start out as the JUCE versions
 * here. The presenter is looked up at every call, so a replacement takes effect from the next
 * request.
 */
#include "ui/foundation/desktop/DialogPresenter.h"

namespace orlune::ui
{
namespace
{
void launchFileChooserAsync (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                             const juce::String& patterns, std::function<void (const juce::File&)> onChosen)
{
    // The dialog outlasts this call, so the chooser has to live in the caller's holder; storing it
    // destroys any earlier chooser there.
    holder = std::make_unique<juce::FileChooser> (title, juce::File(), patterns);
    holder->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                         { onChosen (chooser.getResult()); });
}

void showWarningAsync (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {});
}
} // namespace

DialogPresenter& dialogPresenter()
{
    // Built on first use and returned by reference, so a replaced half stays replaced until it is
    // put back.
    static DialogPresenter presenter{launchFileChooserAsync, showWarningAsync};
    return presenter;
}

void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                       const juce::String& patterns, std::function<void (const juce::File&)> onChosen)
{
    dialogPresenter().chooseFile (holder, title, patterns, std::move (onChosen));
}

void presentWarning (const juce::String& title, const juce::String& message)
{
    dialogPresenter().warn (title, message);
}
} // namespace orlune::ui
