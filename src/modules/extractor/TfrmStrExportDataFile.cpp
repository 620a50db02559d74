/*
 * Shows which fields go into one export kind's file, lets the user mark them, and edits a single
 * field in a second dialog. setReport has to come before the form is shown, because showing it
 * binds that GUID and loads the rows. After that each change takes the same path: remember the
 * current FIELD_POS, call EXTRACTOR_PACK, then reload through refreshAt on the remembered row, so
 * the grid shows what the query returns and not a local guess. The field dialog does no database
 * work: setField fills it, and editField reads its getters once the dialog has been accepted.
 */
#include "TfrmStrExportDataFile.h"

#include "ExtractorTexts.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "data/Field.h"

#include "db/Package.h"
#include "db/Query.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"
#include "textbank/QtText.h"
#include "textbank/TLanguagesDM.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>

namespace extractor {

namespace {

// Reads the query's "+" or "-" on the current row as a bool; callers that need the whole list have
// to move the cursor themselves.
bool marked(framework::QueryDataSet& q) {
    return framework::GetCheckFldValue(&q.fieldByName(framework::kRCheckField));
}

}  // namespace

TfrmStrExportDataFile::TfrmStrExportDataFile(const framework::FormArgs& args) : TDlgBaseForm(args) {
    setObjectName("TfrmStrExportDataFile");
    resize(760, 480);
    // RCHECK is computed, so a mark changes only by writing TO_EXPORT and reopening. Only 0 gives
    // "-"; any other value, NULL included, falls to ELSE and shows "+". RCHECK is selected first
    // because the click handlers below treat column 0 as the mark.
    struct_ =
        CreateQuery("oqStruct",
                    "SELECT CASE VED.TO_EXPORT WHEN 0 THEN '-' ELSE '+' END AS RCHECK,\n"
                    "       VED.FIELD_POS, VED.FIELD_NAME, VED.FIELD_TYPE, VED.FIELD_LENGTH,\n"
                    "       VED.FIELD_DESC, VED.GUID_REPORT\n"
                    "FROM   &shema.V_EXPORT_DATA VED\n"
                    "WHERE  VED.GUID_REPORT = :GUID\n"
                    "&ORDER &FIELD");
    framework::setOrder(*struct_, "FIELD_POS");
    pack_ = framework::schemaPackage(*this, "EXTRACTOR_PACK");
    // These three commands differ only in the function passed to writeAll. The lambdas must stay
    // without captures, since only then do they convert to its plain function pointer.
    acSellAll_ = framework::operationAction(*this, "acSellAll",
                                            [this] { writeAll([](bool) { return 1; }); });
    acDelAll_ =
        framework::operationAction(*this, "acDelAll", [this] { writeAll([](bool) { return 0; }); });
    acInvSell_ = framework::operationAction(*this, "acInvSell",
                                            [this] { writeAll([](bool m) { return m ? 0 : 1; }); });
    acEditField_ = framework::operationAction(*this, "acEditField", [this] { editField(); });
    clientLayout()->addWidget(
        framework::actionBar(this, "ToolBar1",
                             {pFirst(), pPrev(), pNext(), pLast(), pRefresh(), acSellAll_,
                              acDelAll_, acInvSell_, acEditField_}));
    grid_ = AddGrid(*struct_, "dbgStrExportDataFile", {});
    clientLayout()->addWidget(grid_, 1);
    // Space has to be caught before the grid handles it, hence a filter on the grid; see
    // eventFilter.
    grid_->installEventFilter(this);
    QObject::connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            runAction("TfrmStrExportDataFile.Toggle", [this] { toggleCurrent(); });
    });
    // Column 0 is left out because a click there already toggles the mark. The visibility test
    // keeps a double click from opening the editor for users who don't have that command.
    QObject::connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != 0 && acEditField_->isVisible()) acEditField_->trigger();
    });
}

TfrmStrExportDataFile::~TfrmStrExportDataFile() = default;

// Only stores the GUID and sets the title; the rows are not read until refreshAt runs, so calling
// this on an open form does not by itself change the grid.
void TfrmStrExportDataFile::setReport(std::string guid, const std::string& caption) {
    guid_ = std::move(guid);
    setWindowTitle(textbank::qs(textbank::text(rstr_FileExportFieldsStructure) + ": " + caption));
}

