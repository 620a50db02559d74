#pragma once

#include "widgets/widgets_export.h"

#include <QKeyCombination>

#include <array>
#include <cstdint>
#include <optional>

namespace widgets {

// The modifiers a key is pressed with that the grids tell apart: Shift, Ctrl and Alt.
inline constexpr Qt::KeyboardModifiers kShiftKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// The keys of the older build of the marking grid, named after the Windows virtual keys, with
// whether each takes modifiers. The plain keys come first, in the order of their virtual-key codes
// (1 to 254 without the unassigned ones; Kana and Hangul, Hanja and Kanji share a code); then the
// keys from Cancel to Scroll without the modifier keys themselves, the input-method keys and F13 to
// F24, once with each set of modifiers: Shift, Ctrl, Alt, Shift+Ctrl, Shift+Alt, Ctrl+Alt,
// Shift+Ctrl+Alt.
// clang-format off
#define TESS_VIRTUAL_KEYS(E, p, b)                                                               \
    E(LButton, 0x01, 0, p, b) E(RButton, 0x02, 0, p, b) E(Cancel, 0x03, 1, p, b)                 \
    E(MButton, 0x04, 1, p, b) E(Back, 0x08, 1, p, b) E(Tab, 0x09, 1, p, b)                       \
    E(Clear, 0x0C, 1, p, b) E(Return, 0x0D, 1, p, b) E(Shift, 0x10, 0, p, b)                     \
    E(Control, 0x11, 0, p, b) E(Menu, 0x12, 0, p, b) E(Pause, 0x13, 1, p, b)                     \
    E(Capital, 0x14, 1, p, b) E(Kana, 0x15, 0, p, b) E(Hangul, 0x15, 0, p, b)                    \
    E(Junja, 0x17, 0, p, b) E(Final, 0x18, 0, p, b) E(Hanja, 0x19, 0, p, b)                      \
    E(Kanji, 0x19, 0, p, b) E(Escape, 0x1B, 1, p, b) E(Convert, 0x1C, 0, p, b)                   \
    E(NonConvert, 0x1D, 0, p, b) E(Accept, 0x1E, 0, p, b) E(ModeChange, 0x1F, 0, p, b)           \
    E(Space, 0x20, 1, p, b) E(Prior, 0x21, 1, p, b) E(Next, 0x22, 1, p, b) E(End, 0x23, 1, p, b) \
    E(Home, 0x24, 1, p, b) E(Left, 0x25, 1, p, b) E(Up, 0x26, 1, p, b) E(Right, 0x27, 1, p, b)   \
    E(Down, 0x28, 1, p, b) E(Select, 0x29, 1, p, b) E(Print, 0x2A, 1, p, b)                      \
    E(Execute, 0x2B, 1, p, b) E(Snapshot, 0x2C, 1, p, b) E(Insert, 0x2D, 1, p, b)                \
    E(Delete, 0x2E, 1, p, b) E(Help, 0x2F, 1, p, b) E(0, 0x30, 1, p, b) E(1, 0x31, 1, p, b)      \
    E(2, 0x32, 1, p, b) E(3, 0x33, 1, p, b) E(4, 0x34, 1, p, b) E(5, 0x35, 1, p, b)              \
    E(6, 0x36, 1, p, b) E(7, 0x37, 1, p, b) E(8, 0x38, 1, p, b) E(9, 0x39, 1, p, b)              \
    E(A, 0x41, 1, p, b) E(B, 0x42, 1, p, b) E(C, 0x43, 1, p, b) E(D, 0x44, 1, p, b)              \
    E(E, 0x45, 1, p, b) E(F, 0x46, 1, p, b) E(G, 0x47, 1, p, b) E(H, 0x48, 1, p, b)              \
    E(I, 0x49, 1, p, b) E(J, 0x4A, 1, p, b) E(K, 0x4B, 1, p, b) E(L, 0x4C, 1, p, b)              \
    E(M, 0x4D, 1, p, b) E(N, 0x4E, 1, p, b) E(O, 0x4F, 1, p, b) E(P, 0x50, 1, p, b)              \
    E(Q, 0x51, 1, p, b) E(R, 0x52, 1, p, b) E(S, 0x53, 1, p, b) E(T, 0x54, 1, p, b)              \
    E(U, 0x55, 1, p, b) E(V, 0x56, 1, p, b) E(W, 0x57, 1, p, b) E(X, 0x58, 1, p, b)              \
    E(Y, 0x59, 1, p, b) E(Z, 0x5A, 1, p, b) E(LWin, 0x5B, 0, p, b) E(RWin, 0x5C, 0, p, b)        \
    E(Apps, 0x5D, 1, p, b) E(Numpad0, 0x60, 1, p, b) E(Numpad1, 0x61, 1, p, b)                   \
    E(Numpad2, 0x62, 1, p, b) E(Numpad3, 0x63, 1, p, b) E(Numpad4, 0x64, 1, p, b)                \
    E(Numpad5, 0x65, 1, p, b) E(Numpad6, 0x66, 1, p, b) E(Numpad7, 0x67, 1, p, b)                \
    E(Numpad8, 0x68, 1, p, b) E(Numpad9, 0x69, 1, p, b) E(Multiply, 0x6A, 1, p, b)               \
    E(Add, 0x6B, 1, p, b) E(Separator, 0x6C, 1, p, b) E(Subtract, 0x6D, 1, p, b)                 \
    E(Decimal, 0x6E, 1, p, b) E(Divide, 0x6F, 1, p, b) E(F1, 0x70, 1, p, b) E(F2, 0x71, 1, p, b) \
    E(F3, 0x72, 1, p, b) E(F4, 0x73, 1, p, b) E(F5, 0x74, 1, p, b) E(F6, 0x75, 1, p, b)          \
    E(F7, 0x76, 1, p, b) E(F8, 0x77, 1, p, b) E(F9, 0x78, 1, p, b) E(F10, 0x79, 1, p, b)         \
    E(F11, 0x7A, 1, p, b) E(F12, 0x7B, 1, p, b) E(F13, 0x7C, 0, p, b) E(F14, 0x7D, 0, p, b)      \
    E(F15, 0x7E, 0, p, b) E(F16, 0x7F, 0, p, b) E(F17, 0x80, 0, p, b) E(F18, 0x81, 0, p, b)      \
    E(F19, 0x82, 0, p, b) E(F20, 0x83, 0, p, b) E(F21, 0x84, 0, p, b) E(F22, 0x85, 0, p, b)      \
    E(F23, 0x86, 0, p, b) E(F24, 0x87, 0, p, b) E(NumLock, 0x90, 1, p, b)                        \
    E(Scroll, 0x91, 1, p, b) E(LShift, 0xA0, 0, p, b) E(RShift, 0xA1, 0, p, b)                   \
    E(LControl, 0xA2, 0, p, b) E(RControl, 0xA3, 0, p, b) E(LMenu, 0xA4, 0, p, b)                \
    E(RMenu, 0xA5, 0, p, b) E(ProcessKey, 0xE5, 0, p, b) E(Attn, 0xF6, 0, p, b)                  \
    E(CrSel, 0xF7, 0, p, b) E(ExSel, 0xF8, 0, p, b) E(ErEof, 0xF9, 0, p, b)                      \
    E(Play, 0xFA, 0, p, b) E(Zoom, 0xFB, 0, p, b) E(NoName, 0xFC, 0, p, b) E(PA1, 0xFD, 0, p, b) \
    E(OEM_Clear, 0xFE, 0, p, b)

// The list once more for each set of modifiers; E sees the member's prefix in p and the
// modifier bits in b, and the third value says whether the key takes modifiers at all.
#define TESS_EVERY_MODIFIED_VIRTUAL_KEY(E)      \
    TESS_VIRTUAL_KEYS(E, Shift_, 0x2000)        \
    TESS_VIRTUAL_KEYS(E, Ctrl_, 0x4000)         \
    TESS_VIRTUAL_KEYS(E, Alt_, 0x8000)          \
    TESS_VIRTUAL_KEYS(E, Shift_Ctrl_, 0x6000)   \
    TESS_VIRTUAL_KEYS(E, Shift_Alt_, 0xA000)    \
    TESS_VIRTUAL_KEYS(E, Ctrl_Alt_, 0xC000)     \
    TESS_VIRTUAL_KEYS(E, Shift_Ctrl_Alt_, 0xE000)
#define TESS_VIRTUAL_KEY_WHEN_0(...)
#define TESS_VIRTUAL_KEY_WHEN_1(...) __VA_ARGS__

// clang-format on

#define TESS_PLAIN_MEMBER(name, code, takesModifiers, p, b) vk##name,
#define TESS_MODIFIED_MEMBER(name, code, takesModifiers, p, b) \
    TESS_VIRTUAL_KEY_WHEN_##takesModifiers(vk##p##name, )
enum TVirtualKeys : std::uint16_t {
    TESS_VIRTUAL_KEYS(TESS_PLAIN_MEMBER, , 0) TESS_EVERY_MODIFIED_VIRTUAL_KEY(TESS_MODIFIED_MEMBER)
};
#undef TESS_PLAIN_MEMBER
#undef TESS_MODIFIED_MEMBER

inline constexpr std::uint16_t kVirtShift = 0x2000;
inline constexpr std::uint16_t kVirtCtrl = 0x4000;
inline constexpr std::uint16_t kVirtAlt = 0x8000;

// Each member's shortcut code: the virtual-key code plus 0x2000 for Shift, 0x4000 for Ctrl and
// 0x8000 for Alt (vkSpace 0x20, vkAlt_S 0x8053).
#define TESS_PLAIN_CODE(name, code, takesModifiers, p, b) std::uint16_t(code),
#define TESS_MODIFIED_CODE(name, code, takesModifiers, p, b) \
    TESS_VIRTUAL_KEY_WHEN_##takesModifiers(std::uint16_t((code) | (b)), )
// Made from a plain array: std::array's deduction from 781 elements nests deeper than clang
// parses.
inline constexpr std::uint16_t kVirtCodes[] = {
    TESS_VIRTUAL_KEYS(TESS_PLAIN_CODE, , 0) TESS_EVERY_MODIFIED_VIRTUAL_KEY(TESS_MODIFIED_CODE)};
inline constexpr std::array CArrayVirtCode = std::to_array(kVirtCodes);
#undef TESS_PLAIN_CODE
#undef TESS_MODIFIED_CODE

// The Qt key and modifiers of a member; nothing for a key Qt does not name (the mouse buttons,
// the input-method keys).
WIDGETS_EXPORT std::optional<QKeyCombination> virtualKeyShortCut(TVirtualKeys key);
// The member of a Qt key combination (keypad keys are their own members); nothing when no member
// has that key with those modifiers.
WIDGETS_EXPORT std::optional<TVirtualKeys> virtualKeyOf(QKeyCombination shortCut);
// A key press matches when its key and its modifier set (Shift, Ctrl, Alt) are the member's.
WIDGETS_EXPORT bool virtualKeyMatches(TVirtualKeys member, int key,
                                      Qt::KeyboardModifiers modifiers);

}  // namespace widgets
