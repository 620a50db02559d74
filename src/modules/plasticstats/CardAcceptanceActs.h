#pragma once

// The acts of handing cards over to a client (acts 1 to 5): a block on its own page per client
// with the client's header, a line per service of each card, the client's footer and the
// signatures of both sides.

#include "TEXLBaseCardReportDM.h"

#include "data/MemTable.h"

#include <map>
#include <set>
#include <vector>

namespace plasticstats {

// What the five acts share: the lines of CARDS_PACK.ACCEPTANCE_REPORT per card, the page break
// after each client's footer, the PIN cells emptied and their column hidden while PIN codes may
// not be shown, long texts of the footer split over rows, and the dictionary's issuer, date and
// limit caption.
class AcceptanceActDM : public TEXLBaseCardReportDM {
public:
    db::StoredProc& GetReportDataSet() override { return stprocAcceptanceReport_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowLimitKind = false;

protected:
    // How an act lays its sheet out: the last row of the client's footer (a page break follows
    // it), the PIN column (0: none) and the bands whose rows carry PIN codes, the cells whose
    // long texts are split, the columns emptied after the build.
    struct Layout {
        std::string order;  // DS's index after the items
        int footerLastRow;
        int pinColumn;
        std::vector<std::string> pinBands;
        std::vector<std::pair<int, char>> splitCells;  // template row, column
        std::vector<int> auxiliaryColumns;
        int captionGroups;
    };
    AcceptanceActDM(QObject* owner, const CardReportArgs& args, const char* sheet, Layout layout);

    // Appends the DS row of a cursor line; the cursor's rows are the card's.
    virtual void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) = 0;
    // The client of a line as the acts group it (its id and kind), so that two clients of one
    // name each get a block of their own.
    static core::Variant clientKey(const db::RowSet& rows, std::size_t r);
    // The values every act's line has after the card's (addLineFields), the limit text and the
    // date as the act gives them.
    std::vector<core::Variant> lineValues(const db::RowSet& rows, std::size_t r, std::string limit,
                                          core::Variant currentDate) const;
    // The limit text of a line: its limit with its unit.
    std::string limitText(const db::RowSet& rows, std::size_t r) const;
    // The act's own work after the items are read, before the build, and in each cell.
    virtual void afterItems() {}
    virtual void beforeBuild(reportengine::TEXLReport&) {}
    virtual void formatCell(reportengine::TEXLReportBand&, int /*rowInTemplate*/,
                            int /*rowInReport*/, int /*column*/, sheet::Worksheet&,
                            const std::string& /*value*/) {}
    virtual void afterBuild(sheet::Worksheet&) {}
    bool pinView() const { return pinView_; }
    // Sets the limit caption ("Limit") of the dictionary.
    void setLimitCaption(reportengine::TEXLReport& report) const;

private:
    void beforeActBuild(reportengine::TEXLReport& sender);

