#pragma once

#include <array>

namespace orlune::intent
{
// One example prompt the prompt-to-patch panel offers as a starting point. Only `prompt` goes
// into the prompt field; the other fields describe the row.
struct StarterPrompt
{
    const char* id;
    const char* category;
    const char* prompt;
    const char* label;
    const char* tags; // words separated by "|"
};

inline constexpr int kNumStarterPrompts = 37;

// The fixed bank the panel cycles through, in its stored order. Any thread.
const std::array<StarterPrompt, kNumStarterPrompts>& velmiraStarterPromptBank();
} // namespace orlune::intent
