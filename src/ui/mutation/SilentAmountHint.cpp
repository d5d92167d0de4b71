/*
 * Creates one bubble on first need and reuses it for later hints; hiding it leaves it in place as
 * the host's child.
 */
#include "ui/mutation/SilentAmountHint.h"

#include "ui/foundation/text/OrluneFonts.h"

SilentAmountHint::SilentAmountHint (juce::Component& hostComponent)
    : host (hostComponent)
{
}

SilentAmountHint::~SilentAmountHint() = default;

bool SilentAmountHint::showIfSilent (juce::Component& amountControl, double amount)
{
    // An amount that is not a number fails this test too, so it also shows the bubble.
    if (amount > 0.0)
        return false;
    if (bubble == nullptr)
    {
        bubble = std::make_unique<juce::BubbleMessageComponent> (150);
        host.addChildComponent (*bubble);
    }
    juce::AttributedString message;
    message.append (text, OrluneFonts::bold (13.0f), juce::Colours::white);
    message.setJustification (juce::Justification::centred);
    bubble->toFront (false);
    // The last two arguments let a click dismiss the bubble but stop it deleting itself, since the
    // unique_ptr owns it.
    bubble->showAt (&amountControl, message, shownMs, true, false);
    return true;
}

void SilentAmountHint::hide()
{
    if (bubble != nullptr)
        bubble->setVisible (false);
}

const juce::BubbleMessageComponent* SilentAmountHint::bubbleShowing() const
{
    return bubble != nullptr && bubble->isVisible() ? bubble.get() : nullptr;
}
