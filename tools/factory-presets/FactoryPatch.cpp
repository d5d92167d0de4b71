/*
 * Turns a recipe's named requests into writes on a live processor. Most methods end in set(),
 * which checks the parameter and its range through normalisedFor(); labels first become list
 * indices in choose(). Wavetables, Dedav designs, rack modules and matrix routes also go through
 * calls on the processor itself. A failure adds a line to one shared problems list and the recipe
 * runs on, so a single run shows all its mistakes. Order matters for effects: a module must be in
 * the rack before a route or macro can aim at it.
 */
#include "FactoryPatch.h"

#include "core/ParamIDs.h"
#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "dsp/generators/RecipeNameTable.h"
#include "processor/PluginProcessor.h"

namespace orlune::factory
{
namespace
{
// The labels of the route sources and destinations, as the matrix page lists them.
const juce::StringArray& choicesOf (MirewhelpAudioProcessor& processor, const char* id)
{
    // Callers receive a reference, so the empty fallback has to outlive the call. An unknown or
    // non-choice ID yields this list, in which indexOf finds nothing and returns -1.
    static const juce::StringArray none;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.getValueTreeState().getParameter (id)))
        return choice->choices;
    return none;
}

juce::String oscillatorParameter (int osc, const char* suffix)
{
    return "OSC" + juce::String (osc) + "_" + suffix;
}

// The recipe book's names, to tell a misspelt corner from one the Dedav knows.
bool isDedavRecipe (const juce::String& name)
{
    // The lookup's answer for an empty name stands for "not found". A recipe that shares that
    // answer would look misspelt, so "Classic Saw" is accepted by name before the comparison.
    return name == "Classic Saw"
           || ORLUNE::Generators::recipeFactoryForName (name) != ORLUNE::Generators::recipeFactoryForName ({});
}
} // namespace

Patch::Patch (MirewhelpAudioProcessor& owner) : processor (owner) {}

// Returns the 0..1 value for set(), or -1 when the parameter is missing, which no real result can
// be. An out-of-range value is recorded and clamped: 1.5 in a 0..1 range adds a problem and still
// returns 1.0.
float Patch::normalisedFor (const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    if (parameter == nullptr)
    {
        problems.add (juce::String ("no parameter ") + id);
        return -1.0f;
    }
    const auto& range = parameter->getNormalisableRange();
    if (value < range.start || value > range.end)
        problems.add (juce::String (id) + " = " + juce::String (value) + " lies outside " + juce::String (range.start)
                      + " .. " + juce::String (range.end));
    return parameter->convertTo0to1 (juce::jlimit (range.start, range.end, value));
}

Patch& Patch::set (const char* id, float value)
{
    const auto normalised = normalisedFor (id, value);
    if (normalised >= 0.0f)
        processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (normalised);
    return *this;
}

Patch& Patch::set (std::initializer_list<Setting> settings)
{
    for (const auto& setting : settings)
        set (setting.id, setting.value);
    return *this;
}

int Patch::choiceIndex (const char* id, const char* label)
{
    const auto index = choicesOf (processor, id).indexOf (label);
    if (index < 0)
        problems.add (juce::String (id) + " has no choice \"" + label + "\"");
    return index;
}

// A choice parameter's native unit is its index, so the label's position can go through set() like
// any other number. An unknown label is recorded in choiceIndex() and writes nothing.
Patch& Patch::choose (const char* id, const char* label)
{
    if (const auto index = choiceIndex (id, label); index >= 0)
        set (id, (float)index);
    return *this;
}

Patch& Patch::analog (int osc, const char* wave)
{
    // The temporary string lives until the end of the full expression, so its raw pointer holds
    // for this call and must not be stored.
    choose (oscillatorParameter (osc, "ENGINE_TYPE").toRawUTF8(), "Virtual Analog");
    return choose (oscillatorParameter (osc, "WAVE").toRawUTF8(), wave);
}

