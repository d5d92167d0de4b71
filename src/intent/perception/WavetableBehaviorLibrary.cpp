/*
 * Loads wavetable behaviour models from JSON, finds them by stable id or slot, and writes them
 * back in the same layout. Loading parses the text, turns each array element into a model through
 * readId, readAggregate and readCurve, and replaces the library's contents once every element has
 * passed. Both indexes store positions in modelList, so the three have to be replaced together.
 * Reading and writing walk the same field tables, which keeps the names and their order in step.
 */
#include "intent/perception/WavetableBehaviorLibrary.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace ORLUNE::Perception
{
namespace
{
using Aggregate = WavetableBehaviorAggregate;

// The aggregate's members in document order; displayClass and available are the two that
// are not unit floats.
struct AggregateField
{
    // The name doubles as a tag: where unit is null, the reader and writer compare this pointer
    // with kDisplayClass to choose between the two special members.
    const char* name;
    float Aggregate::*unit; // nullptr for displayClass and available
};

// The table and the comparisons have to use this constant and not a second "displayClass" literal.
// The comparison is between addresses, and equal literals need not share one; a mismatch would
// send the number down the boolean branch.
constexpr const char* kDisplayClass = "displayClass";
constexpr const char* kAvailable = "available";

// Adding a row makes the member required: a document without it is refused, including documents
// written before the row existed.
constexpr AggregateField kAggregateFields[] = {
    {"roughness01", &Aggregate::roughness01},
    {"flatness01", &Aggregate::flatness01},
    {"volatility01", &Aggregate::volatility01},
    {"crestFactor01", &Aggregate::crestFactor01},
    {"entropy01", &Aggregate::entropy01},
    {"centroidJitter01", &Aggregate::centroidJitter01},
    {"frameDeltaEnergy01", &Aggregate::frameDeltaEnergy01},
    {"continuity01", &Aggregate::continuity01},
    {"correlationMean01", &Aggregate::correlationMean01},
    {"correlationMin01", &Aggregate::correlationMin01},
    {"zeroCrossDensity01", &Aggregate::zeroCrossDensity01},
    {"derivativeEnergy01", &Aggregate::derivativeEnergy01},
    {"outlierEnergy01", &Aggregate::outlierEnergy01},
    {"resolutionAdequacy01", &Aggregate::resolutionAdequacy01},
    {"classMargin01", &Aggregate::classMargin01},
    {"shellWorthiness01", &Aggregate::shellWorthiness01},
    {kDisplayClass, nullptr},
    {"brightnessProxy01", &Aggregate::brightnessProxy01},
    {"brightnessConfidence01", &Aggregate::brightnessConfidence01},
    {"confidence01", &Aggregate::confidence01},
    {kAvailable, nullptr},
};

using Curve = WavetablePositionCurve;

// The curve's four unit floats after its two lists, in document order.
struct CurveField
{
    const char* name;
    float Curve::*value;
};

constexpr CurveField kCurveScalars[] = {
    {"calmRegionStart01", &Curve::calmRegionStart01},
    {"calmRegionEnd01", &Curve::calmRegionEnd01},
    {"dangerOnset01", &Curve::dangerOnset01},
    {"curveConfidence01", &Curve::curveConfidence01},
};

// ---- Reading ----

const juce::var* findMember (const juce::var& object, const char* name)
{
    // The returned pointer refers to a value inside the parsed tree, so it is valid just while
    // that tree lives and is unchanged. Null covers both a missing member and a value that is no
    // object.
    if (auto* dynamicObject = object.getDynamicObject())
        return dynamicObject->getProperties().getVarPointer (juce::Identifier (name));
    return nullptr;
}

// JUCE's usual conversion, refused when the number lies outside int32 (a plain conversion
// of such a double is undefined and could land on a valid slot).
std::optional<int32_t> readInt32 (const juce::var& value)
{
    // Numeric text is accepted, so "7" reads as 7, and text without a number reads as 0. Integers
    // and booleans return at once because they already fit; 64-bit integers and doubles go on to
    // the range test.
    double number = 0.0;
    if (value.isString())
        number = value.toString().getDoubleValue();
    else if (value.isInt() || value.isBool())
        return (int32_t)(int)value;
    else
        number = (double)value;
    // Both int32 limits are exact as doubles, so 2147483647 passes and 3000000000 is refused. The
    // finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite (number) || number < (double)std::numeric_limits<int32_t>::min()
        || number > (double)std::numeric_limits<int32_t>::max())
        return std::nullopt;
    // The cast drops the fraction, so 2.9 becomes 2.
    return (int32_t)number;
}

std::optional<float> readFiniteFloat (const juce::var& value)
{
    // Finiteness is tested after narrowing, because a finite double such as 1e39 becomes infinite
    // as a float. The 0..1 range is not checked at this point.
    const auto number = (float)(double)value;
    if (!std::isfinite (number))
        return std::nullopt;
    return number;
}

// Fills the model's id fields as it goes, so after a false return the model may be half written
// and has to be dropped, as readModel does.
bool readId (const juce::var& element, WavetableBehaviorModel& model)
{
    const auto* id = findMember (element, "id");
    if (id == nullptr || !orlune::isJsonObject (*id))
        return false;
    const auto* slot = findMember (*id, "slot");
    const auto* origin = findMember (*id, "origin");
    if (slot == nullptr || origin == nullptr)
        return false;
    const auto slotValue = readInt32 (*slot);
    const auto originValue = readInt32 (*origin);
    if (!slotValue || !originValue)
        return false;
    model.slot = *slotValue;
    model.origin = *originValue;
    // Missing texts become empty instead of failing here. For stableId the final test then refuses
    // the model, while productId may stay empty.
    const auto* stableId = findMember (*id, "stableId");
    const auto* productId = findMember (*id, "productId");
    model.stableId = stableId != nullptr ? stableId->toString().trim() : juce::String();
    model.productId = productId != nullptr ? productId->toString().trim() : juce::String();
    // Slots count from 1 and origin is limited to 0..4, so a slot that read as 0 from unusable
    // text is refused here.
    return model.slot >= 1 && model.stableId.isNotEmpty() && model.origin >= 0 && model.origin <= 4;
}

bool readAggregate (const juce::var& element, Aggregate& aggregate)
{
    const auto* object = findMember (element, "aggregate");
    if (object == nullptr || !orlune::isJsonObject (*object))
        return false;
    // A single missing or non-finite member refuses the whole aggregate; no default is filled in.
    // isValid judges the values together once they are all set.
    for (const auto& field : kAggregateFields)
    {
        const auto* value = findMember (*object, field.name);
        if (value == nullptr)
            return false;
        if (field.unit != nullptr)
        {
            const auto number = readFiniteFloat (*value);
            if (!number)
                return false;
            aggregate.*field.unit = *number;
        }
        else if (field.name == kDisplayClass)
        {
            const auto number = readInt32 (*value);
            if (!number)
                return false;
            aggregate.displayClass = *number;
        }
        else
        {
            aggregate.available = (bool)*value;
        }
    }
    return aggregate.isValid();
}

// Replaces the contents of out. One bad item fails the list and leaves the earlier items in it,
// which is harmless because the callers give up the whole model.
bool readList (const juce::var& curve, const char* name, std::vector<float>& out)
{
    const auto* list = findMember (curve, name);
    if (list == nullptr || !list->isArray())
        return false;
    const auto* items = list->getArray();
    out.clear();
    out.reserve ((size_t)items->size());
    for (const auto& item : *items)
    {
        const auto number = readFiniteFloat (item);
        if (!number)
            return false;
        out.push_back (*number);
    }
    return true;
}

// The curve is optional, but once present it has to be complete: a missing or null curve succeeds
// and leaves the default, while an object without "points" or any other listed member fails.
bool readCurve (const juce::var& element, Curve& curve)
{
    const auto* object = findMember (element, "curve");
    if (object == nullptr || object->isVoid())
        return true; // the default curve
    if (!orlune::isJsonObject (*object))
        return false;

    const auto* points = findMember (*object, "points");
    if (points == nullptr)
        return false;
    const auto pointCount = readInt32 (*points);
    if (!pointCount)
        return false;
    // The count is taken as stated and not compared with the list lengths here; the closing
    // isValid call has the last word on the curve.
    curve.points = *pointCount;
    if (!readList (*object, "brightness01", curve.brightness01) || !readList (*object, "roughness01", curve.roughness01))
        return false;
    for (const auto& field : kCurveScalars)
    {
        const auto* value = findMember (*object, field.name);
        if (value == nullptr)
            return false;
        const auto number = readFiniteFloat (*value);
        if (!number)
            return false;
        curve.*field.value = *number;
    }
    const auto* authoritative = findMember (*object, "authoritative");
    if (authoritative == nullptr)
        return false;
    curve.authoritative = (bool)*authoritative;
    return curve.isValid();
}

// The readers run in order and stop at the first failure. A missing analysisVersion becomes empty
// text, and isValid then decides whether the assembled model stands.
std::optional<WavetableBehaviorModel> readModel (const juce::var& element)
{
    WavetableBehaviorModel model;
    if (!orlune::isJsonObject (element) || !readId (element, model) || !readAggregate (element, model.aggregate)
        || !readCurve (element, model.curve))
        return std::nullopt;
    const auto* version = findMember (element, "analysisVersion");
    model.analysisVersion = version != nullptr ? version->toString().trim() : juce::String();
    if (!model.isValid())
        return std::nullopt;
    return model;
}

// ---- Writing ----

// Fixed notation with at most 15 decimals and no trailing zeros: every float from about
// 1.5e-8 up reads back exactly, smaller ones within 1e-15.
void appendNumber (std::string& out, float value)
{
    const double number = value == 0.0f ? 0.0 : (double)value; // no "-0"
    char buffer[64];
    // The buffer holds the longest case: a float has at most 39 digits before the point, so with
    // sign, point and 15 decimals it takes 56 of 64 characters. to_chars ignores the locale, so
    // the separator is a point as JSON needs, and it writes no terminator, which is why the append
    // below uses an end pointer.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), number, std::chars_format::fixed, 15);
    auto* end = result.ptr;
    // With 15 decimals there is a point in the text, and it stops this loop before the whole part:
    // 10 shrinks to "10." and then "10", not "1". 0.25 loses its 13 padding zeros.
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    out.append (buffer, end);
}

// The key is written without escaping, so it has to be a plain fixed name, as all the callers here
// pass.
void appendKey (std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

// Ids and versions come from data, so quotes and backslashes are escaped to keep the JSON well
// formed.
void appendText (std::string& out, const juce::String& text)
{
    out += '"';
    out += juce::JSON::escapeString (text).toStdString();
    out += '"';
}

void appendList (std::string& out, const std::vector<float>& values)
{
    out += '[';
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            out += ',';
        appendNumber (out, values[i]);
    }
    out += ']';
}

// Writes one object in the layout readModel expects. Texts are trimmed as they are on reading, so
// surrounding spaces do not survive a round trip.
void appendModel (std::string& out, const WavetableBehaviorModel& model)
{
    out += "{\"id\":{";
    appendKey (out, "slot");
    out += std::to_string (model.slot);
    out += ',';
    appendKey (out, "stableId");
    appendText (out, model.stableId.trim());
    out += ',';
    appendKey (out, "productId");
    appendText (out, model.productId.trim());
    out += ',';
    appendKey (out, "origin");
    out += std::to_string (model.origin);
    out += "},\"aggregate\":{";

    bool first = true;
    for (const auto& field : kAggregateFields)
    {
        if (!first)
            out += ',';
        first = false;
        appendKey (out, field.name);
        if (field.unit != nullptr)
            appendNumber (out, model.aggregate.*field.unit);
        else if (field.name == kDisplayClass)
            out += std::to_string (model.aggregate.displayClass);
        else
            out += model.aggregate.available ? "true" : "false";
    }
    out += '}';

    const auto& curve = model.curve;
    // A curve with zero points is left out entirely, along with any scalars it holds; readCurve
    // takes the missing member as the default curve.
    if (curve.points != 0)
    {
        out += ",\"curve\":{";
        appendKey (out, "points");
        out += std::to_string (curve.points);
        out += ',';
        appendKey (out, "brightness01");
        appendList (out, curve.brightness01);
        out += ',';
        appendKey (out, "roughness01");
        appendList (out, curve.roughness01);
        for (const auto& field : kCurveScalars)
        {
            out += ',';
            appendKey (out, field.name);
            appendNumber (out, curve.*field.value);
        }
        out += ',';
        appendKey (out, "authoritative");
        out += curve.authoritative ? "true" : "false";
        out += '}';
    }

    out += ',';
    appendKey (out, "analysisVersion");
    appendText (out, model.analysisVersion.trim());
    out += '}';
}
} // namespace

