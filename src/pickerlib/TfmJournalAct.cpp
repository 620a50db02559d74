/*
 * Shows the journal of acts one year at a time and lets the user view an act's stored document,
 * edit its comment, delete it or print the year. On showing, the window collects the years that
 * have acts and opens the newest; from then on showYear is the one place that reloads the grid.
 * updateActions keeps the buttons and the comment box in step with the current row. Changes go
 * through database routines, after which the year is read again and the cursor put back by the
 * act's id, because reopening loses the position.
 */
#include "pickerlib/TfmJournalAct.h"
#include "textbank/QtText.h"

#include "pickerlib/EntryGuard.h"
#include "pickerlib/TdmExlJournalAct.h"

#include "framework/IEXLReportDM.h"
#include "framework/QueryDataSet.h"
#include "framework/TQMVBaseDM.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "host/DesktopService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace pickerlib {

namespace {

using textbank::qs;
using textbank::text;

// The kinds of documents an act is stored as; anything else is not handed to the desktop.
const char* const kActKinds[] = {"xlsx", "xls",  "xlsm", "ods", "pdf",
                                 "doc",  "docx", "rtf",  "odt", "txt"};

// Raises a file error with a catalogue text for the user and the particulars as detail. Being
// marked as not returning, it can end a branch without a return after it.
[[noreturn]] void refuse(const textbank::NamedText& message, const std::string& detail = {}) {
    throw core::Error(core::ErrorCategory::File, text(message), detail);
}

// Runs a routine of the act; a failure reaches the user as `failure` (the cause goes to the log).
void callActRoutine(db::Session* session, const std::string& schema, const char* routine,
                    const std::vector<core::Variant>& values, const textbank::NamedText& failure) {
    // Anything thrown while preparing or running the routine is turned into one database error, so
    // callers need to handle no other kind. On return the routine has run, and callers refresh
    // their data only then.
    try {
        db::StoredProc proc(session);
        proc.setProcName(std::string("xxx.CARDS_PACK.") + routine);
        db::setShemaComponent(proc, schema);
        proc.setValues(values);
        proc.execute();
    } catch (const std::exception& e) {
        throw core::Error(core::ErrorCategory::Database, text(failure), e.what());
    }
}

// The comment editor: a memo of at most 500 characters and "Сохранить".
class TfmUpdComment : public framework::TDlgBaseForm {
public:
    explicit TfmUpdComment(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TfmUpdComment");
        resize(420, 260);
        memo_ = new QPlainTextEdit(this);
        memo_->setObjectName("memComment");
        ExcludeFromTranslation(memo_);
        clientLayout()->addWidget(memo_);
        // Setting the shortened text fires textChanged again, but the second call sees 500
        // characters and returns at the check, so it ends there. A paste that makes 503 characters
        // loses the last 3. The cursor is moved to the end because setPlainText puts it at the
        // start.
        QObject::connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = memo_->toPlainText();
            if (t.size() <= 500) return;
            memo_->setPlainText(t.left(500));
            memo_->moveCursor(QTextCursor::End);
        });
    }
    QPlainTextEdit* memo() const { return memo_; }
    std::int64_t actId = 0;
    // Becomes true only when the database routine went through, so pressing the button alone does
    // not count as a change.
    bool saved = false;

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(text(textbank::rstrEditComment)));
        OkBtn()->setText(qs(text(textbank::rstrSave)));
    }
    // Saving happens while the dialog closes, and only if the base form agrees to close and the
    // result is OK. Cancelling leaves `saved` false.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk) return true;
        // The dialog closes either way; a comment the database refuses is shown as an error
        // and not counted as saved.
        saved = runAction("TfmUpdComment.Save", [this] {
            callActRoutine(
                GetSession(), GetShema(), "UPD_COMMENT",
                {core::Variant(actId), core::Variant(memo_->toPlainText().toStdString())},
                textbank::rstr_msg_SaveCommentFailed);
        });
        return true;
    }

private:
    QPlainTextEdit* memo_ = nullptr;
};

}  // namespace

