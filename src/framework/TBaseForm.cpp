/*
 * Carries the common life of windows that work on a database session and schema. The constructor
 * makes the main query and the check states, BeforeFormCreate applies the access rights, and
 * AfterConstruction fills query macros, runs AfterCreateForm, then restores saved sort orders and
 * dresses the controls. The list queries_ drives the passes over macros, orders and clean-up, so a
 * query has to come from CreateQuery to take part. Closing writes changed orders and form
 * settings, and the destructor does so only when closing has not.
 */
#include "framework/TBaseForm.h"

#include "core/MessageService.h"
#include "framework/ChkStateQLabel.h"
#include "framework/DialogkitInt.h"
#include "framework/ITessaron.h"
#include "framework/QueryDataSet.h"
#include "framework/TDBGridIntObj.h"
#include "framework/TDBGridOfQuery.h"
#include "framework/UiAction.h"

#include "textbank/ComColors.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/FrameworkResources.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "data/MemTable.h"
#include "data/TChkStateList.h"
#include "db/Component.h"
#include "db/DataSetFill.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/SqlNames.h"
#include "db/StoredProc.h"
#include "ini/LocalFolders.h"
#include "settings/FormSettings.h"
#include "widgets/MaximisedBelowMain.h"
#include "widgets/ScrollingClient.h"
#include "widgets/TQSearch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace framework {

TBaseForm::TBaseForm(const FormArgs& args)
    : TComBaseForm(args.owner),
      mode_(args.mode),
      session_(args.session),
      schema_(args.shema),

      busyText_(textbank::text(textbank::rstrFwAppBusy)),
      ownServiceGuid_(args.ownServiceGuid),
      moduleFile_(args.moduleFile) {
    schema_ = core::trim(schema_);
    // Without a given schema, the user of a connected session names it. This must precede
    // autoAssign_, which decides whether CreateQuery fills in the schema, already for the main
    // query below.
    if (schema_.empty() && session_ && session_->isConnected()) schema_ = session_->user();
    autoAssign_ = session_ != nullptr && !schema_.empty();
    components_ = std::make_unique<db::ComponentOwner>();
    // The two macros start as "ORDER BY" and "ID", which makes the tail "ORDER BY ID". They are
    // separate so that the sort field can be changed alone, and they are what hasOrderMacros looks
    // for.
    mainQuery_ = CreateQuery("OraQuery1", "SELECT * FROM &shema\n&ORDER &FIELD");
    mainQuery_->query().setMacroKeyword("ORDER", "ORDER BY");
    mainQuery_->query().setMacroIdentifier("FIELD", "ID");
    currentDataSet_ = mainQuery_;
    quickSearch_ = new widgets::TFrmQSearch(this);
    quickSearch_->setObjectName(QStringLiteral("FrmQSearch1"));
    quickSearch_->AssignSourcesReference(QMVSourcesReference());
    chkStates_ = std::make_unique<data::TChkStateList>(
        [this](data::DataSet* ds) -> std::optional<std::string> {
            QTableView* grid = FindGridByDataSet(ds);
            if (!grid) return std::nullopt;
            return grid->toolTip().toStdString();
        },
        textbank::text(textbank::rstr_fmtmsg_ReadDBRecords));
    chkStates_->SetOnChange([this](data::DataSet* ds, int count) { DoChkStateChange(ds, count); });
    createActions();
    // A maximised module window leaves the launcher's menu and toolbar in sight.
    new widgets::MaximisedBelowMain(this, 0, widgets::MaximisedBelowMain::Fallback{500, 600});
}

TBaseForm::~TBaseForm() {
    // Must run first: the saved orders are read from the macros of queries that are still alive
    // here.
    SaveSettingsBeforeDestruction();
    // The handlers a form hung on its datasets call into the form, whose derived part is already
    // gone: a master closing now must not run them in the details it empties.
    for (QueryDataSet* query : queries_) query->events() = {};
    // The datasets go before the grids that show them; their models let go of them first.
    chkLabel_.reset();
    chkStates_.reset();
}

