/*
 * Builds one ParamControl per call, setting the fields its kind uses and leaving the others at
 * their defaults. The short forms fill the struct by position, so a field moved or inserted among
 * the first seven of ParamControl changes what they mean. Names, formats and setting names are
 * kept as bare pointers, so the strings must outlive the table, as literals do.
 */
#include "framework/ParamTable.h"

namespace framework::param {

using K = ParamControl::Kind;

ParamControl check(const char* name, Caption caption, bool checked) {
    return {K::Check, name, std::move(caption), checked ? 1 : 0};
}
ParamControl choice(const char* name, Caption caption, std::vector<Caption> items, int chosen) {
    return {K::Choice, name, std::move(caption), chosen, std::move(items)};
}
ParamControl combo(const char* name, Caption caption, std::vector<Caption> items, int chosen) {
    return {K::Combo, name, std::move(caption), chosen, std::move(items)};
}
ParamControl text(const char* name, Caption caption, int limit, const char* rememberAs) {
    return {K::Text, name, std::move(caption), 0, {}, limit, rememberAs};
}
ParamControl memo(const char* name, Caption caption, int limit) {
    return {K::Memo, name, std::move(caption), 0, {}, limit};
}
ParamControl number(const char* name, Caption caption, int maximum, int value) {
    return {K::Number, name, std::move(caption), value, {}, maximum};
}
ParamControl decimal(const char* name, Caption caption, int maximum, int decimals, int value) {
    ParamControl c{K::Float, name, std::move(caption), value, {}, maximum};
    // Set by name, because fields without an argument here lie between limit and decimals. A
    // maximum of 100, decimals 2 and value 5 give a range of 0 to 100 that starts at 5.
    c.decimals = decimals;
    return c;
}
ParamControl date(const char* name, Caption caption, const char* format) {
    ParamControl c{K::Date, name, std::move(caption)};
    c.format = format;
    return c;
}
ParamControl period(const char* name, Caption caption) {
    return {K::Period, name, std::move(caption)};
}
ParamControl picker(const char* name, Caption caption, int kind) {
    ParamControl c{K::Picker, name, std::move(caption)};
    c.picker = kind;
    return c;
}
ParamControl label(const char* name, Caption caption) {
    return {K::Label, name, std::move(caption)};
}
ParamControl button(const char* name, Caption caption) {
    return {K::Button, name, std::move(caption)};
}
ParamControl group(const char* name, Caption caption) {
    return {K::Group, name, std::move(caption)};
}
ParamControl end() {
    // The empty name is never looked up, as build() files no entry for End.
    return {K::End, "", {}};
}

}  // namespace framework::param