// Returns true only if the user confirmed and the comment was stored, which is the caller's sign
// to reload. The text and the id are set before ShowModal, because the dialog saves on closing and
// needs the id by then.
bool EditActComment(db::Session* session, const std::string& schema, std::int64_t actId,
                    const std::string& comment) {
    std::unique_ptr<TfmUpdComment> dlg(
        framework::TDlgBaseForm::CreateDlg<TfmUpdComment>(nullptr, session, schema, false, 0));
    dlg->memo()->setPlainText(qs(comment));
    dlg->actId = actId;
    return dlg->ShowModal() == framework::TDlgBaseForm::kResultOk && dlg->saved;
}

// Builds the query, its events and the controls, but opens nothing: the statement needs P_FROM and
// P_TO, which showYear sets. Labels and actions are created without text, and SetTexts fills them
// in.
TfmJournalAct::TfmJournalAct(const framework::FormArgs& args) : TDlgBaseForm(args) {
    setObjectName("TfmJournalAct");
    resize(720, 480);
    auto& q = OraQuery1()->query();
    q.setSql(
        "SELECT J.ZOLV_JOURNAL_ACT_ID, J.ACT_NUMBER, J.ACT_DATE, J.CLIENT_ID, J.WHO,\n"
        "       J.NAME_CLIENT, J.AMOUNT_CARDS, J.COMMENTARY\n"
        "  FROM &shema.V_ZOLV_JOURNAL_ACT J\n"
        " WHERE J.ACT_DATE >= :P_FROM AND J.ACT_DATE < :P_TO\n&ORDER &FIELD");
    // The two macros turn the end of the statement into ORDER BY ACT_NUMBER.
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ACT_NUMBER");
    data::FieldDef kind;
    kind.name = "CLIENT_TYPE";
    kind.kind = data::FieldKind::Calculated;
    kind.size = 40;
    // CLIENT_TYPE is not in the SELECT, so it is added as a calculated field before the first
    // opening. onCalcFields fills it from WHO: 0 gives the private person's text, 1 the firm's,
    // and other values an empty string.
    OraQuery1()->addFieldDef(kind);
    OraQuery1()->events().onCalcFields = [](data::DataSet& ds) {
        const auto who = ds.fieldByName("WHO").asInteger();
        ds.fieldByName("CLIENT_TYPE")
            .setValue(who == 0   ? text(textbank::rstrPrivatePersonSmall)
                      : who == 1 ? text(textbank::rstrFirm)
                                 : std::string());
    };
    // A field without an entry in the list is hidden, so COMMENTARY, WHO and the act's id can be
    // read by the code but do not show in the grid. A new column of the SELECT stays hidden until
    // it gets a title here.
    OraQuery1()->events().afterOpen = [](data::DataSet& ds) {
        const std::pair<const char*, const textbank::NamedText*> titles[] = {
            {"ACT_NUMBER", &textbank::rstrColActNumber},
            {"ACT_DATE", &textbank::rstrColActDate},
            {"CLIENT_ID", &textbank::rstrColClientNumber},
            {"CLIENT_TYPE", &textbank::rstrColClientType},
            {"NAME_CLIENT", &textbank::rstrColClient},
            {"AMOUNT_CARDS", &textbank::rstrColCardCount}};
        for (int i = 0; i < ds.fieldCount(); ++i) {
            data::Field& f = ds.field(i);
            const textbank::NamedText* title = nullptr;
            for (const auto& [name, t] : titles)
                if (core::sameText(f.name(), name)) title = t;
            f.setVisible(title != nullptr);
            if (title) f.setDisplayLabel(text(*title));
        }
    };
    // Moving to another act changes the comment shown and may change which buttons apply.
    OraQuery1()->events().afterScroll = [this](data::DataSet&) { updateActions(); };

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    // Makes a tool button whose handler runs a method of this form through runAction, under a name
    // such as "TfmJournalAct.actViewAct".
    auto action = [this, bar](const char* name, void (TfmJournalAct::*run)()) {
        QAction* a = bar->addAction(QString());
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, this, [this, name, run] {
            runAction(std::string("TfmJournalAct.") + name, [this, run] { (this->*run)(); });
        });
        return a;
    };
    actEditComment_ = action("actEditComment", &TfmJournalAct::editComment);
    actDeleteAct_ = action("actDeleteAct", &TfmJournalAct::deleteAct);
    actViewAct_ = action("actViewAct", &TfmJournalAct::viewAct);
    actJournalOfYear_ = action("actJournalOfYear", &TfmJournalAct::journalOfYear);
    bar->addSeparator();
    auto* yearLabel = new QLabel(bar);
    yearLabel->setObjectName("lblYear");
    bar->addWidget(yearLabel);
    yearBox_ = new QComboBox(bar);
    yearBox_->setObjectName("cbYear");
    bar->addWidget(yearBox_);
    // The signal `activated` comes only from a choice by the user, so setCurrentIndex in showYear
    // does not start a second reload. The index can be used on years_ directly, because loadYears
    // fills the box in the same order.
    QObject::connect(yearBox_, &QComboBox::activated, this, [this](int index) {
        runAction("TfmJournalAct.Year", [this, index] { showYear(years_.at(std::size_t(index))); });
    });
    clientLayout()->addWidget(bar);
    grid_ = AddGrid(*OraQuery1(), "DBGrid1", QString());
    clientLayout()->addWidget(grid_, 1);
    QObject::connect(grid_, &QTableView::doubleClicked, this, [this] {
        // A double click on an empty journal does nothing.
        if (currentActId()) runAction("TfmJournalAct.View", [this] { viewAct(); });
    });
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("memComment");
    comment_->setReadOnly(true);
    comment_->setMaximumHeight(90);
    ExcludeFromTranslation(comment_);
    clientLayout()->addWidget(comment_);
}

