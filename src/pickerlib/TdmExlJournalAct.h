#pragma once

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "core/DateTime.h"
#include "data/MemTable.h"

#include <string>

namespace pickerlib {

// The journal of acts of one year as a workbook: the acts by number from the card reports'
// workbook CardReport.xlsx (sheet ActJournal), under the issuer's firm and the year's title.
class TdmExlJournalAct : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    TdmExlJournalAct(QObject* owner, db::Session* session, std::string schema);

    // Any date of the report's year.
    void SetYearDate(core::DateTime date) { yearDate_ = date; }
    void PrepareReport() override;

private:
    void readActs();

    reportengine::TEXLReport exlrepMain;
    data::MemTable acts_;
    core::DateTime yearDate_;
};

}  // namespace pickerlib
