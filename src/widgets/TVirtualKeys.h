#pragma once

#include "widgets/widgets_export.h"

#include <QKeyCombination>

#include <array>
#include <cstdint>
#include <optional>

namespace widgets {

// The keys of the older build of the marking grid, named after the Windows virtual keys. The
// plain keys come first, in the order of their virtual-key codes (1 to 254 without the
// unassigned ones; Kana and Hangul, Hanja and Kanji share a code); then the keys from Cancel to
// Scroll without the modifier keys themselves, the input-method keys and F13 to F24, once with
// each set of modifiers: Shift, Ctrl, Alt, Shift+Ctrl, Shift+Alt, Ctrl+Alt, Shift+Ctrl+Alt.
// clang-format off
#define TESS_PLAIN_VIRTUAL_KEYS(ENTRY)                                                           \
    ENTRY(LButton, 0x01) ENTRY(RButton, 0x02) ENTRY(Cancel, 0x03) ENTRY(MButton, 0x04)           \
    ENTRY(Back, 0x08) ENTRY(Tab, 0x09) ENTRY(Clear, 0x0C) ENTRY(Return, 0x0D) ENTRY(Shift, 0x10) \
    ENTRY(Control, 0x11) ENTRY(Menu, 0x12) ENTRY(Pause, 0x13) ENTRY(Capital, 0x14)               \
    ENTRY(Kana, 0x15) ENTRY(Hangul, 0x15) ENTRY(Junja, 0x17) ENTRY(Final, 0x18)                  \
    ENTRY(Hanja, 0x19) ENTRY(Kanji, 0x19) ENTRY(Escape, 0x1B) ENTRY(Convert, 0x1C)               \
    ENTRY(NonConvert, 0x1D) ENTRY(Accept, 0x1E) ENTRY(ModeChange, 0x1F) ENTRY(Space, 0x20)       \
    ENTRY(Prior, 0x21) ENTRY(Next, 0x22) ENTRY(End, 0x23) ENTRY(Home, 0x24) ENTRY(Left, 0x25)    \
    ENTRY(Up, 0x26) ENTRY(Right, 0x27) ENTRY(Down, 0x28) ENTRY(Select, 0x29) ENTRY(Print, 0x2A)  \
    ENTRY(Execute, 0x2B) ENTRY(Snapshot, 0x2C) ENTRY(Insert, 0x2D) ENTRY(Delete, 0x2E)           \
    ENTRY(Help, 0x2F) ENTRY(0, 0x30) ENTRY(1, 0x31) ENTRY(2, 0x32) ENTRY(3, 0x33) ENTRY(4, 0x34) \
    ENTRY(5, 0x35) ENTRY(6, 0x36) ENTRY(7, 0x37) ENTRY(8, 0x38) ENTRY(9, 0x39) ENTRY(A, 0x41)    \
    ENTRY(B, 0x42) ENTRY(C, 0x43) ENTRY(D, 0x44) ENTRY(E, 0x45) ENTRY(F, 0x46) ENTRY(G, 0x47)    \
    ENTRY(H, 0x48) ENTRY(I, 0x49) ENTRY(J, 0x4A) ENTRY(K, 0x4B) ENTRY(L, 0x4C) ENTRY(M, 0x4D)    \
    ENTRY(N, 0x4E) ENTRY(O, 0x4F) ENTRY(P, 0x50) ENTRY(Q, 0x51) ENTRY(R, 0x52) ENTRY(S, 0x53)    \
    ENTRY(T, 0x54) ENTRY(U, 0x55) ENTRY(V, 0x56) ENTRY(W, 0x57) ENTRY(X, 0x58) ENTRY(Y, 0x59)    \
    ENTRY(Z, 0x5A) ENTRY(LWin, 0x5B) ENTRY(RWin, 0x5C) ENTRY(Apps, 0x5D) ENTRY(Numpad0, 0x60)    \
    ENTRY(Numpad1, 0x61) ENTRY(Numpad2, 0x62) ENTRY(Numpad3, 0x63) ENTRY(Numpad4, 0x64)          \
    ENTRY(Numpad5, 0x65) ENTRY(Numpad6, 0x66) ENTRY(Numpad7, 0x67) ENTRY(Numpad8, 0x68)          \
    ENTRY(Numpad9, 0x69) ENTRY(Multiply, 0x6A) ENTRY(Add, 0x6B) ENTRY(Separator, 0x6C)           \
    ENTRY(Subtract, 0x6D) ENTRY(Decimal, 0x6E) ENTRY(Divide, 0x6F) ENTRY(F1, 0x70)               \
    ENTRY(F2, 0x71) ENTRY(F3, 0x72) ENTRY(F4, 0x73) ENTRY(F5, 0x74) ENTRY(F6, 0x75)              \
    ENTRY(F7, 0x76) ENTRY(F8, 0x77) ENTRY(F9, 0x78) ENTRY(F10, 0x79) ENTRY(F11, 0x7A)            \
    ENTRY(F12, 0x7B) ENTRY(F13, 0x7C) ENTRY(F14, 0x7D) ENTRY(F15, 0x7E) ENTRY(F16, 0x7F)         \
    ENTRY(F17, 0x80) ENTRY(F18, 0x81) ENTRY(F19, 0x82) ENTRY(F20, 0x83) ENTRY(F21, 0x84)         \
    ENTRY(F22, 0x85) ENTRY(F23, 0x86) ENTRY(F24, 0x87) ENTRY(NumLock, 0x90) ENTRY(Scroll, 0x91)  \
    ENTRY(LShift, 0xA0) ENTRY(RShift, 0xA1) ENTRY(LControl, 0xA2) ENTRY(RControl, 0xA3)          \
    ENTRY(LMenu, 0xA4) ENTRY(RMenu, 0xA5) ENTRY(ProcessKey, 0xE5) ENTRY(Attn, 0xF6)              \
    ENTRY(CrSel, 0xF7) ENTRY(ExSel, 0xF8) ENTRY(ErEof, 0xF9) ENTRY(Play, 0xFA) ENTRY(Zoom, 0xFB) \
    ENTRY(NoName, 0xFC) ENTRY(PA1, 0xFD) ENTRY(OEM_Clear, 0xFE)

#define TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, PREFIX, BITS)                                          \
    ENTRY(PREFIX, Cancel, 0x03, BITS) ENTRY(PREFIX, MButton, 0x04, BITS)                         \
    ENTRY(PREFIX, Back, 0x08, BITS) ENTRY(PREFIX, Tab, 0x09, BITS)                               \
    ENTRY(PREFIX, Clear, 0x0C, BITS) ENTRY(PREFIX, Return, 0x0D, BITS)                           \
    ENTRY(PREFIX, Pause, 0x13, BITS) ENTRY(PREFIX, Capital, 0x14, BITS)                          \
    ENTRY(PREFIX, Escape, 0x1B, BITS) ENTRY(PREFIX, Space, 0x20, BITS)                           \
    ENTRY(PREFIX, Prior, 0x21, BITS) ENTRY(PREFIX, Next, 0x22, BITS)                             \
    ENTRY(PREFIX, End, 0x23, BITS) ENTRY(PREFIX, Home, 0x24, BITS)                               \
    ENTRY(PREFIX, Left, 0x25, BITS) ENTRY(PREFIX, Up, 0x26, BITS)                                \
    ENTRY(PREFIX, Right, 0x27, BITS) ENTRY(PREFIX, Down, 0x28, BITS)                             \
    ENTRY(PREFIX, Select, 0x29, BITS) ENTRY(PREFIX, Print, 0x2A, BITS)                           \
    ENTRY(PREFIX, Execute, 0x2B, BITS) ENTRY(PREFIX, Snapshot, 0x2C, BITS)                       \
    ENTRY(PREFIX, Insert, 0x2D, BITS) ENTRY(PREFIX, Delete, 0x2E, BITS)                          \
    ENTRY(PREFIX, Help, 0x2F, BITS) ENTRY(PREFIX, 0, 0x30, BITS) ENTRY(PREFIX, 1, 0x31, BITS)    \
    ENTRY(PREFIX, 2, 0x32, BITS) ENTRY(PREFIX, 3, 0x33, BITS) ENTRY(PREFIX, 4, 0x34, BITS)       \
    ENTRY(PREFIX, 5, 0x35, BITS) ENTRY(PREFIX, 6, 0x36, BITS) ENTRY(PREFIX, 7, 0x37, BITS)       \
    ENTRY(PREFIX, 8, 0x38, BITS) ENTRY(PREFIX, 9, 0x39, BITS) ENTRY(PREFIX, A, 0x41, BITS)       \
    ENTRY(PREFIX, B, 0x42, BITS) ENTRY(PREFIX, C, 0x43, BITS) ENTRY(PREFIX, D, 0x44, BITS)       \
    ENTRY(PREFIX, E, 0x45, BITS) ENTRY(PREFIX, F, 0x46, BITS) ENTRY(PREFIX, G, 0x47, BITS)       \
    ENTRY(PREFIX, H, 0x48, BITS) ENTRY(PREFIX, I, 0x49, BITS) ENTRY(PREFIX, J, 0x4A, BITS)       \
    ENTRY(PREFIX, K, 0x4B, BITS) ENTRY(PREFIX, L, 0x4C, BITS) ENTRY(PREFIX, M, 0x4D, BITS)       \
    ENTRY(PREFIX, N, 0x4E, BITS) ENTRY(PREFIX, O, 0x4F, BITS) ENTRY(PREFIX, P, 0x50, BITS)       \
    ENTRY(PREFIX, Q, 0x51, BITS) ENTRY(PREFIX, R, 0x52, BITS) ENTRY(PREFIX, S, 0x53, BITS)       \
    ENTRY(PREFIX, T, 0x54, BITS) ENTRY(PREFIX, U, 0x55, BITS) ENTRY(PREFIX, V, 0x56, BITS)       \
    ENTRY(PREFIX, W, 0x57, BITS) ENTRY(PREFIX, X, 0x58, BITS) ENTRY(PREFIX, Y, 0x59, BITS)       \
    ENTRY(PREFIX, Z, 0x5A, BITS) ENTRY(PREFIX, Apps, 0x5D, BITS)                                 \
    ENTRY(PREFIX, Numpad0, 0x60, BITS) ENTRY(PREFIX, Numpad1, 0x61, BITS)                        \
    ENTRY(PREFIX, Numpad2, 0x62, BITS) ENTRY(PREFIX, Numpad3, 0x63, BITS)                        \
    ENTRY(PREFIX, Numpad4, 0x64, BITS) ENTRY(PREFIX, Numpad5, 0x65, BITS)                        \
    ENTRY(PREFIX, Numpad6, 0x66, BITS) ENTRY(PREFIX, Numpad7, 0x67, BITS)                        \
    ENTRY(PREFIX, Numpad8, 0x68, BITS) ENTRY(PREFIX, Numpad9, 0x69, BITS)                        \
    ENTRY(PREFIX, Multiply, 0x6A, BITS) ENTRY(PREFIX, Add, 0x6B, BITS)                           \
    ENTRY(PREFIX, Separator, 0x6C, BITS) ENTRY(PREFIX, Subtract, 0x6D, BITS)                     \
    ENTRY(PREFIX, Decimal, 0x6E, BITS) ENTRY(PREFIX, Divide, 0x6F, BITS)                         \
    ENTRY(PREFIX, F1, 0x70, BITS) ENTRY(PREFIX, F2, 0x71, BITS) ENTRY(PREFIX, F3, 0x72, BITS)    \
    ENTRY(PREFIX, F4, 0x73, BITS) ENTRY(PREFIX, F5, 0x74, BITS) ENTRY(PREFIX, F6, 0x75, BITS)    \
    ENTRY(PREFIX, F7, 0x76, BITS) ENTRY(PREFIX, F8, 0x77, BITS) ENTRY(PREFIX, F9, 0x78, BITS)    \
    ENTRY(PREFIX, F10, 0x79, BITS) ENTRY(PREFIX, F11, 0x7A, BITS) ENTRY(PREFIX, F12, 0x7B, BITS) \
    ENTRY(PREFIX, NumLock, 0x90, BITS) ENTRY(PREFIX, Scroll, 0x91, BITS)

#define TESS_EVERY_MODIFIED_VIRTUAL_KEY(ENTRY)             \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Shift_, 0x2000)      \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Ctrl_, 0x4000)       \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Alt_, 0x8000)        \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Shift_Ctrl_, 0x6000) \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Shift_Alt_, 0xA000)  \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Ctrl_Alt_, 0xC000)   \
    TESS_MODIFIED_VIRTUAL_KEYS(ENTRY, Shift_Ctrl_Alt_, 0xE000)

// clang-format on

#define TESS_PLAIN_MEMBER(name, code) vk##name,
#define TESS_MODIFIED_MEMBER(prefix, name, code, bits) vk##prefix##name,
enum TVirtualKeys : std::uint16_t {
    TESS_PLAIN_VIRTUAL_KEYS(TESS_PLAIN_MEMBER) TESS_EVERY_MODIFIED_VIRTUAL_KEY(TESS_MODIFIED_MEMBER)
};
#undef TESS_PLAIN_MEMBER
#undef TESS_MODIFIED_MEMBER

inline constexpr std::uint16_t kVirtShift = 0x2000;
inline constexpr std::uint16_t kVirtCtrl = 0x4000;
inline constexpr std::uint16_t kVirtAlt = 0x8000;

// Each member's shortcut code: the virtual-key code plus 0x2000 for Shift, 0x4000 for Ctrl and
// 0x8000 for Alt (vkSpace 0x20, vkAlt_S 0x8053).
#define TESS_PLAIN_CODE(name, code) std::uint16_t(code),
#define TESS_MODIFIED_CODE(prefix, name, code, bits) std::uint16_t((code) | (bits)),
inline constexpr std::array CArrayVirtCode{TESS_PLAIN_VIRTUAL_KEYS(TESS_PLAIN_CODE)
                                               TESS_EVERY_MODIFIED_VIRTUAL_KEY(TESS_MODIFIED_CODE)};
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
