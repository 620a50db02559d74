/*
 * Fills two client reports: the list of notices, and warning letters built from editable phrases.
 * For each client, PrepareQuery adds this report's parameters to those of the base class, and
 * AfterQuery turns the rows of P_DATASET into records whose values follow the field order declared
 * in the constructor. Texts shared by the letters go to the report dictionary, while what differs
 * by client travels in the records. For the letters, the cell callback notes rows and cells as
 * they are written, and EXLReportAfterBuild applies those notes once the sheet is built.
 */
#include "NoticeReports.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportDictionary.h"

#include "textbank/ComLanguages.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include <QString>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The first `count` characters of a UTF-8 text.
std::string cut(const std::string& text, std::size_t count) {
    // The length is counted in QString's UTF-16 units, not in bytes, so a two-byte Cyrillic letter
    // counts as one and is not split in the middle. A text that fits is returned as it came.
    const QString s = QString::fromStdString(text);
    return s.size() <= qsizetype(count) ? text : s.left(qsizetype(count)).toStdString();
}

}  // namespace

// ---- 39: the clients' notices --------------------------------------------------------------

TEXLClientNotices::TEXLClientNotices(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientNotices", "BALANCEPACK.GET_CLIENT_NOTICES") {
    setObjectName("TEXLClientNotices");
    // AfterQuery appends its values by position, so a field added, removed or moved here needs the
    // same change there. NOTICE_DATA_CLOSE is text, unlike the planned date, and AfterQuery hands
    // it over as a string.
    addFields({{"ID", F::Integer},
               {"NAME", F::String, 255},
               {"CONTACT_FACE", F::String, 255},
               {"PHONE_NUM", F::String, 255},
               {"NOTICE_DATA_PLANE", F::DateTime},
               {"CREATOR_NAME", F::String, 255},
               {"NOTICE_DATA_CLOSE", F::String, 100},
               {"NOTICER_NAME", F::String, 255},
               {"NOTICE_DESCRIPTION", F::String, 255},
               {"NOTICE_COMMENT", F::String, 255},
               {"NOTICE_DESC", F::String, 255},
               {"NOTICE_CONTACT_FACE", F::String, 255},
               {"MANAGER", F::String, 100}});
}

// The key carries what the later steps need without going back to the list: id, caption, contact
// person and WHO, at positions 0 to 3. PrepareQuery reads position 3 and AfterQuery positions 0 to
// 2, so the order must stay.
std::unique_ptr<core::TDBItem> TEXLClientNotices::CreateDBItem(data::DataSet*,
                                                               data::DataSet* list) {
    const std::int64_t id = list->fieldByName("ID").asInteger();
    const std::string name = list->fieldByName(ReportNameField()).asString();
    // Id 17 with the name Alfa gives "[17] Alfa", which AfterQuery also writes to the NAME field.
    const std::string caption = "[" + std::to_string(id) + "] " + name;
    // The client's kind goes last: the work call names the client by both keys.
    core::TDBItem::Key key{V(id), V(caption), V(list->fieldByName("CONTACT_FACE").asString()),
                           V(list->fieldByName("WHO").asInteger())};
    return std::make_unique<core::TDBItem>(std::move(key), name, caption);
}

void TEXLClientNotices::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Looked up once here, since AfterQuery puts it before the manager's name for each client.
    FManagerCaption = textbank::text(texts::rrstrManager);
}

void TEXLClientNotices::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Or-ing keeps the groups already chosen and adds bits 1, 2 and 3 (0x000E is 2 + 4 + 8).
    SetResGroups(ResGroups() | 0x000Eu, 0);
}

void TEXLClientNotices::BeforeFillDictionary() {
    // The flag has to be in place before the base class runs, so that its own step already sees
    // it.
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLAmountReport::BeforeFillDictionary();
}

void TEXLClientNotices::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("PWHO").value = item->key().at(3);
    // The state goes to the procedure as a number, and AfterQuery does no filtering of its own:
    // each row that comes back becomes a record.
    proc_.param("P_STATE").value = V(double(FState));
}

