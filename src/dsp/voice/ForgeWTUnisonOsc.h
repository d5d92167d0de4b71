#pragma once

#include "dsp/voice/WTUnisonOsc.h"

// The wavetable engine for tables made by the Dedav generator. It plays exactly like
// WTUnisonOsc; each oscillator slot holds one of each, with its own table, and the slot's
// forge mode chooses which one renders.
class ForgeWTUnisonOsc final : public WTUnisonOsc
{
};
