/*
 * Translates between the members of TVirtualKeys, Qt key combinations and key presses. A member is
 * an index into CArrayVirtCode, whose 16-bit codes hold the virtual key in the low byte and the
 * modifiers in the top three bits. qtKeyOf() is the one mapping from virtual keys to Qt keys; the
 * forward lookup calls it once, and the reverse lookup searches through it, so both directions
 * agree. Matching a key press builds on the forward lookup.
 */
#include "widgets/TVirtualKeys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace widgets {
namespace {

// One exception to the computed ranges in qtKeyOf(); keypad marks keys that Qt reports with
// KeypadModifier, which tells the keypad's plus from the main one.
struct KeyPair {
    std::uint8_t vk;
    Qt::Key key;
    bool keypad;
};

// Virtual-key codes whose Qt key differs from the code itself (letters, digits and Space agree).
constexpr KeyPair kKeys[] = {
    {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},
    {0x0C, Qt::Key_Clear, false},     {0x0D, Qt::Key_Return, false},
    {0x10, Qt::Key_Shift, false},     {0x11, Qt::Key_Control, false},
    {0x12, Qt::Key_Alt, false},       {0x13, Qt::Key_Pause, false},
    {0x14, Qt::Key_CapsLock, false},  {0x1B, Qt::Key_Escape, false},
    {0x21, Qt::Key_PageUp, false},    {0x22, Qt::Key_PageDown, false},
    {0x23, Qt::Key_End, false},       {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},      {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},     {0x28, Qt::Key_Down, false},
    {0x29, Qt::Key_Select, false},    {0x2B, Qt::Key_Execute, false},
    {0x2C, Qt::Key_Print, false},     {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},    {0x2F, Qt::Key_Help, false},
    {0x5D, Qt::Key_Menu, false},      {0x6A, Qt::Key_Asterisk, true},
    {0x6B, Qt::Key_Plus, true},       {0x6D, Qt::Key_Minus, true},
    {0x6E, Qt::Key_Period, true},     {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},   {0x91, Qt::Key_ScrollLock, false},
};

// The bits are tested independently, so 0xA041 gives Shift and Alt.
Qt::KeyboardModifiers modifiersOf(std::uint16_t code) {
    Qt::KeyboardModifiers m;
    if (code & kVirtShift) m |= Qt::ShiftModifier;
    if (code & kVirtCtrl) m |= Qt::ControlModifier;
    if (code & kVirtAlt) m |= Qt::AltModifier;
    return m;
}

// The Qt key of a virtual-key code and whether it lies on the keypad.
std::optional<std::pair<Qt::Key, bool>> qtKeyOf(std::uint8_t vk) {
    // Qt numbers Space, the digits and the capital letters by their character codes, which equal
    // these virtual-key codes.
    if (vk == 0x20 || (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return std::pair{Qt::Key(vk), false};
    // 0x65 becomes Key_5 on the keypad; only the flag separates it from 0x35, the main-row 5.
    if (vk >= 0x60 && vk <= 0x69) return std::pair{Qt::Key(Qt::Key_0 + vk - 0x60), true};
    // Qt's function keys are consecutive, so 0x7B is Key_F1 + 11, which is F12.
    if (vk >= 0x70 && vk <= 0x87) return std::pair{Qt::Key(Qt::Key_F1 + vk - 0x70), false};
    for (const KeyPair& p : kKeys)
        if (p.vk == vk) return std::pair{p.key, p.keypad};
    return std::nullopt;
}

std::optional<QKeyCombination> shortCutOfCode(std::uint16_t code) {
    // The mask drops the modifier bits: 0x8053 leaves 0x53, the S key, and modifiersOf() then adds
    // Alt.
    const auto key = qtKeyOf(std::uint8_t(code & 0xFF));
    if (!key) return std::nullopt;
    Qt::KeyboardModifiers m = modifiersOf(code);
    if (key->second) m |= Qt::KeypadModifier;
    return QKeyCombination(m, key->first);
}

// The enum and the code array are expanded from the same key list, so a member's value is its
// position in the array; a change to the list must update this count.
static_assert(CArrayVirtCode.size() == 781, "137 plain keys and seven groups of 92");

}  // namespace

std::optional<QKeyCombination> virtualKeyShortCut(TVirtualKeys key) {
    // The enum's underlying type can hold values past the last member, which must not index the
    // array.
    if (std::size_t(key) >= CArrayVirtCode.size()) return std::nullopt;
    return shortCutOfCode(CArrayVirtCode[key]);
}

std::optional<TVirtualKeys> virtualKeyOf(QKeyCombination shortCut) {
    const bool keypad = shortCut.keyboardModifiers() & Qt::KeypadModifier;
    for (int vk = 1; vk <= 0xFE; ++vk) {
        const auto key = qtKeyOf(std::uint8_t(vk));
        // No two virtual keys share both a Qt key and a keypad flag, so the first hit is the only
        // one.
        if (!key || key->first != shortCut.key() || key->second != keypad) continue;
        std::uint16_t code = std::uint16_t(vk);
        const Qt::KeyboardModifiers m = shortCut.keyboardModifiers();
        if (m & Qt::ShiftModifier) code |= kVirtShift;
        if (m & Qt::ControlModifier) code |= kVirtCtrl;
        if (m & Qt::AltModifier) code |= kVirtAlt;
        const auto* at = std::find(CArrayVirtCode.begin(), CArrayVirtCode.end(), code);
        // Some keys exist only without modifiers: Shift+F13 makes 0x207C, which is not in the
        // array. Modifiers other than Shift, Ctrl and Alt, such as Meta, do not enter the code.
        if (at == CArrayVirtCode.end()) return std::nullopt;
        return TVirtualKeys(at - CArrayVirtCode.begin());
    }
    return std::nullopt;
}

bool virtualKeyMatches(TVirtualKeys member, int key, Qt::KeyboardModifiers modifiers) {
    const auto combination = virtualKeyShortCut(member);
    // Members without a Qt key, such as the mouse buttons, match no press.
    if (!combination || int(combination->key()) != key) return false;
    // A keypad key is its own key; a main-keyboard key matches only off the keypad.
    const bool keypad = combination->keyboardModifiers() & Qt::KeypadModifier;
    if (keypad != bool(modifiers & Qt::KeypadModifier)) return false;
    // The three modifiers must agree exactly, so vkA does not match Shift+A, while Meta held down
    // makes no difference.
    return (modifiers & kShiftKeys) == (combination->keyboardModifiers() & kShiftKeys);
}

}  // namespace widgets