Patch& Patch::wavetable (int osc, const char* table, float position)
{
    // Slot 0 doubles as "not found", which is why the search skips entries without a positive
    // slot. The check comes before the first write, so a wrong name leaves the oscillator as it
    // was.
    int slot = 0;
    for (const auto& entry : processor.getWavetableCatalogEntries())
        if (entry.name == table && entry.slot > 0)
        {
            slot = entry.slot;
            break;
        }
    if (slot == 0)
    {
        problems.add (juce::String ("no wavetable \"") + table + "\"");
        return *this;
    }
    choose (oscillatorParameter (osc, "ENGINE_TYPE").toRawUTF8(), "Wavetable");
    set (osc == 1 ? ParamIDs::OSC1_FORGE_MODE : ParamIDs::OSC2_FORGE_MODE, 0.0f);
    processor.selectWavetableForOscFromUI (osc, slot);
    return set (oscillatorParameter (osc, "WT_POSITION").toRawUTF8(), position);
}

Patch& Patch::dedav (int osc, const char* designName, std::array<const char*, 4> corners, float x, float y)
{
    ORLUNE::OrluneForgePreset design;
    design.presetName = designName;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        // A wrong corner doesn't end the loop, so four misspelt corners give four problem lines.
        if (!isDedavRecipe (corners[i]))
            problems.add (juce::String ("no Dedav recipe \"") + corners[i] + "\"");
        design.corners[i].recipe = corners[i];
    }
    design.xyPadX = x;
    design.xyPadY = y;
    choose (oscillatorParameter (osc, "ENGINE_TYPE").toRawUTF8(), "Wavetable");
    set (osc == 1 ? ParamIDs::OSC1_FORGE_MODE : ParamIDs::OSC2_FORGE_MODE, 1.0f);
    // The request returns 0 when it is refused; by then the engine type and forge mode are already
    // switched.
    if (processor.requestForgeWavetableUpdateFromPreset (design, osc) == 0)
        problems.add ("the Dedav refused the design \"" + design.presetName + "\"");
    return *this;
}

Patch& Patch::amp (float attack, float decay, float sustain, float release)
{
    // The attack, decay, sustain and release below belong to this mode; the envelope's other
    // stages keep the values they had.
    choose ("AMP_MODE_SWITCH", "DAHDSR");
    return set ({{"ATTACK", attack}, {"DECAY", decay}, {"SUSTAIN", sustain}, {"RELEASE", release}});
}

Patch& Patch::filterEnvelope (float attack, float decay, float sustain, float release)
{
    choose ("FILTER_MODE_SWITCH", "DAHDSR");
    return set ({{"FILTER_ATTACK", attack}, {"FILTER_DECAY", decay}, {"FILTER_SUSTAIN", sustain}, {"FILTER_RELEASE", release}});
}

Patch& Patch::modEnvelope (int number, float attack, float decay, float sustain, float release)
{
    // Matrix slots use the same "MOD<n>_" prefix (see route()), so the suffix alone separates
    // envelope 1 from route slot 1.
    const auto prefix = "MOD" + juce::String (number) + "_";
    choose ((prefix + "MODE_SWITCH").toRawUTF8(), "DAHDSR");
    set ((prefix + "ATTACK").toRawUTF8(), attack);
    set ((prefix + "DECAY").toRawUTF8(), decay);
    set ((prefix + "SUSTAIN").toRawUTF8(), sustain);
    return set ((prefix + "RELEASE").toRawUTF8(), release);
}

Patch& Patch::filter (int number, const char* type, float cutoff, float resonance, float envelopeAmount)
{
    const auto prefix = "FILTER" + juce::String (number) + "_";
    choose ((prefix + "TYPE").toRawUTF8(), type);
    set ((prefix + "CUTOFF").toRawUTF8(), cutoff);
    set ((prefix + "RESONANCE").toRawUTF8(), resonance);
    set ((prefix + "ENV_AMOUNT").toRawUTF8(), envelopeAmount);
    // Filter 2 follows filter 1 in series once it is set; until then filter 1 is heard alone.
    secondFilterSet = secondFilterSet || number == 2;
    // The flag is sticky: filter (1) then filter (2) writes 0 and then 1, and a later filter (1)
    // keeps 1 and doesn't drop filter 2.
    return set ("FILTER_BALANCE", secondFilterSet ? 1.0f : 0.0f);
}

