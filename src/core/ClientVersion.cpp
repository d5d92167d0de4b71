/*
 * Holds the version text in one function-local static, whose initialisation is thread-safe.
 */
#include "core/ClientVersion.h"

namespace orlune::build
{
const juce::String& getClientVersionString()
{
    static const juce::String version ("2.3.0");
    return version;
}
} // namespace orlune::build
