/*
 * Checks the EQ values of a state tree and fills in what is missing or unacceptable. One index is
 * built over the tree's entries, then each ID goes through settle, which tries the candidates in
 * order with the acceptance test of its field. Writes go through ParamIndex::write, which keeps
 * the tree and the index in step; an entry added past it would not be found by later lookups.
 */
#include "processor/state/restore/OrluneEQRestoredValues.h"

#include "core/OrluneEQSchema.h"
#include "core/VoiceParameterIds.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace orlune::state
{
namespace
{
namespace Schema = Orlune::OrluneEQSchema;

const juce::Identifier paramType{"PARAM"};
const juce::Identifier idProperty{"id"};
const juce::Identifier valueProperty{"value"};

// 8 lanes of 56 fields plus 32 routes make the 480 IDs looked up per restore.
constexpr int kNumLanes = 8;
constexpr int kNumRouteSlots = 32;
constexpr int kLastEqDestination = 30;
constexpr double kIntegerTolerance = 1.0e-6;

// A number, or numeric text as XML attributes give it; nothing for anything else.
std::optional<double> numberOf (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return (double)value;
    if (!value.isString())
        return {};

    const auto text = value.toString().trim();
    auto cursor = text.getCharPointer();
    const auto start = cursor;
    const double number = juce::CharacterFunctions::readDoubleValue (cursor);
    // The whole text must be a number: "1.5" passes, while "1.5 dB" leaves characters behind the
    // cursor and is refused, as is text where the cursor never moved.
    if (cursor == start || !cursor.isEmpty())
        return {};
    return number;
}

// The range is compared in single precision, the parameters' own: a stored "0.1" is the
// minimum 0.1f, not below it.
std::optional<float> acceptable (const juce::var& value, float minimum, float maximum, bool integral)
{
    const auto number = numberOf (value);
    // The finite test is needed beside the range test: both comparisons are false for a NaN, which
    // would otherwise pass.
    if (!number || !std::isfinite (*number) || (float)*number < minimum || (float)*number > maximum)
        return {};
    if (!integral)
        return (float)*number;
    const double rounded = std::round (*number);
    // Near-integers are rounded, others refused: 2.0000005 gives 2, but 2.4 gives nothing and the
    // next source is tried.
    if (std::abs (*number - rounded) > kIntegerTolerance)
        return {};
    return (float)rounded;
}

std::optional<float> acceptableFor (const Schema::FieldDescriptor& row, const juce::var& value)
{
    return acceptable (value, row.minValue, row.maxValue, row.kind != Schema::Float);
}

std::optional<float> acceptableEqDestination (const juce::var& value)
{
    return acceptable (value, 0.0f, (float)kLastEqDestination, true);
}

// The tree's "PARAM" entries by id, the first of each id; kept up to date as entries are
// added, so 480 lookups cost one pass over the tree.
class ParamIndex
{
public:
    // A ValueTree is a reference to shared data, so writes through this copy change the caller's
    // tree.
    explicit ParamIndex (juce::ValueTree stateToUse) : state (std::move (stateToUse))
    {
        for (const auto& child : state)
            if (child.hasType (paramType))
                entries.emplace (child.getProperty (idProperty).toString(), child);
    }

    juce::ValueTree find (const juce::String& id) const
    {
        const auto it = entries.find (id);
        return it != entries.end() ? it->second : juce::ValueTree();
    }

    // What Schema::writeLaneValue does, without its linear search.
    void write (const juce::String& id, float value)
    {
        auto node = find (id);
        if (!node.isValid())
        {
            Schema::writeLaneValue (state, id, value);
            // Takes the state's last child as the new entry, so writeLaneValue has to append it
            // there.
            entries.emplace (id, state.getChild (state.getNumChildren() - 1));
            return;
        }
        // A root property of the same ID is brought along only if it exists, so that it does not
        // keep a value that differs from the entry's.
        if (const juce::Identifier property (id); state.hasProperty (property))
            state.setProperty (property, (double)value, nullptr);
        node.setProperty (valueProperty, (double)value, nullptr);
    }

private:
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hashCode64(); }
    };

    juce::ValueTree state;
    std::unordered_map<juce::String, juce::ValueTree, Hash> entries;
};

// The value pass of one ID: an acceptable entry stays; else the first acceptable candidate
// source is written; else the fallback.
template <typename Accept>
void settle (ParamIndex& index, const juce::ValueTree& state, const juce::String& id, Accept&& accept,
             const juce::ValueTree& moduleState, const char* moduleStateKey, float fallback)
{
    const auto entry = index.find (id);
    // An entry that passes is not rewritten, so numeric text stays text. A missing property reads
    // as a void value, which no test accepts.
    if (entry.isValid() && accept (entry.getProperty (valueProperty)))
        return;

    if (const auto fromRoot = accept (state.getProperty (juce::Identifier (id))))
        index.write (id, *fromRoot);
    else if (const auto fromModule = moduleState.isValid() && moduleStateKey != nullptr
                                         ? accept (moduleState.getProperty (moduleStateKey))
                                         : std::nullopt)
        index.write (id, *fromModule);
    else
        index.write (id, fallback);
}
} // namespace

void normaliseRestoredOrluneEQValues (juce::ValueTree state)
{
    if (!state.isValid())
        return;
    ParamIndex index (state);

    for (int lane = 0; lane < kNumLanes; ++lane)
    {
        const auto moduleState = Schema::findMatchingModuleState (state, lane);
        for (const auto& row : Schema::kFields)
            settle (
                index, state, Schema::makeLaneParamId (lane, row.field),
                [&row] (const juce::var& v) { return acceptableFor (row, v); }, moduleState, row.globalName,
                row.defaultValue);
    }

    // Routes have no module state to ask: an entry of 31 with no usable root property becomes 0.
    for (size_t slot = 0; slot < (size_t)kNumRouteSlots; ++slot)
        settle (index, state, VoiceParameterIds::route (slot, "OEQ_DST"), acceptableEqDestination, {}, nullptr, 0.0f);
}
} // namespace orlune::state
