#pragma once

#include <cstdint>

// The shared colours of the windows, as 0xRRGGBB values.
namespace textbank {

inline constexpr std::uint32_t clDisabled = 0xE4E4E4;        // read-only and disabled edits
inline constexpr std::uint32_t clHotCaption = 0x0066CC;      // highlighted captions
inline constexpr std::uint32_t clMainBackground = 0xF3F3F3;  // window background (lightened face)
inline constexpr std::uint32_t clNotRecord = 0xC8C8C8;       // grids without records
inline constexpr std::uint32_t clPaleBackground = 0xFFFBEF;  // pale background of panels

}  // namespace textbank
