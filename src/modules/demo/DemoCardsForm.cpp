#include "DemoCardsForm.h"
#include "DemoTexts.h"

#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Query.h"
#include "settings/FormSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace demo {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Card states of the stand-in schema (CODE_TEXT, domain CARD_STATE).
constexpr int kStateAdded = 0;
constexpr int kStateInWork = 1;
constexpr int kStateBlocked = 5;

QPushButton* button(QWidget* parent, const char* name, QHBoxLayout* row) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    row->addWidget(b);
    return b;
}

}  // namespace

DemoWindow::DemoWindow(const framework::FormArgs& args, QSize designedSize,
                       const textbank::NamedText& hint, std::vector<ColumnTitle> titles)
    : TMainBaseForm(args), hint_(hint), titles_(std::move(titles)) {
    resize(designedSize);
    grid_ = AddGrid(*OraQuery1(), "DBGrid1", qs(textbank::text(hint)));
}

void DemoWindow::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    const std::string shema = GetShemaQuietly();
    if (!shema.empty()) {
        auto remembered = [&](const char* name, int designed) {
            return int(formSettings()
                           .GetSetting(shema, objectName().toStdString(), name, {},
                                       settings::SettingKind::Integer, designed)
                           .toInt64());
        };
        const QSize size(remembered("Width", width()), remembered("Height", height()));
        if (size.width() > 0 && size.height() > 0) resize(size);
    }
    // Without a session (a window made outside the launcher) the list stays closed.
    if (!GetSessionQuietly()) return;
    // The grid follows once, with the titles in place.
    data::ControlsDisabled quiet(*OraQuery1());
    OraQuery1()->open();
    applyColumnTitles();
}

void DemoWindow::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    const std::string shema = GetShemaQuietly();
    if (shema.empty()) return;
    formSettings().SetSetting(shema, objectName().toStdString(), "Width", {}, width());
    formSettings().SetSetting(shema, objectName().toStdString(), "Height", {}, height());
}

void DemoWindow::SetTexts() {
    TMainBaseForm::SetTexts();
    grid_->setToolTip(qs(textbank::text(hint_)));
    ExcludeFromTranslation(grid_);
    applyColumnTitles();
}

void DemoWindow::applyColumnTitles() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active()) return;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        data::Field& f = ds.field(i);
        const ColumnTitle* title = nullptr;
        for (const ColumnTitle& t : titles_)
            if (f.name() == t.field) title = &t;
        f.setVisible(title != nullptr);
        if (title) f.setDisplayLabel(textbank::text(*title->title));
    }
}

DemoCardsForm::DemoCardsForm(const framework::FormArgs& args)
    : DemoWindow(args, QSize(760, 480), texts::rstrDemoCards,
                 {{"RCHECK", &texts::rstrDemoColMark},
                  {"GRAFNUM", &texts::rstrDemoColCardNumber},
                  {"SOSTOYANYA", &texts::rstrDemoColState},
                  {"DATE_ISSUE", &texts::rstrDemoColIssued},
                  {"ID", &texts::rstrDemoColId}}) {
    setObjectName("DemoCardsForm");
    auto* buttons = new QHBoxLayout;
    addBtn_ = button(this, "AddBtn", buttons);
    changeBtn_ = button(this, "ChangeBtn", buttons);
    deleteBtn_ = button(this, "DeleteBtn", buttons);
    markAllBtn_ = button(this, "MarkAllBtn", buttons);
    unmarkAllBtn_ = button(this, "UnmarkAllBtn", buttons);
    invertBtn_ = button(this, "InvertBtn", buttons);
    buttons->addStretch(1);
    clientLayout()->addLayout(buttons);

    // The list joins the marks the server keeps for this service and query.
    OraQuery1()->query().setSql(
        "SELECT CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK,\n"
        "       V.ID, V.GRAFNUM, V.SOSTOYANYA, V.DATE_ISSUE, V.ID_SOSTOYANYA, V.ROWID_QUERY\n"
        "  FROM &SHEMA.V_CARD V\n"
        "  LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE\n"
        "   AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY\n"
        "&ORDER &FIELD");
    OraQuery1()->query().setMacroKeyword("ORDER", "ORDER BY");
    OraQuery1()->query().setMacroIdentifier("FIELD", "GRAFNUM");
    clientLayout()->addWidget(grid(), 1);
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName("LabelCount");
    clientLayout()->addWidget(countLabel_);
    SetChkStateLabel(countLabel_);

    auto onClick = [this](QPushButton* b, const char* operation, void (DemoCardsForm::*run)()) {
        connect(b, &QPushButton::clicked, this,
                [this, operation, run] { runAction(operation, [this, run] { (this->*run)(); }); });
    };
    onClick(addBtn_, "DemoCardsForm.Add", &DemoCardsForm::addCard);
    onClick(changeBtn_, "DemoCardsForm.Block", &DemoCardsForm::toggleBlock);
    onClick(deleteBtn_, "DemoCardsForm.Delete", &DemoCardsForm::deleteCard);
    connect(markAllBtn_, &QPushButton::clicked, this,
            [this] { runAction("DemoCardsForm.MarkAll", [this] { CheckAllInGrid(grid()); }); });
    connect(unmarkAllBtn_, &QPushButton::clicked, this, [this] {
        runAction("DemoCardsForm.UnmarkAll", [this] { UnCheckAllInGrid(grid()); });
    });
    connect(invertBtn_, &QPushButton::clicked, this,
            [this] { runAction("DemoCardsForm.Invert", [this] { InvertChecksInGrid(grid()); }); });
}

