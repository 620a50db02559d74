#include "hostshell/TSrvList.h"

#include "framework/BaseService.h"

#include <QApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hostshell {
namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TSrvList::TSrvList(const std::vector<std::unique_ptr<framework::TBaseService>>& services,
                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Не загружено");
    lvServices = new QTreeWidget(this);
    lvServices->setRootIsDecorated(false);
    lvServices->setHeaderLabels({"Сервис", "Причина", "Библиотека", "GUID"});
    const int widths[] = {225, 295, 120, 245};
    for (int i = 0; i < 4; ++i) lvServices->setColumnWidth(i, widths[i]);
    for (const auto& service : services) {
        auto* row = new QTreeWidgetItem(lvServices);
        row->setText(0, q(service->Caption()));
        row->setText(1, q(service->Description()));
        row->setText(2, q(service->DLLName));
        row->setText(3, q(service->GUID));
    }
    btnClose = new QPushButton("Закрыть", this);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvServices);
    layout->addLayout(buttons);
    resize(900, 300);
}

void ShowNotLoaded(const std::vector<std::unique_ptr<framework::TBaseService>>& services) {
    TSrvList list(services);
    QApplication::beep();
    list.exec();
}

}  // namespace hostshell