void TfrmStrExportDataFile::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    // Editing a field is for users working in Russian: Russian chosen, or no language chosen (the
    // interface is then Russian as written).
    const int language = GetLanguages() ? GetLanguages()->GET_USER_APL_LANG_ID() : 0;
    const bool russian = language == textbank::kLangRussian || language == 0;
    // Visibility is the permission here and enabling depends on rows: updateActions touches only
    // the latter, while editField and the double click test the former.
    acEditField_->setVisible(russian);
}

void TfrmStrExportDataFile::FormShow() {
    TDlgBaseForm::FormShow();
    // The empty Variant is null, so refreshAt skips the locate on the first load.
    refreshAt({});
}

void TfrmStrExportDataFile::SetTexts() {
    TDlgBaseForm::SetTexts();
    framework::captionActions(*this, {{acSellAll_, &rstrSelectAllFields},
                                      {acDelAll_, &rstrUnselectAllFields},
                                      {acInvSell_, &rstrInvertFields},
                                      {acEditField_, &rstrEditExportField}});
    OkBtn()->setText(textbank::qs(rstrApply));
    CancelBtn()->setText(textbank::qs(rstrCancelChanges));
}

// Reopens the query for guid_ and returns to the row whose FIELD_POS is given; null means no row
// to return to. Callers must read the position before calling, since the data set is closed first.
void TfrmStrExportDataFile::refreshAt(const core::Variant& position) {
    struct_->close();
    struct_->query().setParam("GUID", guid_);
    framework::openQuietly(*struct_);
    const std::pair<const char*, const textbank::NamedText*> titles[] = {
        {"RCHECK", &rstrColExport},       {"FIELD_POS", &rrstrNomber},
        {"FIELD_NAME", &rstrColField},    {"FIELD_TYPE", &rstrColType},
        {"FIELD_LENGTH", &rstrColLength}, {"FIELD_DESC", &rstrColValue}};
    for (auto [field, title] : titles)
        struct_->fieldByName(field).setDisplayLabel(textbank::text(*title));
    // Hidden from the user but still needed in the query: toggleCurrent passes its value to the
    // package.
    struct_->fieldByName("GUID_REPORT").setVisible(false);
    if (!position.isNull()) struct_->locate("FIELD_POS", {position});
    updateActions();
}

void TfrmStrExportDataFile::updateActions() {
    const bool rows = framework::hasRows(*struct_);
    for (QAction* a : {acSellAll_, acDelAll_, acInvSell_, acEditField_}) a->setEnabled(rows);
}

bool TfrmStrExportDataFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        runAction("TfrmStrExportDataFile.Toggle", [this] { toggleCurrent(); });
        // Returning true ends the handling of the key, so the grid does not also act on Space.
        return true;
    }
    return TDlgBaseForm::eventFilter(watched, event);
}

void TfrmStrExportDataFile::toggleCurrent() {
    if (!framework::hasRows(*struct_)) return;
    const core::Variant position = struct_->fieldByName("FIELD_POS").value();
    // The new flag is the opposite of the mark shown: "+" sends 0, "-" sends 1.
    pack_->execProc("SET_TO_EXPORT", {struct_->fieldByName("GUID_REPORT").value(), position,
                                      std::int64_t(marked(*struct_) ? 0 : 1)});
    refreshAt(position);
}

// Works in two passes, first collecting each row's new flag and then writing, so no row is changed
// while the cursor is still walking the data set. Inverting rows 1 "+" and 2 "-" collects (1, 0)
// and (2, 1). Every row is written, even one whose flag stays the same.
void TfrmStrExportDataFile::writeAll(int (*flagOf)(bool marked)) {
    if (!framework::hasRows(*struct_)) return;
    // Saved now because the loop leaves the cursor at the end of the rows.
    const core::Variant current = struct_->fieldByName("FIELD_POS").value();
    std::vector<std::pair<core::Variant, int>> flags;
    for (struct_->first(); !struct_->eof(); struct_->next())
        flags.emplace_back(struct_->fieldByName("FIELD_POS").value(), flagOf(marked(*struct_)));
    for (const auto& [position, flag] : flags)
        pack_->execProc("SET_TO_EXPORT", {guid_, position, std::int64_t(flag)});
    refreshAt(current);
}