void DemoCardsForm::FillFuncAccessList() {
    AddAccessProc([this](bool on) { addBtn_->setEnabled(on); });
    AddAccessProc([this](bool on) { changeBtn_->setEnabled(on); });
    AddAccessProc([this](bool on) { deleteBtn_->setEnabled(on); });
}

void DemoCardsForm::SetTexts() {
    DemoWindow::SetTexts();
    const std::pair<QPushButton*, const textbank::NamedText*> captions[] = {
        {addBtn_, &texts::rstrDemoAdd},         {changeBtn_, &texts::rstrDemoBlock},
        {deleteBtn_, &texts::rstrDemoDelete},   {markAllBtn_, &texts::rstrDemoMarkAll},
        {unmarkAllBtn_, &texts::rstrDemoUnmarkAll}, {invertBtn_, &texts::rstrDemoInvert},
    };
    for (const auto& [b, caption] : captions) {
        b->setText(qs(textbank::text(*caption)));
        ExcludeFromTranslation(b);
    }
}

void DemoCardsForm::addCard() {
    // The new card takes the next number and waits, "added", for its holder.
    OraQuery1()->query().executeWith(
        "INSERT INTO &SHEMA.CARD (ID, GRAFNUM, ID_SOSTOYANYA, DATE_ISSUE)\n"
        "SELECT COALESCE(MAX(ID), 0) + 1, COALESCE(MAX(GRAFNUM), 0) + 1, :STATE, :ISSUED\n"
        "  FROM &SHEMA.CARD",
        {{"STATE", kStateAdded}, {"ISSUED", core::DateTime::today()}});
    data::DataSet& ds = *OraQuery1();
    data::ControlsDisabled quiet(ds);
    ds.refresh();
    ds.last();
}

void DemoCardsForm::toggleBlock() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return core::beep();
    const core::Variant id = ds.fieldByName("ID").value();
    const bool blocked = ds.fieldByName("ID_SOSTOYANYA").value().toInt64() == kStateBlocked;
    const std::string number = ds.fieldByName("GRAFNUM").displayText();
    if (!Confirm(textbank::format(
            blocked ? texts::rstr_fmtcnf_DemoUnblockCard : texts::rstr_fmtcnf_DemoBlockCard, {number})))
        return;
    OraQuery1()->query().executeWith("UPDATE &SHEMA.CARD SET ID_SOSTOYANYA = :STATE WHERE ID = :ID",
                                     {{"STATE", blocked ? kStateInWork : kStateBlocked}, {"ID", id}});
    showCard(id);
}

void DemoCardsForm::deleteCard() {
    data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return core::beep();
    const core::Variant id = ds.fieldByName("ID").value();
    if (!Confirm(textbank::format(texts::rstr_fmtcnf_DemoDeleteCard,
                                  {ds.fieldByName("GRAFNUM").displayText()})))
        return;
    OraQuery1()->query().executeWith("DELETE FROM &SHEMA.CARD WHERE ID = :ID", {{"ID", id}});
    data::ControlsDisabled quiet(ds);
    ds.refresh();
}

void DemoCardsForm::showCard(const core::Variant& id) {
    data::DataSet& ds = *OraQuery1();
    data::ControlsDisabled quiet(ds);
    ds.refresh();
    ds.locate("ID", {id});
}

DemoClientsForm::DemoClientsForm(const framework::FormArgs& args)
    : DemoWindow(args, QSize(720, 420), texts::rstrDemoClients,
                 {{"ID", &texts::rstrDemoColId},
                  {"NAME", &texts::rstrDemoColName},
                  {"INN", &texts::rstrDemoColInn},
                  {"PHONE", &texts::rstrDemoColPhone},
                  {"OVERDRAFT", &texts::rstrDemoColOverdraft}}) {
    setObjectName("DemoClientsForm");
    OraQuery1()->query().setSql("SELECT ID, NAME, INN, PHONE, OVERDRAFT FROM &SHEMA.V_CLIENTS\n"
                                "&ORDER &FIELD");
    OraQuery1()->query().setMacroKeyword("ORDER", "ORDER BY");
    OraQuery1()->query().setMacroIdentifier("FIELD", "NAME");
    clientLayout()->addWidget(grid(), 1);
}

}  // namespace demo