void TBaseForm::BeforeFormCreate() {
    settingsSaved_ = false;
    std::string errorText;
    // FillAccess has already shown its message for a wrong first character and leaves errorText
    // empty, so it is a length mismatch that becomes an exception here.
    if (!FillAccess(errorText) && !errorText.empty()) {
        throw core::Error(core::ErrorCategory::Input, errorText);
    }
}

void TBaseForm::AfterConstruction() {
    // The queries made so far get their macros before AfterCreateForm may open them.
    for (QueryDataSet* query : queries_) {
        for (const std::string& macro : query->query().macroNames())
            PrepareQueryMacros(*query, macro);
        SetupQuery(*query);
    }
    // Marks where the queries made by AfterCreateForm begin. With three queries before the call
    // and two made inside it, the second loop handles indexes 3 and 4, and none is prepared twice.
    const std::size_t prepared = queries_.size();
    AfterCreateForm();
    for (std::size_t i = prepared; i < queries_.size(); ++i) {
        for (const std::string& macro : queries_[i]->query().macroNames())
            PrepareQueryMacros(*queries_[i], macro);
        SetupQuery(*queries_[i]);
    }
    // Follows AfterCreateForm because it works on the controls and queries that exist at this
    // moment.
    SetupComponents();
    // Set only when every step has succeeded. If one throws, the flag stays false and the
    // destructor does not save the settings of a half-built window.
    constructed_ = true;
    canClose_ = true;
}

db::ComponentOwner& TBaseForm::components() {
    return *components_;
}

// The form keeps ownership through ownedQueries_; the returned pointer is for use only and must
// not be deleted. The query is made with components_ as its owner, the same set through which
// SetSession and SetShema pass on later changes.
QueryDataSet* TBaseForm::CreateQuery(const std::string& name, const std::string& sql) {
    auto query = std::make_unique<QueryDataSet>(session_, components_.get(), name);
    if (!sql.empty()) query->query().setSql(sql);
    if (autoAssign_) {
        try {
            db::setShemaComponent(query->query(), schema_);
        } catch (const std::exception&) {
            // A text without the schema macro has nothing to set.
        }
    }
    QueryDataSet* raw = query.get();
    ownedQueries_.push_back(std::move(query));
    queries_.push_back(raw);
    return raw;
}

void TBaseForm::SetCurrentDataSet(data::DataSet* dataSet) {
    if (dataSet == currentDataSet_) return;
    // The hook runs while currentDataSet_ still names the old dataset, so an override can see
    // both. Choosing the current dataset again does not call it.
    BeforeSetCurrentDataSet(dataSet);
    currentDataSet_ = dataSet;
    chkStates_->SetActiveDataSet(dataSet);
}

void TBaseForm::SetupQuery(QueryDataSet& query) {
    // Deleting through a query of a window is refused silently unless the window says how.
    if (!query.events().beforeDelete)
        query.events().beforeDelete = [](data::DataSet&) { throw data::Abort(); };
}

// The search starts at the widget itself and stops at the nearest form of this kind. A null
// widget, or one outside such a form, gives an empty string.
std::string TBaseForm::OwnServiceGUIDOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (auto* form = dynamic_cast<const TBaseForm*>(widget)) return form->OwnServiceGUID();
    return {};
}

// Macro names are compared without regard to case, but the macro is read and set under its own
// spelling. Only an empty macro is filled, so a text the form has set stays.
void TBaseForm::PrepareQueryMacros(QueryDataSet& query, const std::string& macro) {
    const std::string m = core::upperCase(macro);
    db::Query& q = query.query();
    if (m == "GUID_SERVICE" && q.macroText(macro).empty()) {
        q.setMacroText(macro, OwnServiceGUID());
    } else if (m == "NAME_QUERY" && q.macroText(macro).empty()) {
        q.setMacroText(macro, query.name());
    }
}

