#pragma once

// The settings window's record of edited values: for every name the value it had when it was
// first registered since the last load (the loaded value), the value a person set now and the
// one before it, and how many names now differ from what was loaded. Registrations made while
// loading never count.
//
//   SettingsRegistry r;
//   r.setLoading(true);
//   r.setParamValue("MARK", core::Variant(std::int64_t(1)));
//   r.setLoading(false);
//   r.setParamValue("MARK", core::Variant(std::int64_t(0)));   // changedCount() == 1
//   r.setParamValue("MARK", core::Variant(1.0));               // back: changedCount() == 0

#include "core/Variant.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tuneup {

// Two registered values are the same: numbers (and Booleans) by value, a text and a number by
// the text's numeric value, two texts exactly; nulls equal only each other.
bool sameSettingValue(const core::Variant& a, const core::Variant& b);

class SettingsRegistry {
public:
    using Handler = std::function<void(const core::Variant& current)>;

    void clear();
    void setLoading(bool loading) { loading_ = loading; }
    bool loading() const { return loading_; }

    // Registers a name (the first time, its loaded value too) or changes its current value.
    void setParamValue(std::string_view name, const core::Variant& value);
    // As setParamValue; `handler` runs after every later change of the current value.
    void setParamValueNotify(std::string_view name, const core::Variant& value, Handler handler);

    // Makes `value` the loaded and the current value of the name (a value just stored): the name
    // no longer counts as changed.
    void resetParamValue(std::string_view name, const core::Variant& value);

    // The current value; 0 for a name never registered.
    core::Variant getParamValue(std::string_view name) const;
    core::Variant loadedValue(std::string_view name) const;
    core::Variant previousValue(std::string_view name) const;
    bool isRegistered(std::string_view name) const;
    bool isParamChanged(std::string_view name) const;
    int changedCount() const { return changedCount_; }
    // Registered names in the order of their first registration.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        core::Variant loaded;
        core::Variant previous;
        core::Variant current;
        Handler handler;
        bool counted = false;
    };
    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const;
    void change(Entry& entry, const core::Variant& value, bool handlerChanged);

    std::vector<Entry> entries_;
    int changedCount_ = 0;
    bool loading_ = false;
};

}  // namespace tuneup
