#pragma once

// The terminal reports: one item per terminal of the window's report source, the report's
// routine of JRW_PACK called for it, the rows gathered into the report's own table DS, which
// fills the report's sheet of the module's workbook TerminalsReport_OC.xlsx.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <array>
#include <initializer_list>
#include <string>

namespace core {
class TDBItem;
}

namespace cashpickup {

// What every terminal report is made with.
struct ReportArgs {
    db::Session* session;
    std::string schema;
    data::DataSet* list;
    std::string moduleFolder;
};

// A column of a report's table DS.
struct DsField {
    const char* name;
    data::FieldType type = data::FieldType::Float;
    int size = 0;
};

// The terminal item's key: 0 NUM_TERMINAL, 1 ID_EMITENT, 2 ID_FILIAL, 3 ID_POS, 4 NAME,
// 5 PHONE as the report shows it, 6 the last collection, 7 the installation date, 8 POS_NAME,
// 9 POS_ADDRESS; its name FULLNAME.
enum TerminalKey {
    kNumTerminal,
    kEmitent,
    kFilial,
    kPos,
    kName,
    kPhone,
    kLastCollection,
    kInstalled,
    kPosName,
    kPosAddress
};

class TEXLBaseRep_Terminals : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    std::string GetTemplateFolder() override;

    data::MemTable& DS() { return ds_; }
    reportengine::TEXLReport& ExlRep() { return exlRep_; }
    // The routine's calls so far (each call of the routine for an item or a day).
    int Calls() const { return calls_; }

protected:
    TEXLBaseRep_Terminals(QObject* owner, const ReportArgs& args, const char* sheet,
                          const char* routine, std::initializer_list<DsField> fields);

    // Closes the routine and sets the period and the terminal (PDATEOFSTART, PDATEOFEND,
    // PID_TERMINAL, PID_EMITENT) where it has them.
    virtual void SetProcParams(const core::TDBItem& item);
    virtual void FillDS(const core::TDBItem& item) = 0;
    // The telephone as the report shows it.
    virtual std::string phoneText(const std::string& phone) const { return phone; }

    db::StoredProc& proc() { return proc_; }
    // Runs the routine once.
    void call();

private:
    std::string moduleFolder_;
    data::MemTable ds_;
    reportengine::TEXLReport exlRep_;
    db::StoredProc proc_;
    int calls_ = 0;
};

// "Инкассация терминалов": every collection session of the marked terminals in the period,
// grouped by POS (optionally) and terminal; sessions that brought transactions highlighted.
class TEXLRepTerminals_InkasList : public TEXLBaseRep_Terminals {
public:
    TEXLRepTerminals_InkasList(QObject* owner, const ReportArgs& args);

    bool Detail = false;
    int IncassKind = 0;  // 0 all, 1 successful, 2 unsuccessful
    bool ShowStatusDesc = true;
    bool ShowDuration = true;
    bool GroupByPOS = true;

    void InitResFields() override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& sheet,
                             int rowCount, int colCount) override;

protected:
    void SetProcParams(const core::TDBItem& item) override;
    void FillDS(const core::TDBItem& item) override;
    std::string phoneText(const std::string& phone) const override;
};

// "Инкассация терминалов за неделю": each marked terminal's result on each of seven days from
// the start date, every day cell looking like the legend entry of its result.
class TEXLTerminalsInkasOfWeek : public TEXLBaseRep_Terminals {
public:
    TEXLTerminalsInkasOfWeek(QObject* owner, const ReportArgs& args);

    // The week: the date part of `date` and the six days after it.
    void SetStartDate(core::DateTime date);
    core::DateTime DateBegin() const { return days_[0]; }
    int POSView = 1;  // when not grouped: 0 POS as heading, 1 POS name, 2 POS number
    bool GroupByPOS = true;

    void InitResFields() override;
    void PrepareReport() override;
    void BeforePrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& sheet,
                             int rowCount, int colCount) override;

    // The code of a day's result text: 0 EMPTY .. 4 SUCCESS_NOTSUCCES, 255 for any other.
    static int StatusCode(const std::string& text);

protected:
    void SetProcParams(const core::TDBItem& item) override;
    void FillDS(const core::TDBItem& item) override;

private:
    void beforeBuild();
    void titleChanges();
    std::array<core::DateTime, 7> days_{};
    std::array<int, 7> dayStatus_{};
};

// "История замены терминалов" (inventory off) and "Инвентаризация терминалов" (on): the devices
// that have served under each marked terminal's number, the latest marked as the last one.
class TEXLRepTerminals_ReplacementHistory : public TEXLBaseRep_Terminals {
public:
    TEXLRepTerminals_ReplacementHistory(QObject* owner, const ReportArgs& args, bool inventory);

    bool ShowTerminalType = false;
    bool ShowVersion = false;
    bool ShowSoftType = false;
    bool Inventory() const { return inventory_; }
    // How many times the sheet and bands were chosen (once per report object).
    int BandsAdjusted() const { return bandsAdjusted_; }

    void InitResFields() override;

protected:
    void SetProcParams(const core::TDBItem& item) override;
    void FillDS(const core::TDBItem& item) override;

private:
    bool inventory_;
    int bandsAdjusted_ = 0;
};

// The bare file name of a stored path (the text after its last "\").
std::string fileNameOnly(const std::string& path);

}  // namespace cashpickup
