/*
 * Takes the marked tariffs through a compensation, from the session's list and the check for
 * repeated points of sale to the preparation, the reports, the run and its totals.
 * StartCompensation drives the steps and owns the copied tariff table, which the forms only point
 * to, so it must outlive them. The forms pass work to the database by tariff ID, and the state
 * they share lies there: the preparation stores what the run later carries out and the clearing
 * removes. Where a later step depends on an earlier one, a false result of runAction stops the
 * flow or keeps the dialog open.
 */
#include "CompensationFlow.h"

#include "CompensationReports.h"

#include "RebateplansTexts.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FormCommands.h"
#include "framework/ReportPeriod.h"
#include "framework/ReportWindow.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TQMVBaseDM.h"
#include "framework/UiAction.h"

#include "reportengine/TEXLReport.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/DataSetFill.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace rebateplans {

using textbank::qs;

namespace {

// Indexed by the radio choice of the preparation dialog, so the order must follow the captions in
// its SetTexts: 0 all, 1 not first, 2 first. The strings go to PREPARE_COMPENSATION as they stand.
constexpr const char* kKinds[] = {"ALL", "ONLY_NOT_FIRST", "ONLY_FIRST"};

// The tariffs of the compensation: TarifID, TarifName and the caption "[id] name".
std::unique_ptr<data::MemTable> selectedTariffs(data::DataSet& marked) {
    // A copy of the marked rows, so the later steps walk a table of their own and do not depend on
    // the caller's cursor, which the loop leaves at the end. Tariff 12 named Basic gets the
    // caption "[12] Basic". No marked rows give an open, empty table.
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"TarifID", data::FieldType::LargeInt});
    t->addFieldDef({"TarifName", data::FieldType::String, 100});
    t->addFieldDef({"clcTarifCaption", data::FieldType::String, 255});
    t->open();
    for (marked.first(); !marked.eof(); marked.next())
        t->appendRecord({marked.fieldByName("ID_DTARIF").value(),
                         marked.fieldByName("NAME").value(),
                         "[" + std::to_string(marked.fieldByName("ID_DTARIF").asInteger()) + "] " +
                             marked.fieldByName("NAME").asString()});
    t->first();
    return t;
}

// Collects the IDs before the caller acts on them, so no procedure runs while the table's cursor
// is moving. The cursor ends on the first row, not where it stood before. An empty table gives an
// empty vector, and the callers' loops then do nothing.
std::vector<core::Variant> tariffIds(data::DataSet& tariffs) {
    std::vector<core::Variant> ids;
    for (tariffs.first(); !tariffs.eof(); tariffs.next())
        ids.push_back(tariffs.fieldByName("TarifID").value());
    tariffs.first();
    return ids;
}

// Runs a routine of REBATEPLANS_PACK and returns the rows of its P_DATASET cursor. The form's
// schema is set before prepare, because the name must be final by then. No arguments are passed,
// so the routine has only what the database already holds to go by, and callers must have filled
// or prepared that first.
db::RowSet cursorOf(framework::TBaseForm& form, const char* routine) {
    db::StoredProc proc(form.GetSession(), nullptr, "spCursor");
    proc.setProcName(std::string("XXX.REBATEPLANS_PACK.") + routine);
    db::setShemaComponent(proc, form.GetShema());
    proc.prepare();
    proc.execute();
    return proc.cursor("P_DATASET");
}

