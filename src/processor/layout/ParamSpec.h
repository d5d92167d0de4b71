#pragma once

#include <span>

namespace orlune::layout
{
// The kind, range and default of one parameter, independent of its ID and name. Float
// ranges are never symmetric; an interval of 0 means continuous.
struct ParamSpec
{
    enum class Kind
    {
        Float,
        Int,
        Bool,
        Choice,
    };

    Kind kind;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 0.0f;
    float skew = 1.0f;
    float defaultValue = 0.0f; // choice: label index; bool: 1 = on
    std::span<const char* const> labels{};

    // Minimum, maximum and default alone: steps of 0.01, linear.
    static constexpr ParamSpec shortFloat (float min, float max, float def)
    {
        return {Kind::Float, min, max, 0.01f, 1.0f, def};
    }

    static constexpr ParamSpec range (float start, float end, float interval, float skew, float def)
    {
        return {Kind::Float, start, end, interval, skew, def};
    }

    static constexpr ParamSpec integer (int min, int max, int def)
    {
        return {Kind::Int, (float)min, (float)max, 1.0f, 1.0f, (float)def};
    }

    static constexpr ParamSpec toggle (bool on) { return {Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f}; }

    static constexpr ParamSpec choice (std::span<const char* const> labels, int defaultIndex)
    {
        return {Kind::Choice, 0.0f, (float)labels.size() - 1.0f, 1.0f, 1.0f, (float)defaultIndex, labels};
    }

    constexpr ParamSpec withDefault (float def) const
    {
        auto copy = *this;
        copy.defaultValue = def;
        return copy;
    }
};
} // namespace orlune::layout
