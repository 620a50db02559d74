#pragma once

#include "framework/TMainBaseForm.h"

#include "framework/DialogkitInt.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "CheckAct.h"
#include "DecodingReport.h"

#include "core/Variant.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTemporaryDir;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace textbank {
struct NamedText;
}
namespace framework {
class MarkedList;
}
namespace widgets {
class TDateTimeSelector;
class TScrollDateTime;
}  // namespace widgets

namespace vatinvoice {

struct Buyer;
class TFacturaDM;

// Where the buyers of a run come from: the radio buttons of the first tab, in this order.
enum class Source { Persons, Firms, Issuers, IssuerGroups, ClientGroups };

// The VAT invoice window: on the first tab the buyers of a run (private persons, firms,
// issuers, issuer groups or client groups) with their marks and filters, the period, the
// invoice date, the next numbers and the run's options; on the second the sales book.
class TFacturaCFGForm : public framework::TMainBaseForm {
public:
    explicit TFacturaCFGForm(const framework::FormArgs& args);
    ~TFacturaCFGForm() override;

    // The counters' next numbers (-1 while another desk works with the invoices).
    int GetFactNum();
    void SetFactNum(int number);
    int GetInvoiceNum();
    void SetInvoiceNum(int number);
    // The number decoration of Settings.ini, empty while its option is off.
    std::string GetPrefix() const;
    std::string GetPrefDivider() const;
    std::string GetSuffix() const;
    std::string GetSuffDivider() const;
    bool IsCreateMode() const;

    Source source() const { return source_; }
    // A number typed with a delimiter ("12/1") for the next invoice or waybill; empty otherwise.
    const std::string& typedFactNum() const { return typedFactNum_; }
    const std::string& typedInvoiceNum() const { return typedInvoiceNum_; }
    bool separateWaybillNumbers() const { return separateWaybills_; }

    // ---- the handlers of the first tab ----------------------------------------------------
    void PersonBoxClick(Source source);
    void OutWorkBoxClick();
    void chkCTClientClick();
    void rbtLegalEntityClick();
    void chkPrepaymentClick();
    void chkPOSGroupClick();
    void rgrpSellingTypeClick(int index);
    void rbtnInvoiceCreateClick();
    void SetFactNumBtnClick();
    void pnlInvoiceNumClick();
    void markAll(int how);  // 0 mark all, 1 unmark all, 2 invert
    void acGetSelClientByGroupExecute();

    // ---- the sales book tab ----------------------------------------------------------------
    // Entering the tab: the years of the sales books, the server's year chosen.
    void PageControl1Change();
    void cbSaleBookYearChange();
    void chkFltrInvoiceTypeClick();
    void acInvoiceDeleteExecute();
    void actSetCashDateExecute();
    void actSaleBookExecute();
    void actFilterClientAndDateExecute();

    // ---- the stored invoices (TFacturaCFGFormStored.cpp) ----------------------------------
    // The documents of the marked invoices (else the current one) as the document choice says.
    void actSaleBookItemExecute();
    // The register of consignment notes of the marked goods invoices.
    void acInvoiceListExecute();
    // The document choice; false when it was cancelled. `singleNumber`: the number of the one
    // invoice of the run, null for several.
    bool ChooseOutput(const core::Variant& singleNumber);
    void ShowStoredReport(const core::Variant& blob, bool prepaymentKind, int isPrepayment,
                          const std::string& address);
    void OutputStoredDocuments(const TInvoicekitStream& stream, bool prepaymentKind,
                               int isPrepayment, const std::string& buyerAddress);
    void OutputDocument(IBaseZIVInt& doc, int kind);
    // How one document of a stored run is printed, shown (with its place among those shown) and
    // saved (answering the file written).
    struct StoredOutput {
        std::function<void()> print;
        std::function<void(int index)> show;
        std::function<std::string(const std::string& fileName)> save;
    };
    // Outputs one document of `kind` (StoredDocuments.h) and `number` as the choice says.
    void OutputStored(int kind, const std::string& number, const StoredOutput& out);
    void OutputStoredWorkbook(
        int kind, const std::string& number,
        const std::function<std::string(const std::string& target, int copies)>& build);
    void OutputStoredDecoding(const std::string& number);
    void ViewReportBlob(const core::Variant& blob);

