#include "ui/editor/PlaceholderThemeTarget.h"

#include "ui/editor/PlaceholderCallLog.h"

namespace orlune::ui
{
PlaceholderThemeTarget::PlaceholderThemeTarget (juce::String targetName)
{
    setName (targetName);
    setInterceptsMouseClicks (false, false);
}

void PlaceholderThemeTarget::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    PlaceholderCallLog::record (getName() + ".applyThemeDescriptor " + descriptor.key);
}

void PlaceholderThemeTarget::lookAndFeelChanged()
{
    PlaceholderCallLog::record (getName() + ".lookAndFeelChanged");
}
} // namespace orlune::ui