// Returns false and sets the optional error text on the first problem, leaving the previous
// contents in place. On success the error text is cleared.
bool WavetableBehaviorLibrary::loadFromJson (const juce::String& jsonText, juce::String* error)
{
    const auto fail = [error] (const juce::String& message)
    {
        if (error != nullptr)
            *error = message;
        return false;
    };

    // A text nested too deeply to parse safely reads as no object.
    const auto root = orlune::parsing::parseJson (jsonText);
    if (!orlune::isJsonObject (root))
        return fail ("Wavetable behavior data root is not a JSON object.");

    // The version has to be present and non-empty, but its value is not compared with anything; it
    // is stored as found.
    const auto* schemaMember = findMember (root, "schemaVersion");
    const auto schema = schemaMember != nullptr ? schemaMember->toString().trim() : juce::String();
    if (schema.isEmpty())
        return fail ("Wavetable behavior data has no schemaVersion.");

    const auto* modelsMember = findMember (root, "models");
    if (modelsMember == nullptr || !modelsMember->isArray())
        return fail ("Wavetable behavior data has no models array.");

    // Everything is built in locals first, so an early return at, say, the tenth element cannot
    // leave the library with nine new models or indexes that disagree with the list.
    std::vector<WavetableBehaviorModel> loaded;
    std::map<juce::String, size_t> byStableId;
    std::unordered_map<int32_t, size_t> bySlot;
    const auto& elements = *modelsMember->getArray();
    loaded.reserve ((size_t)elements.size());
    for (int i = 0; i < elements.size(); ++i)
    {
        auto model = readModel (elements.getReference (i));
        if (!model)
            return fail ("Invalid wavetable behavior model at index " + juce::String (i) + ".");
        // loaded.size() is the position the model is about to take, so the index entries have to
        // be made before push_back. A repeated stableId fails the whole load, because lookups by
        // it must be unambiguous.
        if (!byStableId.emplace (model->stableId, loaded.size()).second)
            return fail ("Duplicate wavetable behavior stableId: " + model->stableId);
        // Unlike stable ids, slots may repeat: if "a" and then "b" both use slot 5, findBySlot (5)
        // gives "a", and "b" is reachable by its stable id.
        bySlot.emplace (model->slot, loaded.size()); // the first model keeps a shared slot
        loaded.push_back (std::move (*model));
    }

    // From here nothing can be refused. Replacing the list invalidates the pointers that earlier
    // lookups returned.
    modelList = std::move (loaded);
    indexByStableId = std::move (byStableId);
    indexBySlot = std::move (bySlot);
    schemaVersion = schema;
    if (error != nullptr)
        error->clear();
    return true;
}

