/*
 * Lists the services it is given in a modal dialog, one row each with caption, description,
 * library and GUID. The constructor copies the texts into the tree and keeps no reference to the
 * services. ShowNotLoaded builds the dialog, beeps and waits until it is closed.
 */
#include "hostshell/TSrvList.h"
#include "textbank/QtText.h"

#include "framework/BaseService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "widgets/HelpFile.h"

#include <QApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hostshell {
namespace {
using textbank::qs;
}  // namespace

TSrvList::TSrvList(const std::vector<std::unique_ptr<framework::TBaseService>>& services,
                   QWidget* parent)
    : QDialog(parent) {
    widgets::setHelp(this, "Hostshell.hlp", "notloadedservice");
    setWindowTitle(qs(textbank::rstrNotLoaded));
    lvServices = new QTreeWidget(this);
    lvServices->setRootIsDecorated(false);
    lvServices->setHeaderLabels(
        {qs(textbank::rstrService), qs(textbank::rstrReason), qs(textbank::rstrLibrary), "GUID"});
    // One width per label above, in the same order; together they take 885 of the window's 900
    // pixels.
    const int widths[] = {225, 295, 120, 245};
    for (int i = 0; i < 4; ++i) lvServices->setColumnWidth(i, widths[i]);
    for (const auto& service : services) {
        auto* row = new QTreeWidgetItem(lvServices);
        row->setText(0, qs(service->Caption()));
        // The service's Description() is what stands under the reason heading.
        row->setText(1, qs(service->Description()));
        row->setText(2, qs(service->DLLName));
        row->setText(3, qs(service->GUID));
    }
    btnClose = new QPushButton(qs(textbank::rstrExit), this);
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
    // exec() returns only when the dialog is closed, so the beep has to come before it.
    QApplication::beep();
    list.exec();
}

}  // namespace hostshell