// The workbook of the points of sale that more than one of the tariffs holds ("POSRepeat" of the
// module's workbook): per tariff and point, each way the tariff holds it; shown.
void showPosRepeat(framework::TMainBaseForm& owner, db::Package& params, const db::RowSet& rows) {
    // Declared before the report, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the table outlives the report.
    data::MemTable list;
    const char* const fields[] = {"NAME_DTARIF", "NAME_POS", "NAME_GRP"};
    for (const char* field : fields) list.addFieldDef({field, data::FieldType::String, 255});
    list.open();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Values are appended by position, so they are gathered in the same order of fields[] that
        // defined the columns.
        std::vector<core::Variant> values;
        for (const char* field : fields) values.push_back(rows.value(r, field));
        list.appendRecord(values);
    }
    list.first();
    reportengine::TEXLReport report;
    // A form without a module leaves the folder empty, and the null pointer is not followed.
    report.TemplateFolder = owner.module() ? owner.module()->folder() : std::string();
    report.SetTemplate("Rebateplans_Report.xls");
    report.TemplSheet = "POSRepeat";
    report.DataSet = &list;
    // The issuer's number, four digits at least, in brackets before its name.
    std::string issuer = textbank::text(textbank::rrstr_fmt_Emitent);
    // Only the first %s is widened, so the number has to come before the name in the argument
    // list. With number 57 and name Alfa, "Issuer: %s" becomes "Issuer: [%.4d]%s" and prints
    // "Issuer: [0057]Alfa".
    if (const std::size_t at = issuer.find("%s"); at != std::string::npos)
        issuer.replace(at, 2, "[%.4d]%s");
    // EMITENT may be null; it is then taken as 0 and prints as [0000].
    const core::Variant number = params.variable("EMITENT");
    report.Dictionary().SetValue("Title", textbank::text(texts::rstr_ReportPOSRepeat));
    report.Dictionary().SetValue(
        "Emitent",
        core::Format(issuer,
                     {core::Variant(std::int64_t(number.isNull() ? 0 : number.toInt64())),
                      params.variable("EMITENT_NAME")},
                     core::FormatSettings::enUS()));
    report.Dictionary().SetValue("Tarif", textbank::text(texts::rrstrDscntTarif));
    report.Dictionary().SetValue("POS", textbank::text(textbank::rrstr_abr_POS));
    report.Dictionary().SetValue("POSGRP", textbank::text(textbank::rrstrPOSGroup));
    report.Dictionary().SetValue("UserName", textbank::text(textbank::rrstrExecutor) + ": " +
                                                 params.variable("USER_NAME").toString());
    report.Dictionary().SetValue(
        "DTReport", textbank::text(textbank::rrstrDate) + "/" +
                        textbank::text(textbank::rrstrTime) + ": " +
                        core::FormatDateTime("dd.mm.yyyy hh:nn:ss", core::DateTime::now(),
                                             textbank::displayFormats()));
    report.Dictionary().SetValue("SummaryDataInfo1",
                                 textbank::text(textbank::rrstr_smb_DiscountTarif));
    report.Dictionary().SetValue("SummaryDataInfo2", textbank::text(textbank::rrstr_smb_POS));
    report.Dictionary().SetValue("SummaryDataInfo3", textbank::text(textbank::rrstr_smb_POSGroup));
    report.Show();
}