// Writes the valid models in the given order and skips the others without reporting them.
// Duplicate stable ids are not checked, and a document that contains them is refused by
// loadFromJson. An empty list still gives a loadable document with an empty models array.
juce::String WavetableBehaviorLibrary::serializeModels (const std::vector<WavetableBehaviorModel>& models,
                                                        const juce::String& schemaVersion)
{
    const auto schema = schemaVersion.trim();
    std::string out;
    out.reserve (256 + models.size() * 4096);
    out += '{';
    appendKey (out, "schemaVersion");
    // An empty version is replaced because the loader refuses a document without one.
    appendText (out, schema.isEmpty() ? juce::String ("1.0.0") : schema);
    out += ",\"models\":[";
    bool first = true;
    for (const auto& model : models)
    {
        if (!model.isValid())
            continue;
        if (!first)
            out += ',';
        // Cleared after the validity test, so a skipped first model does not leave a leading
        // comma.
        first = false;
        appendModel (out, model);
    }
    out += "]}\n";
    return juce::String::fromUTF8 (out.data(), (int)out.size());
}

// The pointer refers into modelList and holds until the next successful load; an unknown slot
// gives null.
const WavetableBehaviorModel* WavetableBehaviorLibrary::findBySlot (int slot) const
{
    const auto found = indexBySlot.find (slot);
    return found != indexBySlot.end() ? &modelList[found->second] : nullptr;
}

// The stable id decides when the entry has one, and the slot is used just when it is blank. An id
// that is not found gives null with no fallback to the slot, since that slot may belong to a
// different wavetable's model.
const WavetableBehaviorModel* WavetableBehaviorLibrary::findForCatalogEntry (const WavetableCatalogEntry& entry) const
{
    const auto stableId = entry.stableId.trim();
    if (stableId.isEmpty())
        return findBySlot (entry.slot);
    const auto found = indexByStableId.find (stableId);
    return found != indexByStableId.end() ? &modelList[found->second] : nullptr;
}
} // namespace ORLUNE::Perception
