/*
 * Fills a workbook template with the acts of one calendar year. The constructor ties the template
 * sheet to an in-memory table, and PrepareReport sets the titles and then loads that table from
 * the database. The year comes from yearDate_, which starts as today, so a caller wanting another
 * year must set it before PrepareReport. The table's fields and the query's columns are matched by
 * position.
 */
#include "pickerlib/TdmExlJournalAct.h"

#include "core/FormatSettings.h"
#include "db/Query.h"
#include "sheet/FormulaLocal.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

namespace pickerlib {

namespace {

// The comment as a cell shows it: a Windows line break becomes one line feed.
std::string cellLines(std::string text) {
    // "a\r\nb" becomes "a\nb". A carriage return that stands alone or ends the text is kept, and
    // the length check keeps the look-ahead inside the string.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

TdmExlJournalAct::TdmExlJournalAct(QObject* owner, db::Session* session, std::string schema)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), nullptr),
      yearDate_(core::DateTime::today()) {
    setObjectName("TdmExlJournalAct");
    exlrepMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrepMain.SetTemplate("CardReport.xls");
    exlrepMain.TemplSheet = "ActJournal";
    acts_.setName("qReport");
    acts_.setFormatSettings(core::FormatSettings::ruRU());
    // The order must follow the SELECT list in readActs, because records are loaded by position.
    // The names may differ: the last column is COMMENTARY in the query and COMMENT here.
    for (data::FieldDef def :
         std::initializer_list<data::FieldDef>{{"ZOLV_JOURNAL_ACT_ID", data::FieldType::LargeInt},
                                               {"ACT_NUMBER", data::FieldType::LargeInt},
                                               {"ACT_DATE", data::FieldType::DateTime},
                                               {"CLIENT_ID", data::FieldType::LargeInt},
                                               {"WHO", data::FieldType::Integer},
                                               {"NAME_CLIENT", data::FieldType::String, 100},
                                               {"AMOUNT_CARDS", data::FieldType::LargeInt},
                                               {"COMMENT", data::FieldType::String, 4000}})
        acts_.addFieldDef(def);
    exlrepMain.DataSet = &acts_;
    // The acts are read by the report's own query, not per item of a list.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrepMain);
}

// The base class prepares first, then the titles and the rows are filled in for the year held in
// yearDate_.
void TdmExlJournalAct::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    using textbank::text;
    // The year fills a placeholder of the title.
    SetDictValue("TITLE",
                 textbank::format(textbank::rstr_JournalAct, {std::to_string(yearDate_.year())}));
    SetDictValue("EMITTER", FirmName());
    SetDictValue("TITLE_NUM", text(textbank::rstrNumber));
    SetDictValue("TITLE_DATE", text(textbank::rrstrDateOfIssue));
    SetDictValue("TITLE_NAME", text(textbank::rrstrOrganizationName));
    SetDictValue("TITLE_AMOUNT",
                 text(textbank::rstrCardsCount) + ", " + text(textbank::rstr_msg_Items));
    SetDictValue("TITLE_COMMENT", text(textbank::rstrComment));
    readActs();
}

// The rows are copied from the query into acts_, the dataset the report reads, so the comments can
// be changed on the way.
void TdmExlJournalAct::readActs() {
    db::Query q(Session());
    q.setSql(
        "SELECT A.ZOLV_JOURNAL_ACT_ID, A.ACT_NUMBER, A.ACT_DATE, A.CLIENT_ID, A.WHO, "
        "A.NAME_CLIENT, A.AMOUNT_CARDS, A.COMMENTARY\n"
        "  FROM &shema.V_ZOLV_JOURNAL_ACT A\n"
        " WHERE A.ACT_DATE >= :P_FROM AND A.ACT_DATE < :P_TO\n"
        " ORDER BY A.ACT_NUMBER");
    q.setSchema(Schema());
    // From the first instant of the year, included, to that of the next, excluded.
    const int year = yearDate_.year();
    q.setParam("P_FROM", core::DateTime::fromDate(year, 1, 1));
    q.setParam("P_TO", core::DateTime::fromDate(year + 1, 1, 1));
    q.open();
    const db::RowSet& rows = q.rows();
    // The table is closed and opened again before loading, so that a repeated PrepareReport starts
    // a new load.
    acts_.close();
    acts_.open();
    acts_.beginLoad(rows.size());
    std::vector<core::Variant> values;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        values.assign(rows.row(r).begin(), rows.row(r).end());
        // The comment is reached as the last value, so COMMENTARY must stay the last column of the
        // SELECT. A null comment is left null.
        if (!values.back().isNull()) values.back() = cellLines(values.back().toString());
        acts_.loadRecord(values);
    }
    acts_.endLoad();
    // Loading is done, so the cursor is put on the first act for the report to start from.
    acts_.first();
}

}  // namespace pickerlib
