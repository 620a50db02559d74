#pragma once

// The client reports of one procedure call per client: card activity (row 50), balances and
// the last notice (51), card counts (55), temporary credits (56) and cards not served (58), on
// the module's base of client reports.

#include "reportengine/TEXLBaseAmountRep.h"
#include "reportengine/TEXLReport.h"

#include "db/RowSet.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace clientbook {

// The module's client reports: its workbook AmountReport_OC.xlsx beside the module, Russian
// number and date forms whatever the workstation's, the report's sheet and work procedure.
class TEXLAmountReport : public reportengine::TEXLBaseAmountRep {
public:
    std::string GetTemplateFolder() override;
    // The report's own procedure, whatever other procedures it calls.
    db::Component* GetWorkQuery() override { return &proc_; }

protected:
    TEXLAmountReport(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder, const char* sheet, const char* procedure);
    void InitDataModule() override;

    void addFields(std::initializer_list<data::FieldDef> defs);
    void addFields(const std::vector<data::FieldDef>& defs);
    // The work procedure's cursor of that name.
    const db::RowSet& cursor(const char* name) { return proc_.cursor(name); }
    // The item's caption ("[id] name") and id.
    static core::Variant captionOf(core::TDBItem* item);
    static core::Variant idOf(core::TDBItem* item);

    reportengine::TEXLReport exlrptMain;
    db::StoredProc proc_;

private:
    std::string moduleFolder_;
    std::string sheet_;
};

// Items past the `places`-th go into the last place: their names joined, each followed by
// `separator` (the last place's own name too), their figures `p` added.
template <class Item>
std::vector<Item> foldedInto(std::vector<Item> items, int places, const char* separator) {
    if (items.size() <= std::size_t(places)) return items;
    Item& last = items[std::size_t(places) - 1];
    last.name += separator;
    for (std::size_t i = std::size_t(places); i < items.size(); ++i) {
        last.name += items[i].name + separator;
        for (std::size_t k = 0; k < last.p.size(); ++k) last.p[k] += items[i].p[k];
    }
    items.resize(std::size_t(places));
    return items;
}

// A cursor's figure, 0 when null.
inline double numberOrZero(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The first row's text in `column`; empty when the cursor has no row or no such column.
inline std::string firstRowText(const db::RowSet& rows, const char* column) {
    return rows.empty() || !rows.hasColumn(column) ? std::string()
                                                   : rows.value(0, column).toString();
}

// The caption groups numbered (bit n for group n) as one mask.
inline std::uint32_t captionGroups(std::initializer_list<int> numbers) {
    std::uint32_t bits = 0;
    for (int n : numbers) bits |= 1u << n;
    return bits;
}

// Clears a marker column of the built sheet (contents, formats and merges).
void clearColumn(sheet::Worksheet& report, const char* column);

// The client's money (service 1), its account and cards together, at `moment`:
// BALANCEPACK.BALANCE_OF_CLIENT (set up on `balance`) over that instant.
core::Variant clientMoneyAt(db::StoredProc& balance, const core::Variant& client,
                            const core::Variant& who, core::DateTime moment);
// The same over a period: the named figure of the routine (P_AMOUNT_ON_BEGIN ...), of `service`.
core::Variant clientMoneyOver(db::StoredProc& balance, const core::Variant& client,
                              const core::Variant& who, core::DateTime begin, core::DateTime end,
                              const char* figure,
                              const core::Variant& service = core::Variant(1.0));

// The unit switch of a line: its service in the marker column `unit` ("1", money) gives the
// cells `from`..`to` of the report row the cost format, any other service the amount format; in
// MasterData rows, and in group footers too when `footers` is set.
void unitSwitch(TEXLAmountReport& dm, reportengine::TEXLReport& report, const char* unit,
                const char* from, const char* to, bool footers = false);

// 50 "Активность карт, выданных за период": the cards issued in the period, active or not.
class TEXLAmountCardActivity : public TEXLAmountReport {
public:
    TEXLAmountCardActivity(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

protected:
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void AfterQuery(core::TDBItem* item) override;
};

// 51 "Остатки и последнее оповещение клиента": balances and the last notice at a moment.
class TEXLAmountBalLastNotice : public TEXLAmountReport {
public:
    TEXLAmountBalLastNotice(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);
    core::DateTime NoticeDate;

protected:
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

// 55 "Количество карт клиента": six card counts per client, numbered over the clients shown.
class TEXLAmountCardClient : public TEXLAmountReport {
public:
    TEXLAmountCardClient(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;

private:
    int number_ = 1;
};

// 56 "Временные кредиты": the client's current temporary credits.
class TEXLTemporaryCredits : public TEXLAmountReport {
public:
    TEXLTemporaryCredits(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);
    void PrepareReport() override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 58 "Не обслуживавшиеся карты": cards issued before a date and not served since another,
// by card group, client and state.
class TEXLAmountCardService : public TEXLAmountReport {
public:
    TEXLAmountCardService(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
    core::DateTime NotServedSince;
    core::DateTime DistributedBefore;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
};

}  // namespace clientbook
