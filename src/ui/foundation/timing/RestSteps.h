#pragma once

#include <utility>

namespace OrluneUI
{
// Pictures laid over each other (a host's frame, its mandala, its hex mandala) share their
// pixels: each slow step one of them shows at rest (a star step, half a pixel of turn) is a
// paint of everything there. When each takes its steps on its own ticks, the pile is painted
// once per step of each. Fed together by one timer, they take their steps together instead:
// while feeds arrive, a step that is due waits for the first tick after a feed, and no longer
// than `patienceMs` after the last such tick (a late feed does not stop the picture). A
// picture nobody feeds steps whenever a step is due, as before.
class RestSteps
{
public:
    static constexpr double patienceMs = 70.0;
    // Feeds further apart than this are no rhythm to follow.
    static constexpr double feedRhythmMs = 150.0;

    void fed (double nowMs) noexcept
    {
        lastFeedMs = nowMs;
        feedPending = true;
    }

    struct Tick
    {
        bool mayStep = true;    // a step that is due shows on this tick
        bool afterFeed = false; // this is the first tick after a feed
    };

    // Called once per tick, before any step of it.
    Tick tick (double nowMs) noexcept
    {
        Tick t;
        t.afterFeed = std::exchange (feedPending, false);
        if (lastFeedMs < 0.0 || nowMs < lastFeedMs || nowMs - lastFeedMs > feedRhythmMs)
            return t; // no feeds to follow
        if (t.afterFeed || lastOpenMs < 0.0 || nowMs < lastOpenMs || nowMs - lastOpenMs >= patienceMs)
            lastOpenMs = nowMs;
        else
            t.mayStep = false;
        return t;
    }

private:
    double lastFeedMs = -1.0, lastOpenMs = -1.0;
    bool feedPending = false;
};
} // namespace OrluneUI
