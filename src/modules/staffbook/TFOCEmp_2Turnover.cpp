// The staff window's turnover report: its parameter page (grouping by client, corrections, the
// clients chosen through Pickerlib's client picker) and the report's making, which hands the
// chosen clients to the server through the session's client list.
#include "EmpReports.h"
#include "StaffbookIds.h"
#include "StaffbookTexts.h"
#include "TFOCEmp_2.h"
#include "textbank/QtText.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "db/Package.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace staffbook {

namespace {

using textbank::qs;

// The turnover row of the report list is drawn light green.
const QColor kTurnoverColour(187, 255, 187);

}  // namespace

void TFOCEmp_2::buildTurnoverPage() {
    QGroupBox* box = reportPage(kTurnoverReportIndex);
    auto* column = new QVBoxLayout(box);
    checkBoxSortClient_ = new QCheckBox(box);
    checkBoxSortClient_->setObjectName("CheckBoxSortClient");
    chkWithAccountCorrect_ = new QCheckBox(box);
    chkWithAccountCorrect_->setObjectName("chkWithAccountCorrect");
    radioGroupClient_ = new framework::SelectRadioFilter(
        box, &texts::rstrStaffClients, {&textbank::rstrAll, &textbank::rstr_to_Choice}, {}, {});
    radioGroupClient_->setObjectName("RadioGroupClient");
    radioGroupClient_->check(0);
    radioGroupClient_->onChoose = [this](int item) {
        runAction("TFOCEmp_2.RadioGroupClientClick", [this, item] { clientChoiceChanged(item); });
    };
    edtClients_ = new QPushButton(box);
    edtClients_->setObjectName("edtClients");
    edtClients_->setEnabled(false);
    QObject::connect(edtClients_, &QPushButton::clicked, this, [this] {
        runAction("TFOCEmp_2.edtClientsClick", [this] { chooseClients(); });
    });
    column->addWidget(checkBoxSortClient_);
    column->addWidget(chkWithAccountCorrect_);
    column->addWidget(radioGroupClient_);
    column->addWidget(edtClients_);
    column->addStretch(1);
}

void TFOCEmp_2::setTurnoverTexts() {
    checkBoxSortClient_->setText(qs(texts::rstrStaffSortByClients));
    chkWithAccountCorrect_->setText(qs(texts::rstrStaffWithCorrection));
    radioGroupClient_->setTexts();
    if (selectedClients_->Count() == 0) edtClients_->setText(qs(textbank::rstrAll));
    for (QObject* o : std::initializer_list<QObject*>{checkBoxSortClient_, chkWithAccountCorrect_,
                                                      radioGroupClient_, edtClients_})
        ExcludeFromTranslation(o);
}

void TFOCEmp_2::paintTurnoverRow() {
    for (int row = 0; row < RepItemBox()->count(); ++row)
        if (row == kTurnoverReportIndex) RepItemBox()->item(row)->setBackground(kTurnoverColour);
}

void TFOCEmp_2::clientChoiceChanged(int item) {
    const bool choose = item == 1;
    if (!choose) {
        selectedClients_->Clear();
        edtClients_->setText(qs(textbank::rstrAll));
    }
    edtClients_->setEnabled(choose);
}

void TFOCEmp_2::chooseClients() {
    if (!framework::callPickerlib<framework::TPlGetList>(
            "GetClientList", GetSession(), GetShema().c_str(), selectedClients_.get()))
        return;
    // The button reads the chosen clients' names, as the person picked them (the client
    // picker's key holds the name fifth: id, kind, caption, contract, name ...).
    QStringList names;
    for (const auto& client : selectedClients_->items()) {
        const core::TDBItem::Key& k = client->key();
        names << qs(k.size() > 4 && !k[4].isNull() ? k[4].toString() : client->GetCaption());
    }
    edtClients_->setText(selectedClients_->IsAll() || names.isEmpty()
                             ? qs(textbank::rstrAll)
                             : names.join(QStringLiteral("; ")));
    edtClients_->setToolTip(edtClients_->text());
}

framework::ReportRef TFOCEmp_2::turnoverReport() {
    // The server reads the chosen clients from the session's list (none: every client).
    const std::string key = opTemp_Tbls().variable("C$_REP_EMP_MOVE_ACCOUNT").toString();
    opTemp_Tbls().execProc("CLEAR_X$TEMP_CLIENT_NAME", {key});
    for (const auto& client : selectedClients_->items()) {
        const core::TDBItem::Key& k = client->key();
        opTemp_Tbls().execProc(
            "INS_X$TEMP_CLIENT_NAME",
            {key, k.at(0), std::int64_t(k.at(1).toInt64() == 0 ? 3 : 2), k.at(5)});
    }
    auto* dm = framework::TQMVBaseDM::Create<TEXLMoveAccount>(
        nullptr, GetSession(), GetShema(), FReportSource,
        module() ? module()->folder() : std::string());
    dm->SortByClients = checkBoxSortClient_->isChecked();
    dm->WithAccountCorrect = chkWithAccountCorrect_->isChecked();
    return framework::ReportRef(dm->reportInterface());
}

}  // namespace staffbook
