#pragma once

#include <cstdint>

namespace orlune::state
{
// The proof of a granted state-authority transaction, passed by value to the finality
// test and to finish. A value of 0 means the begin was refused.
struct StateAuthorityToken
{
    std::uint64_t value = 0;
    // The token of an enclosing transaction (an intent snapshot restore inside an intent
    // candidate preview); finishing it does nothing.
    bool nested = false;
    // The begin opened a write transaction on the modulation routing bank that the
    // finish must close.
    bool holdsRouteGuards = false;
    // The begin opened a change of the whole sound (the sound faded out) that the finish
    // ends.
    bool holdsSoundChange = false;

    bool isGranted() const noexcept { return value != 0; }
};
} // namespace orlune::state
