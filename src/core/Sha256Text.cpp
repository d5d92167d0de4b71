/*
 * Hashes a text's UTF-8 bytes with JUCE's SHA256 and prefixes the algorithm's name.
 */
#include "core/Sha256Text.h"

#include <juce_cryptography/juce_cryptography.h>

namespace orlune
{
juce::String sha256String (const juce::String& text)
{
    return "sha256:" + juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
}
} // namespace orlune
