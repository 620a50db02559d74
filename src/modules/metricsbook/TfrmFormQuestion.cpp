/*
 * Loads the question list from the server into an in-memory table and shows it in a
 * single-selection grid. The constructor defines the empty table and wires the grid,
 * AfterCreateForm fills both, and the accessors read the table's current record. Signal handlers
 * keep the record number in step with the highlighted row, so the accessors answer for the row the
 * user sees.
 */
#include "TfrmFormQuestion.h"

#include "MetricsbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/StoredProc.h"

#include "core/TextUtils.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace metricsbook {

TfrmFormQuestion::TfrmFormQuestion(const framework::FormArgs& args, std::int64_t questionId)
    : TDlgBaseForm(args), startQuestion_(questionId) {
    setObjectName("TfrmFormQuestion");
    resize(620, 420);
    rows_.setName("stprocFormQuestion");
    rows_.addFieldDef({"ID_QUESTION", data::FieldType::LargeInt});
    rows_.addFieldDef({"ID_FORM", data::FieldType::LargeInt});
    rows_.addFieldDef({"QUESTION", data::FieldType::String, 200});
    rows_.addFieldDef({"caption", data::FieldType::String, 255});
    rows_.open();
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(new data::DataSetModel(rows_, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    clientLayout()->addWidget(grid_, 1);
    // Model rows count from 0 and record numbers from 1: a double click on row 4 makes record 5
    // current. The record is set before OK is pressed, so the accessors already answer for it when
    // the dialog closes.
    QObject::connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        rows_.setRecNo(index.row() + 1);
        OkBtn()->click();
    });
    QObject::connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex& index) {
                         if (index.isValid()) rows_.setRecNo(index.row() + 1);
                     });
}

void TfrmFormQuestion::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    // Without a session the table stays empty, and the accessors then return 0 or an empty string.
    if (!GetSessionQuietly()) return;
    db::StoredProc proc(GetSession(), nullptr, "stprocFormQuestion");
    proc.setProcName(GetShema() + ".STAT_PACK.GET_FORM_QUESTION");
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    // Stays 0 when startQuestion_ matches no row, so the first question is selected; of several
    // rows with the same question the last one wins.
    int start = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant id = rows.value(r, "ID_QUESTION");
        const core::Variant form = rows.value(r, "ID_FORM");
        const std::string text = rows.value(r, "QUESTION").isNull()
                                     ? std::string()
                                     : rows.value(r, "QUESTION").toString();
        // The values follow the order of the field definitions in the constructor. Question 12 of
        // form 3 gets a caption beginning "[12, 3] ".
        rows_.appendRecord(
            {id, form, core::Variant(text),
             core::Variant("[" + id.toString() + ", " + form.toString() + "] " + text)});
        if (id.toInt64() == startQuestion_) start = int(r);
    }
    // Hidden from the grid but kept in the table, because formId, questionId and question read
    // them.
    for (const char* hidden : {"ID_QUESTION", "ID_FORM", "QUESTION"})
        rows_.fieldByName(hidden).setVisible(false);
    rows_.fieldByName("caption").setDisplayLabel(textbank::text(texts::rstrQuestionColumn));
    if (!rows_.isEmpty()) {
        rows_.setRecNo(start + 1);
        grid_->selectRow(start);
    }
}

void TfrmFormQuestion::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(textbank::qs(texts::rstr_SelectQuestion));
}

std::int64_t TfrmFormQuestion::formId() const {
    return rows_.isEmpty() ? 0 : rows_.fieldByName("ID_FORM").asInteger();
}
std::int64_t TfrmFormQuestion::questionId() const {
    return rows_.isEmpty() ? 0 : rows_.fieldByName("ID_QUESTION").asInteger();
}
std::string TfrmFormQuestion::question() const {
    return rows_.isEmpty() ? std::string() : rows_.fieldByName("QUESTION").asString();
}
std::string TfrmFormQuestion::caption() const {
    return rows_.isEmpty() ? std::string() : rows_.fieldByName("caption").asString();
}

}  // namespace metricsbook
