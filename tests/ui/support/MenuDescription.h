#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace orlune::test::ui
{
// One line per menu item: "<id> <text>" with "(header)", "(disabled)" and "(ticked)" as they
// apply, "---" for a separator.
std::vector<std::string> describe (const juce::PopupMenu& menu);
} // namespace orlune::test::ui
