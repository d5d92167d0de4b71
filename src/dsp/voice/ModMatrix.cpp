/*
 * Turns the route list and one set of source values into summed offsets. A table built at compile
 * time maps ordinary destination ids to fields of ModTargets, so the evaluation needs no switch
 * over ids. The evaluation makes three passes whose order matters: it snaps the depths of the
 * active routes, lets route-depth routes change the depths of other routes, then adds depth times
 * source to the field each route addresses. The last pass relies on depths the second has
 * finished, and nothing is kept between calls.
 */
#include "dsp/voice/ModMatrix.h"

#include <algorithm>
#include <cmath>

namespace
{
using Lane = std::array<float, 8>;

// Where one destination id writes: an optional single field (or one element of an array
// field) with its scale, and an optional per-lane family.
struct DestinationSlot
{
    float ModTargets::*single = nullptr;
    Lane ModTargets::*element = nullptr; // macroValue or lfoRate
    int elementIndex = 0;
    float scale = 1.0f;
    Lane ModTargets::*lane = nullptr;
};

// Fills the table by id. Ids left out keep null pointers and add nothing: 0, 54 to 56, and 191 to
// 222, which the evaluation handles as route depths. Setting an id twice with the same helper
// would silently replace the first field.
constexpr std::array<DestinationSlot, ModRoute::kDestinationCount> makeDestinationTable()
{
    std::array<DestinationSlot, ModRoute::kDestinationCount> t{};

    auto single = [&t] (int id, float ModTargets::*field, float scale = 1.0f)
    {
        t[(size_t)id].single = field;
        t[(size_t)id].scale = scale;
    };
    auto element = [&t] (int id, Lane ModTargets::*field, int index, float scale)
    {
        t[(size_t)id].element = field;
        t[(size_t)id].elementIndex = index;
        t[(size_t)id].scale = scale;
    };
    auto lane = [&t] (int id, Lane ModTargets::*field) { t[(size_t)id].lane = field; };

    // The scale is the offset that a source value of 1 gives at full depth: for id 5, depth 0.5
    // and source 0.8 add 0.5 * 0.8 * 100 = 40.
    single (1, &ModTargets::pitch);
    single (2, &ModTargets::osc1Pitch);
    single (3, &ModTargets::osc2Pitch);
    single (4, &ModTargets::fineTune);
    single (5, &ModTargets::osc1Fine, 100.0f);
    single (6, &ModTargets::osc2Fine, 100.0f);
    single (7, &ModTargets::fmAmount);
    single (8, &ModTargets::cutoff1);
    single (9, &ModTargets::reso1);
    single (10, &ModTargets::drive1);
    single (11, &ModTargets::cutoff2);
    single (12, &ModTargets::reso2);
    single (13, &ModTargets::drive2);
    single (14, &ModTargets::filterBalance);
    single (15, &ModTargets::mix);
    single (16, &ModTargets::pw1);
    single (17, &ModTargets::pw2);
    single (18, &ModTargets::pan);
    single (19, &ModTargets::subLevel);
    single (20, &ModTargets::noiseLevel);
    single (21, &ModTargets::osc1Level);
    single (22, &ModTargets::osc2Level);
    single (23, &ModTargets::uni1Detune);
    single (24, &ModTargets::uni1Spread);
    single (25, &ModTargets::uni2Detune);
    single (26, &ModTargets::uni2Spread);
    single (27, &ModTargets::uni1Blend);
    single (28, &ModTargets::uni1PhaseRand);
    single (29, &ModTargets::uni1Drift);
    single (30, &ModTargets::uni2Blend);
    single (31, &ModTargets::uni2PhaseRand);
    single (32, &ModTargets::uni2Drift);
    single (33, &ModTargets::wtPos1);
    single (34, &ModTargets::wtPos2);
    single (35, &ModTargets::forge1Pos);
    single (36, &ModTargets::forge2Pos);
    single (37, &ModTargets::warp1Amount);
    single (38, &ModTargets::warp2Amount);
    single (39, &ModTargets::zozFlux1);
    single (40, &ModTargets::zozFlux2);
    single (41, &ModTargets::distDrive);
    single (42, &ModTargets::distMix);
    single (43, &ModTargets::distTone);
    single (44, &ModTargets::eqLow);
    single (45, &ModTargets::eqMidFreq);
    single (46, &ModTargets::eqMidGain);
    single (47, &ModTargets::eqHigh);
    single (48, &ModTargets::delayTime);
    single (49, &ModTargets::delayFeedback);
    single (50, &ModTargets::delayMix);
    single (51, &ModTargets::delayTone);
    single (52, &ModTargets::delayModRate);
    single (53, &ModTargets::delayModDepth);
    for (int i = 0; i < 8; ++i)
        element (57 + i, &ModTargets::lfoRate, i, 20.0f);
    single (65, &ModTargets::reverbSize);
    single (66, &ModTargets::reverbMix);
    single (67, &ModTargets::chorusRate);
    single (68, &ModTargets::chorusDepth);
    single (69, &ModTargets::chorusMix);
    single (70, &ModTargets::phaserRate);
    single (71, &ModTargets::phaserDepth);
    single (72, &ModTargets::phaserMix);
    single (73, &ModTargets::phaseFilter1Sweep, 8000.0f);
    single (74, &ModTargets::phaseFilter2Sweep, 8000.0f);
    single (75, &ModTargets::msegTime, 2.0f);
    single (76, &ModTargets::ampMsegTime, 2.0f);
    single (77, &ModTargets::filterMsegTime, 2.0f);
    single (78, &ModTargets::mod1MsegTime, 2.0f);
    single (79, &ModTargets::mod2MsegTime, 2.0f);
    single (80, &ModTargets::ampMsegRelease, 2.0f);
    single (81, &ModTargets::filterMsegRelease, 2.0f);
    single (82, &ModTargets::mod1MsegRelease, 2.0f);
    single (83, &ModTargets::mod2MsegRelease, 2.0f);

    // Four envelopes of seven stages each: delay, attack, hold, decay, sustain, release, curve.
    using Stages = std::array<float ModTargets::*, 7>;
    const std::array<Stages, 4> envelopes{
        Stages{&ModTargets::ampDelay, &ModTargets::ampAttack, &ModTargets::ampHold, &ModTargets::ampDecay,
               &ModTargets::ampSustain, &ModTargets::ampRelease, &ModTargets::ampCurve},
        Stages{&ModTargets::filterDelay, &ModTargets::filterAttack, &ModTargets::filterHold, &ModTargets::filterDecay,
               &ModTargets::filterSustain, &ModTargets::filterRelease, &ModTargets::filterCurve},
        Stages{&ModTargets::mod1Delay, &ModTargets::mod1Attack, &ModTargets::mod1Hold, &ModTargets::mod1Decay,
               &ModTargets::mod1Sustain, &ModTargets::mod1Release, &ModTargets::mod1Curve},
        Stages{&ModTargets::mod2Delay, &ModTargets::mod2Attack, &ModTargets::mod2Hold, &ModTargets::mod2Decay,
               &ModTargets::mod2Sustain, &ModTargets::mod2Release, &ModTargets::mod2Curve},
    };
    for (int e = 0; e < 4; ++e)
        for (int s = 0; s < 7; ++s)
        {
            const bool isTime = s != 4 && s != 6; // sustain and curve are not times
            // Envelope e starts at id 84 + 7 * e, so the order of both arrays fixes the ids: e = 2
            // and s = 5 give 84 + 14 + 5 = 103, mod1Release, with scale 2. The last id is 111.
            single (84 + e * 7 + s, envelopes[(size_t)e][(size_t)s], isTime ? 2.0f : 1.0f);
        }

    // Macro offsets go to the result, not back into the sources, so a route that reads a macro in
    // the same evaluation still sees the value passed in.
    for (int i = 0; i < 8; ++i)
        element (112 + i, &ModTargets::macroValue, i, 1.0f);
    single (120, &ModTargets::deltaRatio);
    single (121, &ModTargets::deltaFeedback);
    single (122, &ModTargets::deltaLevel);
    single (123, &ModTargets::deltaAmount);
    single (124, &ModTargets::fmAtoB, 4.0f);
    single (125, &ModTargets::fmDtoA, 4.0f);
    single (126, &ModTargets::fmDtoB, 4.0f);
    single (127, &ModTargets::fmBtoA, 4.0f);
    single (128, &ModTargets::syncAmount);
    single (129, &ModTargets::reverbTone);
    single (130, &ModTargets::reverbPreDelay);
    single (131, &ModTargets::reverbWidth);
    single (132, &ModTargets::reverbLowDecay);
    single (133, &ModTargets::reverbCharacter);

    // An entry's position is its destination id minus 134, so inserting or reordering entries
    // would send existing routes to other fields. The 49 entries cover ids 134 to 182, ending just
    // before sample1Start.
    const std::array<Lane ModTargets::*, 49> lanesFrom134{
        &ModTargets::mxDelayTime,       &ModTargets::mxDelayFeedback,  &ModTargets::mxDelayMix,
        &ModTargets::mxDelayTone,       &ModTargets::mxDelayModRate,   &ModTargets::mxDelayModDepth,
        &ModTargets::mxReverbSize,      &ModTargets::mxReverbMix,      &ModTargets::mxReverbTone,
        &ModTargets::mxReverbPreDelay,  &ModTargets::mxReverbWidth,    &ModTargets::mxReverbLowDecay,
        &ModTargets::mxReverbCharacter, &ModTargets::mxChorusRate,     &ModTargets::mxChorusDepth,
        &ModTargets::mxChorusMix,       &ModTargets::mxPhaserRate,     &ModTargets::mxPhaserDepth,
        &ModTargets::mxPhaserMix,       &ModTargets::mxParallaxWidth,  &ModTargets::mxParallaxDepth,
        &ModTargets::mxParallaxBloom,   &ModTargets::mxParallaxSkew,   &ModTargets::mxParallaxAir,
        &ModTargets::mxParallaxMix,     &ModTargets::mxDistDrive,      &ModTargets::mxDistMix,
        &ModTargets::mxDistTone,        &ModTargets::mxEqLow,          &ModTargets::mxEqMidFreq,
        &ModTargets::mxEqMidGain,       &ModTargets::mxEqHigh,         &ModTargets::mxRerareraRate,
        &ModTargets::mxRerareraSwing,   &ModTargets::mxRerareraSlice,  &ModTargets::mxRerareraGate,
        &ModTargets::mxRerareraChance,  &ModTargets::mxRerareraJitter, &ModTargets::mxRerareraReverse,
        &ModTargets::mxRerareraSpread,  &ModTargets::mxRerareraMix,    &ModTargets::mxPrismFocus,
        &ModTargets::mxPrismSpan,       &ModTargets::mxPrismWarp,      &ModTargets::mxPrismDiffuse,
        &ModTargets::mxPrismMemory,     &ModTargets::mxPrismTilt,      &ModTargets::mxPrismSplit,
        &ModTargets::mxPrismMix,
    };
    for (int i = 0; i < 49; ++i)
        lane (134 + i, lanesFrom134[(size_t)i]);

    single (183, &ModTargets::sample1Start);
    single (184, &ModTargets::sample1Gain);
    single (185, &ModTargets::sample2Start);
    single (186, &ModTargets::sample2Gain);
    single (187, &ModTargets::sample1XFade, 200.0f);
    single (188, &ModTargets::sample2XFade, 200.0f);
    single (189, &ModTargets::sample1Variation);
    single (190, &ModTargets::sample2Variation);

    // The same rule from id 223: the 24 entries end at 246, the last id that kDestinationCount
    // allows.
    const std::array<Lane ModTargets::*, 24> lanesFrom223{
        &ModTargets::mxDynDrive,       &ModTargets::mxDynThreshold,   &ModTargets::mxDynRatio,
        &ModTargets::mxDynAmount,      &ModTargets::mxDynAttack,      &ModTargets::mxDynRelease,
        &ModTargets::mxDynKnee,        &ModTargets::mxDynOutput,      &ModTargets::mxDynMix,
        &ModTargets::mxDynUpDown,      &ModTargets::mxDynScHpf,       &ModTargets::mxEqMidQ,
        &ModTargets::mxChorusFeedback, &ModTargets::mxChorusDelay,    &ModTargets::mxPhaserFeedback,
        &ModTargets::mxPhaserCentre,   &ModTargets::mxParallaxCenter, &ModTargets::mxParallaxPrecision,
        &ModTargets::mxParallaxAnchor, &ModTargets::mxDynCeiling,     &ModTargets::mxDynMakeup,
        &ModTargets::mxDelayRhythm,    &ModTargets::mxDelaySpread,    &ModTargets::mxDelayCharacter,
    };
    for (int i = 0; i < 24; ++i)
        lane (223 + i, lanesFrom223[(size_t)i]);

    return t;
}

// Because this is evaluated at compile time, an id outside the table stops the build instead of
// writing out of bounds.
constexpr auto kDestinations = makeDestinationTable();

// Scales of the nine grain elements: Position, Scan Rate, Size, Density, Spray, Pitch
// Spread, Coherence, Stereo Field, Anchor.
constexpr std::array<float, 9> kGrainScales{1.0f, 4.0f, 495.0f, 119.75f, 1.0f, 24.0f, 1.0f, 1.0f, 1.0f};

// Effective depths come out of snapDepth or stay 0, so they are either 0 or at least 0.0005 in
// size; this threshold only drops those at 0.
constexpr float kMinimumEffectiveDepth = 0.000001f;
} // namespace