    // ---- the agent report's decoding (TFacturaCFGFormDocuments.cpp) ---------------------
    // BGLPACK.GET_DECODE_AGENT_REPORT for the client and period, decoded.
    AgentReportDecoding collectDecoding(const core::Variant& clientId, const core::Variant& who,
                                        core::DateTime start, core::DateTime finish, int srvOrGoods,
                                        double invoiceId);
    // The heading of a decoding: the number and contract given, the issuer and the user.
    DecodingHeading decodingHeading(const std::string& number, const std::string& contract,
                                    core::DateTime start, core::DateTime finish);
    // With its box ticked, the reconciliation act of the buyer of invoice `dm` for its period,
    // saved as "<word>_<fileName>" in the acts' folder when the buyer has movements.
    void SaveCheckAct(TFacturaDM& dm, const core::Variant& clientId, const core::Variant& who,
                      const std::string& fileName);
    // A workbook of the module's own saved beside the invoice as "<word>_<fileName>" in its
    // kind's folder (runDocuments()[index]) and listed; `build` makes it into the target, printed
    // with copies above 0, and answers the file written.
    void SaveWorkbook(
        std::size_t index, const std::string& caption, const std::string& fileName,
        const std::function<std::string(const std::string& target, int copies)>& build);
    // A preview's decodings and acts, shown for each of its buyers over the preview's period
    // where their boxes are ticked and the buyer has transactions or movements.
    void ShowSideReports(TFacturaDM& dm);
    // The act's request from the settings for the client and period.
    CheckActRequest checkActRequest(const core::Variant& clientId, const core::Variant& who,
                                    const std::string& name, const std::string& contract,
                                    core::DateTime start, core::DateTime finish);
    void OutputStoredCheckAct(const std::string& number, bool second);
    // The document workbook ZIVReportsOC in the program's report templates.
    static std::string documentTemplate();

    // ---- the create and preview runs (TFacturaCFGFormRun.cpp) ---------------------------
    // The create button: the run of the mode chosen over the marked buyers, the window
    // disabled meanwhile.
    void FactBtnClick();
    void CreateInvoices();

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    struct Lists;
    struct RunState;
    // One pass of a run: an invoice per buyer, term and goods/services pass (create), or one
    // invoice over all buyers shown (preview).
    void SplitReportExecute();
    void ComReportExecute();
    std::vector<Buyer> FillBuyerList();
    // The data module of one run over `buyers`, built; null when it failed (the user was told).
    TFacturaDM* CreateFacturaDM(const std::vector<Buyer>& buyers, const std::vector<int>& groups,
                                bool singleItem, int factNum, int invoiceNum);
    // One invoice in its own unit of work, linked to the contract `contractGuid` (null: made
    // outside contracts), over the point-of-sale group `group` (-1: no split); true when it was
    // made.
    bool CreateClientInvoice(const Buyer& item, int group, const core::Variant& contractGuid,
                             const std::string& contractText);
    // The point-of-sale groups of the run: the group list when its box is ticked (and no
    // prepayment), else none.
    std::vector<int> GetPOSGroupList() const;
    void ShowCreationSummary();
    // An additional document of a create run: its kind, the word of its file name (and what
    // follows the word) and the heading of its result list.
    struct RunDocument {
        int kind;
        const textbank::NamedText* word;
        const char* wordSuffix;
        const textbank::NamedText* heading;
    };
    // In the order they are made and listed (TFacturaCFGFormDocuments.cpp).
    static const std::vector<RunDocument>& runDocuments();
    // The ticked additional documents of the invoice `dm` built, saved as "<word>_<fileName>"
    // in their kinds' folders; throws when one cannot be saved.
    void SaveAdditionalDocuments(TFacturaDM& dm, const std::string& fileName);
    // With its box ticked, the decoding of the agent report of the buyer's invoice `dm`, saved
    // as "<word>_<fileName>" in the decodings' folder when the buyer has transactions.
    void SaveDecoding(TFacturaDM& dm, const core::Variant& clientId, const core::Variant& who,
                      const std::string& fileName);
    // The advance-payment invoice of a prepayment preview, shown.
    void ShowPrepaymentInvoice(TFacturaDM& dm);
    // A preview's documents: the invoice and the ticked documents (none with prepayment).
    int PreviewDocumentCount() const;
    // The ticked documents of a preview, shown after its invoice (index 1 of `count`).
    void ShowAdditionalDocuments(TFacturaDM& dm, int count);
    // A document given the invoice's parameters, its period when one is given, and its data.
    template <class Interface>
    void fillFromInvoice(invoicekit::DocumentRef<Interface>& doc, TFacturaDM& dm,
                         std::optional<core::DateTime> periodBegin,
                         std::optional<core::DateTime> periodEnd);
    struct StoredItem;
    struct StoredRun;
    StoredItem storedItemAt(int row);
    std::vector<StoredItem> storedItems(bool goodsOnly);
    // Reports a missing, empty or short BLOB; true when it was one.
    bool reportMissing(const core::Variant& blob, const std::string& caption);
    void finishStoredRun();
    void PrepareByEmail(framework::TSMTPConnectInfo& smtp, framework::TEMailMessageComInfo& com,
                        framework::TEMailMessageToInfo& to);
    framework::TMailTasks CollectMailJobs();
    template <class Interface>
    void rebuild(invoicekit::DocumentRef<Interface>& doc, const TInvoicekitStream& stream,
                 bool withSession, std::optional<int> isPrepayment);
    void afterRun();
    struct SaleBook;
    // The issuer's requisites (PARAM_PACK.INF_EMITENT, MB_JOBTITLE of GET_CONFIG).
    struct Issuer {
        std::string firmName, manager, mainBuh, inn, kpp, adress, okpo, mbJobTitle;
    };
    void buildSaleBookTab(QWidget* tab);
    // The coupon invoice types exist only where the coupon table does.
    void showCouponTypes(bool shown);
    void updateSaleBookActions();
    void showSaleBookFilter();
    void reopenSaleBookItems();
    void saleBookItemsCalcFields(data::DataSet& items) const;
    void buildFirstTab(QWidget* tab);
    QWidget* buildSourcePanel(QWidget* parent);
    QWidget* buildOptions(QWidget* parent);
    QWidget* buildNumberPanels(QWidget* parent);
    void applyBuyerFilter();
    void updateCreateButton();
    void updateSourceDependents();
    void showNumbers();
    void GetOwnerParam();
    void setUseScheme(int index);
    // Asks for a number for the invoice (`waybill` false) or the waybill counter.
    void askNumber(bool waybill);
    framework::MarkedList& currentList() const;
    framework::MarkedList& clientGroupsList() const;
    void followList(framework::MarkedList& list);

