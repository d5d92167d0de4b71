#pragma once

#include <juce_core/juce_core.h>

namespace orlune::ui
{
// Placeholders of panels whose real content is not built yet record the calls the editor
// makes on them, in order, so that the editor's wiring can be checked before the panels
// exist. Calls are kept only while a log lives (tests create one; the app never does), so a
// running editor records nothing. At most one log lives at a time. Message thread only.
class PlaceholderCallLog
{
public:
    PlaceholderCallLog();
    ~PlaceholderCallLog();
    PlaceholderCallLog (const PlaceholderCallLog&) = delete;
    PlaceholderCallLog& operator= (const PlaceholderCallLog&) = delete;

    // Appends the call to the living log; does nothing when there is none.
    static void record (const juce::String& call);
    // The same for a fixed name, which costs nothing while no log lives.
    static void record (const char* call);

    juce::StringArray calls;
};
} // namespace orlune::ui
