#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The animated combo box: hover, press and keyboard focus fade in and out instead of
// switching, eased on a 16 ms timer that runs only while an amount moves. The themed
// look-and-feel paints the box from the three amounts. Message thread.
class OrluneDropdown : public juce::ComboBox, private juce::Timer
{
public:
    OrluneDropdown();
    ~OrluneDropdown() override;

    float getHoverAmount() const noexcept { return hoverAmount; }
    float getPressAmount() const noexcept { return pressAmount; }
    float getFocusAmount() const noexcept { return focusAmount; }
    // True while an amount still moves towards its target.
    bool isAnimating() const noexcept { return isTimerRunning(); }

    // One easing step of an amount towards its target: 24 % of the distance when rising,
    // 18 % when falling, clamped to 0..1.
    static float easeTowards (float amount, float target) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    void timerCallback() override;
    void updateTargets();
    void startAnimationIfNeeded();

    float hoverAmount = 0.0f, pressAmount = 0.0f, focusAmount = 0.0f;
    float hoverTarget = 0.0f, pressTarget = 0.0f, focusTarget = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneDropdown)
};
