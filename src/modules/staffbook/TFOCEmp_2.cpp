/*
 * Shows the staff list and hangs member editing, a login page and staff reports on it. The base
 * window gets its query, columns, buttons and state filter as data; the constructor then chains
 * handlers to OraQuery1, so that opening the list or moving in it updates columns, buttons and the
 * login page. FormCreate asks the server whether the schema manages its staff, and that answer
 * governs the hidden columns and the add and edit buttons. For reports, GetReportSource copies
 * staff rows into a memory table and FormReport builds the report that was picked.
 */
#include "TFOCEmp_2.h"
#include "EmpReports.h"
#include "StaffRules.h"
#include "StaffbookIds.h"
#include "StaffbookTexts.h"
#include "TInsEditEmpl.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "framework/LibraryBinding.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/TDBItemList.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/StoredProc.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace staffbook {

namespace {

// The columns a schema that keeps its staff members here does not show.
constexpr const char* kManagedHidden[] = {"DATA_UVOLNENIYA", "PASPORTNYE_DANNYE",
                                          "PRICHINA_UVOLNENIYA", "DOSTUP", "OPISANIE_DOLJNOSTI"};

}  // namespace

// Swallows Ctrl+A, Ctrl+F, Ctrl+R and Ctrl+S (upper or lower case) pressed in a widget of the
// staff window, before any shortcut sees them; keys of every other window pass.
class TFOCEmp_2::ShortcutGuard : public QObject {
public:
    // The filter sits on the application because one on the window alone would miss keys that its
    // child widgets handle first. The destructor takes it off again.
    explicit ShortcutGuard(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~ShortcutGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt offers a key as ShortcutOverride before it looks for a shortcut. Accepting that event
        // makes the key an ordinary KeyPress, which then has to be swallowed as well.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A dialog opened from here is a window of its own, so its keys pass.
        if (!widget || widget->window() != window_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl is tested, so combinations with further modifiers, such as Ctrl+Shift+S, are
        // swallowed too.
        if (!(key->modifiers() & Qt::ControlModifier)) return false;
        switch (key->key()) {
            case Qt::Key_A:
            case Qt::Key_F:
            case Qt::Key_R:
            case Qt::Key_S:
                event->accept();
                return true;
            default:
                return false;
        }
    }

private:
    QWidget* window_;
};

// The base constructor runs before the members of this class exist, so the button lambdas may
// capture this but must not be called until construction is over. The hidden columns are still
// needed in the query: UpdPerson, showMember and GetReportSource read them by name.
TFOCEmp_2::TFOCEmp_2(const framework::FormArgs& args)
    : ReportWindow(
          args, {980, 620},
          {.from = "&SHEMA.V_EMPLOYE V",
           .columns = {{"NAME", &texts::rstrStaffColName},
                       {"DATA_UVOLNENIYA", &texts::rstrStaffColDismissed},
                       {"ADRES", &texts::rstrStaffAddress},
                       {"PASPORTNYE_DANNYE", &texts::rstrStaffColPassport},
                       {"PRICHINA_UVOLNENIYA", &texts::rstrStaffColReason},
                       {"DOSTUP", &texts::rstrStaffColAccess},
                       {"OPISANIE_DOLJNOSTI", &texts::rstrStaffColPost}},
           .hidden = {"ID_CHELOVEKA", "F_I_O", "FAMILIYA", "IMYA", "OTCHESTVO"},
           .orderBy = "ID_CHELOVEKA",
           .marked = true,
           .hint = &texts::rstrStaff,
           .queryName = "QEmploye",
           .buttons = {{"btnAddPerson", &texts::rstrStaffAddPerson, [this] { AddPerson(); }},
                       {"btnUpdPerson", &texts::rstrStaffEditPerson, [this] { UpdPerson(); }},
                       {"btnCheckAll", &texts::rstrStaffCheckAll,
                        [this] { CheckAllInGrid(grid()); }},
                       {"btnUnCheckAll", &texts::rstrStaffUnCheckAll,
                        [this] { UnCheckAllInGrid(grid()); }},
                       {"btnInvertCheck", &texts::rstrStaffInvertCheck,
                        [this] { InvertChecksInGrid(grid()); }}},
           .filters = {{.name = "RadioGroup1",
                        .caption = &texts::rstrStaffState,
                        .choices = {{&texts::rstrStaffInWork, "V.DATA_UVOLNENIYA IS NULL"},
                                    {&texts::rstrStaffNotInWork, "V.DATA_UVOLNENIYA IS NOT NULL"},
                                    {&textbank::rstrAll}},
                        .chosen = 2,
                        .itemName = "StateItem"}}}),
      pacEmp_(
          std::make_unique<db::Package>(args.session, &components(), "PacEmp", "XXX.EMPLOYEPACK")),
      shortcuts_(std::make_unique<ShortcutGuard>(this)) {
    setObjectName("TFOCEmp_2");
    // The window's schema reached its components before this one was made.
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*pacEmp_, GetShemaQuietly());
    // The names must match those in the button list above; updateActions uses these pointers
    // without a null test.
    btnAddPerson_ = page().button("btnAddPerson");
    btnUpdPerson_ = page().button("btnUpdPerson");
    btnCheckAll_ = page().button("btnCheckAll");
    btnUnCheckAll_ = page().button("btnUnCheckAll");
    btnInvertCheck_ = page().button("btnInvertCheck");
    buildLoginPage();
    // SelectedClients() returns a reference through this pointer, so it must be set before it can
    // be asked for.
    selectedClients_ = std::make_unique<core::TDBItemList>();
    buildTurnoverPage();
    // The list's rows follow the schema's choice of columns, and the buttons the current row.
    auto afterOpen = OraQuery1()->events().afterOpen;
    // The handler already there is kept and called first; plain assignment would drop it.
    OraQuery1()->events().afterOpen = [this, afterOpen](data::DataSet& ds) {
        if (afterOpen) afterOpen(ds);
        hideManagedColumns();
        updateActions();
    };
    auto afterScroll = OraQuery1()->events().afterScroll;
    // The login row is read from here only while the login page is current, so moving through the
    // list on another page does not query it.
    OraQuery1()->events().afterScroll = [this, afterScroll](data::DataSet& ds) {
        if (afterScroll) afterScroll(ds);
        UpdateTopPanel();
        updateActions();
        // A member read on the login page runs as an operation of its own: what the page
        // reads may fail.
        if (MainPageControl()->currentWidget() == TabSheetLogin())
            runAction("TFOCEmp_2.QEmployeAfterScroll", [this] { LoadSysuser(); });
    };
}

