#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

// A mutation at amount 0 is recorded but changes nothing: MUTATE, Reforge and a ZOZ switched
// on say so with a bubble over their amount control ("Raise AMOUNT to hear a mutation"),
// which draws the eye to it and goes after 2.5 s. The bubble lives in the component the hint
// is made for. Message thread.
class SilentAmountHint
{
public:
    static constexpr const char* text = "Raise AMOUNT to hear a mutation";
    static constexpr int shownMs = 2500;

    explicit SilentAmountHint (juce::Component& host);
    ~SilentAmountHint();

    // Shows the bubble over `amountControl` (a child of the host or of one of its children)
    // when `amount` is 0 or less, and says whether it did.
    bool showIfSilent (juce::Component& amountControl, double amount);

    void hide();

    // The bubble while it shows; null otherwise.
    const juce::BubbleMessageComponent* bubbleShowing() const;

private:
    juce::Component& host;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;
};