// The preparation: the tariffs, the period and the kind of transactions. OK prepares every
// tariff in one operation of the dialog; a refused one undoes the others and keeps it open. The
// period is kept however the dialog closes.
class TfmPrepareComp : public framework::TDlgBaseForm {
public:
    explicit TfmPrepareComp(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")),
          period_(new widgets::TScrollDateTime(this)),
          kind_(this, "rgTrnKind", 3) {
        setObjectName("TfmPrepareComp");
        resize(520, 420);
        period_->setObjectName("sdtPeriod");
        period_->setFormat("dd.MM.yyyy H:mm:ss");
        // The dialog starts on the third choice, which is ONLY_FIRST in kKinds.
        kind_.setIndex(2);
    }
    // Returns the dates as the controls hold them, so it has to be read before the dialog is
    // destroyed.
    framework::Period period() const { return {period_->BeginDate(), period_->EndDate()}; }
    // Must be called before the dialog is shown, since FormCloseQuery walks the table given here.
    // It also fills the layout, so the order of the addWidget calls is the order on screen:
    // tariffs, period, kind.
    void setTariffs(data::DataSet& tariffs) {
        tariffs_ = &tariffs;
        QTableView* grid = AddGrid(tariffs, "dbgTariffs", QString());
        framework::dressSelectDataSet(tariffs, grid,
                                      {{"clcTarifCaption", &texts::rstrColTariffCaption}}, {});
        clientLayout()->addWidget(grid, 1);
        clientLayout()->addWidget(period_);
        clientLayout()->addWidget(kind_.box());
        // Without tariffs there is nothing to prepare, so OK is off and the dialog can only be
        // cancelled.
        OkBtn()->setEnabled(tariffs.recordCount() > 0);
        // Read with the same settings and schema that FormCloseQuery saves under, so the dialog
        // opens with the period it was last closed with.
        const framework::Period p = framework::LoadReportPeriod(formSettings(), GetShema());
        period_->setBeginDate(p.begin);
        period_->setEndDate(p.end);
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(texts::rstrPrepareComp));
        KeepOwnCaption();
        kind_.setTexts(
            qs(texts::rstrTrnKindBox),
            {qs(texts::rstrTrnAll), qs(texts::rstrTrnNotFirst), qs(texts::rstrTrnFirst)});
    }
    // Answers the request to close: true lets the dialog go, false keeps it open with what was
    // entered. Saving comes before the result is looked at, so a cancelled dialog keeps its period
    // too. Only OK goes on to the check and the preparation.
    bool FormCloseQuery() override {
        framework::SaveReportPeriod(formSettings(), GetShema(),
                                    {period_->BeginDate(), period_->EndDate()});
        if (modalResult() != kResultOk) return true;
        // Equal moments pass; only an end before the beginning is refused. A period from 1 March
        // to 28 February of the same year shows the error and leaves the dialog open.
        if (period_->EndDate() < period_->BeginDate()) {
            ShowMsg(textbank::format(textbank::rstr_fmtmsg_ErrPeriod,
                                     {period_->BeginDate().toIso(), period_->EndDate().toIso()}),
                    {}, framework::MessageKind::Error);
            return false;
        }
        // The result of runAction is the answer to the close request. If the third of five tariffs
        // fails, the loop ends there, the last two are not tried, and false keeps the dialog open
        // for another attempt.
        return runAction("TfmPrepareComp.prepare", [this] {
            framework::BusyScope busy(*this);
            for (const core::Variant& id : tariffIds(*tariffs_))
                pack_->execProc(
                    "PREPARE_COMPENSATION",
                    {id, period_->BeginDate(), period_->EndDate(), kKinds[kind_.index()]});
        });
    }

private:
    std::unique_ptr<db::Package> pack_;
    widgets::TScrollDateTime* period_;
    RadioChoice kind_;
    // Not owned: it points to the table of StartCompensation, and is null until setTariffs.
    data::DataSet* tariffs_ = nullptr;
};

// The last question before the run, in red.
class TfmQuestComp : public framework::TDlgBaseForm {
public:
    // Holds no logic of its own. Only its modal result counts: runCompensation goes on with
    // kResultOk and stops on anything else.
    explicit TfmQuestComp(const framework::FormArgs& args)
        : TDlgBaseForm(args), text_(new QLabel(this)) {
        setObjectName("TfmQuestComp");
        resize(420, 160);
        text_->setObjectName("lblQuestion");
        text_->setWordWrap(true);
        text_->setStyleSheet("color: red; font-weight: bold");
        clientLayout()->addWidget(text_, 1);
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(texts::rstrCompensate));
        KeepOwnCaption();
        text_->setText(qs(texts::rstr_CarriedCompensOnSelectedTariff));
        OkBtn()->setText(qs(texts::rstrCarryOut));
        ExcludeFromTranslation(text_);
        ExcludeFromTranslation(OkBtn());
    }

private:
    QLabel* text_;
};

