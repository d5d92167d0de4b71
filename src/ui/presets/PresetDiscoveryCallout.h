#pragma once

#include "ui/presets/PresetDiscoveryReport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
struct PresetInfo;

// The small floating card that lists what a preset is made of: a "Zizav EDO" header with the
// preset's name, a summary line and the ingredients grouped under their headers, each with an
// animated glyph. It sits on top of the window's outermost component, takes no keyboard
// input, and fades out by itself on a press anywhere outside it. At most one is open.
// Message thread.
class PresetDiscoveryCallout : public juce::Component, private juce::Timer
{
public:
    explicit PresetDiscoveryCallout (PresetDiscoveryReport report);
    ~PresetDiscoveryCallout() override;

    // Makes this the open callout (closing any other at once), adds it to `parent` and places
    // it next to `anchorArea` (in the parent's coordinates; empty: the parent's centre).
    // Nothing without a parent.
    void attachToBounds (juce::Rectangle<int> anchorArea, juce::Component* parent);
    // Hides and detaches this callout at once and posts its deletion; a second call does nothing.
    void dismissNow();
    // Dismisses the open callout, if any.
    static void dismissCurrentNow();
    // Dismisses the open callout and deletes it at once, for owners that go away before
    // the message loop could deliver the posted deletion.
    static void deleteCurrentNow();
    // The open callout, or null.
    static PresetDiscoveryCallout* current();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // One animation step (the 16 ms timer calls it).
    void timerCallback() override;

    const PresetDiscoveryReport& getReport() const noexcept { return report; }
    bool isClosing() const noexcept { return closing; }
    bool isDismissed() const noexcept { return dismissed; }
    float getOpacity() const noexcept { return opacity; }
    bool isAnimating() const noexcept { return isTimerRunning(); }
    // How many deletions this callout has posted (0 or 1).
    int getPostedDeletions() const noexcept { return postedDeletions; }

    static constexpr int intervalMs = 16;

private:
    static juce::Component::SafePointer<PresetDiscoveryCallout>& activeCallout();
    void paintIngredients (juce::Graphics&, juce::Rectangle<int> area);
    void paintGroupHeader (juce::Graphics&, juce::Rectangle<int> area, PresetIngredientCategory category);
    void paintIngredientRow (juce::Graphics&, juce::Rectangle<int> area, const PresetIngredient& ingredient);

    PresetDiscoveryReport report;
    std::vector<PresetIngredient> sortedIngredients; // by group place, then label; the report keeps its order
    juce::Colour background { 0xff10141c };
    juce::Colour accent { 0xff00e0ff };
    juce::Rectangle<int> anchorArea;
    float opacity = 0.0f, scale = 0.96f, phase = 0.0f;
    bool closing = false, dismissed = false;
    int postedDeletions = 0;

    JUCE_DECLARE_NON_COPYABLE (PresetDiscoveryCallout)
};

// Opens the ingredients callout of `preset` next to `anchorArea` (in the anchor's coordinates;
// empty: the anchor's whole bounds) on the anchor's outermost component. False without an anchor.
bool presentPresetDiscoveryCallout (juce::Component* anchor, juce::Rectangle<int> anchorArea, const PresetInfo& preset);
} // namespace orlune
