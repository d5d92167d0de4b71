#include "core/ShallowParsing.h"
#include "support/ProcessCpuTime.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

using namespace orlune::parsing;

namespace
{
juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

int elementDepth (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        if (!child->isTextElement())
            deepest = juce::jmax (deepest, elementDepth (*child));
    return deepest + 1;
}

int varDepth (const juce::var& value)
{
    int deepest = 0;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            deepest = juce::jmax (deepest, varDepth (element));
    else if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            deepest = juce::jmax (deepest, varDepth (property.value));
    else
        return 0;
    return deepest + 1;
}
} // namespace

// 200,000 levels would overflow the stack of JUCE's recursive parsers: every way to write
// them is refused before a parse starts, including ways that try to hide the nesting from a
// simple scan (markup inside quoted values, an entity that swallows a quote, comments,
// CDATA, entities that expand into markup).
TEST (ShallowParsing, RefusesDeepXmlHoweverItIsWritten)
{
    constexpr int deep = 200000;
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        {"plain elements", repeated ("<a>", deep)},
        {"closed again", repeated ("<a>", deep) + repeated ("</a>", deep)},
        {"attributes holding />", repeated ("<a v=\"/>\">", deep)},
        {"attributes holding a close tag", repeated ("<a v='</a>'>", deep)},
        {"a numeric entity that swallows the quote", repeated ("<a v=\"&#x\"/>\">", deep)},
        {"comments and processing instructions between", repeated ("<a><!-- </a> --><?p </a> ?>", deep)},
        {"CDATA holding close tags", repeated ("<a><![CDATA[</a>]]>", deep)},
        {"header first", "<?xml version=\"1.0\"?>" + repeated ("<a>", deep)},
        {"entity expanding to markup", "<r>&" + repeated ("<a>", deep) + ";</r>"},
        {"DTD entities", "<!DOCTYPE r [<!ENTITY e \"<a>&e;</a>\">]><r>&e;</r>"},
        {"named entities without ;", "<r>" + repeated ("&", deep) + "</r>"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (xmlNestsWithin (c.text)) << c.what;
        EXPECT_EQ (parseXml (c.text), nullptr) << c.what;
    }
}

// For any text JUCE reads into a tree, the measured nesting (elements whose children are being
// read at once) is the tree's depth, or one less when the deepest element is written empty
// ("<x/>"), and within the limit the guarded parse returns the same tree as JUCE.
TEST (ShallowParsing, MeasuresXmlNestingAsJuceReadsIt)
{
    const juce::String seed ("<?xml version=\"1.0\"?><PARAMS_V2 a=\"1 &amp; 2\" b='&lt;x/&gt;'><!-- c -->"
                             "<PARAM id=\"X\" value=\"0.5\"/><KeySeal version=\"1\"><Note midi=\"60\">"
                             "<Lock target=\"OSC1_FINE\" mode=\"1\">t&#65;xt<![CDATA[<no/>]]></Lock></Note>"
                             "</KeySeal><?pi x?><Empty></Empty></PARAMS_V2>");
    const char* const fragments[] = {"<", ">", "/>", "</", "\"", "'", "&", ";", "&#x", "<!--", "-->", "<?", "?>",
                                     "<![CDATA[", "]]>", "<b>", "</b>", " x=\"1\"", "\r\n"};
    juce::Random random (0xde97);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round)
    {
        auto text = seed;
        for (int edits = 1 + random.nextInt (3); --edits >= 0;)
        {
            const int at = random.nextInt (text.length() + 1);
            const juce::String fragment (fragments[random.nextInt ((int)std::size (fragments))]);
            text = random.nextBool() ? text.substring (0, at) + fragment + text.substring (at)
                                     : text.substring (0, at) + text.substring (at + random.nextInt (4));
        }

        // Texts refused for reasons other than depth are never handed to JUCE: some of them
        // (a processing instruction before text) make its parser loop forever.
        if (!xmlNestsWithin (text, 1000))
            continue;
        const auto xml = juce::parseXML (text);
        if (xml == nullptr)
            continue;
        ++parsed;
        const int depth = elementDepth (*xml);
        ASSERT_TRUE (xmlNestsWithin (text, depth)) << text;
        if (depth >= 2)
        {
            ASSERT_FALSE (xmlNestsWithin (text, depth - 2)) << text;
        }
        ASSERT_NE (parseXml (text), nullptr) << text;
        EXPECT_TRUE (parseXml (text)->isEquivalentTo (xml.get(), false)) << text;
    }
    EXPECT_GT (parsed, 300);
}