// The window's caption is not among these texts, as showYear sets it with the year in it.
void TfmJournalAct::SetTexts() {
    TDlgBaseForm::SetTexts();
    KeepOwnCaption();
    actEditComment_->setText(qs(text(textbank::rstrEditComment)));
    actDeleteAct_->setText(qs(text(textbank::rstrDeleteAct)));
    actViewAct_->setText(qs(text(textbank::rstrViewAct)));
    actJournalOfYear_->setText(qs(text(textbank::rstrJournalOfYear)));
    findChild<QLabel*>("lblYear")->setText(qs(text(textbank::rstrYearFilter)));
    grid_->setToolTip(qs(text(textbank::rstrJournalActs)));
    comment_->setToolTip(qs(text(textbank::rstrComment)));
    OkBtn()->setText(qs(text(textbank::rstrClose)));
}

// The years must be loaded first, since showYear looks up its year among them to set the box.
// Without any acts the current year is opened and the box stays empty.
void TfmJournalAct::FormShow() {
    TDlgBaseForm::FormShow();
    loadYears();
    showYear(years_.empty() ? core::DateTime::today().year() : years_.front());
}

// The set removes repeated years and sorts them upwards; copying it in reverse puts the newest
// first. Acts of 2021, 2023 and 2023 give 2023, 2021, so front() is the year to open with.
void TfmJournalAct::loadYears() {
    db::Query q(GetSession());
    q.setSql("SELECT ACT_DATE FROM &shema.V_ZOLV_JOURNAL_ACT");
    q.setSchema(GetShema());
    q.open();
    std::set<int> seen;
    for (std::size_t i = 0; i < q.rows().size(); ++i)
        seen.insert(q.rows().row(i).at(0).toDateTime().year());
    years_.assign(seen.rbegin(), seen.rend());
    yearBox_->clear();
    for (int y : years_) yearBox_->addItem(QString::number(y));
}

// Loads the acts of one year and brings the rest of the window in line with them. It also serves
// as the refresh after a change, called with the year already shown. The cursor does not keep its
// act, so callers that need it must locate it again.
void TfmJournalAct::showYear(int year) {
    year_ = year;
    auto& q = OraQuery1()->query();
    // From the first instant of the year, included, to that of the next, excluded.
    q.setParam("P_FROM", core::DateTime::fromDate(year, 1, 1));
    q.setParam("P_TO", core::DateTime::fromDate(year + 1, 1, 1));
    {
        data::ControlsDisabled quiet(*OraQuery1());
        OraQuery1()->close();
        OraQuery1()->open();
    }
    const auto at = std::find(years_.begin(), years_.end(), year);
    // A year without acts is not in the list, and the box then keeps what it shows.
    if (at != years_.end()) yearBox_->setCurrentIndex(int(at - years_.begin()));
    // The year fills a placeholder of the caption.
    setWindowTitle(qs(textbank::format(textbank::rstr_JournalAct, {std::to_string(year)})));
    // Called explicitly so that a year without acts also disables the buttons and clears the
    // comment.
    updateActions();
}

