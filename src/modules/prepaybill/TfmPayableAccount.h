#pragma once

#include "WindowRules.h"

#include "framework/ReportWindow.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace db {
class Package;
}
namespace textbank {
struct NamedText;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework
namespace widgets {
class TDateTimeSelector;
}

namespace prepaybill {

class TfmPayableWizard;

// The prepayment accounts window: the clients, the client groups with their clients and the
// accounts, each with marks, on the pages of `pctrlObject`; the filters by client kind, firm
// role, account type and invoice; the actions enabled by the current row and the eight rights;
// rows of a client another session holds drawn silver, accounts in the colour of their type.
class TfmPayableAccount : public framework::ReportWindow {
public:
    enum class TPayMode { mCln = 0, mGrpCln = 1, mPay = 2 };

    explicit TfmPayableAccount(const framework::FormArgs& args);
    ~TfmPayableAccount() override;

    TPayMode GetPayMode() const { return payMode_; }
    void SetPayMode(TPayMode mode);

    // The accounts register: the accounts of the marked clients (or the marked accounts), a
    // block per client; the type column only when "Показывать тип счета" is ticked.
    void buildRegister(framework::ReportRequest& request);
    // "Счет": the printed document of each marked account.
    void buildAccountDocuments(framework::ReportRequest& request);

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;
    bool HasMarkedRecords() override;
    std::unique_ptr<data::DataSet> reportRows() override;
    std::string GetMainFilter() override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    void ApplyFilter() override;
    void BeforeRunReports() override;

private:
    void buildFilters();
    void buildGroupPage();
    void buildAccountPage();
    void pageChanged(int page);
    void SetClientReportMode(bool value);
    void firmTypeFilter();
    std::string GetAccountFilter() const;
    void updateAccountActions();
    void updateGroupActions();
    void showGroupInfo();
    void showCommentary();
    bool HasSaleLines(const core::Variant& account);
    bool lockedByOther(const data::DataSet& ds, int row, const char* userField) const;
    void colourRows(QTableView* grid, const char* userField, bool byType);
    QAction* action(const char* name) const;

    // The actions (TfmPayableAccountActions.cpp).
    // Runs `work` as one operation, then gives back every client lock the session took.
    void withClientLocks(const char* name, const std::function<void()>& work);
    bool clientBusy(const core::Variant& client, const core::Variant& kind);
    void createAccount();
    // Changes the current account in the wizard, or shows it there with every input disabled.
    void changeAccount(bool viewOnly);
    void fillWizard(class TfmPayableWizard& wizard, bool viewOnly);
    // The account's lines that carry a sum: an account without one is not kept.
    std::int64_t storeDocument(const core::Variant& account, int accountType);
    // The current account's stored document made again from what the database now holds.
    void synchronizeDocument();
    bool keptWithSum(class TfmPayableWizard& wizard, const core::Variant& account,
                     const textbank::NamedText& warning);
    void deleteAccounts(int mode);
    void setCashDate();
    void bindPayments();
    void editGroup(bool editing);
    void editMembers();
    // The creation run (CreationRun.cpp): an account for each client of the run, the result
    // lines.
    struct RunClient {
        std::int64_t id = 0, kind = 0, firmBuyer = 0;
        std::string caption, email;
    };
    std::vector<RunClient> runClients();
    // The clients without an e-mail address in the e-mail mode go to `noAddress`, the files whose
    // folder could not be made (with the reason) to `notSaved`.
    std::string createAccounts(std::vector<std::string>& noAddress,
                               std::vector<std::string>& notSaved);
    // The document of an account just made, at once: shown in the view mode, else saved in the
    // report settings' save folder, or for mail in the send folder under the address (the run's
    // chosen one, else the client's) and the day, and queued; the file saved (empty when shown
    // or not saved). Without an address nothing is saved and the client goes to `noAddress`.
    std::string makeAccountDocument(const core::Variant& account, int type, const RunClient& client,
                                    std::vector<std::string>& noAddress,
                                    std::vector<std::string>& notSaved);
    // The one refused line of a run for the clients without an e-mail address.
    void refuseWithoutAddress(const framework::TRepCaptionItem& item,
                              const std::vector<std::string>& clients);
    // The invoice and waybill runs (DocumentRun.cpp): the report page of "Счет-фактура", the
    // counter's next number shown on it, and the run over the marked accounts; its result lines.
    void buildInvoicePage();
    void invoiceCreationClicked();
    void refreshNextInvoiceNumber();
    struct RunAccount;
    struct RunLists;
    // The current account in a run per record or of the current record unless `allMarked`, else
    // every marked account.
    std::vector<RunAccount> runAccounts(bool allMarked = false);
    std::string documentRun(const framework::TRepCaptionItem& item);
    // The differences dialog over the accounts the run may invoice: false when it was
    // cancelled; the decisions it gave by account.
    bool askDifferences(const std::vector<RunAccount>& accounts, int policy,
                        std::vector<std::pair<std::int64_t, int>>& choices);
    // The file of a document of the run (its name, folder and, for mail, its address), its
    // folder made; empty when the folder could not be made (listed as not saved).
    std::string documentFile(const framework::TRepCaptionItem& item, const RunAccount& account,
                             const std::string& numberText, std::string& address);
    void printStoredInvoice(const framework::TRepCaptionItem& item, std::int64_t invoice,
                            const RunAccount& account, std::uint8_t saveFlags, RunLists& lists);
    std::string runResults(const framework::TRepCaptionItem& item, RunLists& lists);
    void serviceSettings();
    void groupAction(const textbank::NamedText& question, bool withMember, const char* routine,
                     bool byMember);

