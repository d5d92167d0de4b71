#include "ui/foundation/timing/ShowingOnScreen.h"

#include <array>

namespace OrluneUI
{
namespace
{
struct MinimisedAnswer
{
    const juce::ComponentPeer* peer = nullptr;
    double askedAtMs = 0.0;
    bool minimised = false;
};

constexpr double answerLifetimeMs = 1000.0;
} // namespace

bool isShowingOnScreen (const juce::Component& component, bool askWindowAgain)
{
    const juce::Component* top = &component;
    for (;;)
    {
        if (!top->isVisible())
            return false;
        auto* parent = top->getParentComponent();
        if (parent == nullptr)
            break;
        top = parent;
    }
    auto* peer = top->getPeer();
    if (peer == nullptr)
        return false;

    // A few windows at once (the editor and its floating surfaces); the oldest answer goes.
    static std::array<MinimisedAnswer, 4> answers;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    auto* slot = &answers[0];
    for (auto& answer : answers)
    {
        if (answer.peer == peer)
        {
            slot = &answer;
            break;
        }
        if (answer.askedAtMs < slot->askedAtMs)
            slot = &answer;
    }
    if (askWindowAgain || slot->peer != peer || now - slot->askedAtMs >= answerLifetimeMs || now < slot->askedAtMs)
        *slot = {peer, now, peer->isMinimised()};
    return !slot->minimised;
}
} // namespace OrluneUI