Patch& Patch::lfo (int number, const char* shape, float rateHz)
{
    const auto prefix = "LFO" + juce::String (number) + "_";
    choose ((prefix + "SHAPE").toRawUTF8(), shape);
    set ((prefix + "SYNC").toRawUTF8(), 0.0f);
    return set ((prefix + "RATE").toRawUTF8(), rateHz);
}

Patch& Patch::lfoSynced (int number, const char* shape, const char* rate)
{
    // Free and synced rates are separate parameters; SYNC selects between them, and the one not in
    // use keeps its old value.
    const auto prefix = "LFO" + juce::String (number) + "_";
    choose ((prefix + "SHAPE").toRawUTF8(), shape);
    set ((prefix + "SYNC").toRawUTF8(), 1.0f);
    return choose ((prefix + "RATE_SYNC").toRawUTF8(), rate);
}

Patch& Patch::unison (int osc, int voices, float detune, float spread)
{
    set (oscillatorParameter (osc, "UNISON_VOICES").toRawUTF8(), (float)voices);
    set (oscillatorParameter (osc, "UNISON_DETUNE").toRawUTF8(), detune);
    return set (oscillatorParameter (osc, "UNISON_SPREAD").toRawUTF8(), spread);
}

Patch& Patch::fx (const char* type, std::initializer_list<Setting> fields)
{
    auto* rack = processor.getZuzorudivEngine();
    // Inserting at the current count appends, so the order of fx() calls in a recipe is the order
    // of the rack.
    const auto id = processor.insertModuleAt (rack->getMirrorCount(), type);
    if (id.isEmpty())
    {
        problems.add (juce::String ("the rack took no ") + type);
        return *this;
    }
    // The insert returns an ID, but field parameters are addressed by lane, so the new entry is
    // looked up again to learn its lane.
    int lane = -1;
    for (int i = 0; i < rack->getMirrorCount(); ++i)
        if (rack->getMirrorEntry (i).id == id)
            lane = rack->getMirrorEntry (i).lane;

    for (const auto& field : fields)
    {
        const auto laneId = Orlune::ZuzorudivParams::resolveLaneParamId (lane, type, field.id);
        if (laneId.isEmpty())
            problems.add (juce::String (type) + " has no field " + field.id);
        else
            set (laneId.toRawUTF8(), field.value);
    }
    // Runs after the loop so that the engine receives the module with its field values already
    // written.
    processor.syncZuzorudivModuleStateTreeToEngine();
    return *this;
}

int Patch::laneOfFirst (const juce::String& moduleType) const
{
    const auto* rack = processor.getZuzorudivEngine();
    for (int i = 0; i < rack->getMirrorCount(); ++i)
        if (rack->getMirrorEntry (i).type == moduleType)
            return rack->getMirrorEntry (i).lane;
    return -1;
}