TFOCEmp_2::~TFOCEmp_2() = default;

// The callbacks carry no name of the right they stand for, so the order of these calls is all that
// tells them apart; a new one must not be slipped in between. Setting a flag does not repaint the
// buttons: updateActions reads the add and edit flags when it next runs.
void TFOCEmp_2::FillFuncAccessList() {
    AddAccessProc([this](bool on) { canAddPerson_ = on; });
    AddAccessProc([this](bool on) { canEditPerson_ = on; });
    AddAccessProc([this](bool on) { canAddLogin_ = on; });
    AddAccessProc([this](bool on) { canEditLogin_ = on; });
    AddAccessProc([this](bool on) { canLockLogin_ = on; });
    AddAccessProc([this](bool on) { canChangeLogin_ = on; });
}

// Without a session employeesManaged_ stays false: the add and edit buttons are hidden and
// hideManagedColumns does nothing.
void TFOCEmp_2::FormCreate() {
    ReportWindow::FormCreate();
    // Asked before the list first opens, which then shows only the columns the schema keeps.
    if (GetSessionQuietly())
        employeesManaged_ = pacEmp_->execFunc("VISIBLE_ADD", {GetShemaQuietly()}).toInt64() == 1;
    MainPageControl()->setCurrentIndex(0);
}

void TFOCEmp_2::FormShow() {
    // Reports are made once over the staff list, not once per member.
    FReportPerRecord = false;
    ReportWindow::FormShow();
    MainPageControl()->setCurrentIndex(0);
    // The test asks the server, so the session is checked first; without one the turnover report
    // stays on the list.
    if (GetSessionQuietly() && !TurnoverAvailable()) removeTurnoverReport();
    paintTurnoverRow();
    updateActions();
    UpdateTopPanel();
}

