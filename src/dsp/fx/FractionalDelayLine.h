#pragma once

#include <algorithm>
#include <vector>

// One channel of delay memory with linearly interpolated reads, for effects that read
// before they write each sample (echoes, feedback networks, pre-delays).
//
// read (d) returns the sample pushed d pushes ago (d = 1 is the last one pushed),
// interpolated linearly between the neighbours of a fractional d; d is limited to
// 0..the maximum delay. Reads never move the line: it moves by one sample per push
// only, so any number of taps can be read between two pushes.
class FractionalDelayLine
{
public:
    // Message thread (audio stopped): sizes the memory for delays up to maxDelay samples
    // (at least 1) and clears it.
    void setMaximumDelayInSamples (int maxDelay)
    {
        maximumDelay = std::max (maxDelay, 1);
        memory.assign ((size_t) maximumDelay + 2, 0.0f);
        size = (int) memory.size();
        writeIndex = 0;
    }

    int getMaximumDelayInSamples() const noexcept { return maximumDelay; }

    // Audio thread: silence, without touching the allocation.
    void clear() noexcept
    {
        std::fill (memory.begin(), memory.end(), 0.0f);
        writeIndex = 0;
    }

    float read (float delay) const noexcept
    {
        const auto d = std::clamp (delay, 0.0f, (float) maximumDelay);
        const auto whole = (int) d;
        const auto fraction = d - (float) whole;

        auto first = writeIndex - whole;
        if (first < 0)
            first += size;
        auto second = first - 1;
        if (second < 0)
            second += size;

        const auto a = memory[(size_t) first];
        return a + fraction * (memory[(size_t) second] - a);
    }

    void push (float sample) noexcept
    {
        memory[(size_t) writeIndex] = sample;
        if (++writeIndex == size)
            writeIndex = 0;
    }

private:
    std::vector<float> memory = std::vector<float> (3, 0.0f);
    int maximumDelay = 1;
    int size = 3;
    int writeIndex = 0;
};
