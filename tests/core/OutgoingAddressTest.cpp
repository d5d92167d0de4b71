/*
 * Feeds a table of endpoint strings to isIngestEndpointAllowed: https needs a host, plain http
 * needs a loopback host, and the other schemes and malformed forms listed are refused.
 */
#include "core/OutgoingAddress.h"

#include <gtest/gtest.h>

namespace
{
using orlune::isIngestEndpointAllowed;

TEST (OutgoingAddress, OnlyHttpsOrPlainHttpToLoopbackIsAllowed)
{
    struct Case
    {
        const char* endpoint;
        bool allowed;
    };
    const Case cases[] = {
        {"https://ingest.example.com/api/orlune/intent/ingest", true},
        {"HTTPS://ingest.example.com:8443/x", true},
        {"http://localhost:8080/api/orlune/intent/ingest", true},
        {"http://LOCALHOST/x", true},
        {"http://127.0.0.1:1234/x", true},
        {"http://127.255.3.9", true},
        {"http://[::1]:9000/x", true},
        {"", false},
        {"http://example.org", false},
        {"ftp://127.0.0.1/x", false},
        {"ingest.example.com/api", false},
        {"https://", false},
        {"https://:443/x", false},
        // Names and forms that only look like this machine.
        {"http://localhost.example.org/x", false},
        {"http://127.0.0.1.example.org/x", false},
        {"http://127.0.0.1@example.org/x", false},
        {"http://example.org#@127.0.0.1/", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.256/x", false},
        {"http://127.1/x", false},
        {"http://[::2]/x", false},
        {"http://[::1]x/", false},
        {"http://localhost:0/x", false},
        {"http://localhost:99999/x", false},
        {"http://localhost:/x", false},
        {"http://local%68ost/x", false},
        {"http://localhost /x", false},
        {"http://localhost\r\nHost: x/", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (isIngestEndpointAllowed (c.endpoint), c.allowed) << c.endpoint;
}
} // namespace
