/*
 * Keeps an ordered list of named values and tracks which ones differ from their loaded baseline.
 * Both setters append an unknown name with loaded, previous and current all equal, and pass a
 * known one to change(), which runs the handler and updates the count. resetParamValue moves the
 * baseline itself. The counted flag of an entry records whether it is included in changedCount_,
 * so the two must be updated together.
 */
#include "SettingsRegistry.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <cstdint>
#include <optional>

namespace tuneup {

namespace {

std::optional<double> numberOf(const core::Variant& v) {
    if (v.isNumeric()) return v.toDouble();
    // A Boolean counts as 1 or 0, so true equals both the number 1 and the text "1".
    if (v.type() == core::VariantType::Boolean) return v.toBool() ? 1.0 : 0.0;
    if (v.type() == core::VariantType::Text)
        return core::TryStrToFloat(core::trim(v.toString()), core::FormatSettings::enUS());
    return std::nullopt;
}

}  // namespace

bool sameSettingValue(const core::Variant& a, const core::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const bool aText = a.type() == core::VariantType::Text;
    const bool bText = b.type() == core::VariantType::Text;
    // Two texts never reach the numeric comparison: "1.5" and "1.50" differ, though each equals
    // the number 1.5.
    if (aText && bText) return a.toString() == b.toString();
    std::optional<double> x = numberOf(a), y = numberOf(b);
    if (x && y) return *x == *y;
    return a.toString() == b.toString();
}

void SettingsRegistry::clear() {
    // Handlers go with their entries, while loading_ keeps its state.
    entries_.clear();
    changedCount_ = 0;
}

SettingsRegistry::Entry* SettingsRegistry::find(std::string_view name) {
    for (Entry& e : entries_)
        if (core::sameText(e.name, name)) return &e;
    return nullptr;
}

const SettingsRegistry::Entry* SettingsRegistry::find(std::string_view name) const {
    return const_cast<SettingsRegistry*>(this)->find(name);
}

void SettingsRegistry::setParamValue(std::string_view name, const core::Variant& value) {
    if (Entry* e = find(name)) {
        change(*e, value, false);
        return;
    }
    entries_.push_back({std::string(name), value, value, value, {}, false});
}

void SettingsRegistry::setParamValueNotify(std::string_view name, const core::Variant& value,
                                           Handler handler) {
    if (Entry* e = find(name)) {
        // Two std::function targets cannot be compared, so only presence is: a non-empty handler
        // does not replace another non-empty one.
        const bool handlerChanged = static_cast<bool>(handler) != static_cast<bool>(e->handler);
        if (handlerChanged) e->handler = std::move(handler);
        change(*e, value, handlerChanged);
        return;
    }
    entries_.push_back({std::string(name), value, value, value, std::move(handler), false});
}

void SettingsRegistry::resetParamValue(std::string_view name, const core::Variant& value) {
    Entry* e = find(name);
    if (!e) return setParamValue(name, value);
    // Uncount before moving the baseline, or changedCount_ would keep including this name.
    if (e->counted) --changedCount_;
    e->counted = false;
    e->loaded = value;
    if (sameSettingValue(e->current, value)) return;
    e->previous = e->current;
    e->current = value;
    if (e->handler) e->handler(e->current);
}

void SettingsRegistry::change(Entry& e, const core::Variant& value, bool handlerChanged) {
    const core::Variant old = e.current;
    const bool differs = !sameSettingValue(value, old);
    if (differs || handlerChanged) {
        e.current = value;
        // A newly attached handler runs here even when the value is the same.
        if (e.handler) e.handler(e.current);
    }
    if (!differs) return;
    e.previous = old;
    // A change made while loading never counts; any other counts while the value differs from
    // the loaded one, so a value set twice during a load and then edited back counts nothing.
    if (loading_) return;
    const bool counted = !sameSettingValue(e.loaded, value);
    // The count moves only when the flag flips: with 1 loaded, setting 0 adds one, 2 adds nothing,
    // and 1 again subtracts one.
    if (counted != e.counted) changedCount_ += counted ? 1 : -1;
    e.counted = counted;
}

core::Variant SettingsRegistry::getParamValue(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->current : core::Variant(std::int64_t(0));
}

core::Variant SettingsRegistry::loadedValue(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->loaded : core::Variant(std::int64_t(0));
}

core::Variant SettingsRegistry::previousValue(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->previous : core::Variant(std::int64_t(0));
}

bool SettingsRegistry::isRegistered(std::string_view name) const {
    return find(name) != nullptr;
}

bool SettingsRegistry::isParamChanged(std::string_view name) const {
    const Entry* e = find(name);
    // Compares values rather than reading counted, so a name set to two different values during a
    // load reports true yet is not counted.
    return e && !sameSettingValue(e->loaded, e->current);
}

std::vector<std::string> SettingsRegistry::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace tuneup
