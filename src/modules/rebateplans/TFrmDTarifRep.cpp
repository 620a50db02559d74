/*
 * Runs a report window for discount tariffs and turns the user's choices into a configured
 * turnover report. The constructor builds the list, the description box and three parameter pages;
 * FormCreate declares the report parameters, and FormShow ties the client groups of the pages to
 * one shared parameter. GetReportSource copies tariff rows into a memory table, while FormReport
 * picks the report member from the page and its detail order and hands over period, parameters and
 * title. The report row, kPages, detail_ and clients_ share one index, 0 to 2, so their order has
 * to agree.
 */
#include "TFrmDTarifRep.h"

#include "RebateplansTexts.h"
#include "TariffTurnoverReports.h"
#include "TariffWords.h"
#include "TurnoverTexts.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TQMVBaseDM.h"

#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include "core/TMyParams.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

namespace rebateplans {

namespace {

// The parameters the tariff reports declare: the kind of clients counted (0 all clients, 1 all
// clients of the tariff, 2 its active clients).
struct TRepParamDeclare {
    const char* name;
    core::TMyParamType type;
};
// InitTariffReportParams walks this table, so a further parameter needs no more than a row here.
constexpr TRepParamDeclare kReportParams[] = {{kClientsParam, core::TMyParamType::ptInteger}};

// The parameter page of each report row: its detail orders (the member each makes) and the name
// of its two radio groups.
struct DetailChoice {
    const textbank::NamedText* caption;
    // Looked up with turnoverMember when the report is made; a name that yields nothing leads to a
    // message instead of a report.
    const char* member;
};
struct ReportPage {
    const char* detailName;
    const char* clientsName;
    std::vector<DetailChoice> details;
};
// Indexed by report row, with the position in `details` as the radio button number: row 1 with its
// second button chosen (position 1) gives TEXLRebateplans_OfPOS_SRV_CL. Caption and member stand
// in one entry so that they move together when the order changes.
const ReportPage kPages[] = {
    {"rdgrpTypeDetailForClient",
     "rdgrpAllowClientOfDTarif0",
     {{&texts::rstrDetailPosService, "TEXLRebateplans_OfClient_POS_SRV"},
      {&texts::rstrDetailServicePos, "TEXLRebateplans_OfClient_SRV_POS"}}},
    {"rdgrpTypeDetailForPOS",
     "rdgrpAllowClientOfDTarif1",
     {{&texts::rstrDetailService, "TEXLRebateplans_OfPOS_SRV"},
      {&texts::rstrDetailServiceClient, "TEXLRebateplans_OfPOS_SRV_CL"},
      {&texts::rstrDetailClientService, "TEXLRebateplans_OfPOS_CL_SRV"}}},
    {"rdgrpTypeDetailForService",
     "rdgrpAllowClientOfDTarif2",
     {{&texts::rstrDetailPos, "TEXLRebateplans_OfSRV_POS"},
      {&texts::rstrDetailPosClient, "TEXLRebateplans_OfSRV_POS_CL"},
      {&texts::rstrDetailClientPos, "TEXLRebateplans_OfSRV_CL_POS"}}},
};

// The position in this list is the number written to the clients parameter, so reordering the
// captions would change what a choice means to the reports.
const std::vector<const textbank::NamedText*> kClientKinds = {
    &texts::rstrAllClients, &texts::rstrAllTariffClients, &texts::rstrActiveTariffClients};

// The report source's fields, in the order the reports read them.
const data::FieldDef kSourceFields[] = {{"ID_DTARIF", data::FieldType::Float},
                                        {"NAME", data::FieldType::String, 60},
                                        {"FULLNAME", data::FieldType::String, 70},
                                        {"DESCRIPTION", data::FieldType::String, 100},
                                        {"COMP_ROUND", data::FieldType::String, 10},
                                        {"COMP_TYPE", data::FieldType::String, 10},
                                        {"COMP_SEND_SELF", data::FieldType::Integer},
                                        {"COMP_SEND_FORIENG", data::FieldType::Integer},
                                        {"ID_DTARIF_PARAM", data::FieldType::Float},
                                        {framework::kRCheckField, data::FieldType::String, 1}};

// The one visible column is calculated: its text comes from the onCalcFields handler set in the
// constructor, which needs ID_DTARIF and NAME in the row as well.
framework::ListSpec tariffList() {
    return {.from = "&SHEMA.V_REBATEPLANS V",
            .columns = {{"FULLNAME", &texts::rstrColTariffFullName}},
            .hidden = tariffListHidden(),
            .orderBy = "ID_DTARIF",
            .marked = true,
            .hint = &texts::rstrTariffsTitle,
            .queryName = "OraQuery1",
            .calculated = {"FULLNAME"},
            .markingButtons = true};
}

// The box layout, `layout` or one inside it, that holds `widget` itself.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* widget) {
    // Widgets and spacers have no layout of their own, so the recursion arrives here with null for
    // them.
    if (!layout) return nullptr;
    // indexOf knows direct items alone, which is why nested layouts are searched one by one below.
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* inner = layoutHolding(layout->itemAt(i)->layout(), widget)) return inner;
    return nullptr;
}

}  // namespace