void TBaseForm::SetupEdit(QLineEdit* edit) {
    // The state is read once, so a field has to be disabled before this call to get the colour.
    if (!edit->isEnabled()) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(QRgb(textbank::clDisabled)));
        edit->setPalette(palette);
    }
}

void TBaseForm::SetupToolBar(QToolBar* toolBar) {
    if (toolBar->orientation() == Qt::Horizontal) toolBar->setContentsMargins(1, 0, 1, 1);
}

void TBaseForm::SetupComponents() {
    const bool saveOrders = !schema_.empty() && formSettings().IsOrderSaveOn(schema_);
    if (saveOrders)
        for (QueryDataSet* query : queries_) RestoreQueryOrder(*query);
    // findChildren searches the whole tree below the form, so controls inside nested panels are
    // reached as well. Controls added after this call are not.
    for (QTableView* grid : findChildren<QTableView*>()) SettDBGrid(grid);
    for (QLabel* label : findChildren<QLabel*>()) SetupLabel(label);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) SetupEdit(edit);
    for (QToolBar* bar : findChildren<QToolBar*>()) SetupToolBar(bar);
}

// Falls back to 2 when there is no connected session, when the variable is null and when reading
// it fails, so callers need no error handling. With schema "ABC" the package is addressed as
// "ABC.PARAM_PACK", without one as plain "PARAM_PACK".
int TBaseForm::ParamPackDigits(const char* variable) const {
    if (!session_ || !session_->isConnected()) return 2;
    try {
        db::Package pack(session_, nullptr, "PARAM_PACK",
                         (schema_.empty() ? std::string() : schema_ + ".") + "PARAM_PACK");
        core::Variant v = pack.variable(variable);
        return v.isNull() ? 2 : int(v.toInt64());
    } catch (const std::exception&) {
        return 2;
    }
}

std::string TBaseForm::DigitsFormat(int digits) {
    // There is at least one decimal: 3 gives "#,##0.000", while 0 and negative values give
    // "#,##0.0". The lower bound also keeps a negative count from turning into a huge unsigned
    // length.
    return "#,##0." + std::string(std::size_t(std::max(digits, 1)), '0');
}

