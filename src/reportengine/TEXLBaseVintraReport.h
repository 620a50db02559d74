#pragma once

#include "reportengine/TEXLBaseJXComReportDM.h"
#include "reportengine/reportengine_export.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace reportengine {

// The list-driven report on the product's schema: it learns whether the schema has the
// parameter package PARAM_PACK, reads the main currency and the decimals of amounts, currency
// values and costs, and sets the caption groups of the dictionary ("res" + key, in the user's
// report language; groups 0, 1 and 14 by default). "resfmt" captions get the dataset field that
// fills their "%s".
class REPORTENGINE_EXPORT TEXLBaseVintraReport : public TEXLBaseJXComReportDM {
public:
    // Caption groups 0 to 27 as bits; bits 8, 9 and 10 also switch on option keys of other groups.
    static constexpr std::uint32_t kDefaultGroups = 0x4003;
    using ResProc = void (TEXLBaseVintraReport::*)(const std::string& key, const std::string& text);

    void InitDataModule() override;
    void InitResFields() override;
    data::Field* GetResFieldObject(TEXLReportField& variable) override;

    void ReadMainCurrency(const std::string& packName);
    int GetAmountDigits() { return digits("DIGITS_AFTER_POINT_AMOUNT"); }
    int GetCurrencyDigits() { return digits("DIGITS_AFTER_POINT_CURRENCY"); }
    int GetCostDigits() { return digits("DIGITS_AFTER_POINT_COST"); }
    // Sets (set true) or removes the caption values of the groups, in the groups' fixed order.
    void AddResGroups(std::uint32_t groups, bool set);
    // Removes the groups no longer wanted (and alsoRemove), then sets `groups`.
    void SetResGroups(std::uint32_t groups, std::uint32_t alsoRemove);
    void RemoveResValue(const std::string& name) { DeleteResValue(name); }
    std::uint32_t ResGroups() const { return resGroups_; }
    void SetNumberFormatRows(int count, int step, int row1, const std::string& column1, int kind,
                             int row2, const std::string& column2);
    std::string GetFloatFormat(int kind) const;
    static std::string MakeFieldList(const std::string& prefix, int start, int n);

    // The caption text of a key as the group table composes it (empty for an unknown key).
    std::string CaptionText(int group, const std::string& key) const;
    // The table behind the groups: its settings and distinct keys.
    static int CaptionSettingCount();
    static int CaptionKeyCount();
    // The keys and texts that setting `groups` (on no other groups) gives, in the order set.
    static std::vector<std::pair<std::string, std::string>> CaptionTexts(
        std::uint32_t groups, const std::string& mainCurrency);
    // The settings of `groups` (every option included; -1 settings always) whose text, or a
    // named part of it, is empty in the report language: "group:key" each.
    static std::vector<std::string> EmptyCaptions(std::uint32_t groups);

protected:
    TEXLBaseVintraReport(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* listDataSet);

private:
    int digits(const char* variable);
    bool hasParamPack();

    std::uint32_t resGroups_ = 0;
};

}  // namespace reportengine
