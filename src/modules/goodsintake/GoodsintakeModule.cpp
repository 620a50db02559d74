// Goodsintake: the goods-check import. Its window lists the goods transactions compiled from
// the imported checks; "Загрузить" loads chosen goods-check files into the session's load tables
// and compiles them, "Удалить" deletes a check's goods transactions (right 4).
#include "CheckFileLoader.h"
#include "GoodsBaseWindow.h"
#include "GoodsintakeTexts.h"
#include "ImportDialogs.h"
#include "RefusedChecksWindow.h"
#include "ServicesWindow.h"

#include "core/MessageService.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"
#include "framework/FormCommands.h"
#include "framework/ListWindow.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportPeriod.h"
#include "framework/SelectColumns.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"
#include "widgets/TScrollDateTime.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <string>
#include <vector>

namespace goodsintake {
namespace {

constexpr const char* kServiceGuid = "270C29FE-A421-48E5-A7A9-3C12B358FA51";

class TFormGoodsintake : public framework::ListWindow {
public:
    explicit TFormGoodsintake(const framework::FormArgs& args)
        : ListWindow(
              args, {900, 560},
              {.from = "&SHEMA.V_ZQK_TRN V",
               .columns = {{"RCHECK", &rstrColChoice},
                           {"DATEOF", &rstrColServiceDate},
                           {"ID_CHECK", &rstrColCheckNumber},
                           {"POS_FULL_NAME", &rstrColPosFullName},
                           {"EMITENT", &rstrColClientIssuer},
                           {"GRAF_NUM", &rstrColCard},
                           {"SUMPRICE", &rstrColTrnCost},
                           {"STATE_NAME", &rstrColTrnState}},
               .hidden = {"TRN_GUID", "GUID_139", "POS_EMITENT", "PACKNUM_OUT"},
               .orderBy = "DATEOF",
               .hint = &rstrGoodsTransactions,
               .buttons =
                   {{"BitBtn7", &rstrLoad, [this] { importFiles(); }, {}, 1, true},
                    {"bbtnDeleteZqkTrn", &rstrDelete, [this] { deleteChecks(); }, {}, 4},
                    // The windows of these buttons commit each of their operations.
                    {.name = "BitBtn3",
                     .caption = &rstrServicesBtn,
                     .handler =
                         [this] { ShowServicesWindow(this, GetSession(), GetShema(), holds(3)); },
                     .ownSteps = true},
                    {.name = "BitBtn4",
                     .caption = &rstrGoodsBaseBtn,
                     .handler = [this] { ShowGoodsBase(this, GetSession(), GetShema(), holds(2)); },
                     .ownSteps = true},
                    {.name = "BitBtn5",
                     .caption = &rstrRefusedBtn,
                     .handler =
                         [this] {
                             ShowRefusedChecks(this, GetSession(), GetShema(), holds(1), holds(5));
                         },
                     .ownSteps = true}},
               .filters = {{.name = "rgrPOSFilter",
                            .caption = &rstrPosFilter,
                            .choices = {{&rstrOwn,
                                         "V.POS_EMITENT = (SELECT I.EMITENT FROM "
                                         "&SHEMA.INSTALLATION I)"},
                                        {&rstrOthers,
                                         "V.POS_EMITENT <> (SELECT I.EMITENT FROM "
                                         "&SHEMA.INSTALLATION I)"},
                                        {&rstrAllOf}},
                            .chosen = 2},
                           {.name = "rgrClientsFilter",
                            .caption = &rstrClients,
                            .choices = {{&rstrOwn, "V.STATE = 1 AND V.GUID_139 IS NOT NULL"},
                                        {&rstrOthers, "V.STATE = 1 AND V.GUID_139 IS NULL"},
                                        {&rstrAllOf}},
                            .chosen = 2},
                           {.name = "rgrSendState",
                            .caption = &rstrSentToCentre,
                            .choices = {{&rstrYes, "V.PACKNUM_OUT <> 0"},
                                        {&rstrNo, "V.PACKNUM_OUT = 0"},
                                        {&rstrAllOf}},
                            .chosen = 2}}}) {
        setObjectName("TFormGoodsintake");
        page().onFiltered = [this] { followPosFilter(); };
        // The list holds the transactions served within the period.
        periodBox_ = new QGroupBox(this);
        periodBox_->setObjectName("gbPeriod");
        auto* periodRow = new QVBoxLayout(periodBox_);
        period_ = new widgets::TScrollDateTime(periodBox_);
        period_->setObjectName("sdtFilter");
        period_->setUseSysLocaleFormat(true);
        periodRow->addWidget(period_);
        clientLayout()->insertWidget(0, periodBox_);
        page().windowConditions = [this](std::vector<std::pair<std::string, core::Variant>>& b) {
            b.emplace_back("D1", period_->BeginDate());
            b.emplace_back("D2", period_->EndDate());
            return std::vector<std::string>{"V.DATEOF BETWEEN :D1 AND :D2"};
        };
        lines_ = CreateQuery("OraQueryZQK_TRN_SPEC",
                             "SELECT * FROM &shema.V_ZQK_TRN_SPEC WHERE ZQK_TRN_GUID = :TRN_GUID "
                             "&ORDER &FIELD");
        framework::setOrder(*lines_, "GDSNAME");
        acEditZQKTrnSpec_ =
            framework::operationAction(*this, "acEditZQKTrnSpec", [this] { editLine(); });
        clientLayout()->addWidget(framework::actionBar(this, "tbLines", {acEditZQKTrnSpec_}));
        linesGrid_ = AddGrid(*lines_, "DBGridLines", QString());
        linesGrid_->setMaximumHeight(160);
        clientLayout()->addWidget(linesGrid_);
        framework::dressSelectDataSet(*lines_, linesGrid_,
                                      {{"GDSCODE", &rstrColGoodsCode},
                                       {"GDSNAME", &rstrColGoodsName},
                                       {"MEASUREMENT", &rstrColMeasurement},
                                       {"AMOUNT", &rstrColAmount},
                                       {"PRICE", &rstrColPrice},
                                       {"VAT", &rstrColVat}},
                                      {});
        connect(linesGrid_, &QTableView::doubleClicked, this, [this] {
            if (acEditZQKTrnSpec_->isEnabled()) acEditZQKTrnSpec_->trigger();
        });
        auto before = OraQuery1()->events().afterScroll;
        OraQuery1()->events().afterScroll = [this, before](data::DataSet& d) {
            if (before) before(d);
            followLines();
        };
    }

protected:
    void AfterCreateForm() override {
        const framework::Period period = framework::LoadReportPeriod(formSettings(), GetShema());
        period_->setBeginDate(period.begin);
        period_->setEndDate(period.end);
        ListWindow::AfterCreateForm();
        period_->OnDateTimeChange = [this](QObject*) {
            runAction("TFormGoodsintake.sdtFilterDateTimeChange",
                      [this] { page().applyFilters(); });
        };
        runAction("TFormGoodsintake.AfterCreateForm", [this] { followLines(); });
        showFiltered_ = LoadShowFiltered();
    }
    // A list that was filtered when the window last closed offers the grid's filter again.
    void FormShow() override {
        ListWindow::FormShow();
        grid()->setFocus();
        if (showFiltered_) FilterByGrid();
    }
    void SaveFormSettings() override {
        ListWindow::SaveFormSettings();
        SaveShowFiltered(showFiltered_);
    }
    void SetTexts() override {
        ListWindow::SetTexts();
        periodBox_->setTitle(QStringLiteral("  ") + textbank::qs(textbank::rstrPeriod) +
                             QStringLiteral("  "));
        framework::captionActions(*this, {{acEditZQKTrnSpec_, &rstrEditLineBtn}});
    }

private:
    void followLines() {
        followHead(*OraQuery1(), *lines_, "TRN_GUID", "TRN_GUID");
        acEditZQKTrnSpec_->setEnabled(holds(2) && framework::hasRows(*lines_));
    }

