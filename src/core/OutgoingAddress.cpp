/*
 * Decides from the text of an address whether the app may contact it. isIngestEndpointAllowed
 * first refuses blanks and control characters, then splits the text into scheme and authority. An
 * https address needs only a non-empty host, while http goes on to isLoopbackAuthority, which
 * checks host and port with the helpers above and below it. Any other scheme is refused. The
 * functions share no state, and text that cannot be read strictly gives false.
 */
#include "core/OutgoingAddress.h"

namespace orlune
{
namespace
{
bool isDecimalOctet (const juce::String& text)
{
    // The length limit comes before getIntValue, so the number stays small: "255" passes, while
    // "256", "0001" and an empty part fail.
    return text.isNotEmpty() && text.length() <= 3 && text.containsOnly ("0123456789") && text.getIntValue() <= 255;
}

bool isValidPort (const juce::String& port)
{
    // Five digits at most keep the value well inside an int; "65535" passes, "65536" and "0" do
    // not.
    return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789") && port.getIntValue() >= 1
           && port.getIntValue() <= 65535;
}

bool isLoopbackAuthority (const juce::String& authority)
{
    // No user part, escapes or back slashes: the host must be exactly what this reads.
    if (authority.containsAnyOf ("@%\\"))
        return false;

    juce::String host, port;
    // Kept apart from the port text, so that "localhost" (no colon) passes while "localhost:"
    // (colon, empty port) is refused.
    bool hasPort = false;

    if (authority.startsWithChar ('['))
    {
        // The closing bracket is kept in the host. With no bracket the whole text becomes the host
        // and fails the comparison with "[::1]".
        host = authority.upToFirstOccurrenceOf ("]", true, false);
        const auto rest = authority.substring (host.length());
        if (rest.isNotEmpty())
        {
            if (! rest.startsWithChar (':'))
                return false;
            hasPort = true;
            port = rest.substring (1);
        }
        if (host != "[::1]")
            return false;
    }
    else
    {
        host = authority.upToFirstOccurrenceOf (":", false, false);
        hasPort = authority.containsChar (':');
        port = authority.fromFirstOccurrenceOf (":", false, false);
        if (! host.equalsIgnoreCase ("localhost") && ! isLoopbackIpv4Literal (host))
            return false;
    }

    return ! hasPort || isValidPort (port);
}
} // namespace

bool isLoopbackIpv4Literal (const juce::String& host)
{
    juce::StringArray parts;
    // Empty tokens are kept, so "127..0.1" yields an empty part and fails the octet test, and
    // "127.1" fails the count.
    parts.addTokens (host, ".", {});
    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& part : parts)
        if (! isDecimalOctet (part))
            return false;

    return true;
}

bool isIngestEndpointAllowed (const juce::String& endpoint)
{
    for (auto c : endpoint)
        if (c <= ' ' || c == 0x7f)
            return false;

    const auto scheme = endpoint.upToFirstOccurrenceOf ("://", false, false);
    // Without "://" the scheme is the whole text, hence equal lengths.
    if (scheme.length() == endpoint.length())
        return false;

    const auto rest = endpoint.fromFirstOccurrenceOf ("://", false, false);
    const auto authority = rest.substring (0, rest.indexOfAnyOf ("/?#") < 0 ? rest.length() : rest.indexOfAnyOf ("/?#"));

    if (scheme.equalsIgnoreCase ("https"))
        return authority.fromLastOccurrenceOf ("@", false, false).upToFirstOccurrenceOf (":", false, false).isNotEmpty();

    if (scheme.equalsIgnoreCase ("http"))
        return isLoopbackAuthority (authority);

    return false;
}
} // namespace orlune
