#include "ui/foundation/timing/ShowingOnScreen.h"

#include <array>

namespace OrluneUI
{
namespace
{
// Kept by the window's id, which no later window takes: a window made where a closed one
// was in memory gets no answer of the closed one's.
struct MinimisedAnswer
{
    juce::uint32 windowId = 0;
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
    const auto windowId = peer->getUniqueID();
    auto* slot = &answers[0];
    for (auto& answer : answers)
    {
        if (answer.windowId == windowId)
        {
            slot = &answer;
            break;
        }
        if (answer.askedAtMs < slot->askedAtMs)
            slot = &answer;
    }
    if (askWindowAgain || slot->windowId != windowId || now - slot->askedAtMs >= answerLifetimeMs
        || now < slot->askedAtMs)
        *slot = {windowId, now, peer->isMinimised()};
    return !slot->minimised;
}
} // namespace OrluneUI
