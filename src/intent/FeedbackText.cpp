/*
 * Reduces feedback to what may be logged: chosen tags pass through a fixed list, and free text is
 * repaired, shortened and then redacted. Both paths are stateless apart from the tag table, which
 * is built once.
 */
#include "intent/FeedbackText.h"

#include "intent/PromptText.h"
#include "intent/TextRedaction.h"

namespace orlune::intent
{
namespace
{
constexpr int kMaxTags = 6;
constexpr int kMaxTextLength = 2048;
} // namespace

bool isAllowedFeedbackTag (const juce::String& tag)
{
    // Built at the first call; the language makes that initialisation thread-safe. The comparison
    // is case-sensitive, so callers normalise first.
    static const juce::StringArray allowed{ "nailed_it",
                                            "great_tone",
                                            "useful_as_is",
                                            "great_start",
                                            "needs_more_movement",
                                            "more_variety",
                                            "missed_request",
                                            "too_static",
                                            "wrong_sound",
                                            "other",
                                            "exactly_what_i_wanted",
                                            "great_starting_point",
                                            "creative_surprising",
                                            "sounds_polished",
                                            "didnt_match_request",
                                            "generic_uninspiring",
                                            "not_usable_as_is",
                                            "wrong_kind_of_sound",
                                            "wanted_more_variety" };
    return allowed.contains (tag);
}

juce::StringArray takeFeedbackTags (const juce::StringArray& chosen)
{
    juce::StringArray taken;
    for (const auto& tag : chosen)
    {
        // Normalised before both checks, so " Other " and "other" count as one tag.
        const auto normalised = tag.trim().toLowerCase();
        if (isAllowedFeedbackTag (normalised) && ! taken.contains (normalised))
            taken.add (normalised);
        // The limit counts kept tags, so unknown or repeated ones use up no place.
        if (taken.size() == kMaxTags)
            break;
    }
    return taken;
}

juce::String redactFeedbackText (const juce::String& text)
{
    // Trimming before the cut keeps leading blanks from using up the length. Redaction comes last,
    // so its replacements can make the result longer than the limit.
    return redactSensitiveWords (toValidUtf8 (text).trim().substring (0, kMaxTextLength));
}
} // namespace orlune::intent
