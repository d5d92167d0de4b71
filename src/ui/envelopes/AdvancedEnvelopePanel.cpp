#include "ui/envelopes/AdvancedEnvelopePanel.h"

#include "ui/editor/PlaceholderCallLog.h"

void AdvancedEnvelopePanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    orlune::ui::PlaceholderCallLog::record (getName() + ".applyThemeDescriptor " + descriptor.key);
}