std::string TBaseForm::ModuleFileName() const {
    if (!moduleFile_.empty()) return moduleFile_;
    // A dialog belongs to the module of the window that shows it, and keeps its settings there.
    for (const QWidget* owner = parentWidget(); owner; owner = owner->parentWidget())
        if (const auto* form = dynamic_cast<const TBaseForm*>(owner)) return form->ModuleFileName();
    // With no file name of its own and no form above it, the window uses the name of the running
    // program.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

settings::FormSettings& TBaseForm::formSettings() {
    // Made on first use, and the module name is fixed at that moment. A dialog must therefore have
    // its parent before anything asks for its settings.
    if (!formSettings_) {
        formSettings_ = std::make_unique<settings::FormSettings>(
            ini::LocalFolders::current().local / "ComFormGFG.INI", ModuleFileName());
    }
    return *formSettings_;
}

namespace {

std::vector<std::string> sqlLines(const std::string& sql) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The comparison includes the end, so text after the last line break counts as a line even
    // when empty: "A\r\nB" gives "A" and "B", "A\n" gives "A" and an empty line.
    while (from <= sql.size()) {
        std::size_t to = sql.find('\n', from);
        if (to == std::string::npos) to = sql.size();
        std::string line = sql.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = to + 1;
    }
    return lines;
}

bool hasOrderMacros(const QueryDataSet& q) {
    if (!q.query().hasMacro("ORDER") || !q.query().hasMacro("FIELD")) return false;
    const std::string order = core::upperCase(q.query().macroText("ORDER"));
    // The macro has to begin with ORDER. A query whose ORDER macro was emptied fails the test, so
    // SaveQueryOrders passes over it and leaves its saved setting alone.
    return order.rfind("ORDER", 0) == 0;
}

std::vector<std::string> orderParts(const std::string& value) {
    std::vector<std::string> parts;
    std::string part;
    // The added comma flushes the last part. "NAME DESC, ID" gives "NAME", "DESC" and "ID"; the
    // empty piece between comma and space is dropped.
    for (char c : value + ",") {
        if (c == ',' || c == ' ') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

}  // namespace

// Restoring and saving must arrive at the same key, so the form's object name, the query's name
// and its SQL should not change between the two.
std::string TBaseForm::GetOrderKey(const QueryDataSet& query) const {
    return settings::FormSettings::OrderKey(objectName().toStdString(), query.name(),
                                            sqlLines(query.query().sql()));
}

void TBaseForm::RestoreQueryOrder(QueryDataSet& query) {
    if (!hasOrderMacros(query)) return;
    db::Query& q = query.query();
    const std::string key = GetOrderKey(query);
    const std::string designed = q.macroText("FIELD");
    // Records the designed order before anything is changed; SaveQueryOrders later compares the
    // current order with it.
    formSettings().SetDefaultOrder(schema_, key, designed);
    std::optional<std::string> saved = formSettings().GetOrderBy(schema_, key);
    if (!saved) return;
    const bool wasOpen = query.active();
    // A saved but empty order means no sorting, unlike no saved order at all, which keeps the
    // designed one. Both macros are emptied so that no ORDER BY is left without a field.
    if (saved->empty()) {
        if (wasOpen) query.close();
        q.setMacroKeyword("ORDER", "");
        q.setMacroIdentifier("FIELD", "");
        if (wasOpen) query.open();
        return;
    }
    // Every field of a saved order must still be a column of the query: the schema decides,
    // through the check of the order macro against the statement's own columns.
    for (const std::string& part : orderParts(*saved)) {
        // Sort directions are not columns and would fail the check.
        if (core::upperCase(part) == "DESC" || core::upperCase(part) == "ASC") continue;
        bool known = true;
        try {
            q.setMacroIdentifier("FIELD", part);
            // Expanding the statement throws when the part is not accepted as a field; the text
            // itself is not used.
            q.expandedSql();
        } catch (const std::exception&) {
            known = false;
        }
        // Put back after each trial, so a refused order leaves the query on its designed field.
        q.setMacroIdentifier("FIELD", designed);
        if (!known) {
            ShowMsg("TBaseForm.NotFindFieldForOrder: " +
                        textbank::format(textbank::rstr_fmtmsg_IncorrectSortingField,
                                         {query.name() + "." + part}),
                    textbank::text(textbank::rstrError), MessageKind::Error);
            // Removing the refused order keeps the same message from coming up at the next
            // opening.
            formSettings().DeleteOrderBy(schema_, key);
            return;
        }
    }
    if (wasOpen) query.close();
    // Reached only when every part has passed. For "NAME DESC, ID" the fields NAME and ID were
    // tried one by one, and now the whole text is set.
    q.setMacroIdentifier("FIELD", *saved);
    if (wasOpen) query.open();
}

void TBaseForm::SaveQueryOrders() {
    if (schema_.empty() || !formSettings().IsOrderSaveOn(schema_)) return;
    for (QueryDataSet* query : queries_) {
        if (!hasOrderMacros(*query)) continue;
        const std::string key = GetOrderKey(*query);
        std::optional<std::string> designed = formSettings().GetDefaultOrder(schema_, key);
        // No recorded design means RestoreQueryOrder did not handle this query, or its order was
        // already saved, so there is nothing to compare with.
        if (!designed) continue;
        const std::string current = query->query().macroText("FIELD");
        // Only a departure from the design is stored: with design "ID", a current "NAME DESC" is
        // saved, while a return to "ID" deletes the earlier entry.
        if (current != *designed) {
            formSettings().SetOrderBy(schema_, key, current);
        } else {
            formSettings().DeleteOrderBy(schema_, key);
        }
        formSettings().DeleteDefaultOrder(schema_, key);
    }
}

// The mode is a leading '1' followed by one character for each entry of accessProcs_. With three
// entries, "1101" calls them with true, false and true. An empty mode or an empty list succeeds
// without calling any, so the controls keep their state.
bool TBaseForm::FillAccess(std::string& errorText) {
    accessProcs_.clear();
    FillFuncAccessList();
    if (mode_.empty() || accessProcs_.empty()) return true;
    if (mode_[0] != '1') {
        ErrorMsg(textbank::text(textbank::rstr_msg_IncorrectAccessMode) + ": FMode = \"" + mode_ +
                 "\"");
        return false;
    }
    // The order of the entries gives each character its meaning, so a different length means the
    // rights and the window do not match; nothing is applied then.
    if (mode_.size() != accessProcs_.size() + 1) {
        errorText = textbank::text(textbank::rstr_msg_IncorrectAccessRights) + "\r\n" +
                    textbank::text(textbank::rstr_msg_FulfilServiceRewrite);
        return false;
    }
    for (std::size_t i = 0; i < accessProcs_.size(); ++i) {
        if (!accessProcs_[i]) {
            throw core::InternalError("TBaseForm.FillAccess",
                                      "FuncAccessList.Items[" + std::to_string(i) + "]=nil");
        }
        accessProcs_[i](mode_[i + 1] == '1');
    }
    return true;
}

db::Session* TBaseForm::GetSession() {
    if (!session_) {
        // The message does not stop the caller, who still receives null and has to check for it.
        // GetShema likewise returns an empty name.
        ShowMsgKind(textbank::text(textbank::rstrFwNoSession), MessageKind::Error);
    }
    return session_;
}

const std::string& TBaseForm::GetShema() {
    if (schema_.empty()) {
        ShowMsgKind(textbank::text(textbank::rstrFwNoSchema), MessageKind::Error);
    }
    return schema_;
}

void TBaseForm::SetSession(db::Session* session) {
    if (!createdWithMode_) return;
    session_ = session;
    db::setSession(*components_, session);
}

void TBaseForm::SetShema(const std::string& shema) {
    if (!createdWithMode_) return;
    schema_ = core::trim(shema);
    if (schema_.empty() && session_ && session_->isConnected()) schema_ = session_->user();
    // With no schema to be found, the components keep the one they had.
    if (schema_.empty()) return;
    db::setShema(*components_, schema_,
                 [this](const std::string& caption, const std::string& text) {
                     ShowMsg(text, caption, MessageKind::Error);
                 });
}

// Calls are not counted: a second SetBusy(true) changes nothing, and the first SetBusy(false) ends
// the busy state.
void TBaseForm::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        // Taken before disabling, since a disabled window loses its focus widget.
        busyFocus_ = focusWidget();
        setEnabled(false);
        return;
    }
    // Handling the queued events may destroy the widget; the QPointer then becomes null and the
    // focus is left alone.
    QPointer<QWidget> focus = busyFocus_;
    // Events queued for the window while it was disabled are handled before it takes input
    // again, so that a click made during the operation does not land afterwards.
    QCoreApplication::sendPostedEvents(this);
    setEnabled(true);
    if (focus) focus->setFocus();
}

