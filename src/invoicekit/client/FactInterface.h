#pragma once

// What a caller and the document library Invoicekit.so share: the two parameter records, the
// reference-counted document interfaces and the calling forms of the fourteen exports. A
// caller needs this header alone; invoicekit/client/InvoicekitInt.h binds the exports by name.
//
//   invoicekit::DocumentRef<IFactura> doc;
//   if (!invoicekit::GetFacturaInterface(doc)) return;   // the library showed its box
//   doc->SetFactParams(params);
//   doc->Build();
//
// The operations of every interface are declared in the order callers reach them; a new
// operation goes after the last one. In-texts are zero-terminated UTF-8 that the library copies;
// out-texts are caller-owned strings that the library assigns; datasets, sessions and streams
// stay owned by the side that made them (the datasets a document hands out live as long as it).
// No exception crosses an operation of a document that the library made.

#include "core/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace data {
class MemTable;
}
namespace db {
class Session;
}

// The seller, sender, consignor and signatory record of a document.
struct sFirmParams {
    std::string SenderName, SenderAddress, SenderINN, SenderOKPO, SenderTEL, SenderKPP, SenderFax,
        SenderDescBank;
    std::string GoodsSenderName, GoodsSenderAddress, GoodsSenderINN, GoodsSenderOKPO,
        GoodsSenderTEL, GoodsSenderKPP, GoodsSenderFax, GoodsSenderDescBank;
    std::string SellerName, SellerAddress, SellerINN, SellerOKPO, SellerTEL, SellerKPP, SellerFax,
        SellerDescBank;
    std::string SellerBank_Name, SellerSett_Acc, SellerCorr_Acc, SellerBIK;
    std::string SellerNameInvoice;
    std::string Manager, MainBuh;
    std::string Country;
    std::string MGR_JOBTITLE;
    double NDS = 0;  // VAT rate, percent
    std::string MB_JOBTITLE;
    std::string GoodsResolverTitle, GoodsResolverName;
    std::string GoodsReleasorTitle, GoodsReleasorName;
    std::string Head_manager_fio_RP;
    std::string KZKH_KBe, KZKH_PayCondition, KZKH_CertificateSeries, KZKH_CertificateNumber,
        KZKH_CertificateDate, KZKH_SendMode;
    bool KZKH_IsByProxy = false;
    bool SplitGoodsSender = false;
    std::string Manager_RP, MGR_JOBTITLE_RP;

    bool operator==(const sFirmParams&) const = default;
};

// The invoice parameters of a document. A date without a value is 1980-01-01 where the
// configuration supplies it, 0 where the caller left it.
struct sFactParams {
    std::string FactNum;
    std::string InvoiceNum;
    std::int32_t Precision = 0;
    core::DateTime FactDate;
    bool PriceGroup = false;
    bool ClientByGroup = false;
    bool UseGrpParams = false;
    bool PrintDogovorNum = false;
    bool PrintContractType = false;
    bool UseOtherClientForBuyer = false;
    bool SplitGoodsReceiver = false;
    std::string Comment;
    std::int32_t UseComment = 0;  // 0 contract text, 1 Comment, 2 payment order, else nothing
    std::string SellerPlace;
    std::string FactCurrencyName;
    std::string ZarnInvoiceComment;
    bool UseBuyerContract = false;
    bool UseManagerByProxy = false;
    std::string ManagerByProxyNum;
    core::DateTime ManagerByProxyDate;
    std::string ManagerByProxyName;
    bool UseAccountantByProxy = false;
    std::string AccountantByProxyNum;
    core::DateTime AccountantByProxyDate;
    std::string AccountantByProxyName;
    bool UKR_ShowPriceWithVat = false;
    bool UKR_UseInterval = false;
    bool UKR_ShowVatInWords = false;
    bool UKR_ShowVatColumn = false;
    std::string ProxyDocText;
    bool ShowManagerInFact = false;
    bool ShowClientNumberInFact = false;
    bool UseGoodsResolverByProxy = false;
    std::string GoodsResolverByProxyNum;
    core::DateTime GoodsResolverByProxyDate;
    std::string GoodsResolverByProxyName;
    bool HideGoodsSellerResolver = false;
    bool UseFactAddressForResiver = false;
    std::int32_t SrvOrGoods = 0;  // 1 goods only, 0 services only, -1 both
    bool UseAdditionalSignatories = false;

