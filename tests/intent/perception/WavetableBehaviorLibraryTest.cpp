/*
 * Checks the behaviour library from JSON text to lookup: what the loader refuses or accepts, how
 * models are found by slot or catalog entry, and what the writer prints. Most inputs start as
 * fixture models that go through serializeModels and back through loadFromJson, so a writer fault
 * can also fail loader tests. Refusal cases take such a document, parse it, change one member of
 * the second model or the root, and print it again. The tests share no state; each builds its own
 * libraries.
 */
#include "core/WavetableCatalogEntry.h"
#include "intent/perception/WavetableBehaviorFixtures.h"
#include "intent/perception/WavetableBehaviorLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using ORLUNE::Perception::WavetableBehaviorLibrary;
using ORLUNE::Perception::WavetableBehaviorModel;
using orlune::test::makeBehaviorModel;

juce::String serialize (const std::vector<WavetableBehaviorModel>& models, const juce::String& schema = "1.0.0")
{
    return WavetableBehaviorLibrary::serializeModels (models, schema);
}

// The document of two valid models, edited as parsed JSON.
juce::String editedDocument (const std::function<void (juce::var& root)>& edit)
{
    // The first model stays valid with 4 points while most edits hit the second, which has 64. An
    // error naming index 1 thus shows that the loader counts from 0 and got past a good model.
    auto root = juce::JSON::parse (serialize ({makeBehaviorModel (5, "a"), makeBehaviorModel (6, "b", 64)}));
    edit (root);
    return juce::JSON::toString (root, true);
}

// Returns a reference into the root's own array, so changes made through it reach the printed
// document. The root must still have its models array with two entries, as getArray gives null for
// anything else.
juce::var& secondModel (juce::var& root)
{
    return root["models"].getArray()->getReference (1);
}

