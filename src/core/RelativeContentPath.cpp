/*
 * Normalises content paths and resolves them under a folder, trying the exact path before walking
 * it step by step with letter case ignored.
 */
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

juce::File childFileMatchingCase (const juce::File& folder, const juce::String& relativePath)
{
    const auto plain = folder.getChildFile (relativePath);
    if (plain.exists())
        return plain;

    // Each match becomes the folder searched for the next step: with "Tables" on disk,
    // "tables/a.wav" resolves to "Tables/a.wav". When the walk ends on a path that does not exist,
    // the plain child is returned.
    auto resolved = folder;
    for (const auto& step : juce::StringArray::fromTokens (relativePath, "/", {}))
    {
        auto next = resolved.getChildFile (step);
        if (!next.exists() && step != "." && step != "..")
            for (const auto& entry : juce::RangedDirectoryIterator (resolved, false, "*",
                                                                    juce::File::findFilesAndDirectories))
                if (entry.getFile().getFileName().equalsIgnoreCase (step))
                {
                    next = entry.getFile();
                    break;
                }
        resolved = next;
    }
    return resolved.exists() ? resolved : plain;
}
} // namespace orlune