void TfrmStrExportDataFile::editField() {
    if (!acEditField_->isVisible() || !framework::hasRows(*struct_)) return;
    const core::Variant position = struct_->fieldByName("FIELD_POS").value();
    std::unique_ptr<TfrmEditFieldStructureExportDataFile> dialog(
        CreateDlg<TfrmEditFieldStructureExportDataFile>(this, GetSession(), GetShema(), false, 0));
    dialog->setField(struct_->fieldByName("FIELD_NAME").asString(),
                     struct_->fieldByName("FIELD_TYPE").asString(),
                     struct_->fieldByName("FIELD_LENGTH").asString(),
                     struct_->fieldByName("FIELD_DESC").asString(), marked(*struct_));
    // Anything but OK leaves before the package call, so what was typed in the dialog is dropped.
    if (dialog->ShowModal() != kResultOk) return;
    const std::string type = dialog->type();
    // A date has no type page: nothing is stored for it.
    if (type == "N" || type == "C")
        pack_->execProc("UPD_FIELD_EXPORT_DATA_FILE",
                        {guid_, position, type, dialog->length(), dialog->description(),
                         std::int64_t(dialog->exported() ? 1 : 0)});
    refreshAt(position);
}

// Only closing with OK needs at least one exported field; other results go straight to the base
// class. An empty list also counts as having none, so OK is refused and the form stays open.
bool TfrmStrExportDataFile::FormCloseQuery() {
    if (modalResult() != kResultOk) return TDlgBaseForm::FormCloseQuery();
    bool any = false;
    {
        const core::Variant current = framework::hasRows(*struct_)
                                          ? struct_->fieldByName("FIELD_POS").value()
                                          : core::Variant();
        for (struct_->first(); !struct_->eof(); struct_->next()) any = any || marked(*struct_);
        // The check walked to the end of the rows; this puts the user back on the row they were
        // on, which matters when the close is refused.
        if (!current.isNull()) struct_->locate("FIELD_POS", {current});
    }
    if (!any) {
        ShowMsgKind(textbank::text(rstr_NotSetFieldsForExport), core::MessageKind::Confirmation);
        return false;
    }
    return TDlgBaseForm::FormCloseQuery();
}

// ---- the field dialog ----------------------------------------------------------------------

TfrmEditFieldStructureExportDataFile::TfrmEditFieldStructureExportDataFile(
    const framework::FormArgs& args)
    : TDlgBaseForm(args) {
    setObjectName("TfrmEditFieldStructureExportDataFile");
    auto* form = new QFormLayout;
    cbFieldType_ = new QComboBox(this);
    cbFieldType_->setObjectName("cbFieldType");
    // The order matters: setField selects "N" as index 0 and "C" as index 1, both here and in the
    // pages added below.
    cbFieldType_->addItems({"N", "C"});
    cbFieldType_->setEnabled(false);
    form->addRow(QStringLiteral("Тип"), cbFieldType_);
    typePages_ = new QStackedWidget(this);
    auto* numberPage = new QWidget;
    auto* numbers = new QHBoxLayout(numberPage);
    spedNumBefore_ = new QSpinBox(numberPage);
    spedNumBefore_->setObjectName("spedNumBefore");
    // A spin box clamps what setValue gives it, so length() yields 1 to 15 before the comma and 0
    // to 20 after it.
    spedNumBefore_->setRange(1, 15);
    spedNumAfter_ = new QSpinBox(numberPage);
    spedNumAfter_->setObjectName("spedNumAfter");
    spedNumAfter_->setRange(0, 20);
    for (QSpinBox* s : {spedNumBefore_, spedNumAfter_}) {
        s->setReadOnly(true);
        numbers->addWidget(s);
    }
    auto* textPage = new QWidget;
    auto* text = new QHBoxLayout(textPage);
    edCharLength_ = new QLineEdit(textPage);
    edCharLength_->setObjectName("edCharLength");
    edCharLength_->setMaxLength(3);
    edCharLength_->setValidator(new QIntValidator(0, 255, edCharLength_));
    edCharLength_->setReadOnly(true);
    text->addWidget(edCharLength_);
    typePages_->addWidget(numberPage);
    typePages_->addWidget(textPage);
    typePages_->addWidget(new QWidget);  // a date: no type page
    form->addRow(QString(), typePages_);
    memFieldDesc_ = new QPlainTextEdit(this);
    memFieldDesc_->setObjectName("memFieldDesc");
    form->addRow(QStringLiteral("Описание"), memFieldDesc_);
    chbToExport_ = new QCheckBox(this);
    chbToExport_->setObjectName("chbToExport");
    form->addRow(QString(), chbToExport_);
    clientLayout()->addLayout(form);
    ExcludeFromTranslation(memFieldDesc_);
    // Keeps the description to 240 characters and OK in step with it. Setting the shortened text
    // fires textChanged again, but that nested call finds exactly 240 and does not cut further, so
    // the recursion ends there. The length counts QString's UTF-16 units, not bytes.
    QObject::connect(memFieldDesc_, &QPlainTextEdit::textChanged, this, [this] {
        QString t = memFieldDesc_->toPlainText();
        if (t.size() > 240) {
            t.truncate(240);
            memFieldDesc_->setPlainText(t);
        }
        OkBtn()->setEnabled(!t.isEmpty());
    });
}