// The object can be const because a var only points to a shared DynamicObject, and setProperty
// changes that shared object. The var must hold an object, since getDynamicObject returns null
// otherwise.
void setMember (const juce::var& object, const char* name, const juce::var& value)
{
    object.getDynamicObject()->setProperty (name, value);
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns a library. After a failed load the caller still gets a library, without
// the models.
WavetableBehaviorLibrary libraryHolding (const std::vector<WavetableBehaviorModel>& models)
{
    WavetableBehaviorLibrary library;
    juce::String error;
    EXPECT_TRUE (library.loadFromJson (serialize (models), &error)) << error;
    return library;
}

// Loading is all or nothing: a single bad model rejects the whole document, and models, slot
// lookup and schema version stay as they were.
TEST (WavetableBehaviorLibrary, RefusedDocumentsKeepTheContentAndNameTheReason)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::String message;
    };
    const juce::String atIndex1 = "Invalid wavetable behavior model at index 1.";
    // These helpers return an edit for later use. The inner lambda copies name and value, because
    // the parameters of the outer call are gone by the time editedDocument runs the edit.
    const auto inCurve = [] (const char* name, juce::var value)
    {
        return [=] (juce::var& root) { setMember (secondModel (root)["curve"], name, value); };
    };
    const auto inId = [] (const char* name, juce::var value)
    {
        return [=] (juce::var& root) { setMember (secondModel (root)["id"], name, value); };
    };
    const auto inAggregate = [] (const char* name, juce::var value)
    {
        return [=] (juce::var& root) { setMember (secondModel (root)["aggregate"], name, value); };
    };

    // Integers must be range-checked before narrowing: 4294967297 is 2^32 + 1 and would become
    // slot 1, and 4294967298 would become origin 2, both acceptable values. 1.0e39 lies above the
    // largest float, about 3.4e38. A calm region end of 0.05 falls before the fixture's start of
    // 0.1. The id " a " equals the first model's "a" only after trimming, and its message names
    // the trimmed id instead of an index.
    const Case cases[] = {
        {"root is an array", "[]", "Wavetable behavior data root is not a JSON object."},
        {"not JSON", "{\"schemaVersion\":", "Wavetable behavior data root is not a JSON object."},
        // Too deep for JUCE's recursive parser: refused before parsing, not a crash.
        {"100000 nested arrays", juce::String::repeatedString ("[", 100000),
         "Wavetable behavior data root is not a JSON object."},
        {"a valid head over 100000 nested arrays",
         "{\"schemaVersion\":\"1.0.0\",\"models\":" + juce::String::repeatedString ("[", 100000) +
             juce::String::repeatedString ("]", 100000) + "}",
         "Wavetable behavior data root is not a JSON object."},
        {"blank schema", editedDocument ([] (juce::var& r) { setMember (r, "schemaVersion", "   "); }),
         "Wavetable behavior data has no schemaVersion."},
        {"no models", "{\"schemaVersion\":\"1.0.0\"}", "Wavetable behavior data has no models array."},
        {"models an object", "{\"schemaVersion\":\"1.0.0\",\"models\":{}}", "Wavetable behavior data has no models array."},
        {"63 of 64 values", editedDocument ([] (juce::var& r) { secondModel (r)["curve"]["brightness01"].getArray()->removeLast(); }),
         atIndex1},
        {"calm region reversed", editedDocument (inCurve ("calmRegionEnd01", 0.05)), atIndex1},
        {"authoritative without confidence", editedDocument (inCurve ("curveConfidence01", 0)), atIndex1},
        {"curve member missing", editedDocument ([] (juce::var& r) { secondModel (r)["curve"].getDynamicObject()->removeProperty ("authoritative"); }),
         atIndex1},
        {"curve not an object", editedDocument ([] (juce::var& r) { setMember (secondModel (r), "curve", 3); }), atIndex1},
        {"display class 4", editedDocument (inAggregate ("displayClass", 4)), atIndex1},
        {"aggregate field missing", editedDocument ([] (juce::var& r) { secondModel (r)["aggregate"].getDynamicObject()->removeProperty ("available"); }),
         atIndex1},
        {"float overflows", editedDocument (inAggregate ("roughness01", 1.0e39)), atIndex1},
        {"float above 1", editedDocument (inAggregate ("entropy01", 1.5)), atIndex1},
        {"slot 0", editedDocument (inId ("slot", 0)), atIndex1},
        {"slot wraps to 1 beyond int32", editedDocument (inId ("slot", (juce::int64)4294967297LL)), atIndex1},
        {"slot beyond int32 as a double", editedDocument (inId ("slot", 1.0e300)), atIndex1},
        {"slot missing", editedDocument ([] (juce::var& r) { secondModel (r)["id"].getDynamicObject()->removeProperty ("slot"); }),
         atIndex1},
        {"origin 5", editedDocument (inId ("origin", 5)), atIndex1},
        {"origin negative", editedDocument (inId ("origin", -1)), atIndex1},
        {"origin wraps beyond int32", editedDocument (inId ("origin", (juce::int64)4294967298LL)), atIndex1},
        {"blank stable id", editedDocument (inId ("stableId", "  ")), atIndex1},
        {"blank analysis version", editedDocument ([] (juce::var& r) { setMember (secondModel (r), "analysisVersion", " "); }),
         atIndex1},
        {"duplicate stable id", editedDocument (inId ("stableId", " a ")), "Duplicate wavetable behavior stableId: a"},
    };

    for (const auto& c : cases)
    {
        // A fresh library for each case, so content damaged by one refusal cannot affect the next.
        // Slot 9 and "kept" occur in none of the refused documents.
        auto library = libraryHolding ({makeBehaviorModel (9, "kept")});
        // The old text must be replaced by the reason, not kept or appended to.
        juce::String error = "stale";
        EXPECT_FALSE (library.loadFromJson (c.text, &error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
        // Stops the test on a wrong size, because the next check reads element 0.
        ASSERT_EQ (library.models().size(), 1u) << c.what;
        EXPECT_EQ (library.models()[0].stableId, "kept") << c.what;
        EXPECT_NE (library.findBySlot (9), nullptr) << c.what;
        EXPECT_EQ (library.getSchemaVersion(), "1.0.0") << c.what;
    }
}

// An accepted document replaces the earlier content instead of merging with it, including the slot
// lookup and the schema version.
TEST (WavetableBehaviorLibrary, AcceptedDocumentsReplaceEverythingAtOnce)
{
    auto library = libraryHolding ({makeBehaviorModel (9, "old")});

    // An empty list empties the library; the error text is cleared.
    juce::String error = "stale";
    ASSERT_TRUE (library.loadFromJson ("{\"schemaVersion\":\" 2.1 \",\"models\":[]}", &error));
    EXPECT_TRUE (error.isEmpty());
    EXPECT_TRUE (library.models().empty());
    // A lookup left over from the old content would still answer for slot 9 here.
    EXPECT_EQ (library.findBySlot (9), nullptr);
    EXPECT_EQ (library.getSchemaVersion(), "2.1");

    // Two stable ids on one slot: both load, the first owns the slot.
    library = libraryHolding ({makeBehaviorModel (3, "first"), makeBehaviorModel (3, "second"), makeBehaviorModel (4, "x")});
    // Sharing a slot is allowed, unlike sharing a stable id, so "second" stays in the list
    // although findBySlot does not return it.
    ASSERT_EQ (library.models().size(), 3u);
    EXPECT_EQ (library.findBySlot (3)->stableId, "first");
    EXPECT_EQ (library.findBySlot (4)->stableId, "x");
    EXPECT_EQ (library.findBySlot (5), nullptr);

    // Null or absent "curve" gives the default curve; id texts and the version are trimmed.
    const auto text = editedDocument ([] (juce::var& r)
                                      {
                                          // An empty var is printed as JSON null. The second model
                                          // thus has a null curve and the first, edited below, has
                                          // none at all.
                                          setMember (secondModel (r), "curve", juce::var());
                                          setMember (secondModel (r)["id"], "stableId", "  b  ");
                                          setMember (secondModel (r)["id"], "productId", " p ");
                                          setMember (secondModel (r), "analysisVersion", " v1 ");
                                          r["models"].getArray()->getReference (0).getDynamicObject()->removeProperty ("curve");
                                      });
    ASSERT_TRUE (library.loadFromJson (text, &error)) << error;
    const auto& loaded = library.models()[1];
    EXPECT_EQ (loaded.stableId, "b");
    EXPECT_EQ (loaded.productId, "p");
    EXPECT_EQ (loaded.analysisVersion, "v1");
    EXPECT_EQ (loaded.curve.points, 0);
    EXPECT_EQ (loaded.curve.calmRegionEnd01, 1.0f);
    EXPECT_EQ (loaded.curve.dangerOnset01, 1.0f);
    EXPECT_FALSE (loaded.curve.authoritative);
    // Checks both models at once: neither the null nor the absent curve may come back as a written
    // member.
    EXPECT_FALSE (WavetableBehaviorLibrary::serializeModels (library.models(), "1.0.0").contains ("\"curve\""));
}

// A non-blank stable id settles the search alone, even when it matches nothing; the slot counts
// only when the trimmed id is empty.
TEST (WavetableBehaviorLibrary, CatalogEntriesFindTheirModelByStableIdElseBySlot)
{
    const auto library = libraryHolding ({makeBehaviorModel (7, "seven"), makeBehaviorModel (8, "eight")});
    struct Case
    {
        int slot;
        const char* stableId;
        const char* found; // nullptr: none
    };
    const Case cases[] = {
        {7, "seven", "seven"},  {99, " eight ", "eight"}, // the stable id decides, trimmed
        {7, "unknown", nullptr},                          // no fallback to the slot
        {8, "", "eight"},       {8, "   ", "eight"},      // without a stable id, the slot
        {9, "", nullptr},
    };
    for (const auto& c : cases)
    {
        ORLUNE::WavetableCatalogEntry entry;
        entry.slot = c.slot;
        entry.stableId = c.stableId;
        const auto* model = library.findForCatalogEntry (entry);
        // The null case is split off so that the other branch can require a model and compare its
        // id without reading through a null pointer.
        if (c.found == nullptr)
            EXPECT_EQ (model, nullptr) << c.slot << " " << c.stableId;
        else
            EXPECT_TRUE (model != nullptr && model->stableId == c.found) << c.slot << " " << c.stableId;
    }
}

TEST (WavetableBehaviorLibrary, TheShippedShapeLoadsAndEverySlotIsFound)
{
    WavetableBehaviorLibrary library;
    juce::String error;
    ASSERT_TRUE (library.loadFromJson (serialize (orlune::test::makeShippedShapeModels()), &error)) << error;
    ASSERT_EQ (library.models().size(), 42u);
    for (int slot = 1; slot <= 42; ++slot)
    {
        const auto* model = library.findBySlot (slot);
        ASSERT_NE (model, nullptr) << slot;
        EXPECT_EQ (model->slot, slot);
    }
    // The slots just outside 1 to 42 must give null, not the nearest model.
    EXPECT_EQ (library.findBySlot (0), nullptr);
    EXPECT_EQ (library.findBySlot (43), nullptr);
    EXPECT_EQ (library.findBySlot (1)->curve.points, 4);
    EXPECT_EQ (library.findBySlot (42)->curve.points, 64);
}

// The writer drops invalid models without failing, trims ids, replaces a blank schema version with
// "1.0.0" and omits the curve of a model with 0 points.
TEST (WavetableBehaviorLibrary, WriterPrintsOneLineOfValidModels)
{
    // Display classes run from 0 to 3, so 4 alone makes this model invalid.
    auto invalid = makeBehaviorModel (2, "bad");
    invalid.aggregate.displayClass = 4;
    auto flat = makeBehaviorModel (3, "flat", 0);
    flat.aggregate.roughness01 = 0.05f;

    const auto text = serialize ({makeBehaviorModel (1, " one "), invalid, flat}, "   ");
    EXPECT_TRUE (text.endsWith ("}\n"));
    // The first newline is also the last character, so the whole document is one line.
    EXPECT_EQ (text.indexOfChar ('\n'), text.length() - 1);
    // Pins the order of the members as well as their values; a reordered writer fails here even if
    // the JSON means the same.
    EXPECT_TRUE (text.startsWith ("{\"schemaVersion\":\"1.0.0\",\"models\":[{\"id\":{\"slot\":1,\"stableId\":\"one\","
                                  "\"productId\":\"\",\"origin\":1},\"aggregate\":{\"roughness01\":"));
    EXPECT_FALSE (text.contains ("\"bad\""));
    // 0.05f is 0.05000000074505806 as a double; printed with 15 decimals.
    EXPECT_TRUE (text.contains ("{\"roughness01\":0.050000000745058,")) << text;
    // Comes from the flat model, as slot 3 gives 3 % 4 = 3, while slot 1 gives 1.
    EXPECT_TRUE (text.contains ("\"displayClass\":3,"));
    EXPECT_TRUE (text.contains ("\"available\":true},\"analysisVersion\"")); // no curve for the flat model
    // Splits the text at the flat model's id: the curve before it belongs to "one", and nothing
    // after it may have one.
    EXPECT_TRUE (text.upToFirstOccurrenceOf ("\"flat\"", false, false).contains ("\"curve\""));
    EXPECT_FALSE (text.fromFirstOccurrenceOf ("\"flat\"", false, false).contains ("\"curve\""));

    WavetableBehaviorLibrary library;
    // Reads the writer's output back, which also shows that the error argument may be left out.
    ASSERT_TRUE (library.loadFromJson (text));
    ASSERT_EQ (library.models().size(), 2u);
    EXPECT_EQ (library.models()[1].curve.points, 0);
    EXPECT_EQ (library.getSchemaVersion(), "1.0.0");
}

TEST (WavetableBehaviorLibrary, NumbersSurviveTheRoundTripThroughJuceJson)
{
    // Floats from 1.5e-8 up come back exactly; below that, within 1e-15.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.05f, 0.1f, 1.0f / 3.0f, 0.999999940f, 1.5e-8f, 1.0e-7f,
                                 1.4e-8f, 1.0e-12f, 1.0e-30f, std::nextafter (0.0f, 1.0f)};
    // Steps of 1.3 percent cover the range up to 1 with roughly 1,400 values, so many float
    // magnitudes are tried, not just the hand-picked ones.
    for (float v = 1.5e-8f; v < 1.0f; v *= 1.013f)
        values.push_back (v);

    // The point count must equal the number of values, because a curve whose lists differ in
    // length from its points is invalid.
    auto model = makeBehaviorModel (1, "numbers", (int)values.size());
    model.curve.brightness01 = values;
    for (auto& v : values)
        v = std::abs (v);
    model.curve.roughness01 = values;

    const auto text = serialize ({model});
    const auto parsed = juce::JSON::parse (text);
    const auto* list = parsed["models"][0]["curve"]["roughness01"].getArray();
    // Indexing a var that lacks the member gives an empty var, whose getArray is null, so a wrong
    // document shape stops the test here.
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->size(), (int)values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto back = (double)list->getReference ((int)i);
        // Printing 15 decimals errs by at most 5e-16. Floats from 2^-26, about 1.49e-8, lie at
        // least 1.78e-15 apart, so the error stays under half a step and the cast finds the same
        // float. Just below, at 1.4e-8, half a step is about 4.4e-16 and exactness is no longer
        // assured.
        if (values[i] >= 1.5e-8f)
            EXPECT_EQ ((float)back, values[i]) << values[i];
        else
            EXPECT_NEAR (back, (double)values[i], 1.0e-15) << values[i];
    }
    // The opening bracket in the search text selects the curve's list; the aggregate has a number
    // under the same name, and it comes earlier.
    const auto curveText = text.fromFirstOccurrenceOf ("\"roughness01\":[", false, false).upToFirstOccurrenceOf ("]", false, false);
    EXPECT_FALSE (curveText.containsAnyOf ("eE")) << "fixed notation only";
    EXPECT_FALSE (curveText.contains ("-")) << "negative zero is written as 0";

    WavetableBehaviorLibrary library;
    ASSERT_TRUE (library.loadFromJson (text));
    // Element 3 is the 0.05f of the hand-picked list, now read by the library's own loader instead
    // of the JSON parser alone.
    EXPECT_EQ (library.models()[0].curve.brightness01[3], 0.05f);
}
} // namespace
