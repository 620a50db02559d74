/*
 * Lists the clients' fixed-price sales by handing the rows of the procedure's cursor to the main
 * data set of TEXLAmountReport, with the client's id and name put in front. The query and the
 * build are the base's; the overrides add one parameter, the summary's notes and the number
 * formats. The template is designed with the point of sale's price and cost, and
 * EXLReportAfterBuild removes those columns from the finished sheet unless FShowTerminalPrice is
 * set.
 */
#include "FixedPriceServicing.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

}  // namespace

TEXLAmountFixedPrice::TEXLAmountFixedPrice(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountFixedPrice", "BALANCEPACK.GET_TRANSACTION_FIX_PRICE") {
    setObjectName("TEXLAmountFixedPrice");
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 200},
               {"SERVICE_ID", F::Float},
               {"SERVICE_NAME", F::String, 40},
               {"SERVICE_MEASUREMENT", F::String, 10},
               {"TRN_PRICE_ID", F::String, 100},
               {"TRN_PRICE", F::Float},
               {"FP_CREATE_DATE", F::DateTime},
               {"TRN_DATE", F::DateTime},
               {"OPERATION_NUN", F::Float},
               {"OPERATION_NAME", F::String, 4000},
               {"TRN_AMOUNT", F::Float},
               {"TRN_SUMM", F::Float},
               {"TERMINAL_PRICE", F::Float},
               {"TERMINAL_SUMPRICE", F::Float}});
}

void TEXLAmountFixedPrice::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Added to the groups the base has just set, hence after its call.
    SetResGroups(ResGroups() | 0xC1Eu, 0);
}

void TEXLAmountFixedPrice::PrepareReport() {
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo("", 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstrSymbols), 2);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 3);
}

void TEXLAmountFixedPrice::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_NEED_SRV_LIST").value = V(FNeedSrvList ? 1.0 : 0.0);
}

void TEXLAmountFixedPrice::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_FP_TRN_CURSOR");
    const V id(double(idOf(item).toInt64())), name = captionOf(item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The line starts with two client values and takes thirteen from the cursor, which makes
        // the fifteen fields of the constructor. appendRecord gets them by position, so both lists
        // must keep the same order. The cursor's values pass unconverted, so a null is not turned
        // into zero here.
        std::vector<V> line{id, name};
        for (const char* field :
             {"SERVICE_ID", "SERVICE_NAME", "SERVICE_MEASUREMENT", "TRN_PRICE_ID", "TRN_PRICE",
              "FP_CREATE_DATE", "TRN_DATE", "OPERATION_NUM", "OPERATION_NAME", "TRN_AMOUNT",
              "TRN_SUMM", "TERMINAL_PRICE", "TERMINAL_SUMPRICE"})
            line.push_back(rows.value(r, field));
        DS().appendRecord(line);
    }
}

void TEXLAmountFixedPrice::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("D12:E12;I13", {}, 2);
    SetNumberFormat("J13:J16", {}, 1);
    SetNumberFormat("K13:L16", {}, 3);
}

void TEXLAmountFixedPrice::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    // Without them the point of sale's price (I) and cost (K, then J) go.
    if (!FShowTerminalPrice) {
        report.deleteColumns(sheet::columnNumber("I"));
        report.deleteColumns(sheet::columnNumber("J"));
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
