/*
 * Picks an unused sibling name, then renames the file to it, with failures arriving as an error
 * code rather than an exception.
 */
#include "core/DamagedFileAside.h"

#include <filesystem>

namespace orlune
{
std::optional<juce::File> keepAsideAsDamaged (const juce::File& file, juce::String* failure)
{
    const auto base = file.getFileName() + ".damaged";
    auto aside = file.getSiblingFile (base);
    // With "a.xml.damaged" and "a.xml.damaged.2" taken, this stops at "a.xml.damaged.3".
    for (int number = 2; aside.exists(); ++number)
        aside = file.getSiblingFile (base + "." + juce::String (number));

    std::error_code error;
    std::filesystem::rename (file.getFullPathName().toStdString(), aside.getFullPathName().toStdString(), error);
    if (!error)
        return aside;
    if (failure != nullptr)
        *failure = error.message();
    return std::nullopt;
}
} // namespace orlune
