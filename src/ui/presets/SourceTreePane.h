#pragma once

#include "presets/PresetSourceType.h"
#include "ui/presets/SourceRailButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace orlune
{
// The browser's source rail: a card with one toggle entry per source under the headings
// LIBRARY (Factory, User, Favorites, Recents, Installed), ONLINE (Community) and PACKS (one
// entry per pack of the library, which the browser replaces after every scan). It starts on
// User. Choosing an entry reports its source and pack id. Message thread.
class SourceTreePane : public juce::Component, private juce::Button::Listener
{
public:
    SourceTreePane();
    ~SourceTreePane() override;

    // Turns on the first entry of `source` with exactly `packId` and reports it (whatever the
    // notification argument says); false, with nothing changed, when there is none.
    bool selectSource (PresetSourceType source, const juce::String& packId, juce::NotificationType);

    // Replaces the pack entries by one per pack id, in the given order, all off.
    void setPackEntries (const std::vector<juce::String>& packIds);

    // Dense metrics for a short browser.
    void setCompact (bool shouldBeCompact);

    // The icon an entry of a source shows.
    static int iconKindFor (PresetSourceType source) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (PresetSourceType, juce::String packId)> onSourceSelected;

    juce::OwnedArray<SourceRailButton> buttons; // display order
    std::map<const juce::Button*, PresetSourceType> sourceOfButton;
    std::map<const juce::Button*, juce::String> packOfButton;
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> sectionLabels; // placed by the last layout
    bool compact = false;

private:
    void buttonClicked (juce::Button*) override;
    void addEntry (const juce::String& label, PresetSourceType source, const juce::String& packId);
    static const char* sectionOf (PresetSourceType source) noexcept;

    JUCE_DECLARE_NON_COPYABLE (SourceTreePane)
};
} // namespace orlune