    bool operator==(const sFactParams&) const = default;
};

// The memory stream of a stored document (the container).
using TInvoicekitStream = std::vector<std::uint8_t>;

// The base of every document interface: the last Release frees the document.
class IInvoicekitUnknown {
public:
    // The interface with the given id, with a reference added; null when the object lacks it.
    virtual void* queryInterface(const char* iid) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;

protected:
    ~IInvoicekitUnknown() = default;
};

// Every document: parameters, build, output.
class IBaseRepInt : public virtual IInvoicekitUnknown {
public:
    static constexpr const char* IID = "{D3140B11-A934-4FE5-8B13-63B0D2197A78}";
    virtual void Build() = 0;
    virtual bool ExportToFile(const char* fileName) = 0;
    virtual void ExportToStream(TInvoicekitStream& stream) = 0;
    virtual void LoadFromFile(const char* fileName) = 0;
    virtual void LoadFromStream(const TInvoicekitStream& stream) = 0;
    virtual bool SaveAs(const char* ext, const char* fileName, std::string& savedName,
                        bool append) = 0;
    virtual bool Save(const char* fileName, std::string& savedName, bool append) = 0;
    virtual void GetDefaultExt(std::string& ext) = 0;
    virtual void Execute() = 0;
    virtual bool ExecuteEx(int a, int b) = 0;
    virtual sFirmParams GetFirmParams() = 0;
    virtual void SetFirmParams(const sFirmParams& params) = 0;
    virtual void SetPrinterIndex(int index) = 0;
    virtual void Print(int copies) = 0;
    virtual core::DateTime GetDt1() = 0;
    virtual core::DateTime GetDt2() = 0;
    virtual void ExportData(IBaseRepInt* dest) = 0;
    virtual bool IsEmpty() = 0;
    virtual int GetVersion() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void GetTitle(std::string& title) = 0;
    virtual void SetPeriod(core::DateTime begin, core::DateTime end) = 0;

protected:
    ~IBaseRepInt() = default;
};

// Every document of the engine: its datasets, invoice parameters and totals.
class IBaseZIVInt : public virtual IBaseRepInt {
public:
    static constexpr const char* IID = "{36322143-DC0D-11D6-B454-008048B74763}";
    virtual sFactParams GetFactParams() = 0;
    virtual void SetFactParams(const sFactParams& params) = 0;
    virtual data::MemTable* GetClientDS() = 0;
    virtual data::MemTable* GetClientDSByVersion(int version) = 0;
    virtual data::MemTable* GetGrpDSByVersion(int version) = 0;
    virtual data::MemTable* GetTrnDSByVersion(int version) = 0;
    virtual void ConvertClientDS(int version) = 0;
    virtual void ConvertGrpDS(int version) = 0;
    virtual void ConvertTrnDS(int version) = 0;
    virtual data::MemTable* GetGrpDS() = 0;
    virtual data::MemTable* GetTrnDS() = 0;
    virtual double GetS4() = 0;
    virtual double GetS5a() = 0;
    virtual double GetS5b() = 0;
    virtual void GetContractText(std::string& text) = 0;
    virtual double GetIsPrepayment() = 0;
    virtual void SetS4(double value) = 0;
    virtual void SetS5a(double value) = 0;
    virtual void SetS5b(double value) = 0;
    virtual void SetIsPrepayment(double value) = 0;
    virtual void SetParamSession(db::Session* session, const char* schema) = 0;

protected:
    ~IBaseZIVInt() = default;
};

// The session and schema operations of the documents that read the database themselves.
#define INVOICEKIT_SESSION_OPERATIONS                  \
    virtual db::Session* GetSession() = 0;             \
    virtual void SetSession(db::Session* session) = 0; \
    virtual void GetSchema(std::string& schema) = 0;   \
    virtual void SetSchema(const char* schema) = 0;

