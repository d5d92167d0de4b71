#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parsing of outside XML and JSON (state blobs, preset files, sidecars, manifests) that
// cannot overflow the stack. JUCE's parsers recurse once per nesting level, so a few hundred
// kilobytes of nested elements or arrays would kill the process; these functions first measure
// the nesting with one linear pass and treat a text nested deeper than kMaxNestingDepth levels
// as unreadable. Real files nest a handful of levels. Any thread.
namespace orlune::parsing
{
inline constexpr int kMaxNestingDepth = 256;

// True when JUCE's XML parser, reading this text, would never hold more than maxDepth
// elements open at once. Also false for texts JUCE would read in ways that escape the
// measurement or its own bounds: a DOCTYPE (its entities expand into more markup), an entity
// in text whose name starts a tag, a numeric entity cut off by the end of the text, a named
// entity in text without its ';' (JUCE rescans the rest of the text for each such one), and
// a processing instruction followed by text inside an element (JUCE reads that spot forever).
bool xmlNestsWithin (const juce::String& text, int maxDepth = kMaxNestingDepth);

// True when JUCE's JSON parser, reading this text, would never hold more than maxDepth
// objects and arrays open at once.
bool jsonNestsWithin (const juce::String& text, int maxDepth = kMaxNestingDepth);

// juce::parseXML, or null for a text nested too deeply or with an element that names one
// attribute twice.
std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);

// juce::AudioProcessor::getXmlFromBinary (the processor's state blob), or null for a text
// parseXml refuses.
std::unique_ptr<juce::XmlElement> xmlFromBinary (const void* data, int sizeInBytes);

// juce::JSON::parse, or a void var for a text nested too deeply.
juce::var parseJson (const juce::String& text);
} // namespace orlune::parsing
