/*
 * Talks to the server package that stores row marks, opening a short-lived db::Package for each
 * job. Marking rows makes the cached list of query names stale, and the next RCheckExists reads it
 * again. Names are kept in upper case so that lookups ignore case.
 */
#include "framework/TRcheckObjectsDM.h"

#include "core/MessageService.h"

#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/SqlNames.h"

namespace framework {

TRcheckObjectsDM::TRcheckObjectsDM(QObject* owner, std::string serviceGuid)
    : TBaseDM(owner), serviceGuid_(std::move(serviceGuid)) {}

// With schema "ABC" this gives "ABC.TEMP_SELECT_PACK"; without a schema the package name stays
// unqualified.
std::string TRcheckObjectsDM::package() const {
    const std::string schema = Shema().toStdString();
    return (schema.empty() ? std::string() : schema + ".") + "TEMP_SELECT_PACK";
}

void TRcheckObjectsDM::InitDataModule() {
    TBaseDM::InitDataModule();
    if (!Session()) return;
    try {
        db::Package pack(Session(), nullptr, "TEMP_SELECT_PACK", package());
        // The texts are replaced one by one: if the second read throws, the first keeps the value
        // read and the other two keep their built-in texts.
        types_[0] = pack.variable("cnstALL").toString();
        types_[1] = pack.variable("cnstNOT").toString();
        types_[2] = pack.variable("cnstINVERT").toString();
    } catch (const std::exception&) {
        // A schema without the variables keeps the texts the package is known to use.
    }
}

// Modes are not array positions: there is no mode 2, and mode 3 takes types_[2].
std::string TRcheckObjectsDM::GetTypeRCheck(int mode) const {
    switch (mode) {
        case 0: return types_[0];
        case 1: return types_[1];
        case 3: return types_[2];
        default: return "?????";
    }
}

bool TRcheckObjectsDM::RCheckAll(const std::string& queryName, const std::string& rowIds,
                                 int mode) {
    // Set before the call, so the list is also reread after a call that threw or had no rows to
    // mark.
    stale_ = true;
    if (rowIds.empty()) return true;
    db::Package pack(Session(), nullptr, "TEMP_SELECT_PACK", package());
    pack.execProc("RCHECK_ROWS", {serviceGuid_, core::trim(queryName), rowIds, GetTypeRCheck(mode)});
    return true;
}

void TRcheckObjectsDM::PrepareRCheckList() {
    try {
        db::Package pack(Session(), nullptr, "TEMP_SELECT_PACK", package());
        db::RowSet rows = pack.execCursor("GET_RCHECK_QUERYLIST", {serviceGuid_});
        queries_.clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            queries_.push_back(core::upperCase(rows.value(i, "NAME_QUERY").toString()));
        // Reached only when the rows have been read to the end; after a failure the flag stays
        // set, so the next lookup asks the server again.
        stale_ = false;
    } catch (const std::exception& e) {
        ShowMsgKind(QString::fromStdString("TRcheckObjectsDM.PrepareRCheckList: \r\n" +
                                           core::trim(e.what())),
                    MessageKind::Error);
    }
}

bool TRcheckObjectsDM::RCheckExists(const std::string& queryName) {
    if (stale_) PrepareRCheckList();
    const std::string wanted = core::upperCase(queryName);
    for (const auto& q : queries_)
        if (q == wanted) return true;
    return false;
}

}  // namespace framework
