/*
 * Produces one dataset row per client by running a stored procedure for the remainder date and
 * copying its output parameters. PrepareQuery puts the date in before a client's call and
 * AfterQuery collects the results after it, so RemainderDate has to be set before the queries
 * start. The same date goes into the report's dictionary, so the heading and the figures agree.
 */
#include "Remainder.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/TDBItem.h"

namespace summarybook {

TEXLComRemainder::TEXLComRemainder(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientRemainder_(session, &Components(), "ospGET_CLIENT_REMANDER_BALANCE") {
    setObjectName("TEXLComRemainder");
    ospGetClientRemainder_.setProcName("XXX.BALANCEPACK.GET_CLIENT_REMANDER_BALANCE");
    addFields(DS(), {id(), name(120), number("DEBET"), number("CREDIT"), number("AVG_SUMPRICE")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLComRemainder::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComRemainder";
    // Both entries start out blank; BeforeFillDictionary and EXLReportBeforeBuild put the real
    // texts in later.
    SetDictValue("DATE_OF", "");
    SetDictValue("resfmtAverageOnMonth", "");
}

void TEXLComRemainder::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added to those the base class has set, so the base call has to come first.
    SetResGroups(ResGroups() | 0x1E02, 0);
}

db::Component* TEXLComRemainder::GetWorkQuery() {
    return &ospGetClientRemainder_;
}

void TEXLComRemainder::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    ospGetClientRemainder_.param("PDATE_OF").value = core::Variant(RemainderDate);
}

void TEXLComRemainder::AfterQuery(core::TDBItem* item) {
    db::StoredProc& p = ospGetClientRemainder_;
    // Values go in by position and must keep the order of the constructor's addFields: id, name,
    // DEBET, CREDIT, AVG_SUMPRICE.
    DS().appendRecord({item->key().at(0), item->key().at(1), p.param("PDEBET").value,
                       p.param("PCREDIT").value, p.param("PAVG_SUMPRICE").value});
}

void TEXLComRemainder::BeforeFillDictionary() {
    TEXLBaseComReportDM::BeforeFillDictionary();
    SetDictValue("DATE_OF", core::FormatDateTime("dd.mm.yyyy", RemainderDate, exlrptMain.Locale()));
}

void TEXLComRemainder::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("D7:F7;D9:E9", {}, 3);
    SetDictValue("resfmtAverageOnMonth", textbank::format(texts::rrstrfmtAverageOnMonth, {"3"}));
}

}  // namespace summarybook
