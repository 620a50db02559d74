/*
 * Marks a whole list on the server by collecting its row ids and handing them to the data module
 * in one call. PrepareQuery comes first and fills the macros; CanRChecking then accepts one query,
 * and RunRCHECK works for that query alone. A map of query names caches which ones the server
 * keeps marks for, and is refreshed once the data module calls its own list stale.
 */
#include "framework/TRCheckingObject.h"

#include "core/MessageService.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TRcheckObjectsDM.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/FrameworkResources.h"

namespace framework {

namespace {
constexpr const char* kRowIdField = "ROWID_QUERY";
}

// dm_ is declared before serviceGuid_ and so is initialized first: the GUID is passed on before it
// is moved into the member. With the members reordered, the data module would get a moved-from
// string.
TRCheckingObject::TRCheckingObject(db::Session* session, const QString& shema,
                                   std::string serviceGuid)
    : dm_(TBaseDM::CreateWithSession<TRcheckObjectsDM>(nullptr, session, shema, serviceGuid)),
      serviceGuid_(std::move(serviceGuid)) {}

TRCheckingObject::~TRCheckingObject() { dm_->Free(); }

bool TRCheckingObject::CanRCheckQuery(const QueryDataSet& q) const {
    if (!q.query().hasMacro("GUID_SERVICE") || !q.query().hasMacro("NAME_QUERY")) return false;
    // A closed query has no fields to look at yet, so the two macros are enough for it; an open
    // one must also have both fields.
    return !q.active() || (q.findField(kRCheckField) && q.findField(kRowIdField));
}

void TRCheckingObject::PrepareQuery(QueryDataSet& q) {
    if (!CanRCheckQuery(q)) return;
    q.query().setMacroText("GUID_SERVICE", serviceGuid_);
    q.query().setMacroText("NAME_QUERY", q.name());
    queries_[core::upperCase(q.query().macroText("NAME_QUERY"))] =
        dm_->RCheckExists(q.query().macroText("NAME_QUERY"));
    // A mark changed row by row may add the query to the server's list.
    auto previous = q.events().onFieldChange;
    // The earlier handler is kept and runs first. The new one captures this object, which must
    // therefore live as long as the handler can be called.
    q.events().onFieldChange = [this, previous](data::DataSet& ds, data::Field& f) {
        if (previous) previous(ds, f);
        if (core::upperCase(f.name()) == kRCheckField) dm_->setQueryListStale();
    };
}

void TRCheckingObject::RefreshQueryList() {
    // When the list is stale, the first lookup rereads it and the later ones use that result. If
    // the reading fails the list stays stale and the next lookup tries again.
    for (auto& [name, known] : queries_) known = dm_->RCheckExists(name);
}

bool TRCheckingObject::IsServerQuery(const std::string& queryName) {
    if (dm_->isQueryListStale()) RefreshQueryList();
    auto it = queries_.find(core::upperCase(queryName));
    return it != queries_.end() && it->second;
}

bool TRCheckingObject::CanRChecking(QueryDataSet* q) {
    // Cleared first, so a refusal below also withdraws a query accepted earlier.
    accepted_ = nullptr;
    if (!q || !q->active() || !CanRCheckQuery(*q)) return false;
    // A filter that is on but holds only blanks counts as no filter.
    if (q->filtered() && !core::trim(q->filter()).empty()) return false;
    accepted_ = q;
    return true;
}

bool TRCheckingObject::RunRCHECK(QueryDataSet* q, int mode) {
    // Only the pointer is compared, and the acceptance is not used up: the same query may be run
    // again until CanRChecking is called anew.
    if (!q || q != accepted_) {
        core::showMessage(
            "TRCheckingObject.RunRCHECK:  Incorrect usage of \"RunRCHECK\" procedure\r\n"
            "Before start \"RunRCHECK\" it is necessary to start \"CanRChecking\"",
            {}, MessageKind::Confirmation);
        return true;
    }
    try {
        std::string ids;
        if (data::Field* rowId = q->findField(kRowIdField)) {
            const int index = rowId->index();
            for (int row = 0; row < q->recordCount(); ++row) {
                std::string id = q->valueAt(row, index).toString();
                if (id.empty()) continue;
                // The comma separates the ids, so one inside an id would turn it into two. Ids
                // "12", "" and "15" give "12,15"; an id "1,2" throws, which the catch below shows
                // before answering false.
                if (id.find(',') != std::string::npos)
                    throw core::InternalError("TRCheckingObject.RunRCHECK",
                                              "ROWID_QUERY holds \",\": " + id);
                ids += (ids.empty() ? "" : ",") + id;
            }
        }
        return dm_->RCheckAll(q->name(), ids, mode);
    } catch (const std::exception& e) {
        core::showMessage(
            "TRCheckingObject.RunRCHECK: " + textbank::text(textbank::rstrFwQuickMarkFailed) +
                "\r\n" + core::trim(e.what()),
            {}, MessageKind::Error);
        return false;
    }
}

std::function<void(data::DataSet&)> TRCheckingObject::RCheckProc(int mode) {
    return [this, mode](data::DataSet& ds) {
        // A data set of another kind becomes null here: RunRCHECK then shows its misuse message
        // and nothing is refreshed.
        auto* q = dynamic_cast<QueryDataSet*>(&ds);
        RunRCHECK(q, mode);
        if (q) q->refresh();
    };
}

}  // namespace framework
