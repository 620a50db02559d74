#pragma once

#include "WindowRules.h"

#include "framework/TDlgBaseForm.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace db {
class Package;
}
namespace widgets {
class TDateTimeSelector;
class TScrollDateTime;
}  // namespace widgets
namespace framework {
class QueryDataSet;
}

namespace prepaybill {

// The account wizard: client, currency, day, caption number, commentary, what the document's top
// left corner shows, and the account's type with its subject (a sum of a service, a period, or
// sale lines). The window makes the account row before and owns the transaction: OK writes the
// account and its lines (PAYABLE_UPDATING, FillAccountSubject) into it and the window keeps or
// undoes them. In group mode it only gathers the choices for many clients and writes nothing.
class TfmPayableWizard : public framework::TDlgBaseForm {
public:
    enum AccountType { kBySum = 0, kForPeriod = 1, kByLines = 2, kByContract = 3 };

    explicit TfmPayableWizard(const framework::FormArgs& args);
    ~TfmPayableWizard() override;

    void SetPayableId(const core::Variant& id);
    std::int64_t PayableId() const { return payableId_; }
    void SetClientId(std::int64_t id) { clientId_ = id; }
    std::int64_t ClientId() const { return clientId_; }
    void SetClient(std::int64_t id, int status, std::int64_t firmBuyer, const std::string& caption);
    int ClientStatus() const { return clientStatus_; }
    std::string ClientCaption() const;
    void SetCurrencyId(std::int64_t id);
    std::int64_t CurrencyId() const { return currencyId_; }
    void SetServiceId(std::int64_t id);
    void SetAccountType(int type);
    int GetAccountType() const { return accountType_; }
    void SetGroupMode(bool on);
    void SetEditing(bool editing, std::int64_t captionNumber);
    // The caption number field: what the account is written with.
    void SetCaptionNumber(std::int64_t number);
    std::int64_t CaptionNumber() const;
    void SetServicesRight(bool right) { servicesRight_ = right; }
    void SetPayableDate(core::DateTime day);
    core::DateTime GetPayableDate() const;
    void SetPeriod(core::DateTime begin, core::DateTime end);
    std::pair<core::DateTime, core::DateTime> GetPeriod() const;
    void SetUseContract(int index);
    int GetUseContract() const;
    void SetCommentary(const std::string& text);
    std::string GetCommentary() const;
    void SetContractText(const std::string& text) { contractText_ = text; }
    void SetAmount(const std::string& text);
    void SetAffixes(const NumberAffixes& affixes) { affixes_ = affixes; }
    // Every input disabled, the line buttons hidden, Close instead of OK and Cancel.
    void SetViewOnly();

    // The contract text of the client for the period, the buyer firm's when Settings.ini says so.
    std::string GetClientContractText(std::int64_t client, std::int64_t firmBuyer, int status,
                                      core::DateTime begin, core::DateTime end);
    // Writes the account (PAYABLE_UPDATING) and its lines by its type.
    void WriteAccount();
    void FillAccountSubject();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    std::int64_t GetNewPayableNumber();
    void RefreshCaptionNumber();
    void typeChosen(int type);
    bool CheckInput();
    void chooseClient();
    void chooseService(bool currency);
    std::string serviceCaption(std::int64_t id, bool nameForm);
    void refreshLines();
    void editLine(bool editing);
    void deleteLine();
    void updateCaption();
    void updateLineActions();

    std::int64_t payableId_ = 0;
    std::int64_t clientId_ = 0;
    int clientStatus_ = 0;
    std::int64_t firmBuyerId_ = 0;
    std::int64_t currencyId_ = 0;
    std::int64_t serviceId_ = 0;
    int accountType_ = kByLines;
    bool groupMode_ = false;
    bool isEditing_ = false;
    bool servicesRight_ = false;
    bool viewOnly_ = false;
    std::int64_t captionNumber_ = 0;
    std::string contractText_;
    std::pair<std::int64_t, int> clientAtShow_{0, 0};
    NumberAffixes affixes_;

    framework::QueryDataSet* lines_;
    framework::QueryDataSet* services_;
    std::unique_ptr<db::Package> pblMain_;
    std::unique_ptr<db::Package> bglPack_;
    QLabel* numberLabel_;
    QLineEdit* edCaptionNumber_;
    QLabel* dateLabel_;
    widgets::TDateTimeSelector* dtpDate_;
    QLabel* clientLabel_;
    QLineEdit* edClient_;
    QPushButton* btnClient_;
    QLabel* currencyLabel_;
    QLineEdit* edCurrency_;
    QPushButton* btnCurrency_;
    QLabel* infoLabel_;
    QPlainTextEdit* mmInfo_;
    QLabel* cornerLabel_;
    QComboBox* cbUseContract_;
    QGroupBox* gbType_;
    std::array<QRadioButton*, 4> types_{};
    QStackedWidget* pages_;
    QLabel* serviceLabel_;
    QLineEdit* edService_;
    QPushButton* btnService_;
    QLabel* amountLabel_;
    QLineEdit* edAmount_;
    QGroupBox* gbPeriod_;
    widgets::TScrollDateTime* period_;
    QTableView* grdLines_;
    QPushButton* btnLineIns_;
    QPushButton* btnLineUpd_;
    QPushButton* btnLineDel_;
};

}  // namespace prepaybill
