/*
 * Runs the dialog over an in-memory table with a row per differing account and turns the picks
 * into account and decision-number pairs. openDifferences loads the decision names first, because
 * the rows start with the last of them, and it must run before the dialog is shown or decisions()
 * is read. Moving to a row refills the combo box through offerDecisions, and a pick is written
 * back to that row as text. itemNumber changes the text into a number only when decisions() is
 * called. The offering_ flag keeps a refill from being taken for a pick.
 */
#include "DifferenceDialog.h"

#include "PrepaybillTexts.h"

#include "framework/FormCommands.h"
#include "framework/RowMarks.h"

#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace prepaybill {

namespace {

using textbank::qs;

// One table drives both the field definitions and their display; a null title means the field is
// kept in the row but hidden in the grid.
struct Column {
    const char* name;
    data::FieldType type;
    int size;
    const textbank::NamedText* title;
};
// The order matters: appendRecord in openDifferences passes its values by position in this same
// sequence.
const Column kColumns[] = {
    {"P_UPDATE_NAME", data::FieldType::String, 60, &texts::rstrPblDiffDecision},
    {"PAYABLE_ID", data::FieldType::Integer, 0, nullptr},
    {"CAPTION_NUMBER", data::FieldType::Integer, 0, &texts::rstrPblColCaptionNumber},
    {"CLIENT_NAME", data::FieldType::String, 4000, &texts::rstrPblColClient},
    {"SUMPRICE_PBL", data::FieldType::Float, 0, &texts::rstrPblDiffByAccount},
    {"SUMPRICE_DB", data::FieldType::Float, 0, &texts::rstrPblDiffByDatabase},
    {"AMOUNT_PAYAMENT", data::FieldType::Float, 0, &texts::rstrPblDiffPayments},
    {"RCHECK", data::FieldType::String, 1, nullptr}};

}  // namespace

TfmPayableDifirenceSelect::TfmPayableDifirenceSelect(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      rows_(std::make_unique<data::MemTable>()),
      cbDecision_(new QComboBox(this)) {
    setObjectName("fmPayableDifirenceSelect");
    resize(760, 420);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    rows_->setFormatSettings(textbank::displayFormats());
    for (const Column& c : kColumns) rows_->addFieldDef({c.name, c.type, c.size});
    rows_->open();
    for (const Column& c : kColumns) {
        data::Field& f = rows_->fieldByName(c.name);
        f.setVisible(c.title != nullptr);
        if (c.title) f.setDisplayLabel(textbank::text(*c.title));
        if (c.type == data::FieldType::Float) f.setDisplayFormat("#,##0.00");
    }
    // Ties the combo box to the grid: when the current row changes, the choices are rebuilt for
    // that row.
    rows_->events().afterScroll = [this](data::DataSet&) { offerDecisions(); };
    grid_ = AddGrid(*rows_, "grdDifference", QString());
    cbDecision_->setObjectName("cbDecision");
    QObject::connect(cbDecision_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Clearing and refilling the combo box also changes its text. Without this guard a mere
        // move to another row would overwrite that row's decision.
        if (offering_ || rows_->isEmpty()) return;
        rows_->edit();
        rows_->fieldByName("P_UPDATE_NAME").setValue(t.toStdString());
        rows_->post();
    });
    auto* decision = new QHBoxLayout;
    decision->addWidget(cbDecision_, 1);
    clientLayout()->addWidget(grid_, 1);
    clientLayout()->addLayout(decision);
    framework::stretchGrids(this);
}

TfmPayableDifirenceSelect::~TfmPayableDifirenceSelect() = default;

bool TfmPayableDifirenceSelect::openDifferences() {
    items_.clear();
    const db::RowSet items =
        GetSession()->fetch("SELECT ITEM_NUMBER, ITEM_NAME FROM " + GetShema() +
                            ".V_ZOLV_PBL_ITEMS ORDER BY ITEM_NUMBER");
    for (const db::Row& item : items.rows())
        items_.emplace_back(int(item[0].toInt64()), item[1].toString());
    // The call takes no arguments: askDifferences puts the run's accounts into a temporary table
    // just before openDifferences and clears them right after, so the cursor is read here.
    const db::RowSet differences = pblMain_->execCursor("GET_PAYABLE_DIFFERENCE", {});
    const std::string last = items_.empty() ? std::string() : items_.back().second;
    for (const db::Row& d : differences.rows()) {
        auto at = [&](const char* column) {
            // Values are found by column name, so the cursor's own column order does not matter.
            return d[std::size_t(differences.columnIndex(column))];
        };
        rows_->appendRecord({last, at("PAYABLE_ID"), at("CAPTION_NUMBER"), at("CLIENT_NAME"),
                             at("SUMPRICE_PBL"), at("SUMPRICE_DB"), at("AMOUNT_PAYAMENT"),
                             std::string("+")});
    }
    rows_->first();
    // Called directly so that the combo box is also set when there are no rows; it is then empty
    // and disabled.
    offerDecisions();
    return !rows_->isEmpty();
}

// The decisions the current row may take: every item, "recreate" only where the database has
// a sum.
void TfmPayableDifirenceSelect::offerDecisions() {
    offering_ = true;
    cbDecision_->clear();
    if (!rows_->isEmpty()) {
        const bool dbSum = rows_->fieldByName("SUMPRICE_DB").asFloat() != 0;
        // With items 1 and 2 and a database sum of 0, only item 2 is added; with a sum of 150 both
        // are.
        for (const auto& [number, name] : items_)
            if (number != 1 || dbSum) cbDecision_->addItem(qs(name));
        cbDecision_->setCurrentText(qs(rows_->fieldByName("P_UPDATE_NAME").asString()));
    }
    cbDecision_->setEnabled(!rows_->isEmpty());
    offering_ = false;
}

// A name that matches no item falls back to the last item's number, the same default the rows
// start with, or to 2 when no items were read.
int TfmPayableDifirenceSelect::itemNumber(const std::string& name) const {
    for (const auto& [number, item] : items_)
        if (item == name) return number;
    return items_.empty() ? 2 : items_.back().first;
}

std::vector<std::pair<std::int64_t, int>> TfmPayableDifirenceSelect::decisions() const {
    std::vector<std::pair<std::int64_t, int>> out;
    const int name = rows_->fieldByName("P_UPDATE_NAME").index();
    const int id = rows_->fieldByName("PAYABLE_ID").index();
    // Reads by row index without moving the cursor, so the afterScroll handler does not run and
    // the combo box stays as it is.
    for (int row = 0; row < rows_->recordCount(); ++row)
        out.emplace_back(rows_->valueAt(row, id).toInt64(),
                         itemNumber(rows_->valueAt(row, name).toString()));
    return out;
}

void TfmPayableDifirenceSelect::SetTexts() {
    // The base class sets its texts first, so the captions below replace its own; the objects are
    // then excluded from translation.
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrPblDiffCaption));
    OkBtn()->setText(qs(texts::rstrPblDiffGoOn));
    CancelBtn()->setText(qs(texts::rstrPblDiffStop));
    for (QObject* o : std::initializer_list<QObject*>{this, OkBtn(), CancelBtn(), grid_})
        if (o) ExcludeFromTranslation(o);
}

}  // namespace prepaybill