// Starting from an empty list lets this be called again without making duplicates. The first
// parameter is removed until none is left, so no index has to be adjusted while the list shrinks.
void InitTariffReportParams(core::TMyParams& params) {
    while (params.Count() > 0) params.RemoveParam(params[0]);
    for (const TRepParamDeclare& p : kReportParams) params.CreateParam(p.type, p.name);
}

TFrmDTarifRep::TFrmDTarifRep(const framework::FormArgs& args)
    : ReportWindow(args, {900, 620}, tariffList()) {
    setObjectName("FrmDTarifRep");
    framework::QueryDataSet& q = *OraQuery1();
    // The width of 70 equals that of FULLNAME in kSourceFields, into which the caption is copied
    // for the report.
    q.addFieldDef({"FULLNAME", data::FieldType::String, 70, false, data::FieldKind::Calculated});
    q.events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("FULLNAME")
            .setValue(tariffCaption(ds.fieldByName("ID_DTARIF").asFloat(),
                                    ds.fieldByName("NAME").asString()));
    };
    // Moving to another row changes both the description and what the top panel has to show.
    q.events().afterScroll = [this](data::DataSet&) {
        showDescription();
        UpdateTopPanel();
    };
    grid()->setObjectName("DBGrd_DTarifs");
    // The flag column needs a DataSetModel; with another kind of model this step is skipped.
    if (auto* model = dynamic_cast<data::DataSetModel*>(grid()->model()))
        model->setFlagColumn(framework::kRCheckField);
    // The current tariff's description, read-only, under the grid.
    description_ = new QPlainTextEdit(grid()->parentWidget());
    description_->setObjectName("MemoDescription");
    description_->setReadOnly(true);
    description_->setMaximumHeight(70);
    QPalette info = description_->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    description_->setPalette(info);
    // The grid may sit in a nested box, so that box is searched for first; the position after the
    // grid puts the description directly under it.
    if (QBoxLayout* column = layoutHolding(grid()->parentWidget()->layout(), grid()))
        column->insertWidget(column->indexOf(grid()) + 1, description_);
    grid()->horizontalHeader()->setStretchLastSection(true);
    buildPages();
}

TFrmDTarifRep::~TFrmDTarifRep() = default;

