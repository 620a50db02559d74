/*
 * Assigns a client's services to fifteen fixed columns and keeps a side table with one row of
 * captions and totals per client. ServiceColumns is loaded for a client first, and columnOf then
 * tells which column a service belongs to. ClientServices is filled between begin and end with
 * clients in ascending order of their first record number. After that, follow moves the table to
 * the client owning a given record, using those numbers as boundaries.
 */
#include "ServiceColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include "db/RowSet.h"
#include "db/StoredProc.h"

#include <algorithm>
#include <climits>

namespace summarybook {

namespace {

// A footer's total over the rows as the report engine writes it: its number's text in the
// report's locale, typed into the cell, where a text that does not begin as a number (a
// negative sum) is typed as a formula.
std::string footerTotalText(long double sum, const core::FormatSettings& fs) {
    std::string text = core::FloatToStr(double(sum), fs);
    // A text such as "12,5" stays as it is, while "-12,5" becomes "=-12,5".
    const bool number =
        !text.empty() && ((text[0] >= '0' && text[0] <= '9') ||
                          text.compare(0, fs.decimalSeparator.size(), fs.decimalSeparator) == 0);
    return number || text.empty() ? text : "=" + text;
}

}  // namespace

void ServiceColumns::load(db::StoredProc& proc, const std::string& othersId) {
    // Clears the previous client's services, so columns beyond the new row count go back to id
    // "-1" and an empty name.
    columns_.fill({});
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The fifteenth row only shows that there are more services than columns: its own id and
        // name are dropped and later rows are not read. With exactly 14 rows the last column stays
        // unused.
        if (r == kCount - 1) {
            columns_[r] = {othersId, textbank::text(textbank::rrstrOthers)};
            break;
        }
        columns_[r] = {rows.value(r, "ID_SERVICE").toString(),
                       rows.value(r, "NAME_SERVICE").toString()};
    }
}

void ServiceColumns::load(db::StoredProc& proc, double client, int who, core::DateTime from,
                          core::DateTime to, std::int64_t currentCards, std::int64_t goods,
                          const std::string& othersId) {
    proc.param("PID_CLIENT").value = core::Variant(client);
    proc.param("PWHO").value = core::Variant(double(who));
    proc.param("PDATEOFSTART").value = core::Variant(from);
    proc.param("PDATEOFEND").value = core::Variant(to);
    proc.param("P_CURRENT_CL_CARD").value = core::Variant(currentCards);
    proc.param("P_SEPARATE_ZQK_TRN").value = core::Variant(goods);
    load(proc, othersId);
}

std::size_t ServiceColumns::columnOf(const std::string& serviceId) const {
    // The last column is not compared, since it is the answer for whatever matches none of the
    // others.
    for (std::size_t n = 0; n + 1 < kCount; ++n)
        if (columns_[n].id == serviceId) return n;
    return kCount - 1;
}

ClientServices::ClientServices() {
    table_.setName("ClientServices");
    table_.setFormatSettings(core::FormatSettings::ruRU());
    for (std::size_t n = 1; n <= kCount; ++n)
        table_.addFieldDef({"SERVICE_" + std::to_string(n), data::FieldType::String, 200});
    for (const char* prefix : kColumnFigures)
        for (std::size_t n = 1; n <= kCount; ++n)
            table_.addFieldDef({prefix + std::to_string(n), data::FieldType::String, 40});
    // The record holds 15 captions and then 15 values for each figure, 75 in all, in the order the
    // fields were defined. BEFORE_SUMPRICE_3 has f = 1 and n = 2 and so sits at 15 * 2 + 2 = 32.
    values_.resize(kCount * (1 + kFigures));
}

void ClientServices::begin() {
    release();
    loading_.clear();
    table_.close();
    table_.open();
    table_.beginLoad();
}

void ClientServices::add(int firstRecNo, const Columns& columns, const core::FormatSettings& fs) {
    for (std::size_t n = 0; n < kCount; ++n) {
        values_[n] = columns[n].caption;
        for (std::size_t f = 0; f < kFigures; ++f)
            values_[kCount * (1 + f) + n] = footerTotalText(columns[n].sums[f], fs);
    }
    table_.loadRecord(values_);
    loading_.push_back(firstRecNo);
}

void ClientServices::end() {
    table_.endLoad();
    // The boundaries take effect only now; until then starts_ is empty and follow leaves the table
    // where it is.
    starts_ = std::move(loading_);
    loading_.clear();
}

void ClientServices::follow(int recNo) {
    // Most scrolling within one client ends here, without a search or a move of the table.
    if (recNo >= begin_ && recNo < end_) return;
    // With starts 1, 4 and 9, record 5 finds 9, so the range becomes 4 up to but not including 9
    // and the table goes to record 2. A record before the first start changes nothing, and the
    // last client's range has no upper end.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), recNo);
    if (next == starts_.begin()) return;
    begin_ = *(next - 1);
    end_ = next == starts_.end() ? INT_MAX : *next;
    table_.setRecNo(int(next - starts_.begin()));
}

void ClientServices::release() {
    starts_.clear();
    // An empty range matches no record, so follow cannot rely on the old client's bounds.
    begin_ = end_ = 0;
}

}  // namespace summarybook
