#pragma once

#include "support/ScriptedHttpServer.h"

namespace orlune::test
{
// A 200 answer carrying `bytes` as a preview with the content type `type` (none when empty).
// JUCE 7's curl backend drops the first header line after the status line, which is the test
// server's own "Content-Type"; the type is therefore sent once more after "Content-Length" and
// "Connection", where the client reads it.
inline ScriptedHttpServer::Reply makePreviewReply (const juce::MemoryBlock& bytes, const juce::String& type = "audio/mpeg")
{
    ScriptedHttpServer::Reply reply;
    reply.binaryBody = bytes;
    reply.contentType = type;
    if (type.isNotEmpty())
        reply.extraHeaders = "Content-Type: " + type + "\r\n";
    return reply;
}
} // namespace orlune::test
