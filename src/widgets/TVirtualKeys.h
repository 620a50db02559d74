#pragma once

#include "widgets/widgets_export.h"

#include <QKeyCombination>

#include <cstdint>
#include <optional>

namespace widgets {

// A key combination as the older build of the marking grid writes its key settings: a Windows
// virtual-key code plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt (vkSpace is 0x20,
// vkAlt_S 0x8053). A key press matches when its key and its modifier set (Shift, Ctrl, Alt) are
// the code's.
struct WIDGETS_EXPORT TVirtualKeys {
    std::uint16_t code = 0;

    bool operator==(const TVirtualKeys&) const = default;
    // The Qt key and modifiers of the code; nothing for a code without a Qt key.
    std::optional<QKeyCombination> shortCut() const;
    // The code of a Qt key combination (keypad keys are their own codes); nothing when the key
    // has no virtual-key code.
    static std::optional<TVirtualKeys> fromShortCut(QKeyCombination shortCut);
    bool matches(int key, Qt::KeyboardModifiers modifiers) const;
};

inline constexpr std::uint16_t kVirtShift = 0x2000;
inline constexpr std::uint16_t kVirtCtrl = 0x4000;
inline constexpr std::uint16_t kVirtAlt = 0x8000;

// The code of a combination (the older build's table CArrayVirtCode gives each member its code).
inline constexpr std::uint16_t CArrayVirtCode(TVirtualKeys key) {
    return key.code;
}

inline constexpr TVirtualKeys vkSpace{0x20};
inline constexpr TVirtualKeys vkAlt_S{kVirtAlt | 0x53};
inline constexpr TVirtualKeys vkAlt_V{kVirtAlt | 0x56};
inline constexpr TVirtualKeys vkShift_Ctrl_V{kVirtShift | kVirtCtrl | 0x56};

}  // namespace widgets