// Fills each page with a detail group and a clients group. A row without a page keeps null in
// detail_ and clients_, so the other methods test the pointers before use.
void TFrmDTarifRep::buildPages() {
    for (int row = 0; row < 3; ++row) {
        QGroupBox* page = reportPage(row);
        if (!page) continue;
        const ReportPage& p = kPages[row];
        auto* column = new QVBoxLayout(page);
        std::vector<const textbank::NamedText*> details;
        for (const DetailChoice& d : p.details) details.push_back(d.caption);
        detail_[row] = framework::radioGroup(*this, page, p.detailName, texts::rstrTurnoverDetail,
                                             details, 0, {});
        clients_[row] = framework::radioGroup(
            *this, page, p.clientsName, texts::rstrCountClients, kClientKinds, 0, [this, row] {
                // The group is reached through clients_[row] at the time of the click, because the
                // pointer is not assigned until radioGroup has returned. Writing the parameter is
                // also what brings the other two pages into step.
                FParams->ParamByName(kClientsParam).SetValue(std::int64_t(clients_[row]->chosen()));
            });
        column->addWidget(detail_[row]);
        column->addWidget(clients_[row]);
        column->addStretch(1);
    }
    // This option is shared by the three reports, so it is placed beside the page control and not
    // on one of the pages.
    chSeparateFixPrice_ = new QCheckBox(ParamPageControl()->parentWidget());
    chSeparateFixPrice_->setObjectName("chSeparateFixPrice");
    if (auto* box = qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        box->addWidget(chSeparateFixPrice_);
}

void TFrmDTarifRep::FormCreate() {
    ReportWindow::FormCreate();
    // One entry for each report row, so the list grows with ReportCount().
    SetReportKinds(std::vector<std::string>(std::size_t(ReportCount()), "Excel"));
    // FormShow looks the clients parameter up by name, so it has to be declared by then.
    InitTariffReportParams(*FParams);
}

void TFrmDTarifRep::FormShow() {
    ReportWindow::FormShow();
    // Marks of long lists are set on the server.
    FFastRCheck = true;
    FNameFld = "FULLNAME";
    FMasterDetail = false;
    // One choice of clients for the three pages, all clients at every show.
    core::TMyParam& kind = FParams->ParamByName(kClientsParam);
    // Carries a choice made on one page to the others. Choosing 2 on the first page sets the
    // parameter to 2 and checks button 2 on the other two; the first is skipped because it already
    // shows 2. That comparison also ends the exchange if checking a group writes the parameter
    // again.
    kind.OnAfterSetParam = [this](core::TMyParam& p) {
        const int chosen = int(p.GetAsInteger());
        for (framework::SelectRadioFilter* group : clients_)
            if (group && group->chosen() != chosen) group->check(chosen);
    };
    // Set after the handler is attached, so that the return to 0 can reach the three groups as
    // well.
    kind.SetValue(std::int64_t(0));
    showDescription();
    UpdateTopPanel();
}

// The null tests let this run before the widgets exist and for rows that have no page.
void TFrmDTarifRep::SetTexts() {
    ReportWindow::SetTexts();
    for (int row = 0; row < 3; ++row) {
        if (detail_[row]) detail_[row]->setTexts();
        if (clients_[row]) clients_[row]->setTexts();
    }
    if (chSeparateFixPrice_) {
        chSeparateFixPrice_->setText(textbank::qs(texts::rstrSeparateFixPrice));
        ExcludeFromTranslation(chSeparateFixPrice_);
    }
    if (description_) {
        description_->setToolTip(textbank::qs(texts::rstrTariffDescription));
        ExcludeFromTranslation(description_);
    }
}

// A closed or empty list clears the text, so the description of an earlier tariff does not stay on
// screen.
void TFrmDTarifRep::showDescription() {
    data::DataSet* q = OraQuery1();
    const bool any = q && q->active() && !q->isEmpty();
    description_->setPlainText(any ? textbank::qs(q->fieldByName("DESCRIPTION").asString())
                                   : QString());
}

void TFrmDTarifRep::ApplyFilter() {
    ReportWindow::ApplyFilter();
    // A list the filter empties moves to no row: the panel and the description follow it too.
    showDescription();
    UpdateTopPanel();
}

std::string TFrmDTarifRep::GetEmptyCaption() {
    return "< " + textbank::text(texts::rstr_NoTariffs) + " >";
}

// Builds a new table at each call. The window keeps ownership, so the returned pointer holds until
// the next call or the end of the window. A missing, closed or empty source gives an open table
// without rows, not null.
data::DataSet* TFrmDTarifRep::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    for (const data::FieldDef& f : kSourceFields) DS_TempReport->addFieldDef(f);
    DS_TempReport->open();
    if (!dataSet || !dataSet->active() || dataSet->isEmpty()) return DS_TempReport.get();
    // Values are collected in the order of kSourceFields because the record is appended by
    // position. The mark is written as "+" whatever the list holds, so a current tariff taken
    // without a mark still counts as marked.
    auto append = [&](data::DataSet& tariff) {
        std::vector<core::Variant> values;
        for (const data::FieldDef& f : kSourceFields)
            values.push_back(f.name == framework::kRCheckField
                                 ? core::Variant("+")
                                 : tariff.fieldByName(f.name).value());
        DS_TempReport->appendRecord(values);
    };
    if (allRecords) {
        // The loop walks the caller's own data set to its end, hence the cursor keeper.
        data::CursorKeeper keep(*dataSet);
        for (dataSet->first(); !dataSet->eof(); dataSet->next()) append(*dataSet);
    } else {
        append(*dataSet);
    }
    // Appending leaves the cursor behind the start, and the reader is to begin with the first
    // tariff.
    DS_TempReport->first();
    return DS_TempReport.get();
}

framework::ReportRef TFrmDTarifRep::FormReport(const framework::TRepCaptionItem& item) {
    const int row = item.PageIndex;
    // An unknown row or a page without a group gives -1, which the range test below turns into a
    // null member, so both cases end in the same message.
    const int detail = row >= 0 && row < 3 && detail_[row] ? detail_[row]->chosen() : -1;
    const TurnoverMember* member =
        row >= 0 && row < 3 && detail >= 0 && detail < int(kPages[row].details.size())
            ? turnoverMember(kPages[row].details[std::size_t(detail)].member)
            : nullptr;
    if (!member) {
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz, {item.Caption}),
                    core::MessageKind::Confirmation);
        return {};
    }
    auto* dm = framework::TQMVBaseDM::Create<TEXLBaseRep_Rebateplans>(
        nullptr, GetSession(), GetShema(), FReportSource,
        module() ? module()->folder() : std::string(), *member);
    framework::ReportRef report(dm->reportInterface());
    dm->setSplitByFixedPrice(chSeparateFixPrice_->isChecked() ? 1 : 0);
    dm->setParams(FParams.get());
    // The caption of the report row is a fallback, used when the report brings no title of its
    // own.
    if (dm->GetTitle().empty())
        dm->SetTitle(item.Caption + " (" + textbank::text(texts::rstr_DiscountTariffs) + ")");
    dm->SetPeriod(GetDateBegin(), GetDateEnd());
    dm->UseCurrentRecord = ReportSettings1()->frame()->UseCurrentRecord();
    // If recordMade answers true, the report is not prepared and the caller gets an empty
    // reference, as it does when no member is found.
    if (recordMade(item, report.get())) return {};
    // Comes last, after the parameters, title, period and record choice have been handed over.
    dm->PrepareReport();
    return report;
}

}  // namespace rebateplans
