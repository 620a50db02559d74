#pragma once

// What the card report benchmarks share: the report of a class made as the window makes it, over
// the list of cards a statement gives, saved to a file.

#include "TEXLBaseCardReportDM.h"

#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"
#include "framework/TQMVBaseDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include <filesystem>
#include <functional>
#include <string>

namespace cardbench {

// The report of class Report over the cards `listSql` selects (the window's DS_TempReport
// columns), its options set by `configure` and its period by `period` when given, saved to `out`.
template <class Report>
bool saveCardReport(const benchdb::LargeDb& d, const std::filesystem::path& out,
                    const std::string& listSql, const std::string& title,
                    const std::function<void(Report&)>& configure,
                    const std::function<void(framework::IEXLReportDM&)>& period = {}) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    db::Query q(&s);
    q.setSql(listSql);
    q.openInto(list);
    const std::filesystem::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    plasticstats::CardReportArgs args{&s, d.schema, &list, bin.string()};
    auto* dm = framework::TQMVBaseDM::Create<Report>(nullptr, args);
    configure(*dm);
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle(title);
    if (period) period(*report);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

}  // namespace cardbench