Patch& Patch::route (const char* source, const char* destination, float depth)
{
    // Slot 1's lists serve to find the index for whichever slot is free.
    const auto sourceIndex = choicesOf (processor, "MOD1_SRC").indexOf (source);
    const auto destinationIndex = choicesOf (processor, "MOD1_DST").indexOf (destination);
    // Index 0 is refused along with -1, so the first entry of either list can't be routed.
    if (sourceIndex <= 0 || destinationIndex <= 0)
    {
        problems.add (juce::String ("no route ") + source + " -> " + destination);
        return *this;
    }

    // "Mx Reverb Mix" and its kind reach a module of the rack: the lane of the first of its type.
    int lane = -1;
    if (const juce::String name (destination); name.startsWith ("Mx "))
    {
        // "Mx Reverb Mix" loses "Mx " and is cut at the next space, which leaves "Reverb".
        const auto kind = name.fromFirstOccurrenceOf ("Mx ", false, false).upToFirstOccurrenceOf (" ", false, false);
        for (const auto* type : {"Delay", "Reverb", "Chorus", "Phaser", "Parallax", "Rerarera", "Prism", "Dynamics", "EQ"})
            if (kind == type)
                lane = laneOfFirst (type);
        // The destination labels shorten this one module's name, so "Dist" has to be mapped to the
        // type the rack uses.
        if (kind == "Dist")
            lane = laneOfFirst ("Distortion");
        if (lane < 0)
        {
            problems.add (juce::String ("no module in the rack for ") + destination);
            return *this;
        }
    }

    const auto slot = processor.addModulationRoute (sourceIndex, destinationIndex, lane, {}, {});
    if (slot < 0)
    {
        problems.add ("every route slot is taken");
        return *this;
    }
    // Slots count from 0 and parameter IDs from 1: slot 0 has its depth in MOD1_DEPTH.
    const auto depthId = "MOD" + juce::String (slot + 1) + "_DEPTH";
    return set (depthId.toRawUTF8(), depth);
}

Patch& Patch::macro (int number, const char* label, float value,
                     std::initializer_list<std::pair<const char*, float>> routes)
{
    // The number minus one indexes macroLabelIDs below, so it must be checked first.
    if (number < 1 || number > 8)
    {
        problems.add ("no macro " + juce::String (number));
        return *this;
    }
    // The label is a property of the state tree, not a parameter, and is written without an undo
    // manager.
    processor.getValueTreeState().state.setProperty (ParamIDs::macroLabelIDs[number - 1], juce::String (label), nullptr);
    set (("MACRO" + juce::String (number)).toRawUTF8(), value);
    const auto source = "Macro " + juce::String (number);
    for (const auto& [destination, depth] : routes)
        route (source.toRawUTF8(), destination, depth);
    return *this;
}

Patch& Patch::arp (const char* mode, const char* rate, int octaves, float gate, const char* steps,
                   std::initializer_list<int> pitches)
{
    set ("ARP_ON", 1.0f);
    choose ("ARP_MODE", mode);
    choose ("ARP_RATE_SYNC", rate);
    set ("ARP_OCTAVES", (float)octaves);
    set ("ARP_GATE", gate);

    // Blanks just group the drawing. A bad drawing is recorded, yet the loop still writes 16 steps
    // and takes missing ones as rests.
    const auto drawing = juce::String (steps).removeCharacters (" ");
    if (drawing.length() != 16 || !drawing.containsOnly ("Xxo2."))
        problems.add (juce::String ("the arp steps \"") + steps + "\" are not 16 of X x o 2 .");
    for (int step = 0; step < 16; ++step)
    {
        // "X2.x" gives velocities 1.0, 0.8, 0.8 and 0.8; the second step has ratchet 2 and the
        // third is off.
        const auto mark = step < drawing.length() ? drawing[step] : '.';
        const juce::String n (step + 1);
        set (("ARP_STEP_" + n).toRawUTF8(), mark == '.' ? 0.0f : 1.0f);
        set (("ARP_VEL_" + n).toRawUTF8(), mark == 'X' ? 1.0f : mark == 'o' ? 0.55f : 0.8f);
        set (("ARP_GATE_" + n).toRawUTF8(), gate);
        // Ratchet and pitch IDs count from 0, while the ARP_ IDs above count from 1.
        set (("arpStepRatchet_" + juce::String (step)).toRawUTF8(), mark == '2' ? 2.0f : 1.0f);
    }
    // Steps beyond the end of the list keep the pitch they had.
    int step = 0;
    for (const auto pitch : pitches)
        set (("arpStepPitch_" + juce::String (step++)).toRawUTF8(), (float)pitch);
    return *this;
}
} // namespace orlune::factory