void TFOCEmp_2::SetTexts() {
    ReportWindow::SetTexts();
    setTurnoverTexts();
}

QGroupBox* TFOCEmp_2::RadioGroup1() const {
    return findChild<QGroupBox*>("RadioGroup1");
}

int TFOCEmp_2::StateIndex() const {
    return page().chosen("RadioGroup1");
}

bool TFOCEmp_2::TurnoverAvailable() {
    // A schema without the list key has no turnover by staff member.
    try {
        // A missing variable shows itself as an exception, which is taken as the answer no. The
        // calls further down are outside the try, so their errors reach the caller.
        opTemp_Tbls().variable("C$_REP_EMP_MOVE_ACCOUNT");
    } catch (const std::exception&) {
        return false;
    }
    // Asks the server about the routine GET_MOVE_ACCOUNT in the package CARD_BALANCE_PACK. The
    // schema is set before the call is prepared.
    db::StoredProc request(GetSession(), nullptr, "ospREQUEST");
    request.setProcName("XXX.REQUEST");
    db::setShemaComponent(request, GetShema());
    request.prepare();
    for (auto [name, value] :
         {std::pair{"PTYPE", "PROCEDURE_IN_PACKAGE"}, std::pair{"PVAL_1", "CARD_BALANCE_PACK"},
          std::pair{"PVAL_2", "GET_MOVE_ACCOUNT"}})
        request.param(name).value = core::Variant(std::string(value));
    request.execute();
    const core::Variant result = request.param("RESULT").value;
    // Null, or an answer other than "1", counts as not available.
    if (result.isNull() || result.toString() != "1") return false;
    return framework::Pickerlib().find("GetClientList") != nullptr;
}

// The list is rebuilt without the turnover entry: a list of staff, turnover, end becomes staff,
// end.
void TFOCEmp_2::removeTurnoverReport() {
    std::vector<TReportRec> kept;
    for (const TReportRec* rec = ownReports(); rec && rec->RGuid; ++rec)
        if (!framework::sameGuid(rec->RGuid, kTurnoverReportGuid)) kept.push_back(*rec);
    // The array is passed without a length, so an empty record, whose RGuid is null, has to close
    // it just as it closes ownReports().
    kept.push_back(TReportRec{});
    FillReportList(kept.data(), true);
    // Deleting the page widget also takes its tab off the tab control.
    if (QWidget* page = ParamPageControl()->findChild<QWidget*>("TabSheet4")) delete page;
    ParamPageControl()->setCurrentIndex(0);
}

// Each call replaces the table, so a pointer returned by an earlier call is no longer valid. The
// window keeps ownership of the result. A missing, closed or empty list gives an open table
// without rows, not null.
data::DataSet* TFOCEmp_2::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    DS_TempReport->addFieldDef({"RCHECK", data::FieldType::String, 1});
    for (const char* name : {"ID_CHELOVEKA", "FAMILIYA", "IMYA", "OTCHESTVO"})
        DS_TempReport->addFieldDef({name, data::FieldType::String, 40});
    DS_TempReport->open();
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    auto append = [&] {
        // The values go in by position and must follow the order of the field definitions above.
        DS_TempReport->appendRecord({core::Variant("+"),
                                     core::Variant(dataSet->fieldByName("ID_CHELOVEKA").asString()),
                                     core::Variant(dataSet->fieldByName("FAMILIYA").asString()),
                                     core::Variant(dataSet->fieldByName("IMYA").asString()),
                                     core::Variant(dataSet->fieldByName("OTCHESTVO").asString())});
    };
    if (allRecords) {
        // The loop moves the list's own cursor, so its place is kept and restored afterwards.
        data::CursorKeeper keep(*dataSet);
        for (dataSet->first(); !dataSet->eof(); dataSet->next()) append();
    } else {
        append();
    }
    // Appending moves the cursor, so the table is rewound for a reader that starts from the
    // current row.
    DS_TempReport->first();
    return DS_TempReport.get();
}

