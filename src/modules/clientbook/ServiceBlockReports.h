#pragma once

// The account turnovers with a block of columns per active service (rows 12 and 13): the sheet
// grows by a block for each service the schema has in use, on the template and the report
// sheet alike, and a SUM row closes the lines after the build.

#include "AmountReports.h"

#include <string>
#include <vector>

namespace clientbook {

// What both reports share: the active services (id > 1) by id, their dictionary values, the
// blocks inserted before the build, the bands widened to the last block, the sum row after it.
class TServiceBlockReport : public TEXLAmountReport {
public:
    bool FShowTopUps = false;
    bool FShowWriteOffs = false;
    int FPostponed = 1;
    int FCorrect = 1;
    int FPurse = 1;
    int FReturnAcc = 0;
    int FUseNameForReport = 0;
    // Whether money has a block too, and how many blocks at most (0: as many as fit).
    bool FWithMoney = false;
    int FServiceCap = 0;

    // The layout of a sheet: the block's width, where block 1 starts, the column the blocks are
    // inserted before (the closing block's first), where the bands end after the last block.
    struct Layout {
        int width;
        int firstColumn;
        int insertBefore;
        int lastOffset;  // the bands end at column width * S + lastOffset

        int closingFirst(int s) const { return insertBefore + width * (s - 1); }
        int last(int s) const { return width * s + lastOffset; }
    };

protected:
    TServiceBlockReport(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder, const char* sheet,
                        const char* procedure, Layout layout);
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The fixed fields, then the fields of service n (from 1).
    virtual void defineFields() = 0;
    virtual void serviceFields(int n) = 0;
    // The cells of service n's block (its first column `b`) on a sheet.
    virtual void writeBlock(sheet::Worksheet& s, int n, int b) = 0;
    // The grand totals of row 10 and the columns the sum row adds up.
    virtual void writeTotals(sheet::Worksheet& s) = 0;
    virtual std::vector<int> sumColumns() const = 0;
    void mergeHeadings(sheet::Worksheet& s);

    void layout();
    // The fields, the services and their count; a service's block position (0 when none).
    void prepareFields();
    int blockOf(std::int64_t service) const;
    int serviceCount() const { return int(services_.size()); }
    int column(int n, int k) const {
        return layout_.width * n + layout_.firstColumn - layout_.width + k;
    }
    static std::string text(double value);
    // The legend of the operation lines (six lines from the first); the next line's number.
    int writeOperationLegend();
    // The lines by date (0) or by client (1).
    void sortLines(int sortBy);
    // Service n's top-up and write-off columns from `b`: headings, line and sum row cells.
    void writePair(sheet::Worksheet& s, int n, int b);

    struct Service {
        std::int64_t id;
        std::string name, unit;
    };
    std::vector<Service> services_;
    std::vector<Service> servicesPastCap_;
    Layout layout_;

private:
    int minRow_ = 10, maxRow_ = 9;
};

// 12 "Обороты по счетам клиентов-2": a line per top-up or write-off, money in F, a service's
// quantity, price and value in its block.
class TdmEXLAmountClientBalance2 : public TServiceBlockReport {
public:
    TdmEXLAmountClientBalance2(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);
    int FSortKind = 0;  // 0 by date, 1 by client

protected:
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void defineFields() override;
    void serviceFields(int n) override;
    void writeBlock(sheet::Worksheet& s, int n, int b) override;
    void writeTotals(sheet::Worksheet& s) override;
    std::vector<int> sumColumns() const override;
};

// 13 "Обороты по счетам клиентов-2 (суммарные)": a line per client with the period's sums of
// money and, per service, of quantity and value.
class TdmEXLAmountClientSumBalance2 : public TServiceBlockReport {
public:
    TdmEXLAmountClientSumBalance2(QObject* owner, db::Session* session, std::string schema,
                                  data::DataSet* list, std::string moduleFolder);

protected:
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void defineFields() override;
    void serviceFields(int n) override;
    void writeBlock(sheet::Worksheet& s, int n, int b) override;
    void writeTotals(sheet::Worksheet& s) override;
    std::vector<int> sumColumns() const override;

private:
    int recordNo_ = 1;
};

}  // namespace clientbook
