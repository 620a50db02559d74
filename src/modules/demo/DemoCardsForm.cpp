#include "DemoCardsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    buttons->addStretch(1);
    clientLayout()->addLayout(buttons);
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