    db::StoredProc stprocAcceptanceReport_;
    Layout layout_;
    std::vector<int> pageBreakRows_;
    bool pinView_ = true;
};

// Act 1, "Акт приема-сдачи смарт-карт".
class TdmAcceptanceReport : public AcceptanceActDM {
public:
    TdmAcceptanceReport(QObject* owner, const CardReportArgs& args);

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
};

// Act 2, "Акт приема-передачи Топливных карт": the lines with the purse's remainder, the PIN
// and the online PIN; per client the cards it received, its remainders by service under its
// last card, the requisites of both sides and the proxy.
class TdmAcceptanceReport2 : public AcceptanceActDM {
public:
    TdmAcceptanceReport2(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;
    void PrepareReport() override;

    bool ShowCardsCount = false;
    bool ShowRemainder = false;
    bool ShowTotalRemainder = false;
    bool EmitentShortName = false;
    std::string ProxyNumber;
    core::DateTime ProxyDate;
    std::string ProxyIssuedTo;
    bool ShowDetails = false;
    bool OnlineSystem = false;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void afterItems() override;
    void beforeBuild(reportengine::TEXLReport& report) override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
    void afterBuild(sheet::Worksheet& report) override;

private:
    void clientRequisites(const db::RowSet& rows, std::size_t r);

    db::StoredProc ospClientInfo_;
    data::MemTable cdsTotal_;
    // Cards and remainders are counted per client (its id and kind), never by its name.
    std::map<std::string, std::set<std::string>> cardsOfClient_;
    // Each client's remainders by service (client key, service), in the order first met.
    struct Remainder {
        std::size_t order = 0;
        std::string client;
        core::Variant service;
        double value = 0;
    };
    std::map<std::pair<std::string, std::int64_t>, Remainder> remainders_;
    std::string requisitesOf_;
    std::vector<core::Variant> requisites_;
};

// Act 3: the lines with the price of a card and its PIN.
class TdmAcceptanceReport3 : public AcceptanceActDM {
public:
    TdmAcceptanceReport3(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;

    double CardPrice = 0;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void beforeBuild(reportengine::TEXLReport& report) override;
};

// Act 4: each client's lines by the kind of limit (public, individual), the PIN and the online
// PIN; the number of cards the client received.
class TdmAcceptanceReport4 : public AcceptanceActDM {
public:
    TdmAcceptanceReport4(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;
    void PrepareReport() override;

    bool ShowCardsCount = false;
    bool OnlineSystem = false;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void afterBuild(sheet::Worksheet& report) override;

private:
    std::map<std::string, std::set<std::string>> cardsOfClient_;
};

// Act 6, "Акт приема-сдачи смарт-карт-6": an act for the cards of one client, numbered from the
// journal of acts and entered in it with its workbook in the run's transaction, whatever the
// output; the requisites of both sides, the goods invoice, the contract and the card count.
class TdmAcceptanceReport6 : public AcceptanceActDM {
public:
    TdmAcceptanceReport6(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;
    void PrepareReport() override;

    void SetReportMode(int mode) { ReportMode = mode; }
    void SetReportFileName(const std::string& name) { ReportFileName = name; }
    void SetGoodsInvoiceNum(const std::string& num) { GoodsInvoiceNum = num; }
    void SetGoodsInvoiceDate(core::DateTime date) { GoodsInvoiceDate = date; }
    void SetCommentary(const std::string& text) { Commentary = text; }
    // The goods invoice's text: empty without a number.
    std::string GoodsInvoiceText() const;

    int ReportMode = 0;
    std::string ReportFileName;
    std::string GoodsInvoiceNum;
    core::DateTime GoodsInvoiceDate;
    std::string Commentary;
    int ActCardCount = 0;
    std::int64_t ActClientId = -1;
    std::int64_t ActWho = -1;
    std::int64_t ActNumber = 0;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void beforeBuild(reportengine::TEXLReport& report) override;
    void afterBuild(sheet::Worksheet& report) override;

private:
    // Draws the act's number, writes it into the act and enters the act with its workbook in
    // the journal, all in one transaction: a refusal or a failure undoes both and is thrown.
    void journal(sheet::Worksheet& report);

    db::StoredProc ospGetClientInfo_;
    db::StoredProc ospGetActNumber_;
    db::StoredProc ospAddAct6File_;
    core::TDBItem* lastItem_ = nullptr;
    std::string lastContract_;
    std::set<std::string> clients_;
    std::map<std::string, std::string> seller_, buyer_;
};

// Act 5: the limit of a purse with a limit scheme, else the purse's amount; the client's name
// in the header when asked for; column A carries the line's service.
class TdmAcceptanceReport5 : public AcceptanceActDM {
public:
    TdmAcceptanceReport5(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;

    bool ClientNameInHeader = false;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void beforeBuild(reportengine::TEXLReport& report) override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
    void afterBuild(sheet::Worksheet& report) override;
};

// "Акт сдачи-приема смарт-карт и радиометок": per client a page, per card its service lines and,
// with the tags shown, a tag of the card on each line (lines added while tags outnumber them)
// with its week days, hours and tank volume.
class TdmAcceptanceReportRFID : public AcceptanceActDM {
public:
    TdmAcceptanceReportRFID(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospAcceptanceReportRFID_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void ProcessItem(core::TDBItem* item) override;

    bool ShowPinProtection = false;
    bool ShowRFIDRequest = false;
    bool ShowRFIDTags = false;

protected:
    void appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) override;
    void beforeBuild(reportengine::TEXLReport& report) override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    db::StoredProc ospAcceptanceReportRFID_;
    db::StoredProc ospGetRFIDRestrictions_;
    std::vector<std::vector<core::Variant>> cardLines_;
};

// "+" when `days` has exactly seven characters and the one of `weekday` (1 Monday) is "1".
std::string FormatDayMark(int weekday, const std::string& days);

}  // namespace plasticstats
