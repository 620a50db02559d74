#include "DemoCardsForm.h"

#include "framework/QueryDataSet.h"

#include "db/Query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace demo {

DemoCardsForm::DemoCardsForm(const framework::FormArgs& args) : TMainBaseForm(args) {
    setObjectName("DemoCardsForm");
    auto* buttons = new QHBoxLayout;
    addBtn_ = new QPushButton(QStringLiteral("Добавить"), this);
    addBtn_->setObjectName("AddBtn");
    changeBtn_ = new QPushButton(QStringLiteral("Изменить"), this);
    changeBtn_->setObjectName("ChangeBtn");
    deleteBtn_ = new QPushButton(QStringLiteral("Удалить"), this);
    deleteBtn_->setObjectName("DeleteBtn");
    buttons->addWidget(addBtn_);
    buttons->addWidget(changeBtn_);
    buttons->addWidget(deleteBtn_);
    auto* markAll = new QPushButton(QStringLiteral("Отметить все"), this);
    markAll->setObjectName("MarkAllBtn");
    auto* unmarkAll = new QPushButton(QStringLiteral("Снять отметки"), this);
    unmarkAll->setObjectName("UnmarkAllBtn");
    auto* invert = new QPushButton(QStringLiteral("Инвертировать"), this);
    invert->setObjectName("InvertBtn");
    buttons->addWidget(markAll);
    buttons->addWidget(unmarkAll);
    buttons->addWidget(invert);
    buttons->addStretch(1);
    clientLayout()->addLayout(buttons);

    // The list joins the marks the server keeps for this service and query.
    OraQuery1()->query().setSql(
        "SELECT CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK,\n"
        "       V.ID, V.GRAFNUM, V.SOSTOYANYA, V.DATE_ISSUE, V.ROWID_QUERY\n"
        "  FROM &SHEMA.V_CARD V\n"
        "  LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE\n"
        "   AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY\n"
        "&ORDER &FIELD");
    OraQuery1()->query().setMacroKeyword("ORDER", "ORDER BY");
    OraQuery1()->query().setMacroIdentifier("FIELD", "GRAFNUM");
    DBGrid1 = AddGrid(*OraQuery1(), "DBGrid1", QStringLiteral("Карты"));
    clientLayout()->addWidget(DBGrid1, 1);
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName("LabelCount");
    clientLayout()->addWidget(countLabel_);
    SetChkStateLabel(countLabel_);

    connect(markAll, &QPushButton::clicked, this,
            [this] { runAction("DemoCardsForm.MarkAll", [this] { CheckAllInGrid(DBGrid1); }); });
    connect(unmarkAll, &QPushButton::clicked, this, [this] {
        runAction("DemoCardsForm.UnmarkAll", [this] { UnCheckAllInGrid(DBGrid1); });
    });
    connect(invert, &QPushButton::clicked, this,
            [this] { runAction("DemoCardsForm.Invert", [this] { InvertChecksInGrid(DBGrid1); }); });
}

void DemoCardsForm::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session (a window made outside the launcher) the list stays closed.
    if (GetSessionQuietly()) OraQuery1()->open();
}

void DemoCardsForm::FillFuncAccessList() {
    AddAccessProc([this](bool on) { addBtn_->setEnabled(on); });
    AddAccessProc([this](bool on) { changeBtn_->setEnabled(on); });
    AddAccessProc([this](bool on) { deleteBtn_->setEnabled(on); });
}

DemoClientsForm::DemoClientsForm(const framework::FormArgs& args) : TMainBaseForm(args) {
    setObjectName("DemoClientsForm");
    clientLayout()->addWidget(new QLabel(QStringLiteral("Клиенты"), this));
}

}  // namespace demo