bool TBaseForm::runAction(std::string_view operation, const std::function<void()>& handler) {
    return framework::runAction(operation, session_, handler);
}

void TBaseForm::ShowMsg(const std::string& text, const std::string& caption, MessageKind kind) {
    core::showMessage(text, caption, kind);
}

void TBaseForm::ShowMsgKind(const std::string& text, MessageKind kind) {
    core::showMessage(text, {}, kind);
}

bool TBaseForm::AskYesNo(const std::string& text, const std::string& caption) {
    return core::AskYesNo(text, caption);
}

bool TBaseForm::Confirm(const std::string& text) {
    return AskYesNo(text, textbank::text(textbank::rstrConfirmation));
}

void TBaseForm::ErrorMsg(const std::string& text) {
    ShowMsg(text, textbank::text(textbank::rstrReports), MessageKind::Error);
}

void TBaseForm::ShowAbortByUser() {
    ShowMsg(textbank::text(textbank::rstr_msg_AbortByUser),
            textbank::text(textbank::rstr_act_DataLoading), MessageKind::Confirmation);
}

std::string TBaseForm::GetFreeFileName(const std::string& base) {
    return framework::GetFileName(base);
}

void TBaseForm::ShowDataSet(db::StoredProc& proc, const std::string& caption) {
    // The procedure must return its rows in a cursor named RESULT.
    proc.execute();
    ShowDataSet(proc.cursor("RESULT"), caption);
}

