#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// Parsing of outside XML and JSON (state blobs, preset files, sidecars, manifests) that
// cannot overflow the stack. JUCE's parsers recurse once per nesting level, so a few hundred
// kilobytes of nested elements or arrays would kill the process; these functions first measure
// the nesting with one linear pass and treat a text nested deeper than kMaxNestingDepth levels
// as unreadable. Real files nest a handful of levels. Any thread.
namespace orlune::parsing
{
inline constexpr int kMaxNestingDepth = 256;

// JUCE's XML parser builds an attribute value one entity at a time, copying the value read so
// far at each: a value costs it about its entities times its length in bytes. A text with a
// value that costs more than kMaxAttributeEntityWork, or whose values cost more than
// kMaxTextEntityWork together, is unreadable. The largest file the app writes, a preset with
// both Dedav designs, all four MSEGs (256 points on each side) and all 32 routes filled, holds
// a value of 9.1e8 and 4.2e9 in all, which JUCE reads in 50 ms: the bounds are over eight
// times that. A value at its bound costs JUCE about 0.3 s, a text at the bound for all about
// a second; one value of 100,000 escaped elements (1.8 MB, 7.2e11) held it for half a minute.
inline constexpr std::uint64_t kMaxAttributeEntityWork = std::uint64_t (1) << 33;
inline constexpr std::uint64_t kMaxTextEntityWork = std::uint64_t (1) << 35;

// True when JUCE's XML parser, reading this text, would never hold more than maxDepth
// elements open at once. Also false for texts JUCE would read in ways that escape the
// measurement or its own bounds: a DOCTYPE (its entities expand into more markup), an entity
// in text whose name starts a tag, a numeric entity cut off by the end of the text, a named
// entity in text without its ';' (JUCE rescans the rest of the text for each such one), and
// a processing instruction followed by text inside an element (JUCE reads that spot forever),
// and attribute values whose entities would cost the parser more than those bounds.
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