    // The current line's unit and VAT; nothing is written when neither changed.
    void editLine() {
        if (!holds(2) || !framework::hasRows(*lines_)) return;
        const std::string line = lines_->fieldByName("TRN_GUID").asString();
        std::string unit = lines_->fieldByName("MEASUREMENT").asString();
        const core::Variant storedVat = lines_->fieldByName("VAT").value();
        double vat = storedVat.isNull() ? 0 : storedVat.toDouble();  // a line without a rate
        const std::string oldUnit = unit;
        const double oldVat = vat;
        if (!EditGoodsLine(this, GetSession(), GetShema(), unit, vat)) return;
        if (unit == oldUnit && vat == oldVat) return;
        callPack("UPD_ZQK_TRN_SPEC", {line, unit, vat});
        lines_->refresh();
        lines_->locate("TRN_GUID", {line});
    }

    // "Отправлены в ПЦ" applies to the own points of sale and all of them; with the others' it is
    // disabled and set back to "все".
    void followPosFilter() {
        auto* sent = findChild<QGroupBox*>("rgrSendState");
        const bool others = page().chosen("rgrPOSFilter") == 1;
        sent->setEnabled(!others);
        if (!others || page().chosen("rgrSendState") == 2) return;
        findChild<QAbstractButton*>("rgrSendStateItem2")->setChecked(true);
        page().applyFilters();
    }

    // Whether the person holds the service's right `right` (1 and up).
    bool holds(std::size_t right) const { return mode().size() > right && mode()[right] == '1'; }

    // The import's package in the window's schema.
    void callPack(const char* routine, const std::vector<core::Variant>& values = {}) {
        db::Package pack(GetSession(), nullptr, "ZQK_LOAD_PACK", "XXX.ZQK_LOAD_PACK");
        db::setShemaComponent(pack, GetShema());
        pack.execProc(routine, values);
    }

    // The routine as a unit of work of its own, committed at once.
    void callPackCommitted(const char* routine) {
        db::Transaction step(*GetSession());
        callPack(routine);
        step.commit();
    }

