#pragma once

#include "intent/IntentCatalogs.h"
#include "intent/OrlunePatchRecipe.h"

namespace orlune::intent
{
// Turns a parsed prompt and one attempt index into the recipe of one candidate. Each index
// gets a variation axis (the first a safe core patch, the others a richer body, motion,
// space, playing shape or character), so the candidates of a set differ by plan.
// Stateless and deterministic: the same spec and index always give the same recipe.
// Message thread.
class OrluneRecipePlanner
{
public:
    // The catalogs are not read here; the compiler resolves the recipe's names against them.
    // A negative index is planned as index 0 and kept as the recipe's candidateIndex. A target
    // that is not finite is read as its default, so every value of the recipe is finite.
    OrlunePatchRecipe plan (const OrluneIntentSpec& spec, const IntentCatalogs& catalogs, int candidateIndex) const;
};
} // namespace orlune::intent
