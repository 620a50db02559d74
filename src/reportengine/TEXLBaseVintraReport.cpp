/*
 * Composes report captions from a table of settings and reads the main currency and the decimals
 * they and the number formats rely on. InitDataModule points the parameter package object at the
 * schema and reads from it; InitResFields then sets the default caption groups, which AddResGroups
 * and SetResGroups change later. Both go by resGroups_, the groups now on, pick settings through
 * forEachCaption and make each text with composeCaption. The currency enters a caption when it is
 * composed, so MainCurrency must be read before captions are set.
 */
#include "reportengine/TEXLBaseVintraReport.h"

#include "reportengine/EXLReportProc.h"

#include "textbank/ComLanguages.h"
#include "textbank/TextCatalogue.h"

#include "db/Session.h"
#include "db/StoredProc.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QString>

#include <set>
#include <string_view>

namespace reportengine {

namespace {

// One caption setting: the key, its group (-1: every call), the option bits it needs (any of
// them, or all when allOptions) and its text as parts joined by "|" (see CaptionTable.inc).
struct CaptionSetting {
    int group;
    const char* key;
    std::uint32_t options;
    bool allOptions;
    const char* text;
};

// Each CAPTION entry of the included table becomes one element, so the table's order is the
// array's. That order is the one captions are set in, and it decides which entry a search finds
// when a key occurs more than once.
const CaptionSetting kCaptions[] = {
#define CAPTION(group, key, options, allOptions, text) {group, key, options, allOptions, text},
#include "reportengine/CaptionTable.inc"
#undef CAPTION
};

// A report text of the table's older misspellings ("rrst", "rrsts", "rrsttr" for "rrstr") is
// found under its "rrstr" name.
std::string spelled(std::string_view name) {
    if (textbank::TextCatalogue::findByName(name) || !name.starts_with("rrst") ||
        name.starts_with("rrstr"))
        return std::string(name);
    // Longer spellings are tried first because "rrst" begins them all: "rrsttrClient" must become
    // "rrstrClient", but cutting only "rrst" would give "rrstrtrClient".
    for (std::string_view old : {"rrsttr", "rrsts", "rrst"})
        if (name.starts_with(old)) return "rrstr" + std::string(name.substr(old.size()));
    return std::string(name);
}

// An unknown name gives an empty text rather than an error; composeCaption reports it through
// `missing`.
std::string namedText(std::string_view name) {
    const textbank::NamedText* named = textbank::TextCatalogue::findByName(spelled(name));
    return named ? textbank::text(*named) : std::string();
}

// Goes through QString so that letters outside ASCII, such as Cyrillic, are lowered too.
std::string lower(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// The caption of a text of parts; `missing` (when given) is set when a named part has no text.
std::string composeCaption(const char* text, const std::string& mainCurrency, int depth = 0,
                           bool* missing = nullptr) {
    std::string result;
    const auto named = [&](const std::string& found) {
        if (found.empty() && missing) *missing = true;
        return found;
    };
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view part = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        // The first character of a part is its kind, the second is skipped and the value starts at
        // the third. A part therefore needs at least two characters, as substr(2) throws on a
        // shorter one. With the currency "USD", the parts "q:Sum, " and "c:" give "Sum, USD".
        const char kind = part[0];
        const std::string value(part.substr(2));
        switch (kind) {
            case 'p': {
                std::string found;
                // The first prefix whose name the catalogue knows ends the search, even if the
                // text found is empty; `missing` is then set just as when no prefix fits.
                for (const char* prefix : {"rrstr", "rstr", "rrstr_", "rstr_"}) {
                    if (textbank::TextCatalogue::findByName(prefix + value)) {
                        found = namedText(prefix + value);
                        break;
                    }
                }
                result += named(found);
                break;
            }
            case 'n':
                result += named(namedText(value));
                break;
            case 'l':
                result += lower(named(namedText(value)));
                break;
            case 'q':
                result += value;
                break;
            case 'c':
                result += mainCurrency;
                break;
            case 'k':
                // A caption may include another by its key, but only one level deep. A key part
                // met inside an included caption adds nothing, so entries that name each other
                // cannot recurse without end.
                if (depth > 0) break;
                for (const CaptionSetting& s : kCaptions)
                    if (value == s.key) {
                        result += composeCaption(s.text, mainCurrency, depth + 1, missing);
                        break;
                    }
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace

TEXLBaseVintraReport::TEXLBaseVintraReport(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* listDataSet)
    : TEXLBaseJXComReportDM(owner, session, std::move(schema), listDataSet) {}

int TEXLBaseVintraReport::CaptionSettingCount() {
    return int(std::size(kCaptions));
}

int TEXLBaseVintraReport::CaptionKeyCount() {
    std::set<std::string_view> keys;
    for (const CaptionSetting& s : kCaptions) keys.insert(s.key);
    return int(keys.size());
}

bool TEXLBaseVintraReport::hasParamPack() {
    // The schema's dictionary says whether the parameter package is there.
    db::StoredProc request(Session(), nullptr, "REQUEST");
    request.setProcName(db::setShemaName("xxx.REQUEST", Schema()));
    request.prepare();
    request.param("PTYPE").value = core::Variant("OBJECT");
    request.param("PVAL_1").value = core::Variant("PACKAGE");
    request.param("PVAL_2").value = core::Variant("PARAM_PACK");
    request.execute();
    const core::Variant answer = request.param("RESULT").value;
    // A null answer counts as no package, the same as any text other than "1".
    return !answer.isNull() && answer.toString() == "1";
}

void TEXLBaseVintraReport::InitDataModule() {
    TEXLBaseJXComReportDM::InitDataModule();
    if (hasParamPack()) {
        // Must come before the digits are read: it sets the package and session on the PARAM_PACK
        // object that digits() queries.
        ReadMainCurrency("PARAM_PACK");
        AmountDigits = GetAmountDigits();
        CurrencyDigits = GetCurrencyDigits();
        CostDigits = GetCostDigits();
    } else {
        ReadMainCurrency("PC_PARAM_PACK");
    }
}

void TEXLBaseVintraReport::ReadMainCurrency(const std::string& packName) {
    PARAM_PACK().setPackageName(Schema() + "." + packName);
    PARAM_PACK().setSession(Session());
    try {
        MainCurrency = PARAM_PACK().execFunc("GET_MAIN_MES").toString();
    } catch (const std::exception&) {
        // The older package answers when the newer one cannot; without either, roubles.
        if (packName != "PC_PARAM_PACK") {
            // Recurses only once, since the nested call carries the name that the test above
            // excludes. It also leaves the PARAM_PACK object set to the older package.
            ReadMainCurrency("PC_PARAM_PACK");
            return;
        }
        MainCurrency = "руб";
    }
}

// Two decimals stand in for a variable that is null or cannot be read, so a failed query does not
// stop the report from starting.
int TEXLBaseVintraReport::digits(const char* variable) {
    try {
        const core::Variant value = PARAM_PACK().variable(variable);
        return value.isNull() ? 2 : int(value.toInt64());
    } catch (const std::exception&) {
        return 2;
    }
}

void TEXLBaseVintraReport::InitResFields() {
    TEXLBaseJXComReportDM::InitResFields();
    AddResGroups(kDefaultGroups, true);
}

namespace {

// The settings that a call for `groups` handles while the set of groups is `resGroups`.
template <typename Handle>
void forEachCaption(std::uint32_t groups, std::uint32_t resGroups, Handle handle) {
    // The group is tested against the groups of this call, the options against all the groups that
    // are on. With options 0x300 and only 0x100 on, a setting is handled if one bit is enough and
    // skipped if allOptions is set.
    for (const CaptionSetting& s : kCaptions) {
        if (s.group >= 0 && !(groups & (1u << s.group))) continue;
        if (s.options) {
            const std::uint32_t present = resGroups & s.options;
            if (s.allOptions ? present != s.options : present == 0) continue;
        }
        handle(s);
    }
}

}  // namespace

void TEXLBaseVintraReport::AddResGroups(std::uint32_t groups, bool set) {
    // Updated before the settings are walked, so groups switched on by this call already count as
    // options.
    resGroups_ = set ? (resGroups_ | groups) : (resGroups_ & ~groups);
    forEachCaption(groups, resGroups_, [&](const CaptionSetting& s) {
        if (set)
            SetResValue(s.key, composeCaption(s.text, MainCurrency));
        else
            RemoveResValue(s.key);
    });
}

std::vector<std::pair<std::string, std::string>> TEXLBaseVintraReport::CaptionTexts(
    std::uint32_t groups, const std::string& mainCurrency) {
    std::vector<std::pair<std::string, std::string>> texts;
    forEachCaption(groups, groups, [&](const CaptionSetting& s) {
        texts.emplace_back(s.key, composeCaption(s.text, mainCurrency));
    });
    return texts;
}

std::vector<std::string> TEXLBaseVintraReport::EmptyCaptions(std::uint32_t groups) {
    std::vector<std::string> empty;
    // Does not use forEachCaption, because options are to be ignored here. The currency passed is
    // arbitrary: currency parts never set `missing`.
    for (const CaptionSetting& s : kCaptions) {
        if (s.group >= 0 && !(groups & (1u << s.group))) continue;
        bool missing = false;
        composeCaption(s.text, "RUB", 0, &missing);
        if (missing) empty.push_back(std::to_string(s.group) + ":" + s.key);
    }
    return empty;
}

void TEXLBaseVintraReport::SetResGroups(std::uint32_t groups, std::uint32_t alsoRemove) {
    // The mask limits the automatic removal to bits 0 to 27; higher bits go only through
    // alsoRemove. With 0x4003 on and 0x0005 wanted, 0x4002 is removed and 0x0005 remains in the
    // end.
    const std::uint32_t remove = alsoRemove | (resGroups_ & ~groups & 0x0FFFFFFFu);
    // Removal comes first because it also takes out the settings of group -1 and keys that a
    // wanted group may share. The call that follows sets those again.
    if (remove) AddResGroups(remove, false);
    AddResGroups(groups, true);
}

// Looks at the group and key alone, whatever options the setting has and whether or not its group
// is on.
std::string TEXLBaseVintraReport::CaptionText(int group, const std::string& key) const {
    for (const CaptionSetting& s : kCaptions)
        if (s.group == group && key == s.key) return composeCaption(s.text, MainCurrency);
    return {};
}

data::Field* TEXLBaseVintraReport::GetResFieldObject(TEXLReportField& variable) {
    const std::string prefix = ResPrefix + FmtPrefix();
    // FieldName must begin with the prefix; substr throws if the name is shorter than it.
    const std::string rest = variable.FieldName.substr(prefix.size());
    if (data::DataSet* dataSet = EXLReport()->DataSet) {
        // Only the text up to the first underscore is cut: "Total_Client" leaves "Client", which
        // is then looked for as Client_FullName, Client_Name, Client_Caption and Client, in that
        // order.
        const std::size_t underscore = rest.find('_');
        const std::string base =
            underscore == std::string::npos ? rest : rest.substr(underscore + 1);
        for (const std::string& name :
             {base + "_FullName", base + "_Name", base + "_Caption", base})
            if (data::Field* field = dataSet->findField(name)) return field;
    }
    // No field: the plain caption of the same key stands in (resfmtTotal_Client takes
    // resTotal_Client), unformatted.
    if (const TEXLReportField* plain = EXLReport()->Dictionary().FindField(ResPrefix + rest))
        variable.ValueAsString = plain->ValueAsString;
    return nullptr;
}

// Count 3, step 2, row1 10 and column1 "C" format C10, C12 and C14. With column2 "E" and row2 10
// each step covers C to E of its row.
void TEXLBaseVintraReport::SetNumberFormatRows(int count, int step, int row1,
                                               const std::string& column1, int kind, int row2,
                                               const std::string& column2) {
    for (int i = 0; i < count; ++i)
        SetNumberFormat(column1 + std::to_string(row1 + i * step),
                        column2.empty() ? std::string() : column2 + std::to_string(row2 + i * step),
                        kind);
}

std::string TEXLBaseVintraReport::GetFloatFormat(int kind) const {
    // Kinds outside 1 to 3 get two decimals here, where SetNumberFormat uses General. At least one
    // decimal is kept.
    int n = 2;
    if (kind == 1)
        n = AmountDigits;
    else if (kind == 2)
        n = CurrencyDigits;
    else if (kind == 3)
        n = CostDigits;
    return "0,." + std::string(std::size_t(std::max(n, 1)), '0');
}

// "F", 3 and 2 give "F3;F4"; a count of zero or less gives an empty list.
std::string TEXLBaseVintraReport::MakeFieldList(const std::string& prefix, int start, int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (i) list += ";";
        list += prefix + std::to_string(start + i);
    }
    return list;
}

}  // namespace reportengine