// The totals of a run per client: "[№ Клиента] Название", the change of the account, the
// compensation and its discount and mark-up parts in the cost format; a navigator over them and
// a closing button.
class TfmCompTotal : public framework::TDlgBaseForm {
public:
    explicit TfmCompTotal(const framework::FormArgs& args) : TDlgBaseForm(args) {
        setObjectName("TfmCompTotal");
        resize(760, 420);
        // The grid and the navigator are bound to totals_ while it still has no fields; the
        // columns come when setTotals fills it.
        grid_ = AddGrid(totals_, "DBGrid1", QString());
        clientLayout()->addWidget(framework::navigatorBar(*this, this, "DBNavigator1", totals_));
        clientLayout()->addWidget(grid_, 1);
        SetDlgKind(1);
    }
    // The rows of GET_COMPENSATION_TOTAL; the columns not named above are hidden.
    void setTotals(const db::RowSet& rows) {
        // Has to come first: this class defines no fields on totals_, so the loops below can find
        // only what the cursor brought.
        db::fillDataSet(rows, totals_);
        const std::pair<const char*, const textbank::NamedText*> shown[] = {
            {"CLIENT_NAME", &texts::rstrColClientTotal},
            {"CLIENT_DSUM_BALANCE", &texts::rstrColBalanceChange},
            {"CLIENT_DSUM", &texts::rstrColCompSum},
            {"CLIENT_DISCOUNT", &texts::rstrColDiscountSum},
            {"CLIENT_EXTRA", &texts::rstrColExtraSum}};
        // Everything is hidden before the listed columns are shown, so a column added to the
        // cursor later stays out of sight until it is listed above.
        for (int f = 0; f < totals_.fieldCount(); ++f) totals_.field(f).setVisible(false);
        // A listed name that the cursor lacks gives no field and is passed over. The loop changes
        // visibility, label and format, but not the position of a column.
        for (const auto& [name, caption] : shown)
            if (data::Field* field = totals_.findField(name)) {
                field->setVisible(true);
                field->setDisplayLabel(textbank::text(*caption));
                // The client's name is the one text among the shown columns; the other four are
                // sums.
                if (field->name() != "CLIENT_NAME") field->setDisplayFormat(GetCostFormat());
            }
        totals_.first();
        SetCurrentDataSet(&totals_);
        grid_->resizeColumnsToContents();
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(texts::rstr_TotalCompensOnSelectedTariff));
        KeepOwnCaption();
        OkBtn()->setText(qs(textbank::rstrExit));
    }

private:
    QTableView* grid_ = nullptr;
    data::MemTable totals_;
};