TfrmEditFieldStructureExportDataFile::~TfrmEditFieldStructureExportDataFile() = default;

// Fills the dialog from the row's text values and must run before it is shown. For "N" the length
// splits at the first comma: "12, 2" gives 12 and 2, while "12" gives 12 and 0. "C" keeps only the
// part before a comma. Any other type clears the type box and shows the empty page.
void TfrmEditFieldStructureExportDataFile::setField(const std::string& name,
                                                    const std::string& type,
                                                    const std::string& length,
                                                    const std::string& description, bool exported) {
    setWindowTitle(textbank::qs(name));
    type_ = type;
    const QString len = textbank::qs(length);
    if (type == "N") {
        cbFieldType_->setCurrentIndex(0);
        typePages_->setCurrentIndex(0);
        spedNumBefore_->setValue(len.section(',', 0, 0).trimmed().toInt());
        spedNumAfter_->setValue(len.contains(',') ? len.section(',', 1).trimmed().toInt() : 0);
    } else if (type == "C") {
        cbFieldType_->setCurrentIndex(1);
        typePages_->setCurrentIndex(1);
        edCharLength_->setText(len.section(',', 0, 0).trimmed());
    } else {
        cbFieldType_->setCurrentIndex(-1);
        typePages_->setCurrentIndex(2);
    }
    memFieldDesc_->setPlainText(textbank::qs(description));
    chbToExport_->setChecked(exported);
    // Sets the starting state of OK explicitly, so it does not depend on textChanged having fired
    // for the text just set.
    OkBtn()->setEnabled(!description.empty());
}

// Returns the type as given to setField, not the box's text, which has no entry for types other
// than "N" and "C".
std::string TfrmEditFieldStructureExportDataFile::type() const {
    return type_;
}

// Rebuilds the text that setField took apart: 12 and 2 become "12, 2", 12 and 0 become "12". A
// type without its own page falls through to the character edit, but editField asks for the length
// only for "N" and "C".
std::string TfrmEditFieldStructureExportDataFile::length() const {
    if (type_ == "N") {
        const std::string before = std::to_string(spedNumBefore_->value());
        return spedNumAfter_->value() > 0 ? before + ", " + std::to_string(spedNumAfter_->value())
                                          : before;
    }
    return edCharLength_->text().toStdString();
}

std::string TfrmEditFieldStructureExportDataFile::description() const {
    return memFieldDesc_->toPlainText().toStdString();
}

bool TfrmEditFieldStructureExportDataFile::exported() const {
    return chbToExport_->isChecked();
}

void TfrmEditFieldStructureExportDataFile::SetTexts() {
    TDlgBaseForm::SetTexts();
    chbToExport_->setText(textbank::qs(rstrAddToExportFile));
}

}  // namespace extractor