    TPayMode payMode_ = TPayMode::mCln;
    bool clientReportMode_ = true;
    bool modeShown_ = false;
    std::string firmTypeFilterPart_;
    bool freeClientsExist_ = false;
    std::int64_t ownSession_ = -1;
    std::int64_t ownUser_ = -1;
    AccountRights rights_;
    bool canEditGroups_ = false;
    bool canMail_ = false;
    bool canEditServices_ = false;
    bool registerRun_ = false;
    QCheckBox* chkShowPBLType_ = nullptr;
    QCheckBox* chkIsInvoiceCreate_ = nullptr;
    QCheckBox* chkHideGoodsSellerResolver_ = nullptr;
    QLineEdit* edNextInvNum_ = nullptr;
    widgets::TDateTimeSelector* dtInvoiceDate_ = nullptr;
    bool diffDialogPending_ = true;
    // The differences dialog's decisions in this run, by account.
    std::vector<std::pair<std::int64_t, int>> runChoices_;
    // The creation run's wizard, asked once per run, its answer and the next caption number.
    std::unique_ptr<TfmPayableWizard> batchWizard_;
    bool batchOk_ = false;
    std::int64_t batchNumber_ = 0;

    QTabWidget* pctrlObject_ = nullptr;
    std::array<QRadioButton*, 3> who_{};
    std::array<QCheckBox*, 3> firmRoles_{};
    std::array<QCheckBox*, 4> accountTypes_{};
    QCheckBox* invoiceMade_ = nullptr;
    QCheckBox* invoiceNotMade_ = nullptr;
    QPlainTextEdit* commentary_ = nullptr;
    QPlainTextEdit* groupInfo_ = nullptr;
    QTimer* commentaryTimer_ = nullptr;
    QTimer* groupTimer_ = nullptr;
    std::unique_ptr<framework::MarkedList> groups_;
    std::unique_ptr<framework::MarkedList> members_;
    std::unique_ptr<framework::MarkedList> accounts_;
    std::unique_ptr<db::Package> pblMain_;
    std::unique_ptr<db::Package> paramPack_;
    std::unique_ptr<db::Package> bglPack_;
};

}  // namespace prepaybill
