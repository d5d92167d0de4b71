#pragma once

#include "intent/OrluneIntentTypes.h"

// The instruments the patch compiler voices by their words on every candidate of a new sound,
// whatever body the lexicon's type gave it: an organ, an electric piano, a soft wind (a flute
// and its kin) and a chip lead. Pure functions; any thread.
namespace orlune::intent
{
enum class SoundClass
{
    none,
    organ,
    electricPiano,
    softWind,
    chipLead
};

// The class the prompt names in one of its words or descriptors, and does not negate ("no
// organ"); the first of organ, electric piano, soft wind and chip lead when it names several.
SoundClass soundClassNamedBy (const OrluneIntentSpec& spec);
} // namespace orlune::intent
