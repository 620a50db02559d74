/*
 * Lets the user choose a dispatch method from a list and add, rename or delete methods on the way.
 * SelectSendMode opens the transaction, runs the list dialog and commits once it has closed,
 * whichever button closed it. The list's buttons call AddSendMode and EditSendMode, which ask for
 * the name in a one-field dialog and then call PARAM_PACK; deletion calls the package directly.
 * After a change the list is read again from the view, so the rows shown come from the database
 * and not from edits made in the window.
 */
#include "SendModeDialogs.h"

#include "TuneupTexts.h"

#include "framework/FormCommands.h"

#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/TextUtils.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace tuneup {

using textbank::qs;
using V = core::Variant;

TfrmKZKHSendMode::TfrmKZKHSendMode(const framework::FormArgs& args) : TDlgBaseForm(args) {
    setObjectName("TfrmKZKHSendMode");
    setWindowTitle(qs(texts::rstr_SelectionOfDispatchMethod));
    KeepOwnCaption();
    resize(420, 320);
    rows_ = std::make_unique<data::MemTable>();
    rows_->setName("oqSendMode");
    data::FieldDef id{"SEND_MODE_ID", data::FieldType::Float};
    id.visible = false;
    data::FieldDef name{"SEND_MODE_NAME", data::FieldType::String, 255};
    name.displayLabel = "Название";
    rows_->addFieldDef(id);
    rows_->addFieldDef(name);
    rows_->open();
    grid_ = AddGrid(*rows_, "dbgSendMode", QString());
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    clientLayout()->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* objectName, const char* text, const char* hint, QKeySequence key,
                      auto action) {
        // The shortcut clicks the button instead of running the action itself, so a button
        // disabled by updateButtons ignores its key too: F4 and Delete do nothing on an empty
        // list.
        QPushButton* b = framework::operationButton(*this, this, objectName, action);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        buttons->addWidget(b);
        connect(new QShortcut(key, this), &QShortcut::activated, b, &QPushButton::click);
        return b;
    };
    button("btnInsert", "Добавить", "Добавить", QKeySequence(Qt::Key_Insert), [this] {
        // Zero comes back from a cancelled name dialog, so the list is read again only when a row
        // was created, and then stands on that row.
        const std::int64_t added = AddSendMode(this, GetSession(), GetShema());
        if (added != 0) refill(added);
    });
    update_ = button("btnUpdate", "Изменить", "Редактировать", QKeySequence(Qt::Key_F4), [this] {
        if (rows_->isEmpty()) return;
        const std::int64_t id = currentId();
        EditSendMode(this, GetSession(), GetShema(), id,
                     rows_->fieldByName("SEND_MODE_NAME").asString());
        // A new name can move the row in the name order, so the same ID is looked up again after
        // the reading.
        refill(id);
    });
    delete_ = button("btnDelete", "Удалить", "Удалить", QKeySequence(Qt::Key_Delete), [this] {
        if (rows_->isEmpty()) return;
        framework::schemaPackage(*this, "PARAM_PACK")
            ->execProc("KAZAKH_SEND_MODE_DELETE", {V(double(currentId()))});
        // The deleted ID cannot be found any more; 0 skips the lookup in refill and leaves the
        // list on its first row.
        refill(0);
    });
    buttons->addStretch(1);
    clientLayout()->addLayout(buttons);
}

TfrmKZKHSendMode::~TfrmKZKHSendMode() = default;

void TfrmKZKHSendMode::start(std::int64_t id) {
    startId_ = id;
    refill(id);
}

std::int64_t TfrmKZKHSendMode::currentId() const {
    // Zero stands for "no method", the same value that AddSendMode and SelectSendMode return on
    // cancel. IDs are kept as doubles in the list, which is exact up to 2^53.
    return rows_->isEmpty() ? 0 : std::int64_t(rows_->fieldByName("SEND_MODE_ID").asFloat());
}

void TfrmKZKHSendMode::refill(std::int64_t standOn) {
    // The query runs before the table is emptied, so an exception from it leaves the rows shown as
    // they were.
    const db::RowSet source =
        GetSession()->fetch("SELECT SEND_MODE_ID, SEND_MODE_NAME FROM " + GetShema() +
                            ".V_KAZAKH_SEND_MODE ORDER BY SEND_MODE_NAME");
    rows_->close();
    rows_->open();
    for (std::size_t i = 0; i < source.size(); ++i)
        rows_->appendRecord({V(source.row(i)[0].toDouble()), source.row(i)[1]});
    rows_->first();
    // This comes after first(), so a call with 0 still ends on a definite row.
    if (standOn != 0) rows_->locate("SEND_MODE_ID", {V(double(standOn))});
    updateButtons();
}

