#pragma once

namespace orlune::intent
{
// The bodies of the cards both prompt-to-patch surfaces show while they are not ready: with
// data sharing off (its last paragraph says what turning it on shares) and while the welcome
// waits to be acknowledged.
inline constexpr const char* kVelmiraLearningOffBody =
    "Velmira works by learning from how musicians generate, choose, and refine sounds. Participation keeps "
    "Velmira unlocked and helps improve the Velmira brain for the ORLUNE community.\n"
    "Turning Velmira on shares the prompts you type, the sounds it generates and your choices with ORLUNE.";

inline constexpr const char* kVelmiraWelcomeBody =
    "Describe a sound in your own words, and Velmira builds it, ready to play and edit. Velmira learns from how "
    "musicians generate, choose, and refine, getting smarter with every use. By creating with Velmira, you help "
    "train the Velmira brain and shape better results for the whole ORLUNE community.";
} // namespace orlune::intent