void TEXLClientNotices::AfterQuery(core::TDBItem* item) {
    // The manager's name is read from a parameter of the procedure, not from the rows, so it is
    // one text for the whole client. It stays empty when not asked for or not known, which avoids
    // a caption with nothing after it.
    const std::string manager = proc_.param("P_MANAGER_NAME").value.toString();
    const std::string managerText =
        FShowManager && !manager.empty() ? FManagerCaption + ": " + manager : std::string();
    const core::TDBItem::Key& key = item->key();
    const std::string contact = key.at(2).toString();
    const db::RowSet& rows = cursor("P_DATASET");
    // A client whose cursor is empty adds no record at all.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        std::string description = v("NOTICE_DESCRIPTION").toString();
        // The system's own types (below 100) are shown in the user's language.
        if (v("NOTICE_TYPE").toInt64() < 100) textbank::TranslateAplText(description);
        const std::string noticeContact = v("NOTICE_CONTACT_FACE").toString();
        // The values stand in the order of the constructor's fields. The notice's contact person
        // is left blank when it equals the client's own contact from the key, so the same name is
        // not repeated in the record.
        DS().appendRecord(
            {key.at(0), key.at(1), key.at(2), V(v("PHONE_NUM").toString()), v("NOTICE_DATA_PLANE"),
             V(v("CREATOR_NAME").toString()), V(v("NOTICE_DATA_CLOSE").toString()),
             V(v("NOTICER_NAME").toString()), V(description), V(v("NOTICE_COMMENT").toString()),
             V(v("NOTICE_DESC").toString()),
             V(noticeContact == contact ? std::string() : noticeContact), V(managerText)});
    }
}

void TEXLClientNotices::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Notices not notified yet have no closing and nobody who notified.
    if (FState == 0 && sender.TemplateSheet())
        for (const char* column : {"E", "F"})
            sender.TemplateSheet()->setColumnWidth(sheet::columnNumber(column), 0);
}

// ---- 40: warning letters -------------------------------------------------------------------

TEXLClientThreshold::TEXLClientThreshold(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientThreshold", "BALANCEPACK.GET_CLIENT_WARNING") {
    setObjectName("TEXLClientThreshold");
    // The order must match the record built in AfterQuery. The client's data repeat in each
    // record, one record per service. PHRASE_5 is a field and not a dictionary value because its
    // text contains the client's manager.
    addFields({{"EMT_NAME", F::String, 255},
               {"EMT_MGR_JOB", F::String, 255},
               {"EMT_MANAGER", F::String, 255},
               {"EMT_FIRM_PHONE", F::String, 160},
               {"CLN_ID", F::Integer},
               {"CLN_NAME", F::String, 255},
               {"CLN_MANAGER", F::String, 255},
               {"REMAINS", F::Float},
               {"THRESHOLD", F::Float},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 255},
               {"PHRASE_5", F::String, 4000},
               {"CLN_PHONE", F::String, 255},
               {"CLN_FAX", F::String, 255}});
}

// Copies the text piece by piece, putting a value in place of each mark. The search resumes in the
// source text after the mark, so a "%s" inside a value is not replaced in turn.
std::string TEXLClientThreshold::fill(const std::string& text,
                                      const std::vector<std::string>& values) {
    std::string out;
    std::size_t from = 0, used = 0;
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
        out += text.substr(from, at - from);
        // The index stops at the last value: "%s, %s, %s" with the values a and b gives "a, b, b".
        // With no values the marks simply disappear.
        out += values.empty() ? std::string() : values[std::min(used++, values.size() - 1)];
        from = at + 2;
    }
    // Adds the tail after the last mark, or the whole text if there was none. The cut comes after
    // the replacement, so the inserted values count towards the limit too.
    return cut(out + text.substr(from), kCut);
}