// An index that matches neither report brings a message and an empty reference, which the caller
// must expect.
framework::ReportRef TFOCEmp_2::FormReport(const framework::TRepCaptionItem& item) {
    framework::ReportRef report;
    if (item.PageIndex == kStaffReportIndex) {
        report = framework::ReportRef(
            framework::TQMVBaseDM::Create<TEXLEMP>(nullptr, GetSession(), GetShema(), FReportSource,
                                                   module() ? module()->folder() : std::string())
                ->reportInterface());
    } else if (item.PageIndex == kTurnoverReportIndex) {
        report = turnoverReport();
    } else {
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.Caption}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // Title and period have to be in place before PrepareReport; turnoverReport() returns its
    // report unprepared, so both kinds are prepared here.
    report->SetTitle(item.Caption);
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

// Runs after each opening of the list, since visibility is set on the fields of the open data set.
// A column the query lacks is passed over.
void TFOCEmp_2::hideManagedColumns() {
    data::DataSet& ds = *OraQuery1();
    if (!employeesManaged_ || !ds.active()) return;
    for (const char* name : kManagedHidden)
        if (data::Field* f = ds.findField(name)) f->setVisible(false);
}

// Visibility follows the schema and the user's rights, while the enabled state follows the data.
// On an open list without rows a member can still be added, but editing and marking are disabled.
void TFOCEmp_2::updateActions() {
    const data::DataSet& ds = *OraQuery1();
    const bool open = ds.active();
    const bool rows = open && !ds.isEmpty();
    btnAddPerson_->setVisible(employeesManaged_ && canAddPerson_);
    btnUpdPerson_->setVisible(employeesManaged_ && canEditPerson_);
    btnAddPerson_->setEnabled(open);
    btnUpdPerson_->setEnabled(rows);
    for (QPushButton* b : {btnCheckAll_, btnUnCheckAll_, btnInvertCheck_}) b->setEnabled(rows);
}

void TFOCEmp_2::AddPerson() {
    std::unique_ptr<TInsEditEmpl> dlg(framework::TDlgBaseForm::CreateDlg<TInsEditEmpl>(
        this, GetSession(), GetShema(), false, 0, false));
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The arguments are positional, with the short name ahead of its parts; UPD_EMPLOYE takes the
    // same row with the member's id in front.
    pacEmp_->execProc("INS_EMPLOYE",
                      {MakeShortName(dlg->surname(), dlg->firstName(), dlg->patronymic()),
                       dlg->surname(), dlg->firstName(), dlg->patronymic(), dlg->address()});
    // The new member has the highest number.
    const core::Variant id =
        GetSession()->scalar("SELECT MAX(ID_CHELOVEKA) FROM " + GetShema() + ".V_EMPLOYE");
    showMember(id);
}

void TFOCEmp_2::UpdPerson() {
    data::DataSet& ds = *OraQuery1();
    // The method is public, so it cannot rely on the button being disabled when there is no
    // current row.
    if (!ds.active() || ds.isEmpty()) return;
    // The id is taken before the dialog opens, so the update and the later search use the member
    // whose data filled it.
    const core::Variant id = ds.fieldByName("ID_CHELOVEKA").value();
    std::unique_ptr<TInsEditEmpl> dlg(framework::TDlgBaseForm::CreateDlg<TInsEditEmpl>(
        this, GetSession(), GetShema(), false, 0, true));
    dlg->fill(ds.fieldByName("FAMILIYA").asString(), ds.fieldByName("IMYA").asString(),
              ds.fieldByName("OTCHESTVO").asString(), ds.fieldByName("ADRES").asString());
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    pacEmp_->execProc("UPD_EMPLOYE",
                      {id, MakeShortName(dlg->surname(), dlg->firstName(), dlg->patronymic()),
                       dlg->surname(), dlg->firstName(), dlg->patronymic(), dlg->address()});
    showMember(id);
}

void TFOCEmp_2::showMember(const core::Variant& id) {
    data::DataSet& ds = *OraQuery1();
    {
        // The controls stay quiet while the list is read again and the cursor moves, so the grid
        // does not follow the steps in between. The block ends before the panel and the buttons
        // are updated for the row reached.
        data::ControlsDisabled quiet(ds);
        ds.refresh();
        ds.locate("ID_CHELOVEKA", {id});
    }
    UpdateTopPanel();
    updateActions();
}

}  // namespace staffbook