void TfrmKZKHSendMode::updateButtons() {
    // An empty list has nothing to rename, delete or choose, so OK is switched off with the two
    // buttons. refill calls this last, when the new row count is known.
    const bool any = !rows_->isEmpty();
    update_->setEnabled(any);
    delete_->setEnabled(any);
    OkBtn()->setEnabled(any);
}

// Cancel may not leave the list while the method it started on was deleted in it.
bool TfrmKZKHSendMode::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // OK picks a row that is in the list, and a caller that started with 0 has no method to lose,
    // so neither needs the check below.
    if (modalResult() == kResultOk || startId_ == 0) return true;
    // The question goes through the session that did the deleting, so a deletion shows here
    // although SelectSendMode has not committed it yet.
    const bool gone =
        GetSession()
            ->fetch("SELECT 1 FROM " + GetShema() + ".V_KAZAKH_SEND_MODE WHERE SEND_MODE_ID = :ID",
                    {{"ID", V(startId_)}})
            .empty();
    if (!gone) return true;
    ShowMsg(textbank::text(texts::rstr_NeedSelectRecordBecouseLastDel), {},
            core::MessageKind::Information);
    return false;
}

TfrmKZKHSendModeWizard::TfrmKZKHSendModeWizard(const framework::FormArgs& args)
    : TDlgBaseForm(args), name_(new QLineEdit(this)) {
    setObjectName("TfrmKZKHSendModeWizard");
    resize(380, 110);
    name_->setObjectName("edtSendModeName");
    name_->setMaxLength(255);
    name_->setPlaceholderText("Название");
    ExcludeFromTranslation(name_);
    clientLayout()->addWidget(name_);
    auto follow = [this] { OkBtn()->setEnabled(!name_->text().trimmed().isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, follow);
    // A new edit is empty and has sent no textChanged, so OK gets its first state by hand.
    follow();
}

bool TfrmKZKHSendModeWizard::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk || !name_->text().trimmed().isEmpty()) return true;
    ShowMsg(textbank::format(textbank::rstr_fmt_NeedDataByField, {"Название"}), "Ошибка",
            core::MessageKind::Error);
    return false;
}

std::int64_t SelectSendMode(QWidget* owner, db::Session* session, const std::string& schema,
                            std::int64_t id) {
    // What the list adds, renames or deletes is the dialog's own unit of work.
    db::Transaction scope(*session);
    std::unique_ptr<TfrmKZKHSendMode> dlg(
        framework::TDlgBaseForm::CreateDlg<TfrmKZKHSendMode>(owner, session, schema, false, 0));
    dlg->start(id);
    const bool ok = dlg->ShowModal() == framework::TDlgBaseForm::kResultOk;
    // The chosen ID is read from the dialog's own table, so it has to be taken before the dialog
    // is destroyed.
    const std::int64_t chosen = ok ? dlg->currentId() : 0;
    dlg.reset();
    // The commit does not depend on the result: a method added before Cancel stays stored although
    // the caller gets 0.
    scope.commit();
    return chosen;
}

namespace {

// The name typed in the one-field dialog; false when cancelled.
bool askName(QWidget* owner, db::Session* session, const std::string& schema,
             const textbank::NamedText& caption, std::string& name) {
    std::unique_ptr<TfrmKZKHSendModeWizard> dlg(
        framework::TDlgBaseForm::CreateDlg<TfrmKZKHSendModeWizard>(owner, session, schema, false,
                                                                   0));
    dlg->setWindowTitle(qs(caption));
    // Setting a non-empty name fires textChanged and so enables OK for a rename; an empty one
    // leaves it disabled.
    dlg->name()->setText(qs(name));
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    // The name is written back only after OK, without outer blanks: "  Почта " becomes "Почта".
    name = core::trim(dlg->name()->text().toStdString());
    return true;
}

}  // namespace

std::int64_t AddSendMode(QWidget* owner, db::Session* session, const std::string& schema) {
    std::string name;
    if (!askName(owner, session, schema, texts::rstr_AdditionOfDispatchMethod, name)) return 0;
    db::Package pack(session, nullptr, "ospSendMode", schema + ".PARAM_PACK");
    return pack.execFunc("KAZAKH_SEND_MODE_CREATE", {V(name)}).toInt64();
}

void EditSendMode(QWidget* owner, db::Session* session, const std::string& schema, std::int64_t id,
                  const std::string& name) {
    // The dialog opens with the current name filled in. OK writes the name even when it was left
    // as it was.
    std::string typed = name;
    if (!askName(owner, session, schema, texts::rstr_ChangingOfDispatchMethod, typed)) return;
    db::Package pack(session, nullptr, "ospSendMode", schema + ".PARAM_PACK");
    pack.execProc("KAZAKH_SEND_MODE_UPDATE", {V(double(id)), V(typed)});
}

}  // namespace tuneup