// The compensation's reports window: the tariffs service's reports by the user's rights, and the
// run. The reports themselves are not made yet: each answers that it is not.
class TfmDTarifReports : public framework::ReportWindow {
public:
    // Makes the action and the controls of the parameter pages only. The tariffs and the period
    // arrive with setTariffs, which must be called before the window is shown.
    explicit TfmDTarifReports(const framework::FormArgs& args)
        : ReportWindow(args, {900, 560}, {}),
          pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")),
          run_(new QAction(this)) {
        setObjectName("TfmDTarifReports");
        run_->setObjectName("actRunCompensation");
        // Not one operation: the run commits before the totals are read and the data cleared.
        QObject::connect(run_, &QAction::triggered, this, [this] { runCompensation(); });
        clientLayout()->insertWidget(0, framework::actionBar(this, "tbRun", {run_}));
        // The kind of transactions is one choice for every report: its box moves to the page shown.
        kind_ = std::make_unique<RadioChoice>(reportPage(0), "rgTrnKindRep", 4);
        kind_->setIndex(0);
        // ShowParamPage casts the layout of a page to QVBoxLayout, so a page that has no layout
        // yet gets one of that type here. A page that brings its own layout must bring the same
        // type.
        for (int page = 0; page < 4; ++page)
            if (reportPage(page) && !reportPage(page)->layout()) new QVBoxLayout(reportPage(page));
        // A child of the kind box, so it travels with the box from page to page, and its one state
        // serves every report.
        quantity_ = new QCheckBox(kind_->box());
        quantity_->setObjectName("chkQuantityTotals");
        kind_->box()->layout()->addWidget(quantity_);
        sort_ = std::make_unique<RadioChoice>(reportPage(0), "rgSort", 2);
        sort_->setIndex(0);
        reportPage(0)->layout()->addWidget(kind_->box());
        reportPage(0)->layout()->addWidget(sort_->box());
        // Used on page 2 alone: ticked, FormReport makes the report by service within the point of
        // sale; unticked, the one by point of sale.
        detail_ = new QCheckBox(reportPage(2));
        detail_->setObjectName("chkDetailBySrv");
        reportPage(2)->layout()->addWidget(detail_);
        // The reports are of every tariff of the compensation, never of the current one alone.
        ReportSettings1()->frame()->setUseCurrentRecord(false);
        ReportSettings1()->frame()->setCurrentRecordVisible(false);
    }
    // The tariffs, each marked in the report list that the reports read, and the period prepared.
    void setTariffs(data::DataSet& tariffs, const framework::Period& period) {
        // Kept as a pointer because runCompensation reads the IDs again at the run; the caller's
        // table must live as long as this window.
        tariffs_ = &tariffs;
        captions_.clear();
        // The report classes read ID_DTARIF and NAME by these names in CreateDBItem. The fields
        // are defined and the table is opened in this method, so a window takes its tariffs once.
        reportList_.addFieldDef({"RCHECK", data::FieldType::String, 1});
        reportList_.addFieldDef({"ID_DTARIF", data::FieldType::LargeInt});
        reportList_.addFieldDef({"NAME", data::FieldType::String, 100});
        reportList_.open();
        for (tariffs.first(); !tariffs.eof(); tariffs.next()) {
            // The separator goes in from the second tariff on: 12 and 15 give "[12] Basic, [15]
            // Night". GetEmptyCaption returns this text.
            captions_ +=
                (captions_.empty() ? "" : ", ") + tariffs.fieldByName("clcTarifCaption").asString();
            reportList_.appendRecord({"+", tariffs.fieldByName("TarifID").value(),
                                      tariffs.fieldByName("TarifName").value()});
        }
        tariffs.first();
        reportList_.first();
        // Both prepared_ and captions_ must be set before the two refreshes below, since
        // LoadPeriod copies the one into the date fields and GetEmptyCaption hands out the other.
        prepared_ = period;
        LoadPeriod();
        UpdateTopPanel();
    }

protected:
    void ShowParamPage(int index) override {
        ReportWindow::ShowParamPage(index);
        // The box moves only to a page that exists, and only once kind_ has been made; until then
        // the pointer is null.
        if (QGroupBox* page = reportPage(index); page && kind_) {
            // Inserting the box into another page's layout gives it that page as its parent.
            // Position 0 keeps it above the page's own controls, such as the sort box or the
            // detail check box.
            static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, kind_->box());
            // Qt hides a widget when its parent changes, so the box has to be shown again after
            // each move.
            kind_->box()->show();
        }
    }
    // The reports start with the period prepared.
    void LoadPeriod() override {
        SetDateBegin(prepared_.begin);
        SetDateEnd(prepared_.end);
    }
    // The top panel names the compensation's tariffs.
    std::string GetTopPanelPrefix() override { return textbank::text(texts::rstrCompTariffs); }
    std::string GetEmptyCaption() override { return captions_; }
    void SetTexts() override {
        ReportWindow::SetTexts();
        setWindowTitle(qs(texts::rstr_TarifDiscountClientsRep));
        KeepOwnCaption();
        framework::captionActions(*this, {{run_, &texts::rstrRunCompensation}});
        detail_->setText(qs(texts::rstrDetailByService));
        sort_->setTexts(qs(texts::rstrSortBox),
                        {qs(texts::rstrSortClient), qs(texts::rstrSortPos)});
        ExcludeFromTranslation(sort_->box());
        // The index goes to P_TYPE_TRN unchanged and also picks the summary text in PrepareReport,
        // so this order is fixed by both: 0 current, 1 all, 2 first, 3 not first. It is not the
        // order of kKinds, which the preparation uses.
        kind_->setTexts(qs(texts::rstrRepTrnKindBox),
                        {qs(texts::rstrRepTrnCurrent), qs(texts::rstrRepTrnAll),
                         qs(texts::rstrRepTrnFirst), qs(texts::rstrRepTrnNotFirst)});
        ExcludeFromTranslation(kind_->box());
        quantity_->setText(qs(texts::rstrQuantityTotals));
        ExcludeFromTranslation(quantity_);
        ExcludeFromTranslation(detail_);
    }
    // The reports: "Отчет по обслуживанию" (row 0, by client or by point of sale), "Оборот по
    // услугам" (row 1), "Оборот по эмитентам/ТО (и услугам)" (row 2, with services in detail or
    // not) and "Итоговый оборот" (row 3).
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override {
        // An empty folder makes the report fall back on the template folder of its base class, see
        // GetTemplateFolder.
        const std::string folder = module() ? module()->folder() : std::string();
        // Stays null for a page that has no report class; the check below turns that into a
        // message and an empty result.
        TEXLBaseCompensationRep* dm = nullptr;
        std::string title = item.Caption;
        // The five report classes share one constructor signature, so only the type varies. They
        // receive the address of reportList_, a member, so this window must outlive their reading
        // of it.
        auto make = [&]<class Report>() {
            return framework::TQMVBaseDM::Create<Report>(nullptr, GetSession(), GetShema(),
                                                         &reportList_, folder);
        };
        if (item.PageIndex == 0) {
            dm = make.template operator()<TEXLCmpsTrnReportDM>();
            // The sort box stands on page 0, and only the transactions report is given its choice:
            // index 1 means by point of sale.
            dm->setSortByPos(sort_->index() == 1);
        } else if (item.PageIndex == 1) {
            dm = make.template operator()<TEXLCmpsSrvReportDM>();
        } else if (item.PageIndex == 2 && detail_->isChecked()) {
            dm = make.template operator()<TEXLCmpsEmPOSSrvReportDM>();
            title = textbank::text(texts::rstr_rpt_ServiceOnEmtPOSSrv);
        } else if (item.PageIndex == 2) {
            dm = make.template operator()<TEXLCmpsEmPOSReportDM>();
            title = textbank::text(texts::rstr_rpt_ServiceOnEmitentPOS);
        } else if (item.PageIndex == 3) {
            dm = make.template operator()<TEXLCmpsTotalReportDM>();
        }
        if (!dm) {
            ShowMsgKind(
                textbank::format(texts::rstr_rep_not_reliaz,
                                 {"[" + std::to_string(item.PageIndex) + "] " + item.Caption}),
                framework::MessageKind::Confirmation);
            return {};
        }
        framework::ReportRef report(dm->reportInterface());
        try {
            // The options and the period go in before PrepareReport, which already uses the kind
            // for the summary text and starts the counting.
            dm->setTransactionKind(kind_->index());
            dm->setQuantityTotals(quantity_->isChecked());
            report->SetTitle(title);
            report->SetPeriod(GetDateBegin(), GetDateEnd());
            report->PrepareReport();
            return report;
        } catch (const std::exception& e) {
            // The message is shown here and the exception thrown on, so the caller also learns
            // that no report was made.
            core::showMessage(framework::userMessageOf(e) + " resExl", {},
                              core::MessageKind::Plain);
            throw;
        }
    }

