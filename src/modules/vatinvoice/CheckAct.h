#pragma once

// The reconciliation act of settlements between the issuer and one client for the period of an
// invoice, on the sheet "CheckAct" of the document workbook ZIVReportsOC: the opening balance,
// the movements by month (ZIVPack.GET_CLIENT_ACT), the turnover and the closing balance, and the
// signatures of both sides. It is made at once, in memory: no pending file of another run or
// instance is ever printed, saved or deleted.

#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <memory>
#include <string>

namespace db {
class Package;
class Session;
}  // namespace db

namespace vatinvoice {

struct CheckActRequest {
    core::Variant clientId, who;
    std::string clientName, fullClientName, contract;
    core::DateTime start, finish;
    int service = 1;  // 1 services in detail, 2 by documents
    bool notOnlyAccount = false, useCorr = false, useBadOp = false, useFcRest = false;
    bool actForm = false;  // the short form of the act ("UseRepGSM")
};

struct CheckAct {
    std::unique_ptr<data::MemTable> rows;  // "DS"; empty without movements
    CheckActRequest request;
};

// The month's name of a "YYYYMM" period in the interface language; empty for a text that is no
// such month ("202413").
std::string actMonthName(const std::string& sortPeriod);

// The act's rows: the movements of ZIVPack.GET_CLIENT_ACT with the balances, the issuer's and
// the client's signers and the contract's comment (errors of the last two leave them empty).
CheckAct collectCheckAct(db::Session& session, const std::string& schema, db::Package& paramPack,
                         const CheckActRequest& request);

// Builds the act from `templateFile` into `target` (shown when empty), printed first with
// `printCopies` above 0; the file written.
std::string buildCheckAct(CheckAct& act, db::Session& session, const std::string& schema,
                          db::Package& paramPack, const std::string& templateFile,
                          const std::string& target, int printCopies);

// The second form, goods and services apart: a services pass and a goods pass of
// BGLPACK.GET_CLIENT_ACT_2, each row kept only where a movement, the closing or the opening
// balance is not 0 (an empty pass gives one such row); no rows when neither pass has any.
CheckAct collectCheckAct2(db::Session& session, const std::string& schema, db::Package& paramPack,
                          const CheckActRequest& request);
// Builds the second form on the sheet "CheckAct_2", as buildCheckAct.
std::string buildCheckAct2(CheckAct& act, db::Session& session, const std::string& schema,
                           db::Package& paramPack, const std::string& templateFile,
                           const std::string& target, int printCopies);

}  // namespace vatinvoice