class ISaleBook : public virtual IBaseRepInt {
public:
    static constexpr const char* IID = "{5EF03B59-3B27-4134-93D8-ACE4BE84F1A7}";
    virtual data::MemTable* GetSaleBookDS() = 0;

protected:
    ~ISaleBook() = default;
};

class IFactura : public virtual IBaseZIVInt {
public:
    static constexpr const char* IID = "{155ED3A2-D5C7-11D6-B447-008048B74763}";
    virtual bool SaveAsEx(const char* ext, const char* fileName, bool withSrvCode, bool withSumPay,
                          std::string& savedName, bool append) = 0;
    INVOICEKIT_SESSION_OPERATIONS

protected:
    ~IFactura() = default;
};

#define INVOICEKIT_DOCUMENT_INTERFACE(Name, Iid, Operations) \
    class Name : public virtual IBaseZIVInt {                \
    public:                                                  \
        static constexpr const char* IID = Iid;              \
        Operations protected : ~Name() = default;            \
    };

INVOICEKIT_DOCUMENT_INTERFACE(INakladn, "{36322142-DC0D-11D6-B454-008048B74763}",
                              INVOICEKIT_SESSION_OPERATIONS)
INVOICEKIT_DOCUMENT_INTERFACE(IPrepaymentInvoice, "{2E919138-2273-4E2B-B215-E827CCF96165}",
                              INVOICEKIT_SESSION_OPERATIONS)
INVOICEKIT_DOCUMENT_INTERFACE(IActSale, "{F240A0EE-B506-4E77-9DD5-1DEAE48189F0}",
                              INVOICEKIT_SESSION_OPERATIONS)
INVOICEKIT_DOCUMENT_INTERFACE(ICommissionFactura, "{DB7B5AC4-7BA6-494C-B1C3-C7CBA5E91ABB}",
                              INVOICEKIT_SESSION_OPERATIONS)
INVOICEKIT_DOCUMENT_INTERFACE(IInvoiceList, "{CF8ACC13-2C65-45E2-AED3-7E9227CA58E6}",
                              virtual void FillList() = 0;)
INVOICEKIT_DOCUMENT_INTERFACE(IKazakhInvoice, "{9EE4F6F5-DA22-4262-A3AB-789880F2ABAD}", )
INVOICEKIT_DOCUMENT_INTERFACE(IInvoiceUkr, "{4E61EC4A-6113-4A50-99EB-1038DA54EA20}", )
INVOICEKIT_DOCUMENT_INTERFACE(IAccount, "{FCB11B72-0688-11D7-B480-008048B74763}", )
INVOICEKIT_DOCUMENT_INTERFACE(IAgent, "{656CD6D6-578E-4A71-9D27-BA081AAEA9BB}", )
INVOICEKIT_DOCUMENT_INTERFACE(IJobAct, "{B4E1A737-7FAB-4C2E-92E0-0EF197A3B9AA}", )
INVOICEKIT_DOCUMENT_INTERFACE(IZarnInvoice, "{76E75A77-2BE0-4005-8FA6-891FE7F72D32}", )
INVOICEKIT_DOCUMENT_INTERFACE(IAcceptanceRep, "{8324CA44-3050-43C4-B5FA-03C6F5B2A59D}", )
INVOICEKIT_DOCUMENT_INTERFACE(IAcceptanceRep2, "{9F96FD7B-401F-41DF-88DF-D24426872CAC}", )

#undef INVOICEKIT_DOCUMENT_INTERFACE

// The calling forms of the exports: the first argument receives the document's interface (one
// reference); false means the library showed its failure box and left no object.
extern "C" {
typedef bool (*TInvoicekitGetInterface)(void** document);
typedef bool (*TInvoicekitGetInterfaceYear)(void** document, const char* year);
typedef bool (*TInvoicekitGetInterfaceYearService)(void** document, const char* year,
                                                   const char* mainService);
}