void TEXLClientThreshold::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Both lists hold row numbers of one built sheet, so they must start empty before the callback
    // below adds to them.
    FBreakRows.clear();
    FHiddenCells.clear();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet&, const std::string& value) {
        // Each letter ends with template row 23: the next one starts a page.
        if (!FReportPerRecord && columnInReport == 1 && rowInTemplate == 23)
            FBreakRows.push_back(rowInReport);
        // The client's phone and fax lines of the letter only when asked for.
        const bool hidden =
            (rowInTemplate == 22 && !FShowPhone) || (rowInTemplate == 23 && !FShowFax);
        // The report row is stored, not the template row, because template rows 22 and 23 come
        // again in each letter. The cells are only noted here and emptied after the build.
        if (hidden &&
            (columnInReport == ColumnToIndex("E") || columnInReport == ColumnToIndex("F")))
            FHiddenCells.emplace_back(rowInReport, columnInReport);
        // Column H steers the format of D and E in the same row: "1" gives number format 3,
        // anything else format 1. H itself is cleared after the build.
        if (band.BandType() == reportengine::TEXLReportBandType::MasterData &&
            columnInReport == ColumnToIndex("H"))
            SetNumberFormat("D" + std::to_string(rowInReport), "E" + std::to_string(rowInReport),
                            value == "1" ? 3 : 1);
    };
}

void TEXLClientThreshold::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Adds bits 1, 12, 13, 14 and 18 to the groups already set.
    SetResGroups(ResGroups() | 0x47002u, 0);
}

void TEXLClientThreshold::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_NOTICE_TYPE").value = V(double(FNoticeType));
}

// Phrases 0 to 4 do not depend on the client, so setting them again for each item only repeats the
// same texts, apart from the current time in phrase 1. Phrase 0 is cut but not filled, so a "%s"
// in it stays as typed.
void TEXLClientThreshold::AfterQuery(core::TDBItem* item) {
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    const std::string now = core::FormatDateTime("dd.mm.yyyy hh:nn:ss", core::DateTime::now(), ru);
    reportengine::TEXLReportDictionary& dict = exlrptMain.Dictionary();
    dict.SetValue("phrase_0", cut(FPhrase[0], kCut));
    dict.SetValue("phrase_1", fill(FPhrase[1], {now}));
    dict.SetValue("phrase_2", fill(FPhrase[2], {FirmName()}));
    dict.SetValue("phrase_3",
                  fill(FPhrase[3], {core::FormatDateTime("dd.mm.yyyy hh:nn", FEndDay, ru)}));
    dict.SetValue("phrase_4", fill(FPhrase[4], {FCountDay}));
    // The issuer's settings; one the schema does not keep is empty.
    db::Package& params = PARAM_PACK();
    auto setting = [&params](const char* name) {
        return params.execFunc("GET_PARAM", {V(std::string(name))}).toString();
    };
    const std::string job = setting("MGR_JOBTITLE"), manager = setting("MANAGER"),
                      phone = setting("EMT_FIRM_PHONE");
    const std::string clientManager = proc_.param("P_MANAGER_NAME").value.toString();
    const std::string caption = item->GetCaption();
    // Drops everything up to the first space: "[17] Alfa Plus" becomes "Alfa Plus". Without a
    // space, find returns npos, adding 1 wraps to 0, and the whole caption is kept.
    const std::string name = caption.substr(caption.find(' ') + 1);
    // The first mark takes the client's manager, the second the firm's phone, and further marks
    // repeat the phone.
    const std::string phrase5 = fill(FPhrase[5], {clientManager, phone});
    const db::RowSet& rows = cursor("P_DATASET");
    // One record per service row; a client without rows gets no record and so no letter data.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord(
            {V(FirmName()), V(job), V(manager), V(phone), V(idOf(item).toInt64()), V(name),
             V(clientManager), V(rows.value(r, "SERVICE_REMAINS").toDouble()),
             V(rows.value(r, "SERVICE_THRESHOLD").toDouble()),
             V(rows.value(r, "SERVICE_ID").toInt64()), V(rows.value(r, "SERVICE_NAME").toString()),
             V(phrase5), V(proc_.param("P_PHONE").value.toString()),
             V(proc_.param("P_FAX").value.toString())});
}

void TEXLClientThreshold::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    const int h = sheet::columnNumber("H");
    // H was needed only while the cells were being formatted, so it can be emptied now but not
    // earlier.
    report.clear(sheet::Range::columns(h, h));
    if (!FReportPerRecord)
        for (int row : FBreakRows) report.addRowBreak(row + 1);
    // Emptied after use so that another build does not apply the rows of this one.
    FBreakRows.clear();
    for (const auto& [row, column] : FHiddenCells) report.setValue(row, column, sheet::CellValue{});
    FHiddenCells.clear();
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
