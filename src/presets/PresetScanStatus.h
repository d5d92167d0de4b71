#pragma once

#include <cstdint>

namespace orlune
{
// Result of the scan's check of a state file (PresetInfo::scanStatus). The browser
// marks entries of status XmlUnreadable and ValidationFailed; the numbers are fixed.
enum PresetScanStatus : std::int32_t
{
    NotScanned = 0,
    Ok = 1,
    XmlUnreadable = 2,
    ValidationFailed = 3
};
} // namespace orlune