    std::unique_ptr<Lists> lists_;
    std::unique_ptr<RunState> run_;
    std::unique_ptr<SaleBook> saleBook_;
    std::unique_ptr<StoredRun> stored_;
    // The private copies of stored files shown by the desktop, removed with the window.
    std::vector<std::unique_ptr<QTemporaryDir>> viewedCopies_;
    Issuer issuer_;
    std::unique_ptr<db::Package> bglPack_;
    std::unique_ptr<db::Package> paramPack_;
    std::unique_ptr<db::Package> balancePack_;
    std::unique_ptr<db::Package> paramTempPack_;
    QTabWidget* pageControl1_ = nullptr;
    QStackedWidget* pageControl2_ = nullptr;
    std::vector<QRadioButton*> sourceButtons_;
    QCheckBox* chkInWork_ = nullptr;
    QCheckBox* chkOutWork_ = nullptr;
    QGroupBox* gbFirmType_ = nullptr;
    std::array<QCheckBox*, 3> firmTypes_{};
    QGroupBox* pnlStatus_ = nullptr;
    QRadioButton* rbtLegalEntity_ = nullptr;
    QRadioButton* rbtPrivate_ = nullptr;
    widgets::TScrollDateTime* scrdtPeriod_ = nullptr;
    widgets::TDateTimeSelector* dtpFactDate_ = nullptr;
    QPushButton* pnlFactNum_ = nullptr;
    QPushButton* pnlInvoiceNum_ = nullptr;
    QLineEdit* edPrefix_ = nullptr;
    QLineEdit* edSuffix_ = nullptr;
    QLabel* lblPrefDivider_ = nullptr;
    QLabel* lblSuffDivider_ = nullptr;
    QRadioButton* rbtnInvoiceCreate_ = nullptr;
    QRadioButton* rbtnInvoiceReview_ = nullptr;
    QPushButton* factBtn_ = nullptr;
    QGroupBox* rgrpSellingType_ = nullptr;
    std::array<QRadioButton*, 3> sellingTypes_{};
    QCheckBox* chkPrepayment_ = nullptr;
    QCheckBox* chkCrSaldoIntoAcc_ = nullptr;
    QCheckBox* chkHideGoodsSellerResolver_ = nullptr;
    QCheckBox* chkPriceGroup_ = nullptr;
    QCheckBox* chkPOSGroup_ = nullptr;
    QCheckBox* chkPOSGroupFirm_ = nullptr;
    QLineEdit* edPosGroups_ = nullptr;
    QPushButton* selTOBtn_ = nullptr;
    QCheckBox* chkAutoPrint_ = nullptr;
    QCheckBox* chkIsnameForReport_ = nullptr;
    std::vector<QCheckBox*> documentBoxes_;
    QCheckBox* chkDecodeAgent_ = nullptr;
    QCheckBox* chkCheckAct_ = nullptr;
    QCheckBox* chkCheckAct2_ = nullptr;
    std::vector<std::pair<QAbstractButton*, const textbank::NamedText*>> captioned_;

    Source source_ = Source::Firms;
    int clientsWho_ = 1;  // the clients list's PWHO: 1 firms, 0 private persons
    int groupsWho_ = 1;   // the client groups' status
    int factNum_ = 0;
    int invoiceNum_ = 0;
    std::string typedFactNum_;
    std::string typedInvoiceNum_;
    bool separateWaybills_ = false;
    bool noFreeNumber_ = false;
    int contractCounter_ = 0;  // the data modules' running count of contract keys
    bool shown_ = false;
    // The service's rights: create, delete, payment date, numbers.
    std::array<bool, 4> rights_ = {true, true, true, true};
};

}  // namespace vatinvoice