void TBaseForm::ShowDataSet(const db::RowSet& rows, const std::string& caption,
                            const std::vector<std::pair<std::string, std::string>>& titles) {
    // The table lives only for this call, and the display below receives a pointer to it.
    data::MemTable result;
    // Dates and numbers in the interface's forms, as the windows' own lists show them.
    result.setFormatSettings(textbank::displayFormats());
    db::fillDataSet(rows, result);
    // The titles come after the filling because they are looked up among the fields it brings. A
    // field without a title keeps its own label.
    for (const auto& [field, title] : titles) result.fieldByName(field).setDisplayLabel(title);
    result.first();
    framework::ShowDataSet(&result, caption);
}

// Installs the form's top layout, so it is meant to be called once, on a form without a layout.
// The caller puts its content into clientLayout and its buttons into the returned bar, which keeps
// its height while the content takes the spare room.
QWidget* TBaseForm::addButtonBar(QVBoxLayout*& clientLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A service's window (not a dialog, which takes the size of its few controls) fits any
    // screen: its client area scrolls when the window is made smaller than its content.
    if (dynamic_cast<ITessaron*>(this)) {
        auto* area = new widgets::ScrollingClient(this);
        clientLayout = new QVBoxLayout(area->widget());
        // The margins and spacing the window's own layout would give it.
        clientLayout->setContentsMargins(0, 0, 0, 0);
        clientLayout->setSpacing(layout->spacing());
        layout->addWidget(area, 1);
    } else {
        clientLayout = new QVBoxLayout;
        layout->addLayout(clientLayout, 1);
    }
    auto* bar = new QWidget(this);
    bar->setObjectName("Panel1");
    bar->setFixedHeight(41);
    layout->addWidget(bar);
    return bar;
}

bool TBaseForm::FormCloseQuery() {
    if (canClose_) return true;
    ShowMsg(busyText_, textbank::text(textbank::rstrFwClosingWindow), MessageKind::Confirmation);
    return false;
}

void TBaseForm::FormClose() {
    TComBaseForm::FormClose();
    // Also sets settingsSaved_, so the destructor does not save a second time.
    DoSaveSettings();
}

void TBaseForm::FormShow() {
    TComBaseForm::FormShow();
    if (QTableView* grid = FindGridByDataSet(currentDataSet_))
        if (grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus) grid->setFocus();
}

void TBaseForm::keyPressEvent(QKeyEvent* event) {
    // Plain Escape is accepted here and goes no further, so TComBaseForm does not act on it.
    // Escape with a modifier is passed on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TComBaseForm::keyPressEvent(event);
}

// Covers a window destroyed without FormClose having saved.
void TBaseForm::SaveSettingsBeforeDestruction() {
    if (!constructed_ || settingsSaved_) return;
    DoSaveSettings();
}

void TBaseForm::DoSaveSettings() {
    settingsSaved_ = false;
    try {
        SaveQueryOrders();
    } catch (const std::exception& e) {
        // A settings file that cannot be written must not keep the window from closing.
        ShowMsgKind(std::string("TBaseForm.SaveQueryOrders: ") + e.what(), MessageKind::Error);
    }
    SaveFormSettings();
    // Set only after SaveFormSettings returns. If that throws, the flag stays false and the
    // settings still count as unsaved; a failure in the orders alone is reported and does not hold
    // back the form settings.
    settingsSaved_ = true;
}

}  // namespace framework
