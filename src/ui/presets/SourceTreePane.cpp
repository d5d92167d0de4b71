#include "ui/presets/SourceTreePane.h"

namespace orlune
{
void SourceTreePane::selectSource (PresetSourceType source, const juce::String& subSelection,
                                   juce::NotificationType notification)
{
    selectedSource = source;
    selectedSubSelection = subSelection;
    if (notification != juce::dontSendNotification && onSourceSelected)
        onSourceSelected (source, subSelection);
}
} // namespace orlune
