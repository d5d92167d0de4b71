#include "core/RelativeContentPath.h"

namespace orlune
{
juce::String normaliseRelativeContentPath (const juce::String& path)
{
    auto text = path.replaceCharacter ('\\', '/').trim();
    while (text.startsWith ("./"))
        text = text.substring (2);
    while (text.startsWithChar ('/'))
        text = text.substring (1);
    return text;
}
} // namespace orlune