private:
    // A refused question or a failed run returns early and leaves the window open, with the
    // prepared data still in place. After a successful run the result of the totals step is not
    // looked at: the run already stands, so the clearing and the closing follow either way.
    void runCompensation() {
        std::unique_ptr<TfmQuestComp> question(framework::TDlgBaseForm::CreateDlg<TfmQuestComp>(
            this, GetSession(), GetShema(), false, 0));
        if (question->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        // Every tariff carried out, or none.
        if (!runAction("TfmDTarifReports.run", [this] {
                framework::BusyScope busy(*this);
                // Only the ID is passed. The period and the kind were fixed by
                // PREPARE_COMPENSATION, so changing the dates or the kind in this window changes
                // the reports and not what is sent for the run.
                for (const core::Variant& id : tariffIds(*tariffs_))
                    pack_->execProc("SET_COMPENSATION", {id});
            }))
            return;
        runAction("TfmDTarifReports.totals", [this] {
            std::unique_ptr<TfmCompTotal> totals(framework::TDlgBaseForm::CreateDlg<TfmCompTotal>(
                this, GetSession(), GetShema(), false, 1));
            {
                // The scope ends with this block, so it covers the reading of the totals but not
                // the time the person spends looking at them.
                framework::BusyScope busy(*this);
                totals->setTotals(cursorOf(*this, "GET_COMPENSATION_TOTAL"));
            }
            totals->ShowModal();
        });
        // The run's data go at its end, and again once the window has closed.
        runAction("TfmDTarifReports.clear", [this] { pack_->execProc("CLEAR_COMPENSATION", {}); });
        close();
    }

    std::unique_ptr<db::Package> pack_;
    QAction* run_;
    // Not owned; null until setTariffs.
    data::DataSet* tariffs_ = nullptr;
    QCheckBox* detail_ = nullptr;
    QCheckBox* quantity_ = nullptr;
    std::unique_ptr<RadioChoice> sort_;
    data::MemTable reportList_;
    framework::Period prepared_;
    std::string captions_;
    std::unique_ptr<RadioChoice> kind_;
};

}  // namespace

