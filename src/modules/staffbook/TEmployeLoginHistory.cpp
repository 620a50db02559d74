/*
 * Shows the login history of one staff member in a modal dialog with a single grid. The
 * constructor prepares the query and the grid, and AfterCreateForm binds the staff number and
 * opens the dataset. Titles, visibility and the date format are set by applyTitles, which runs
 * after every opening and again whenever SetTexts is called.
 */
#include "TEmployeLoginHistory.h"
#include "StaffbookTexts.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Query.h"

#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace staffbook {

namespace {

// Holds the address of the text, not a string, so the title is looked up anew each time
// applyTitles runs.
struct Column {
    const char* field;
    const textbank::NamedText* title;
};
// The columns shown, in order; every other field of the view is hidden.
const Column kColumns[] = {{"DATE_OF", &texts::rstrStaffHistoryDate},
                           {"OPER_NAME", &texts::rstrStaffHistoryOperator},
                           {"OPERATION", &texts::rstrStaffHistoryOperation},
                           {"EMPL_NAME", &texts::rstrStaffHistoryUser},
                           {"LOGIN", &texts::rstr_Login},
                           {"N_STATE", &texts::rstrStaffHistoryState},
                           {"ACCESS_TYPE", &texts::rstr_SelectNewLevelOfRight},
                           {"ADMIN_MARK", &texts::rstrStaffAdministrator}};

}  // namespace

TEmployeLoginHistory::TEmployeLoginHistory(const framework::FormArgs& args, std::int64_t staffId)
    : TDlgBaseForm(args), staffId_(staffId) {
    setObjectName("TEmployeLoginHistory");
    setSizeGripEnabled(true);
    resize(900, 420);
    framework::QueryDataSet& q = *OraQuery1();
    q.setName("qHistory");
    q.query().setSql(
        "SELECT his.* FROM &shema.v_zolv_employe_login_history his\n"
        " WHERE his.EMPL_ID = :pFOR_WHO &ORDER &FIELD");
    q.query().setMacroKeyword("ORDER", "ORDER BY");
    // ID settles the order of operations that have the same DATE_OF.
    q.query().setMacroIdentifier("FIELD", "DATE_OF, ID");
    grid_ = AddGrid(q, "dbgMain", textbank::qs(texts::rstrStaffLoginHistory));
    clientLayout()->addWidget(grid_, 1);
    // The handler already present is copied and called first, so replacing it does not lose what
    // it did.
    auto afterOpen = q.events().afterOpen;
    q.events().afterOpen = [this, afterOpen](data::DataSet& ds) {
        if (afterOpen) afterOpen(ds);
        applyTitles();
    };
}

void TEmployeLoginHistory::AfterCreateForm() {
    TDlgBaseForm::AfterCreateForm();
    // Without a session the dialog stays open with an empty grid instead of failing.
    if (!GetSessionQuietly()) return;
    framework::QueryDataSet& q = *OraQuery1();
    q.close();
    q.query().setParam("pFOR_WHO", core::Variant(staffId_));
    // The grid shows the dataset once its titles and hidden columns are set, not before.
    data::ControlsDisabled quiet(q);
    q.open();
}

void TEmployeLoginHistory::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(textbank::qs(texts::rstrStaffLoginHistory));
    applyTitles();
}

void TEmployeLoginHistory::applyTitles() {
    data::DataSet& ds = *OraQuery1();
    // SetTexts can come before the query is opened, when there are no fields to title; the handler
    // after opening then does the work.
    if (!ds.active()) return;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        data::Field& f = ds.field(i);
        const Column* column = nullptr;
        for (const Column& c : kColumns)
            if (f.name() == c.field) column = &c;
        f.setVisible(column != nullptr);
        if (column) f.setDisplayLabel(textbank::text(*column->title));
        // The minutes are nn, as mm already stands for the month.
        if (f.name() == "DATE_OF") f.setDisplayFormat("dd.mm.yyyy hh:nn:ss");
    }
}

// Waits until the dialog is closed and then frees it; true only when it was closed with OK.
bool ShowEmployeLoginHistory(db::Session* session, const std::string& schema,
                             std::int64_t staffId) {
    std::unique_ptr<TEmployeLoginHistory> dlg(
        framework::TDlgBaseForm::CreateDlg<TEmployeLoginHistory>(nullptr, session, schema, false, 1,
                                                                 staffId));
    return dlg->ShowModal() == framework::TDlgBaseForm::kResultOk;
}

}  // namespace staffbook