TEST (ShallowParsing, RefusesDeepJsonAndMeasuresItAsJuceReadsIt)
{
    constexpr int deep = 200000;
    for (const auto& text : {repeated ("[", deep), repeated ("{\"a\":", deep), "[\"]\"," + repeated ("[", deep),
                             "['\\'']" + repeated ("[", deep)})
    {
        EXPECT_FALSE (jsonNestsWithin (text));
        EXPECT_TRUE (parseJson (text).isVoid());
    }

    const struct
    {
        juce::String text;
        int depth;
    } cases[] = {
        {"{}", 1},
        {"{\"a\": [1, {\"b\": []}]}", 4},
        {"[\"[[[\", '{{{', \"\\\"[[\"]", 1},
        {"{\"a\": \"\\\\\", \"b\": [[]]}", 3},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ (varDepth (juce::JSON::parse (c.text)), c.depth) << c.text;
        EXPECT_TRUE (jsonNestsWithin (c.text, c.depth)) << c.text;
        EXPECT_FALSE (jsonNestsWithin (c.text, c.depth - 1)) << c.text;
        EXPECT_EQ (juce::JSON::toString (parseJson (c.text)), juce::JSON::toString (juce::JSON::parse (c.text)));
    }
}

// The state blob's binary form: the text after the magic number and its length.
TEST (ShallowParsing, ReadsTheBinaryStateFormLikeJuce)
{
    juce::XmlElement element ("PARAMS_V2");
    element.createNewChildElement ("PARAM")->setAttribute ("id", "X");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (element, blob);

    const auto read = xmlFromBinary (blob.getData(), (int)blob.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&element, false));
    EXPECT_EQ (xmlFromBinary (blob.getData(), 8), nullptr);
    EXPECT_EQ (xmlFromBinary (nullptr, 0), nullptr);

    juce::MemoryBlock deep;
    const auto text = repeated ("<a>", 200000);
    deep.append (blob.getData(), 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32)text.getNumBytesAsUTF8());
    deep.append (&length, 4);
    deep.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (xmlFromBinary (deep.getData(), (int)deep.getSize()), nullptr);
}

TEST (ShallowParsing, RefusesAnElementThatNamesAnAttributeTwice)
{
    const struct
    {
        const char* text;
        bool readable;
    } cases[] = {
        {"<a id=\"1\" id=\"2\"/>", false},
        {"<a><b x=\"1\" y=\"2\" x=\"3\"/></a>", false},
        {"<a><b/><c><d v=\"1\" v=\"1\"/></c></a>", false},
        {"<a id=\"1\" ID=\"2\"/>", true}, // names are case-sensitive
        {"<a id=\"1\"><b id=\"1\"/></a>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseXml (c.text) != nullptr, c.readable) << c.text;
}

// JUCE's reader copies an attribute value read so far at each of its entities: one value of
// 100,000 escaped elements (1.8 MB) held it for half a minute. Values whose entities times
// length pass the bound, alone or together, are refused at once; entities in text, which JUCE
// reads in one pass, and values the size of real ones read as JUCE reads them.
TEST (ShallowParsing, RefusesAttributeValuesWhoseEntitiesWouldStallTheParser)
{
    const auto element = [] (const juce::String& values) { return "<PROPERTIES>" + values + "</PROPERTIES>"; };
    const auto value = [] (const juce::String& text) { return "<VALUE name=\"x\" val=\"" + text + "\"/>"; };
    const auto escapedElements = [] (int count) { return repeated ("&lt;a&gt;&lt;/a&gt;", count); };
    const struct
    {
        const char* what;
        juce::String text;
        bool readable;
    } cases[] = {
        {"100,000 escaped elements in one value", element (value (escapedElements (100000))), false},
        {"100,000 numeric entities in one value", element (value (repeated ("&#65;", 100000))), false},
        {"in single quotes", element ("<VALUE val='" + escapedElements (100000) + "'/>"), false},
        {"15,000 escaped elements in one value", element (value (escapedElements (15000))), false},
        {"10,000 in each of five values", element (repeated (value (escapedElements (10000)), 5)), false},
        {"10,000 in each of four values", element (repeated (value (escapedElements (10000)), 4)), true},
        {"JSON of 5,000 quoted members", element (value (repeated ("&quot;k&quot;: 0.123456789,&#10;", 5000))), true},
        {"400,000 entities in text", element (escapedElements (100000)), true},
    };
    // The parse's own time on this thread, which a loaded machine does not stretch: a tenth of
    // a second for the longest here, 6 s under ThreadSanitizer; a stalling parser takes minutes.
    for (const auto& c : cases)
    {
        const auto started = orlune::test::threadCpuMilliseconds();
        EXPECT_EQ (xmlNestsWithin (c.text), c.readable) << c.what;
        const auto parsed = parseXml (c.text);
        EXPECT_EQ (parsed != nullptr, c.readable) << c.what;
        EXPECT_LT (orlune::test::threadCpuMilliseconds() - started, orlune::test::wallClockLimit (2.0) * 1000.0)
            << c.what;
        if (parsed != nullptr)
        {
            EXPECT_TRUE (parsed->isEquivalentTo (juce::parseXML (c.text).get(), false)) << c.what;
        }
    }
}
