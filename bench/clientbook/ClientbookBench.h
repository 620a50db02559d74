#pragma once

// What the client reports' benchmarks share: February 2024 of the large seed, every firm marked
// as the window's report source, and a report of the module run from its creation to its saved
// workbook.

#include "support/LargeDatabase.h"
#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"
#include "framework/TQMVBaseDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/DateTime.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace clientbookbench {

inline const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
inline const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The window's report source: every client of the kind (1 firms, 0 private persons), marked.
inline void clients(db::Session& s, data::MemTable& list, int kind) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, CAST(WHO AS FLOAT) AS WHO, NAME, "
        "NAME_FOR_REPORT, INN, ADRESS, DOGOVOR FROM V_BGLCLIENT WHERE WHO = " +
        std::to_string(kind) + " ORDER BY ID");
    q.openInto(list);
}

// Every firm, marked.
inline void firms(db::Session& s, data::MemTable& list) {
    clients(s, list, 1);
}

// The cursor's rows for the peer, a line each: the client ("[id] name") and the fields,
// tab-separated (a null empty); returns how many.
template <std::size_t N>
std::size_t writePeerLines(std::ostream& out, std::int64_t id, const std::string& name,
                           const db::RowSet& rows, const char* const (&fields)[N]) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out << "[" << id << "] " << name;
        for (const char* f : fields) {
            const core::Variant& v = rows.value(r, f);
            out << '\t' << (v.isNull() ? std::string() : v.toString());
        }
        out << '\n';
    }
    return rows.size();
}

// The report `Report` for the clients of `list` of that kind on the session, over the period,
// its options set by `configure`, saved to `out`.
template <class Report>
bool runReportOn(db::Session& s, const benchdb::LargeDb& d, data::MemTable& list, int kind,
                 const std::filesystem::path& out, const std::string& title,
                 const std::function<void(Report&)>& configure = {}, core::DateTime from = kFrom,
                 core::DateTime to = kTo) {
    const std::filesystem::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<Report>(nullptr, &s, d.schema, &list, bin.string());
    dm->ClientKind = kind;
    if (configure) configure(*dm);
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle(title);
    report->SetPeriod(from, to);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

// The report `Report` for every firm over the period (the month unless given), its options set
// by `configure`, saved to `out`, on the session its user logged in to before the clock started
// (the comparison's `login`, benchsupport::logIn).
template <class Report>
bool runReport(const benchdb::LargeDb& d, const std::filesystem::path& out,
               const std::string& title, const std::function<void(Report&)>& configure = {},
               core::DateTime from = kFrom, core::DateTime to = kTo) {
    db::Session& s = benchsupport::userSession();
    data::MemTable list;
    firms(s, list);
    return runReportOn<Report>(s, d, list, 1, out, title, configure, from, to);
}

}  // namespace clientbookbench
