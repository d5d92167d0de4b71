/*
 * Decides which parameters appear on the strand for the current settings, and in what order, and
 * writes a text signature of the result. compileStrandTables turns each descriptor's id and region
 * into a Rule once; computeEngagedTopology then evaluates those rules against live values and a
 * Context holding the answers that several rules share. After the parameter regions come the
 * rack's modules, shown by their lane parameters or by a header descriptor appended to the
 * snapshot. The compiled tables hold positions in the descriptor vector, so between compiles
 * descriptors may only be added at its end. A missing gating parameter counts as open, but a route
 * slot without a destination parameter counts as empty.
 */
#include "core/ZuzorudivParams.h"
#include "ui/performance/GenomeSemanticModelBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace orlune::performance
{
namespace
{
// The envelope families: a mode switch (DAHDSR 0, MSEG 1), seven DAHDSR stages and the MSEG set.
struct EnvelopeFamily
{
    const char* modeSwitch;
    std::array<const char*, 7> dahdsr;
    std::array<const char*, 6> mseg;
    // Number of names in use in mseg. The remaining places are null and must not be compared, so
    // this count has to change along with the list.
    int msegCount;
};

constexpr EnvelopeFamily envelopeFamilies[] = {
    {"AMP_MODE_SWITCH",
     {"ATTACK", "DECAY", "SUSTAIN", "RELEASE", "AMP_DELAY", "AMP_HOLD", "AMP_CURVE"},
     {"AMP_MSEG_PLAY_MODE", "AMP_MSEG_LOOP_ENABLE", "AMP_MSEG_RATE_SYNC", "MSEG_TIME_SCALE", "AMP_MSEG_TIME",
      "AMP_MSEG_RELEASE_TIME"},
     6},
    {"FILTER_MODE_SWITCH",
     {"FILTER_ATTACK", "FILTER_DECAY", "FILTER_SUSTAIN", "FILTER_RELEASE", "FILTER_DELAY", "FILTER_HOLD", "FILTER_CURVE"},
     {"FILTER_MSEG_PLAY_MODE", "FILTER_MSEG_LOOP_ENABLE", "FILTER_MSEG_RATE_SYNC", "FILTER_MSEG_TIME",
      "FILTER_MSEG_RELEASE_TIME", nullptr},
     5},
    {"MOD1_MODE_SWITCH",
     {"MOD1_ATTACK", "MOD1_DECAY", "MOD1_SUSTAIN", "MOD1_RELEASE", "MOD1_DELAY", "MOD1_HOLD", "MOD1_CURVE"},
     {"MOD1_MSEG_PLAY_MODE", "MOD1_MSEG_LOOP_ENABLE", "MOD1_MSEG_RATE_SYNC", "MOD1_MSEG_TIME", "MOD1_MSEG_RELEASE_TIME",
      nullptr},
     5},
    {"MOD2_MODE_SWITCH",
     {"MOD2_ATTACK", "MOD2_DECAY", "MOD2_SUSTAIN", "MOD2_RELEASE", "MOD2_DELAY", "MOD2_HOLD", "MOD2_CURVE"},
     {"MOD2_MSEG_PLAY_MODE", "MOD2_MSEG_LOOP_ENABLE", "MOD2_MSEG_RATE_SYNC", "MOD2_MSEG_TIME", "MOD2_MSEG_RELEASE_TIME",
      nullptr},
     5},
};

bool listHolds (const juce::String& id, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (id.equalsIgnoreCase (names[i]))
            return true;
    return false;
}

bool isOneOfIgnoringCase (const juce::String& text, std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        if (text.equalsIgnoreCase (name))
            return true;
    return false;
}

int nearestInteger (float value)
{
    // Under the default rounding mode halves go to the even neighbour: 0.5 gives 0 and 1.5 gives
    // 2. Rounding instead of truncating keeps a choice stored as 0.9999 from reading as 0.
    return (int)std::nearbyint (value);
}

// The rack's type names as its modules know them, from the type a slot holds.
juce::String canonicalModuleType (const juce::String& rawType)
{
    const auto type = rawType.trim();
    struct Alias
    {
        const char* name;
        const char* alias;
    };
    // A match on either the name or the alias, in any case, returns the left-hand spelling: " DYN
    // " is trimmed and becomes "Dynamics". A type not in the table is returned trimmed but
    // otherwise unchanged.
    static constexpr Alias names[] = {{"Distortion", "dist"}, {"EQ", "equalizer"}, {"Delay", nullptr},
                                      {"Reverb", nullptr},    {"Chorus", nullptr},   {"Phaser", nullptr},
                                      {"Parallax", nullptr},  {"Rerarera", nullptr}, {"Prism", nullptr},
                                      {"Dynamics", "dyn"}};
    for (const auto& entry : names)
        if (type.equalsIgnoreCase (entry.name) || (entry.alias != nullptr && type.equalsIgnoreCase (entry.alias)))
            return entry.name;
    return type;
}

void appendNumber (std::string& text, long long value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room and its error code needs no check.
    char digits[24];
    const auto result = std::to_chars (digits, digits + sizeof (digits), value);
    text.append (digits, result.ptr);
}

void appendText (std::string& text, const juce::String& value)
{
    // The length must be in bytes, not characters, because a character outside ASCII takes several
    // bytes in UTF-8.
    text.append (value.toRawUTF8(), value.getNumBytesAsUTF8());
}
} // namespace

//==============================================================================
bool GenomeSemanticModelBridge::idStartsWith (const juce::String& id, const char* prefix)
{
    return id.startsWithIgnoreCase (prefix);
}

bool GenomeSemanticModelBridge::parseModMatrixRoutingId (const juce::String& id, int& slot, juce::String& field)
{
    // The outputs are reset first, so a refused id always leaves slot 0 and an empty field.
    // MOD12_DST gives slot 12 and field DST, while MOD1_ATTACK fails on its field. The MOD prefix
    // must be in capitals, but the field may be in any case.
    slot = 0;
    field.clear();
    if (! id.startsWith ("MOD") || id.length() < 4 || ! juce::CharacterFunctions::isDigit (id[3]))
        return false;
    int position = 3, number = 0;
    // The bound on number stops a long row of digits from overflowing the int. The largest value
    // that can result is 1000 * 10 + 9 = 10009, which the range check then refuses.
    while (position < id.length() && juce::CharacterFunctions::isDigit (id[position]) && number <= 1000)
        number = number * 10 + (int)(id[position++] - '0');
    if (number < 1 || number > 32 || position >= id.length() || id[position] != '_')
        return false;
    const auto rest = id.substring (position + 1);
    if (! isOneOfIgnoringCase (rest, {"SRC", "DST", "DEPTH"}))
        return false;
    slot = number;
    field = rest;
    return true;
}

juce::Identifier GenomeSemanticModelBridge::makeZuzorudivHeaderHandle (const juce::String& moduleId, int index)
{
    juce::String sanitised;
    // The test for c below 128 comes first because isLetterOrDigit also accepts letters of other
    // alphabets. Replacement can make two ids alike, as "a-b" and "a b" both become "a_b"; the
    // index in the handle keeps such modules apart.
    for (auto c : moduleId)
        sanitised << (c < 128 && (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_') ? c : juce::juce_wchar ('_'));
    if (sanitised.isEmpty())
        sanitised = "unknown";
    return juce::Identifier ("__zuzorudiv_header_" + juce::String (index) + "_" + sanitised);
}

void GenomeSemanticModelBridge::ensureZuzorudivHeaderDescriptor (const juce::Identifier& handle,
                                                                  const juce::String& type,
                                                                  const juce::String& moduleId)
{
    // A handle that already has a descriptor is left alone, so repeated passes over the same rack
    // do not make the list grow.
    if (findDescriptor (handle) != nullptr)
        return;
    GenomeParameterDescriptor header;
    header.handle = handle;
    header.id = handle.toString();
    header.display = juce::String::fromUTF8 ("Zuzorudiv \xc2\xb7 ") + (type.isNotEmpty() ? type : juce::String ("Unknown"));
    header.region = "ZUZORUDIV";
    header.controlType = "header";
    header.rangeOrChoices = "active module";
    header.defaultText = moduleId;
    header.parameterIndex = -1;
    header.choiceCount = 0;
    header.rangeStart = 0.0f;
    header.rangeEnd = 1.0f;
    header.defaultNormalised = 0.5f;
    header.defaultValue = 0.0f;
    // Appending keeps the positions stored in the compiled tables valid. It may move the vector's
    // storage, though, so no pointer or reference to a descriptor may be held across this call.
    snapshot.descriptors.push_back (std::move (header));
}

//==============================================================================
// The real value of a parameter: its normalised value, limited to 0..1, in its own units.
float GenomeSemanticModelBridge::realValue (const juce::RangedAudioParameter* p) const
{
    // p must not be null; each caller tests for that first.
    return p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p->getValue()));
}

bool GenomeSemanticModelBridge::gate (const juce::RangedAudioParameter* p) const
{
    // A missing parameter opens the gate, so an id absent from the layout cannot hide what depends
    // on it. The small threshold makes values that are zero but for rounding count as closed.
    return p == nullptr || realValue (p) > 0.0005f;
}

bool GenomeSemanticModelBridge::fxMixGate (const juce::String& id) const
{
    return gate (parameter (id));
}

bool GenomeSemanticModelBridge::isOscEngine (int oscillator, int engine) const
{
    const auto* p = parameter ("OSC" + juce::String (oscillator) + "_ENGINE_TYPE");
    return p == nullptr || nearestInteger (realValue (p)) == engine;
}

bool GenomeSemanticModelBridge::isOscZozFluxEnabled (int oscillator) const
{
    const auto* p = parameter ("OSC" + juce::String (oscillator) + "_DNAFLUX_ENABLE");
    return p == nullptr || realValue (p) >= 0.5f;
}

GenomeSemanticModelBridge::RouteSlot GenomeSemanticModelBridge::routeSlot (int slot) const
{
    RouteSlot route;
    route.destination = parameter ("MOD" + juce::String (slot) + "_DST");
    if (route.destination == nullptr)
        return route;
    // The empty choice is found by its text and not by a fixed position, so reordering the choices
    // does no harm. Fetching all the strings is costly, which is why compileStrandTables keeps the
    // result for each slot.
    const auto names = route.destination->getAllValueStrings();
    for (int i = 0; i < names.size(); ++i)
        if (isOneOfIgnoringCase (names[i].trim(), {"none", "off", "no destination", "no dest", "disabled"}))
        {
            route.emptyChoice = i;
            break;
        }
    return route;
}

bool GenomeSemanticModelBridge::populated (const RouteSlot& route) const
{
    // The destination alone decides: a slot with a destination counts as populated even when its
    // depth is zero.
    return route.destination != nullptr && nearestInteger (realValue (route.destination)) != route.emptyChoice;
}

bool GenomeSemanticModelBridge::isModRoutingSlotPopulated (int slot) const
{
    return populated (routeSlot (slot));
}

GenomeSemanticModelBridge::Context GenomeSemanticModelBridge::makeContext() const
{
    Context context;
    const bool compiled = compiledDescriptorCount > 0;
    // Before the first compile the stored slots are not filled in, so each is looked up afresh.
    // Slots count from 1 to match the ids, which leaves index 0 unset here.
    for (int slot = 1; slot <= 32; ++slot)
        context.slotPopulated[(size_t)slot] = populated (compiled ? routeSlots[(size_t)slot] : routeSlot (slot));

    context.eqEngaged = false;
    for (const auto* id : {"EQ_LOW_GAIN", "EQ_MID_GAIN", "EQ_HIGH_GAIN"})
    {
        // Gains are flat at the middle of the normalised range, so the distance is taken from 0.5
        // and not from zero. One band off centre is enough: 0.501 differs by 0.001 and engages the
        // whole EQ.
        const auto* p = parameter (id);
        if (p == nullptr || std::abs (juce::jlimit (0.0f, 1.0f, p->getValue()) - 0.5f) > 0.0005f)
            context.eqEngaged = true;
    }

    const auto* level = parameter ("DELTA_LEVEL");
    const auto* amount = parameter ("DELTA_AMOUNT");
    const auto* depthA = parameter ("FM_DEPTH_D_A");
    const auto* depthB = parameter ("FM_DEPTH_D_B");
    // Either the level is up, or the amount is up together with at least one depth. With level 0,
    // amount 0.3 and depths 0 and 0.2 the result is true; with both depths at 0 it is false. The
    // null tests come first because realValue dereferences its argument.
    context.deltaEngaged = level == nullptr || amount == nullptr || depthA == nullptr || depthB == nullptr
                           || realValue (level) > 0.0005f
                           || (realValue (amount) > 0.0005f && (realValue (depthA) > 0.0005f || realValue (depthB) > 0.0005f));
    return context;
}

bool GenomeSemanticModelBridge::evaluate (const Rule& rule, const Context& context) const
{
    // The parameters were looked up when the rule was made, so evaluating it needs no string work
    // and can be repeated on each pass.
    const auto* p = rule.first;
    using Kind = Rule::Kind;
    switch (rule.kind)
    {
        case Kind::never: return false;
        case Kind::always: return true;
        // The limit keeps a slot number outside 0..32 from indexing past the array.
        case Kind::routeSlot: return context.slotPopulated[(size_t)juce::jlimit (0, 32, rule.arg)];
        case Kind::oscEngine: return p == nullptr || nearestInteger (realValue (p)) == rule.arg;
        case Kind::oscEngineFlux:
            return (p == nullptr || nearestInteger (realValue (p)) == rule.arg)
                   && (rule.second == nullptr || realValue (rule.second) >= 0.5f);
        // This test and the next are exact opposites, so one of the two stage sets is engaged for
        // each switch value. Only when the switch parameter is missing do both hold.
        case Kind::dahdsrStage: return p == nullptr || nearestInteger (realValue (p)) != 1;
        case Kind::msegStage: return p == nullptr || nearestInteger (realValue (p)) == 1;
        case Kind::mixGate: return gate (p);
        case Kind::eq: return context.eqEngaged;
        case Kind::below: return p == nullptr || realValue (p) < 0.5f;
        case Kind::atLeast: return p == nullptr || realValue (p) >= 0.5f;
        case Kind::nearestNotZero: return p == nullptr || nearestInteger (realValue (p)) != 0;
        case Kind::delta: return context.deltaEngaged;
    }
    return true;
}

//==============================================================================
// The rules, each worked out from the id once.

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::envelopeRule (const juce::String& id) const
{
    for (const auto& family : envelopeFamilies)
    {
        // Both lists are searched before the family is given up, since an id that matches neither
        // list nor the switch may belong to a later family.
        const bool dahdsr = listHolds (id, family.dahdsr.data(), 7);
        const bool mseg = listHolds (id, family.mseg.data(), family.msegCount);
        if (! dahdsr && ! mseg && ! id.equalsIgnoreCase (family.modeSwitch))
            continue;
        // The mode switch selects between the two lists and belongs to neither, so it gets the
        // default rule instead of one that depends on its own value.
        if (! dahdsr && ! mseg)
            return {};
        return {dahdsr ? Rule::Kind::dahdsrStage : Rule::Kind::msegStage, parameter (family.modeSwitch)};
    }
    return {};
}

bool GenomeSemanticModelBridge::isEnvelopeFamilyParamEngaged (const juce::String& id, const char* modeSwitchId,
                                                              const char* const* dahdsrIds, int dahdsrCount,
                                                              const char* const* msegIds, int msegCount) const
{
    // The switch itself, and below it ids outside the family, answer true; only the listed stages
    // depend on the mode.
    if (id.equalsIgnoreCase (modeSwitchId))
        return true;
    const bool dahdsr = listHolds (id, dahdsrIds, dahdsrCount);
    if (! dahdsr && ! listHolds (id, msegIds, msegCount))
        return true;
    return evaluateAlone ({dahdsr ? Rule::Kind::dahdsrStage : Rule::Kind::msegStage, parameter (modeSwitchId)});
}

bool GenomeSemanticModelBridge::isEnvelopeParamEngaged (const juce::String& id) const
{
    return evaluateAlone (envelopeRule (id));
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::oscRule (const juce::String& id) const
{
    if (! idStartsWith (id, "OSC1_") && ! idStartsWith (id, "OSC2_"))
        return {};
    // The prefix test has fixed the form of the id: the digit is at position 3 and the suffix
    // starts after the underscore, at position 5. For OSC2_WT_TABLE, n is "2" and suffix is
    // "WT_TABLE".
    const auto n = juce::String::charToString (id[3]);
    const auto suffix = id.substring (5);
    const auto engine = parameter ("OSC" + n + "_ENGINE_TYPE");
    if (suffix.equalsIgnoreCase ("ENGINE_TYPE"))
        return {};
    // The last value in each rule is the engine that the parameter needs: 0 for these two, 2 for
    // the SAMPLE_ group and 1 for the lists below.
    if (isOneOfIgnoringCase (suffix, {"WAVE", "PW"}))
        return {Rule::Kind::oscEngine, engine, nullptr, 0};
    if (suffix.startsWithIgnoreCase ("SAMPLE_"))
        return {Rule::Kind::oscEngine, engine, nullptr, 2};
    // DNAFLUX_ENABLE stands in this list, which asks only for the engine. Under the rule for the
    // other DNAFLUX ids it would leave the strand as soon as it was switched off.
    if (isOneOfIgnoringCase (suffix, {"WT_TABLE", "WT_POSITION", "WARP_MODE", "WARP_AMOUNT", "MUTATE_MODE", "MUTATE_AMOUNT",
                                      "MUTATE_SMF_DENSITY", "MUTATE_SMF_DECAY", "MUTATE_SMF_GAIN", "FORGE_MODE",
                                      "DNAFLUX_ENABLE"}))
        return {Rule::Kind::oscEngine, engine, nullptr, 1};
    if (isOneOfIgnoringCase (suffix, {"DNAFLUX_MODE", "DNAFLUX_AMOUNT", "DNAFLUX_SOURCE_FORGE", "DNAFLUX_SMF_DENSITY",
                                      "DNAFLUX_SMF_DECAY", "DNAFLUX_SMF_GAIN"}))
        return {Rule::Kind::oscEngineFlux, engine, parameter ("OSC" + n + "_DNAFLUX_ENABLE"), 1};
    return {};
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::fxRule (const juce::String& id) const
{
    // The mix parameter bears its own prefix and so follows its own value: with DIST_MIX at 0,
    // DIST_MIX leaves the strand along with the other DIST_ ids. EQ_ has no mix parameter and is
    // judged by its gains. No prefix here begins another, so the order of the entries does not
    // matter.
    static constexpr std::pair<const char*, const char*> gates[] = {
        {"DIST_", "DIST_MIX"},       {"EQ_", nullptr},           {"DELAY_", "DELAY_MIX"},
        {"REVERB_", "REVERB_MIX"},   {"CHORUS_", "CHORUS_MIX"},  {"PHASER_", "PHASER_MIX"},
        {"PARALLAX_", "PARALLAX_MIX"}, {"RERARERA_", "RERARERA_MIX"}, {"PRISM_", "PRISM_MIX"}};
    for (const auto& [prefix, mix] : gates)
        if (idStartsWith (id, prefix))
            return mix != nullptr ? Rule{Rule::Kind::mixGate, parameter (mix)} : Rule{Rule::Kind::eq};
    return {};
}

bool GenomeSemanticModelBridge::isFxParamEngaged (const juce::String& id) const
{
    return evaluateAlone (fxRule (id));
}

bool GenomeSemanticModelBridge::isDelayRegionParamEngaged (const juce::String&) const
{
    return fxMixGate ("DELAY_MIX");
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::lfoRule (const juce::String& id) const
{
    if (! idStartsWith (id, "LFO"))
        return {};
    int position = 3;
    while (position < id.length() && juce::CharacterFunctions::isDigit (id[position]))
        ++position;
    if (position == 3 || position >= id.length() || id[position] != '_')
        return {};
    // The number is copied from the id as written, so LFO12_RATE looks for LFO12_SYNC; a number
    // without such a parameter gives a null pointer, which counts as engaged.
    const auto sync = parameter ("LFO" + id.substring (3, position) + "_SYNC");
    const auto suffix = id.substring (position + 1);
    // The two rates are alternatives split at 0.5: with sync at 0 only RATE is engaged, with sync
    // at 1 only RATE_SYNC.
    if (suffix.equalsIgnoreCase ("RATE"))
        return {Rule::Kind::below, sync};
    if (suffix.equalsIgnoreCase ("RATE_SYNC"))
        return {Rule::Kind::atLeast, sync};
    return {};
}

bool GenomeSemanticModelBridge::isLfoParamEngaged (const juce::String& id) const
{
    return evaluateAlone (lfoRule (id));
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::arpRule (const juce::String& id) const
{
    // An id ending in an underscore and a number from 0 to 16 is kept off the strand: a tail of
    // "12" is, a tail of "17" is not. The separate test for an underscore is needed because
    // without one the tail is the whole id. Limiting the length to three digits comes before the
    // conversion, so the number cannot overflow.
    const auto tail = id.fromLastOccurrenceOf ("_", false, false);
    if (id.containsChar ('_') && tail.isNotEmpty() && tail.containsOnly ("0123456789") && tail.length() <= 3
        && tail.getIntValue() <= 16)
        return {Rule::Kind::never};
    if (isOneOfIgnoringCase (id, {"ARP_MODE", "ARP_OCTAVES", "ARP_RATE_SYNC", "ARP_GATE", "ARP_SWING"}))
        return {Rule::Kind::atLeast, parameter ("ARP_ON")};
    return {};
}

bool GenomeSemanticModelBridge::isArpParamEngaged (const juce::String& id) const
{
    return evaluateAlone (arpRule (id));
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::mixerRule (const juce::String& id) const
{
    // The choice of wave or colour follows the level of its source, so it is engaged only while
    // that level is above the gate's threshold.
    if (id.equalsIgnoreCase ("SUB_WAVE"))
        return {Rule::Kind::mixGate, parameter ("SUB_LEVEL")};
    if (id.equalsIgnoreCase ("NOISE_COLOR"))
        return {Rule::Kind::mixGate, parameter ("NOISE_LEVEL")};
    return {};
}

bool GenomeSemanticModelBridge::isMixerParamEngaged (const juce::String& id) const
{
    return evaluateAlone (mixerRule (id));
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::deltaRule (const juce::String& id) const
{
    if (id.equalsIgnoreCase ("SYNC_AMOUNT"))
        return {Rule::Kind::nearestNotZero, parameter ("SYNC_MODE")};
    // These share one condition over four parameters, which makeContext works out once per pass.
    if (isOneOfIgnoringCase (id, {"DELTA_WAVE", "DELTA_RATIO", "DELTA_FEEDBACK"}))
        return {Rule::Kind::delta};
    return {};
}

bool GenomeSemanticModelBridge::isDeltaFmParamEngaged (const juce::String& id) const
{
    return evaluateAlone (deltaRule (id));
}

GenomeSemanticModelBridge::Rule GenomeSemanticModelBridge::ruleFor (const juce::String& id, const juce::String& region) const
{
    int regionIndex = -1;
    for (int r = 0; r < numSparseRegions; ++r)
        if (region.equalsIgnoreCase (sparseRegionOrder[r]))
            regionIndex = r;
    // Ids in a region outside sparseRegionOrder never reach the strand through a rule.
    if (regionIndex < 0)
        return {Rule::Kind::never};
    int slot = 0;
    juce::String field;
    // Routing ids are taken out before the region is considered, so MOD3_DST follows slot 3
    // whichever listed region its descriptor names.
    if (parseModMatrixRoutingId (id, slot, field))
        return {Rule::Kind::routeSlot, nullptr, nullptr, slot};

    // Taking the name from the table gives its exact spelling, so the comparisons below may be
    // case-sensitive even if the descriptor's region differs in case.
    const juce::String name (sparseRegionOrder[regionIndex]);
    if (name == "OSC")
        return oscRule (id);
    // The three regions share one rule because envelopeRule searches all the families, whichever
    // of these regions the id is in.
    if (name == "ENV_MSEG" || name == "FILTER" || name == "MOD_MATRIX")
        return envelopeRule (id);
    if (name == "FX")
        return fxRule (id);
    if (name == "DELAY")
        return {Rule::Kind::mixGate, parameter ("DELAY_MIX")};
    if (name == "LFO")
        return lfoRule (id);
    if (name == "ARP")
        return arpRule (id);
    if (name == "MIXER")
        return mixerRule (id);
    if (name == "DELTA_FM")
        return deltaRule (id);
    return {};
}

bool GenomeSemanticModelBridge::isEngaged (const GenomeParameterDescriptor& descriptor) const
{
    // The rule is derived again on each call, which suits single questions; whole passes use the
    // compiled rules.
    return evaluateAlone (ruleFor (descriptor.id, descriptor.region));
}

//==============================================================================
void GenomeSemanticModelBridge::compileStrandTables()
{
    // All tables are rebuilt together because they store positions in this vector or parameters
    // looked up for it. One kept from an earlier set of descriptors could point at the wrong entry
    // or past the end.
    const auto& descriptors = snapshot.descriptors;
    rules.clear();
    rules.reserve (descriptors.size());
    for (auto& members : regionMembers)
        members.clear();
    for (auto& route : routeDescriptors)
        route.fill (-1);
    laneRungCache.clear();

    for (int slot = 1; slot <= 32; ++slot)
        routeSlots[(size_t)slot] = routeSlot (slot);

    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        const auto& descriptor = descriptors[i];
        // Exactly one rule is pushed per descriptor, even for those never shown, so that rules[i]
        // belongs to descriptors[i].
        rules.push_back (ruleFor (descriptor.id, descriptor.region));
        int slot = 0;
        juce::String field;
        const bool route = parseModMatrixRoutingId (descriptor.id, slot, field);
        for (int r = 0; r < numSparseRegions; ++r)
            if (descriptor.region.equalsIgnoreCase (sparseRegionOrder[r]))
            {
                // Routes of the modulation matrix are left out here because computeEngagedTopology
                // adds them slot by slot after the region's other members; listed here as well,
                // they would appear twice.
                if (! (route && r == modMatrixRegion))
                    regionMembers[(size_t)r].push_back ((int)i);
                break;
            }
    }
    // The route rungs of each slot, found by handle in the order source, destination, depth.
    for (int slot = 1; slot <= 32; ++slot)
    {
        const juce::String prefix = "MOD" + juce::String (slot) + "_";
        const juce::Identifier ids[] = {prefix + "SRC", prefix + "DST", prefix + "DEPTH"};
        for (size_t k = 0; k < 3; ++k)
            for (size_t i = 0; i < descriptors.size(); ++i)
                if (descriptors[i].handle == ids[k])
                {
                    // A rung without a descriptor keeps the -1 set above, which the topology pass
                    // skips.
                    routeDescriptors[(size_t)slot][k] = (int)i;
                    break;
                }
    }
    // Zero means that nothing has been compiled yet. An empty set of descriptors is therefore
    // recorded as 1, or it would be compiled again on each pass.
    compiledDescriptorCount = std::max<std::size_t> (descriptors.size(), 1);
}

const GenomeSemanticModelBridge::LaneRungs& GenomeSemanticModelBridge::laneRungs (int lane, const juce::String& type)
{
    // The key uses the canonical type, so different spellings of one module type share an entry. A
    // result with no rungs is stored too and is not searched for again.
    const auto key = std::make_pair (lane, type);
    if (const auto found = laneRungCache.find (key); found != laneRungCache.end())
        return found->second;
    LaneRungs rungs;
    for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
    {
        const auto id = Orlune::ZuzorudivParams::makeLaneParamId (lane, type, binding.suffix);
        if (id.isEmpty())
            continue;
        // This records that the type has lane ids at all, whether or not a descriptor carries
        // them. A module with ids but no matching descriptors therefore adds no handles and gets
        // no header either.
        rungs.anyId = true;
        const juce::Identifier handle (id);
        const auto& descriptors = snapshot.descriptors;
        for (size_t i = 0; i < descriptors.size(); ++i)
            if (descriptors[i].handle == handle)
            {
                rungs.descriptors.push_back ((int)i);
                break;
            }
    }
    return laneRungCache.emplace (key, std::move (rungs)).first->second;
}

void GenomeSemanticModelBridge::appendHandle (const juce::Identifier& handle)
{
    // The handle and its text are added together so that list and signature stay in step. A handle
    // named DELAY_MIX adds "H:DELAY_MIX;".
    topology.handles.push_back (handle);
    auto& signature = topology.signature;
    signature.append ("H:");
    signature.append (handle.getCharPointer().getAddress());
    signature.push_back (';');
}

// The result is a reference to the bridge's own topology, which the next call overwrites. A pass
// can also append header descriptors to the snapshot, so it changes more than the topology.
const GenomeSemanticModelBridge::EngagedTopology& GenomeSemanticModelBridge::computeEngagedTopology()
{
    // Header descriptors only ever join at the end; anything else is a new set of descriptors.
    if (compiledDescriptorCount == 0 || rules.size() > snapshot.descriptors.size())
        compileStrandTables();

    topology.handles.clear();
    topology.signature.clear();
    topology.handles.reserve (snapshot.descriptors.size());
    // One context serves the whole pass, so the rungs of a slot, the EQ and the delta group are
    // each judged by a single answer.
    const auto context = makeContext();

    for (int r = 0; r < numSparseRegions; ++r)
    {
        // Handles follow the order of the regions, and within a region the order of the
        // descriptors, not the order in which parameters became engaged.
        for (const int index : regionMembers[(size_t)r])
            if (evaluate (rules[(size_t)index], context))
                appendHandle (snapshot.descriptors[(size_t)index].handle);
        if (r != modMatrixRegion)
            continue;
        for (int slot = 1; slot <= 32; ++slot)
        {
            if (! context.slotPopulated[(size_t)slot])
                continue;
            // The slot is marked even when none of its rungs has a descriptor, so the signature
            // still shows that it became populated.
            topology.signature.append ("MODROUTE:");
            appendNumber (topology.signature, slot);
            topology.signature.push_back (';');
            for (const int index : routeDescriptors[(size_t)slot])
                if (index >= 0)
                    appendHandle (snapshot.descriptors[(size_t)index].handle);
        }
    }

    // Without a callback the rack counts as empty. The early return then leaves the rack section
    // out of the signature altogether.
    const int count = rackModuleCount ? rackModuleCount() : 0;
    if (count <= 0)
        return topology;
    // At most eight modules are shown; a rack of ten is treated, in the signature too, as having
    // eight.
    const int modules = std::min (count, 8);
    auto& signature = topology.signature;
    signature.append ("|ZUZORUDIV:");
    appendNumber (signature, modules);
    signature.push_back (':');
    for (int index = 0; index < modules; ++index)
    {
        // A position beyond the rack's current count reads as an empty module without a lane.
        const auto module = rackModuleAt && index < rackModuleCount() ? rackModuleAt (index) : RackModule{};
        const auto& rawType = module.type;
        const auto& moduleId = module.id;
        const int lane = module.lane;
        const auto type = canonicalModuleType (rawType);
        // Both spellings of the type go in, so a change of the raw text shows in the signature
        // even when the canonical type stays the same. Module 0 of type "dist" in lane 2 with id
        // "x7" adds "M:0:dist:Distortion:2:x7;".
        signature.append ("M:");
        appendNumber (signature, index);
        signature.push_back (':');
        appendText (signature, rawType);
        signature.push_back (':');
        appendText (signature, type);
        signature.push_back (':');
        appendNumber (signature, lane);
        signature.push_back (':');
        appendText (signature, moduleId);
        signature.push_back (';');

        // The lane is checked before it is used to build ids. A module outside the lanes, or of a
        // type without lane ids, falls through to the header below.
        if (lane >= 0 && lane < Orlune::ZuzorudivParams::kNumLanes)
        {
            const auto& rungs = laneRungs (lane, type);
            if (rungs.anyId)
            {
                for (const int descriptor : rungs.descriptors)
                    appendHandle (snapshot.descriptors[(size_t)descriptor].handle);
                continue;
            }
        }
        const auto header = makeZuzorudivHeaderHandle (moduleId, index);
        // The descriptor has to exist before the strand is split into runs, because
        // rebuildRegionRunsForCurrentTopology reads the region from it and would otherwise file
        // the header under "UNKNOWN".
        ensureZuzorudivHeaderDescriptor (header, type, moduleId);
        appendHandle (header);
    }
    return topology;
}

void GenomeSemanticModelBridge::rebuildRegionRunsForCurrentTopology()
{
    // Needs strandOrder to be up to date. Only neighbours are joined: the regions OSC, OSC,
    // FILTER, OSC give three runs, with start and count 0 and 2, 2 and 1, 3 and 1.
    auto& runs = snapshot.regionRuns;
    runs.clear();
    const auto& strand = snapshot.strandOrder;
    const int n = (int)strand.size();
    if (n == 0)
        return;
    // Sixteen is only a first guess at the storage needed; more runs still fit.
    runs.reserve ((size_t)std::min (n, 16));

    // JUCE pools the names of identifiers, so equal handles share one character address and the
    // address can serve as the key. The stored region pointers hold only while the descriptors are
    // left unchanged, as they are throughout this method.
    std::unordered_map<const void*, const juce::String*> regionByHandle;
    regionByHandle.reserve (snapshot.descriptors.size());
    for (const auto& descriptor : snapshot.descriptors)
        regionByHandle.emplace (descriptor.handle.getCharPointer().getAddress(), &descriptor.region);
    static const juce::String unknown ("UNKNOWN");
    const auto regionAt = [&] (int i) -> const juce::String&
    {
        const auto found = regionByHandle.find (strand[(size_t)i].getCharPointer().getAddress());
        // A handle without a descriptor and a descriptor without a region read alike, so every
        // place on the strand belongs to some run. The fallback is static because a reference to
        // it is returned.
        return found == regionByHandle.end() || found->second->isEmpty() ? unknown : *found->second;
    };
    const auto append = [&runs] (const juce::String& region, int start, int count)
    {
        if (count <= 0 || region.isEmpty())
            return;
        GenomeRegionRun run;
        run.region = region;
        run.start = start;
        run.count = run.activeCount = count;
        const auto colour = regionColorFor (region);
        run.r = colour.r;
        run.g = colour.g;
        run.b = colour.b;
        run.primaryMark = region.equalsIgnoreCase ("ZUZORUDIV") || region.equalsIgnoreCase ("MOD_MATRIX");
        run.secondaryMark = run.primaryMark || region.equalsIgnoreCase ("ARP");
        runs.push_back (std::move (run));
    };

    juce::String runRegion = regionAt (0);
    int runStart = 0, runLength = 1;
    for (int i = 1; i < n; ++i)
    {
        const auto& region = regionAt (i);
        if (region.equalsIgnoreCase (runRegion))
        {
            ++runLength;
            continue;
        }
        append (runRegion, runStart, runLength);
        runRegion = region;
        runStart = i;
        runLength = 1;
    }
    // The loop closes a run only when the region changes, so the last one has to be closed here.
    // For a strand of one handle this is the only run.
    append (runRegion, runStart, runLength);
}
} // namespace orlune::performance