// Returns 0 when the dataset is closed or has no rows. Callers take 0 as "no act", so it cannot
// serve as a real id.
std::int64_t TfmJournalAct::currentActId() const {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return 0;
    return ds.fieldByName("ZOLV_JOURNAL_ACT_ID").asInteger();
}

void TfmJournalAct::updateActions() {
    const bool act = currentActId() != 0;
    actViewAct_->setEnabled(act);
    actEditComment_->setEnabled(act);
    // Deleting needs both a current act and the right given through setCanDelete.
    actDeleteAct_->setEnabled(act && canDelete_);
    comment_->setPlainText(act ? qs(OraQuery1()->fieldByName("COMMENTARY").asString()) : QString());
}

// Prints the year on display, not the year of the current act. The date must be set before
// PrepareReport, which reads it for the title and the query.
void TfmJournalAct::journalOfYear() {
    auto* dm = framework::TQMVBaseDM::Create<TdmExlJournalAct>(this, GetSession(), GetShema());
    dm->SetYearDate(core::DateTime::fromDate(year_, 1, 1));
    // The report is given back in a destructor, so this also happens when PrepareReport or
    // ShowReport throws.
    struct Release {
        framework::IEXLReportDM* report;
        ~Release() { report->release(); }
    } report{dm->reportInterface()};
    report.report->PrepareReport();
    report.report->ShowReport();
}

// Writes the stored document to a temporary folder and has the desktop open it. The name is
// reduced and checked before anything is written, and each refusal ends the method by an
// exception, so a document of a kind not listed never reaches the disk.
void TfmJournalAct::viewAct() {
    const std::int64_t id = currentActId();
    if (!id) return;
    db::Query q(GetSession());
    q.setSql(
        "SELECT REPORT_FILE_NAME, REPORT_FILE FROM &shema.V_ZOLV_JOURNAL_ACT\n"
        " WHERE ZOLV_JOURNAL_ACT_ID = :P_ACT_ID");
    q.setSchema(GetShema());
    q.setParam("P_ACT_ID", id);
    q.open();
    if (q.rows().empty()) return;
    const std::string stored = q.rows().row(0).at(0).toString();
    const core::Variant body = q.rows().row(0).at(1);
    // The name comes from the database: only its last component, cleaned, is ever used.
    std::string name = stored.substr(
        stored.find_last_of("/\\") == std::string::npos ? 0 : stored.find_last_of("/\\") + 1);
    name = core::trim(name);
    if (name.empty()) refuse(textbank::rstr_msg_EmptyFileName, "act " + std::to_string(id));
    name = core::ValidateFileName(name);
    // The kind is what follows the last dot, in lower case, so "Act 7.PDF" passes as pdf. A name
    // without a dot has an empty kind, which matches no entry and is refused.
    const auto dot = name.find_last_of('.');
    const std::string kind =
        dot == std::string::npos ? std::string() : core::lowerCase(name.substr(dot + 1));
    if (std::none_of(std::begin(kActKinds), std::end(kActKinds),
                     [&](const char* k) { return kind == k; }))
        throw core::Error(core::ErrorCategory::File,
                          textbank::format(textbank::rstr_msg_FileKindRefused, {name}), stored);
    // The folder is made at the first viewing and used again for later ones. It is a member
    // because QTemporaryDir deletes its folder when destroyed, and the desktop program still needs
    // the file after this method returns.
    if (!files_) files_ = std::make_unique<QTemporaryDir>();
    if (!files_->isValid())
        refuse(textbank::rstr_msg_FolderNotFound, files_->errorString().toStdString());
    const QString path = files_->filePath(qs(name));
    // The limit is counted in UTF-8 bytes of the whole path, not in characters. A Cyrillic letter
    // takes two bytes, so 130 of them already make 260 and are refused.
    if (path.toUtf8().size() > 256) refuse(textbank::rstr_msg_LongFileName, path.toStdString());
    QFile file(path);
    const core::Bytes empty;
    // An act without a stored document gives an empty file.
    const core::Bytes& bytes = body.isNull() ? empty : body.bytes();
    // Truncate makes a second viewing under the same name replace the earlier contents. A short
    // write counts as a failure just as a failed opening does, so an incomplete file is not shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()))
        refuse(textbank::rstr_msg_ErrorOpeningFile, file.errorString().toStdString());
    // Closing writes out what is still buffered, so it has to come before the desktop opens the
    // file.
    file.close();
    try {
        host::DesktopService::instance().openFile(path.toStdString());
    } catch (const std::exception& e) {
        refuse(textbank::rstr_msg_ErrorOpeningFile, e.what());
    }
}

