/*
 * Splits the normalised prompt into whole words and decides in order: an absolute word vetoes, a
 * comparative confirms, and otherwise "wet" or "dry" needs a fitting partner word.
 */
#include "intent/DrierByDegree.h"

#include "intent/IntentLexicon.h"

namespace orlune::intent
{
bool promptDriesByDegree (const juce::String& prompt)
{
    const auto words = juce::StringArray::fromTokens (IntentLexicon::normalizeForMatching (prompt), " ", "");
    // Tested first so that "totally drier" is refused before the comparative can accept it.
    for (const auto* absolute : {"completely", "totally", "fully", "bone", "entirely", "all", "100", "dead"})
        if (words.contains (absolute))
            return false;
    if (words.contains ("drier") || words.contains ("dryer"))
        return true;
    const auto said = [&words] (std::initializer_list<const char*> list)
    {
        for (const auto* word : list)
            if (words.contains (word))
                return true;
        return false;
    };
    // The two words may stand anywhere in the prompt, in either order.
    if (words.contains ("wet") && said ({"less", "lower", "reduce"}))
        return true;
    return words.contains ("dry") && said ({"bit", "little", "slightly", "somewhat", "tad", "touch", "kinda", "more"});
}
} // namespace orlune::intent
