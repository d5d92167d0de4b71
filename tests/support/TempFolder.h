#pragma once

#include <juce_core/juce_core.h>

namespace orlune::test
{
// A fresh folder under the test run's home, removed with its content at scope end.
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("fixtures")
                      .getNonexistentChildFile ("case", {}, false))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
} // namespace orlune::test