// The id is taken before the dialog, because the reload in showYear loses the cursor and the act
// has to be found again by it. If the user cancels or the save fails, nothing is reloaded.
void TfmJournalAct::editComment() {
    const std::int64_t id = currentActId();
    if (!id) return;
    if (!EditActComment(GetSession(), GetShema(), id,
                        OraQuery1()->fieldByName("COMMENTARY").asString()))
        return;
    showYear(year_);
    OraQuery1()->locate("ZOLV_JOURNAL_ACT_ID", {core::Variant(id)});
    updateActions();
}

// Asks for confirmation, picks the row to stand on afterwards, deletes and reloads. The right to
// delete is checked here again, apart from the button's state.
void TfmJournalAct::deleteAct() {
    const std::int64_t id = currentActId();
    if (!id || !canDelete_) return;
    data::DataSet& ds = *OraQuery1();
    if (!core::AskYesNo(textbank::format(textbank::rstrDeleteActFromJournal,
                                         {ds.fieldByName("ACT_NUMBER").asString()}),
                        text(textbank::rstrConfirmation)))
        return;
    // The act after it, or the one before at the end, is where the journal stands afterwards.
    std::int64_t neighbour = 0;
    {
        data::ControlsDisabled quiet(ds);
        // With acts 5, 6 and 7, deleting 6 gives 7 as the neighbour. Deleting 7 runs past the end,
        // so the cursor goes back to 7 and one step up to 6. If 5 is the only act, prior() has
        // nowhere to go and the neighbour is 5 itself.
        ds.next();
        if (ds.eof()) {
            ds.locate("ZOLV_JOURNAL_ACT_ID", {core::Variant(id)});
            ds.prior();
        }
        neighbour = ds.fieldByName("ZOLV_JOURNAL_ACT_ID").asInteger();
        // The cursor returns to the act before the deletion, so if the routine fails the user
        // still sees that act selected.
        ds.locate("ZOLV_JOURNAL_ACT_ID", {core::Variant(id)});
    }
    // A failure throws here, and the journal is then neither reloaded nor moved.
    callActRoutine(GetSession(), GetShema(), "DEL_ACT", {core::Variant(id)},
                   textbank::rstr_msg_DeleteFailed);
    showYear(year_);
    // An equal id means that there was no other act, so there is nothing to look for in the
    // reloaded year.
    if (neighbour != id) ds.locate("ZOLV_JOURNAL_ACT_ID", {core::Variant(neighbour)});
    updateActions();
}

}  // namespace pickerlib

using namespace pickerlib;

// The right to delete must be set before ShowModal, because the delete button's state is worked
// out while the window is being shown.
PICKERLIB_ENTRY bool GetJournalAct(db::Session* session, const char* schema, bool canDelete) {
    guardedEntry("GetJournalAct", [&] {
        std::unique_ptr<TfmJournalAct> dlg(framework::TDlgBaseForm::CreateDlg<TfmJournalAct>(
            nullptr, session, schema ? schema : "", true, 1));
        dlg->setCanDelete(canDelete);
        dlg->ShowModal();
        return true;
    });
    return true;
}