    // The rows of the session's load table `table`.
    std::int64_t countOf(const char* table) {
        db::Query q(GetSession());
        q.setSql(std::string("SELECT COUNT(*) AS COUNT FROM &shema.") + table +
                 " WHERE SESSION_ID = CURRENT_SESSION_ID()");
        q.setSchema(GetShema());
        q.open();
        return q.rows().value(0, "COUNT").toInt64();
    }

    // Files are chosen and loaded in passes into the session's load tables, each selection whole
    // or not at all, until the person processes what was loaded (compiled, then the result
    // window when heads and goods lines were loaded), aborts, or chooses no more files. With
    // "Обработать после загрузки" a pass is compiled at once, without asking. The load tables
    // are emptied in every case. Every pass, compilation and emptying commits on its own, so
    // that no write waits open while the action dialog asks or the results are read (other
    // desks would wait on it). Only files whose checks were compiled get their "~" names, last.
    void importFiles() {
        callPackCommitted("CLEAR_TEMP_TABLES");
        try {
            importPasses();
        } catch (...) {
            callPackCommitted("CLEAR_TEMP_TABLES");
            throw;
        }
    }

    void importPasses() {
        std::vector<std::filesystem::path> loaded;
        ImportAction action = ImportAction::Process;
        bool compiled = false;
        for (;;) {
            std::vector<std::filesystem::path> pass;
            // A file passed over is told once the pass is committed.
            std::vector<std::string> warnings;
            const auto load = [&](const FileSelection& selection) {
                warnings.clear();
                CheckFileLoader loader(*GetSession(), GetShema(),
                                       {.payCodeFilter = selection.payCode});
                loader.onWarning = [&](const std::string& text) { warnings.push_back(text); };
                loader.renameFiles = false;
                pass = loader.load(selection.files);
            };
            FileSelection selection;
            const bool chosen =
                SelectAndLoadCheckFiles(this, GetSession(), GetShema(), load, selection);
            if (chosen)
                for (const std::string& text : warnings)
                    core::showMessage(text, {}, core::MessageKind::Confirmation);
            if (!chosen || pass.empty()) break;
            loaded.insert(loaded.end(), pass.begin(), pass.end());
            if (selection.processNow) {
                callPackCommitted("COMPILE_ZQK_TRN");
                compiled = true;
                action = ImportAction::Process;
            }
            const std::int64_t heads = countOf("X$ZQK_HEAD_PAYS");
            const std::int64_t lines = countOf("X$ZQK_TRADE_HOUSE");
            if (!selection.processNow &&
                AskImportAction(this, GetSession(), GetShema(), heads, action,
                                std::int64_t(loaded.size()), lines) &&
                action == ImportAction::Process) {
                callPackCommitted("COMPILE_ZQK_TRN");
                compiled = true;
            }
            if (action == ImportAction::LoadMore) continue;
            if (action == ImportAction::Process) {
                OraQuery1()->refresh();
                if (heads >= 1 && lines >= 1) ShowLoadResults(this, GetSession(), GetShema());
            }
            break;
        }
        callPackCommitted("CLEAR_TEMP_TABLES");
        if (!compiled) return;
        for (const std::filesystem::path& file : loaded) markLoaded(file);
    }

    // The goods transactions of the marked checks, or of the current one when none is marked;
    // the list is read again and stands on the row that was above the current one.
    framework::QueryDataSet* lines_ = nullptr;
    QTableView* linesGrid_ = nullptr;
    QGroupBox* periodBox_ = nullptr;
    widgets::TScrollDateTime* period_ = nullptr;
    QAction* acEditZQKTrnSpec_ = nullptr;
    bool showFiltered_ = false;

    void deleteChecks() {
        data::DataSet& ds = *OraQuery1();
        if (!framework::hasRows(ds)) return core::beep();
        const std::vector<std::string> checks = markedOrCurrent(ds, "ID_CHECK");
        std::string shown;
        for (const std::string& id : checks) shown += (shown.empty() ? "" : ", ") + id;
        if (!Confirm(textbank::format(rstr_cnfDelSelectedGoodsTrn, {shown}))) return;
        const core::Variant above =
            ds.recNo() > 1 ? ds.valueAt(ds.recNo() - 2, ds.fieldByName("ID_CHECK").index())
                           : core::Variant();
        for (const std::string& id : checks) callPack("DELETE_ZQK_TRN", {id});
        ds.refresh();
        if (!above.isNull()) ds.locate("ID_CHECK", {above});
    }
};

framework::ModuleContext& goodsintakeModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = kServiceGuid,
          .name = {"Загрузка товарных транзакций", "Goods transaction import"},
          .rights = {{"Загрузить товарные транзакции", "Load goods transactions"},
                     {"Обновление товарных транзакций", "Update goods transactions"},
                     {"Редактирование набора загружаемых услуг", "Edit the loaded services"},
                     {"Удаление товарных транзакций", "Delete goods transactions"},
                     {"Работа с отказными транзакциями", "Work with refused transactions"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<TFormGoodsintake>(a);
          }}},
        {"Загрузка данных", "Data import"});
    return module;
}

}  // namespace
}  // namespace goodsintake

TESS_SERVICE_MODULE(goodsintake::goodsintakeModule)
