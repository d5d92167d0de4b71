#pragma once

#include <cstdint>

namespace orlune
{
// Result of the scan's check of a state file, the values of PresetInfo::scanStatus.
// The browser marks entries of status XmlUnreadable and ValidationFailed; the numbers
// are fixed.
struct PresetScanStatus
{
    enum : std::int32_t
    {
        NotScanned = 0,      // built without checking the state file
        Ok = 1,              // parsed and passed validation
        XmlUnreadable = 2,   // did not parse
        ValidationFailed = 3 // parsed but failed validation
    };
};
} // namespace orlune