// For example, -0.985 gives -1, 0.0004 gives 0 and 0.5 comes back unchanged.
float ModMatrix::snapDepth (float depth) noexcept
{
    const float c = std::clamp (depth, -1.0f, 1.0f);
    if (c >= 0.98f)
        return 1.0f;
    if (c <= -0.98f)
        return -1.0f;
    if (std::abs (depth) < 0.0005f)
        return 0.0f;
    // The unclamped value can be returned because a depth outside -1 to 1 has already left through
    // one of the end snaps.
    return depth;
}

// Collects the source of a route even when it has no destination, so the mask may name sources
// that do not matter. An extra bit only makes a comparison stricter, whereas a missing one would
// hide a change. Ids outside 1 to 31 can be left out because valueOf reads them as 0.
uint32_t ModMatrix::sourcesRead() const noexcept
{
    uint32_t mask = 0;
    for (const auto& route : routes)
        if (route.source > 0 && route.source < 32)
            mask |= 1u << route.source;
    return mask;
}

ModTargets ModMatrix::apply (const ModSources& sources) const noexcept
{
    ModTargets targets{};
    std::array<float, kRouteCount> effectiveDepth{};

    for (size_t i = 0; i < routes.size(); ++i)
        if (routes[i].isActive())
            effectiveDepth[i] = snapDepth (routes[i].depth);

    // Route-depth routes add to the depth of another route; the target's effective depth is
    // recomputed from the running sum, so the result does not depend on route order.
    for (size_t j = 0; j < routes.size(); ++j)
    {
        const ModRoute& r = routes[j];
        // A grain or EQ target takes precedence over the destination field, so such a route is no
        // depth route even if its destination lies in 191 to 222.
        if (r.source == 0 || r.isGrainRoute() || r.isEqRoute() || !r.isRouteDepthRoute())
            continue;

        // Destinations 191 to 222 give t from 0 to 31, which stays inside the route array; 195
        // means route index 4.
        const auto t = (size_t)(r.destination - ModRoute::kRouteDepthFirst);
        if (t == j)
            continue;

        const ModRoute& target = routes[t];
        // A target that is itself a depth route is refused, so depth modulation goes one level
        // deep and the stored depth of r can be used below without waiting for other routes to
        // change it.
        const bool targetUsable = target.source != 0 && (target.isGrainRoute() || target.isEqRoute() ||
                                                         (target.destination != 0 && !target.isRouteDepthRoute()));
        if (!targetUsable)
            continue;

        // The sum stays unclamped and only the effective depth is limited. With a base of 0.5 and
        // contributions of 0.8 and -0.6, the depth is first 1.3, clamped to 1, then 0.7. Adding to
        // the clamped depth instead would end at 0.4, but at 0.7 in the reverse order.
        targets.routeDepth[t] += sources.valueOf (r.source) * snapDepth (r.depth);
        effectiveDepth[t] = snapDepth (std::clamp (targets.routeDepth[t] + snapDepth (target.depth), -1.0f, 1.0f));
    }

    // Lets evaluations without an EQ write skip the clamp, which has to wait until all routes have
    // added: 0.8 + 0.7 - 0.6 gives 0.9, while clamping after each step would give 0.4.
    bool wroteEqLane = false;
    for (size_t k = 0; k < routes.size(); ++k)
    {
        const ModRoute& r = routes[k];
        // The effective depth counts here, not the stored one: a route stored at 0 still writes
        // once a depth route raises it, and one stored at 0.5 drops out when pulled down to 0.
        if (!r.isActive() || std::abs (effectiveDepth[k]) < kMinimumEffectiveDepth)
            continue;

        const float a = effectiveDepth[k] * sources.valueOf (r.source);

        if (r.isGrainRoute())
        {
            const bool osc1 = r.grainDestination <= 9;
            // A gated grain route ends here; an ordinary destination it may also hold is not used
            // as a fallback.
            if (!(osc1 ? osc1GrainActive : osc2GrainActive))
                continue;
            // Both oscillators share the nine element positions: grain destination 13 gives 12 % 9
            // = 3, the density of oscillator 2, scaled by 119.75.
            const auto element = (size_t)((r.grainDestination - 1) % 9);
            auto& grain = osc1 ? targets.grain1 : targets.grain2;
            grain[element] += a * kGrainScales[element];
        }
        else if (r.isEqRoute())
        {
            // Undoes band * 5 + field + 1: for 13, 12 / 5 gives band 2 and 12 % 5 gives field 2.
            // isEqRoute has already checked the lane and the 1 to 30 range.
            const int band = (r.eqDestination - 1) / ModTargets::kEqFields;
            const int field = (r.eqDestination - 1) % ModTargets::kEqFields;
            targets.eqLane[(size_t)ModTargets::eqLaneIndex (r.lane, band, field)] += a;
            wroteEqLane = true;
        }
        else if (r.isRouteDepthRoute() || r.destination < 0 || r.destination >= ModRoute::kDestinationCount)
        {
            // Depth routes did their work in the second pass, and the bounds test keeps an unknown
            // id from indexing past the table.
            continue;
        }
        else
        {
            const DestinationSlot& slot = kDestinations[(size_t)r.destination];
            if (slot.single != nullptr)
                targets.*slot.single += a * slot.scale;
            else if (slot.element != nullptr)
                (targets.*slot.element)[(size_t)slot.elementIndex] += a * slot.scale;

            // Lane offsets take no scale. With lane -1 the route adds nothing, since the lane ids
            // in the table have no single field as well.
            if (slot.lane != nullptr && r.lane >= 0 && r.lane < ModRoute::kLaneCount)
                (targets.*slot.lane)[(size_t)r.lane] += a;
        }
    }

    // The dynamic-EQ lane sums are the only limited outputs.
    if (wroteEqLane)
        for (float& v : targets.eqLane)
            v = std::clamp (v, -1.0f, 1.0f);

    return targets;
}
