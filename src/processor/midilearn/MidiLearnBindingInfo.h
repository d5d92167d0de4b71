#pragma once

#include <cstdint>

// What the interface shows of one parameter's MIDI learn: whether it can learn now, its
// controller when bound, whether it is the armed learn, and its binding sequence (which
// changes whenever the binding does, so a caller that remembers it when arming sees the
// learn complete). The not-found record is the default one.
struct MidiLearnBindingInfo
{
    bool valid = false;
    bool bound = false;
    bool armed = false;
    int32_t channel = 0; // 1..16 when bound
    int32_t cc = -1;     // 0..119 when bound
    uint32_t bindingSequence = 0;
};
