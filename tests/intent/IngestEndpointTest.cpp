/*
 * Pins endpoint resolution: text in the environment variable is returned trimmed, while a null or
 * blank value falls through to the build's own address.
 */
#include "intent/IngestEndpoint.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace
{
TEST (IngestEndpointTest, TheEnvironmentVariableWinsWhenItHoldsText)
{
    {
        orlune::test::ScopedEnvironmentVariable variable ("ORLUNE_INTENT_INGEST_ENDPOINT", "  https://a.example/ingest \n");
        EXPECT_EQ (orlune::intent::resolveIngestEndpoint(), "https://a.example/ingest");
    }
    // The cast gives both list elements one type, which the loop's deduction needs.
    for (const char* value : { (const char*) nullptr, "   " })
    {
        orlune::test::ScopedEnvironmentVariable variable ("ORLUNE_INTENT_INGEST_ENDPOINT", value);
        // This build configures no address of its own.
        EXPECT_EQ (orlune::intent::resolveIngestEndpoint(), "");
    }
}
} // namespace
