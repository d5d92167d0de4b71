#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace orlune::help
{
struct FeatureHelpRecord;
struct FeatureHelpState;
} // namespace orlune::help

// The floating help card of one help topic: a header (badge, title, headline), a tab row
// ("Overview" and up to three tabs of the topic), the shown tab's paragraph, a rule, up to
// six bullets and, when the tab has an "https:" link, a link button with a one-line hint;
// a close cross sits top right. Its look is fixed (own colours, Rajdhani), not themed.
//
// The card lives in the editor's content component, next to the element that asked for
// help. It fades in over 90 ms and out over 80 ms, then deletes itself. Escape, the close
// cross and any press outside it dismiss it; outside presses count only from the message-
// loop turn after it was attached, so the click that opened it does not close it, and they
// still reach what was pressed. Nobody owns it: holders keep a SafePointer. Message thread.
class FeatureHelpCallout : public juce::Component, private juce::Timer
{
public:
    class TabButton : public juce::Button
    {
    public:
        explicit TabButton (const juce::String& caption);
        void setLabel (const juce::String& caption);
        void setActive (bool shouldBeActive);

        juce::String label;
        bool active = false;

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    class CloseButton : public juce::Button
    {
    public:
        CloseButton();

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    class LearnMoreButton : public juce::Button
    {
    public:
        LearnMoreButton();
        void setLabel (const juce::String& caption);

        juce::String label{"Open Manual"};

    protected:
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    // Builds the card for `record` (a catalog constant, so the reference stays valid), opened
    // on the tab whose key equals `initialStateKey` exactly, else on the overview.
    FeatureHelpCallout (const orlune::help::FeatureHelpRecord& record, const juce::String& initialStateKey);
    ~FeatureHelpCallout() override;

    // Shows tab `index` (clamped; 0 is the overview), keeping the card's centre.
    void selectState (int index);
    // Adds the card to `parent`, listens to every press inside it, places it beside `anchor`
    // (which may live anywhere in the parent's hierarchy), brings it to the front, starts the
    // fade-in and takes the keyboard focus.
    void attachTo (juce::Component& parent, juce::Component& anchor);
    // Starts the fade-out from the current opacity; a second call changes nothing.
    void dismiss();
    // Deletes the card at once, from any state.
    void dismissImmediately();
    // Sizes the card for the shown tab and places it inside the parent less a 12 px margin:
    // below the anchor, else above, right or left, else below and clamped. With `keepCentre`
    // a card that has a size keeps its centre instead. Nothing happens without a parent.
    void layoutAtAnchor (bool keepCentre);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;

    const orlune::help::FeatureHelpRecord& record;
    const orlune::help::FeatureHelpState* activeState = nullptr; // null on the overview
    int stateIndex = 0;                                          // 0 overview, 1..tabCount a tab
    std::array<std::unique_ptr<TabButton>, 4> tabs;              // 0 "Overview", 1..3 the tabs
    CloseButton closeButton;
    LearnMoreButton learnMoreButton;
    juce::Rectangle<int> anchorBounds; // in the parent's coordinates
    juce::Rectangle<int> bodyArea;
    juce::Rectangle<int> bulletsArea;
    juce::String learnMoreUrl; // the shown tab's "https:" link; empty: no link button
    bool outsideClickArmed = false;
    bool dismissing = false;
    float alpha = 0.0f;
    float fadeFromAlpha = 0.0f;
    double fadeStartMs = 0.0;

private:
    void timerCallback() override;
    void detachFromParentMouse();
    const char* shownBody() const;
    int shownBulletCount() const;
    const char* shownBullet (int index) const;

    juce::Component* mouseSource = nullptr; // the parent whose presses the card listens to

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeatureHelpCallout)
};