// Each stage returns early when it is refused or fails, so a later one can count on those before
// it. The tariff table and the packages are declared ahead of everything that points to them, and
// destruction in reverse order keeps them valid to the end.
void StartCompensation(framework::TMainBaseForm& owner, data::DataSet& marked,
                       const framework::FormArgs& reportsWindow) {
    std::unique_ptr<data::MemTable> tariffs = selectedTariffs(marked);
    std::unique_ptr<db::Package> pack = framework::schemaPackage(owner, "REBATEPLANS_PACK");
    std::unique_ptr<db::Package> lists = framework::schemaPackage(owner, "TEMPORARY_TABLES_PACK");
    std::unique_ptr<db::Package> params = framework::schemaPackage(owner, "PARAM_PACK");
    bool repeated = false;
    if (!owner.runAction("TfmDTarif.acPrepare", [&] {
            // The DTARIF list is emptied before it is filled, or IDs left by an earlier start
            // could still stand in it when GET_POS_REPEAT runs.
            lists->execProc("CLEAR_X$TEMP_ID", {std::string("DTARIF")});
            for (const core::Variant& id : tariffIds(*tariffs))
                lists->execProc("INS_X$TEMP_ID", {std::string("DTARIF"), id, {}});
            const core::Variant check = params->variable("COMPENS_PRICE_POS_REPEAT");
            // The check is made only when the parameter is exactly 1. This return leaves just the
            // lambda, so the operation counts as done and the flow goes on to the preparation.
            if (check.isNull() || check.toInt64() != 1) return;
            const db::RowSet rows = cursorOf(owner, "GET_POS_REPEAT");
            repeated = rows.size() > 0;
            // A yes only shows the workbook. The preparation follows with either answer, so
            // repeated points of sale do not block the compensation.
            if (repeated && owner.Confirm(textbank::text(texts::rstr_msg_POSRepeat)))
                showPosRepeat(owner, *params, rows);
        }))
        return;
    std::unique_ptr<TfmPrepareComp> prepare(framework::TDlgBaseForm::CreateDlg<TfmPrepareComp>(
        &owner, owner.GetSession(), owner.GetShema(), false, 0));
    prepare->setTariffs(*tariffs);
    // Leaving here skips the clearing below, as a cancelled dialog has nothing prepared:
    // FormCloseQuery prepares for OK alone, and a refused attempt is undone.
    if (prepare->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // Copied out before reset destroys the dialog and its date controls.
    const framework::Period period = prepare->period();
    prepare.reset();
    // The prepared data are cleared however the reports window ends.
    struct Clear {
        framework::TMainBaseForm& owner;
        db::Package& pack;
        // Runs after the reports window is destroyed, because that is declared later, and while
        // the package still exists, because that is declared earlier. Being a destructor, it also
        // covers an exception thrown while the window is built or shown.
        ~Clear() {
            owner.runAction("TfmDTarif.clearCompensation",
                            [this] { pack.execProc("CLEAR_COMPENSATION", {}); });
        }
    } clear{owner, *pack};
    std::unique_ptr<TfmDTarifReports> reports(
        framework::TComBaseForm::create<TfmDTarifReports>(reportsWindow));
    reports->setTariffs(*tariffs, period);
    framework::showModally(*reports);
}

}  // namespace rebateplans
