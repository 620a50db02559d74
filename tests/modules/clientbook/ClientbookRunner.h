#pragma once

// Runs a catalogue row of the client reports without the window, as the seed's OPERATOR (a
// login with only its own rights): the report source made from client keys as the window makes
// it, the session lists filled, the row's module made and prepared through the common tail, and
// its workbook saved twice, so a test reads the cells and sees that a second build is the same.
//
//   ClientbookRunner run;  // a fixture class
//   const std::string book = build(0, {{"CardOrder", V(std::string("CARD"))}}, {{901, 1}});
//   EXPECT_EQ(cell(book, "AmountCardsClient", "B13"), "7900900001");

#include "ClientbookTestSupport.h"

#include "ReportMakers.h"
#include "SessionLists.h"

#include "framework/IEXLReportDM.h"
#include "framework/ParamControls.h"

#include "db/Package.h"

#include "data/MemTable.h"

#include "sheet/CellRef.h"

#include <filesystem>
#include <utility>

namespace clientbooktest {

using V = core::Variant;

class ClientbookRunner : public ClientbookTest {
protected:
    void SetUp() override {
        ClientbookTest::SetUp();
        signInAs("OPERATOR");
    }

    // The clients (id, kind) in this order, each marked, with the fields the reports read.
    data::MemTable& source(const std::vector<std::pair<int, int>>& clients) {
        source_ = std::make_unique<data::MemTable>();
        using F = data::FieldType;
        const std::tuple<const char*, F, int> fields[] = {{"RCHECK", F::String, 1},
                                                          {"ID", F::Float, 0},
                                                          {"WHO", F::Float, 0},
                                                          {"NAME", F::String, 40},
                                                          {"NAME_FOR_REPORT", F::String, 100},
                                                          {"INN", F::String, 12},
                                                          {"ADRESS", F::String, 100},
                                                          {"DOGOVOR", F::String, 40},
                                                          {"REAL_ADDRESS", F::String, 100},
                                                          {"CONTACT_FACE", F::String, 100},
                                                          {"SIGN_PERSON", F::Float, 0},
                                                          {"id_group", F::Float, 0},
                                                          {"name_group", F::String, 255}};
        for (const auto& [name, type, size] : fields) source_->addFieldDef({name, type, size});
        source_->open();
        for (const auto& [id, who] : clients) {
            const db::RowSet row = windowSession().fetch(
                "SELECT NAME, NAME_FOR_REPORT, INN, ADRESS, DOGOVOR, REAL_ADDRESS, CONTACT_FACE "
                "FROM " +
                    std::string(schematest::kSchema) + ".CLIENT WHERE ID = :I AND WHO = :W",
                {{"I", std::int64_t(id)}, {"W", std::int64_t(who)}});
            EXPECT_EQ(row.size(), 1u) << id << "/" << who;
            if (row.empty()) continue;
            auto text = [&](const char* name) { return V(row.value(0, name).toString()); };
            // The client's choice of signatory, as the window lists it (null: none made).
            const V sign = windowSession().scalar(
                "SELECT SIGN_PERSON FROM " + std::string(schematest::kSchema) +
                    ".V_CLIENT_REPORT_PARAM WHERE ID = :I AND WHO = :W",
                {{"I", std::int64_t(id)}, {"W", std::int64_t(who)}});
            source_->appendRecord({V(std::string("+")), V(double(id)), V(double(who)), text("NAME"),
                                   text("NAME_FOR_REPORT"), text("INN"), text("ADRESS"),
                                   text("DOGOVOR"), text("REAL_ADDRESS"), text("CONTACT_FACE"),
                                   sign.isNull() ? V() : V(sign.toDouble())});
            // The client group the window names every client of a run by, when a test sets one.
            if (!clientGroup.first.isNull()) {
                source_->edit();
                source_->fieldByName("id_group").setValue(clientGroup.first);
                source_->fieldByName("name_group").setValue(clientGroup.second);
                source_->post();
            }
        }
        source_->first();
        return *source_;
    }

    // The client group (id, name) of the clients a run is given; none (0) unless set.
    std::pair<V, V> clientGroup;

    // Fills the session list `type` (its key text) with the ids.
    void fillList(const std::string& type, const std::vector<V>& ids) {
        clientbook::SessionLists lists(windowSession(), temporaryTables(), schematest::kSchema);
        lists.fill(V(type), ids);
    }

    // Fills the session's pair list `type` (its key text) with the pairs.
    void fillPairs(const std::string& type, const std::vector<std::pair<V, V>>& pairs) {
        clientbook::SessionLists lists(windowSession(), temporaryTables(), schematest::kSchema);
        lists.fillPairs(V(type), pairs);
    }

    // Builds the row for the clients over March 2024 (firms unless `clientKind` is 0) and
    // returns its saved workbook; fails the test when it made none or a second build of the same
    // module differs on the sheet (read over its first 60 rows and 16 columns).
    std::string build(int row, const clientbook::ReportOptions& options,
                      const std::vector<std::pair<int, int>>& clients, int clientKind = 1,
                      const std::string& sheet = {}) {
        const std::string book = tryBuild(row, options, clients, clientKind, sheet);
        if (book.empty()) {
            std::string said;
            for (const auto& m : messages().messages) said += m.text + "\n";
            ADD_FAILURE() << "row " << row << " was not saved\n" << said;
        }
        return book;
    }
    // The same, empty when the report made no workbook (nothing to report).
    std::string tryBuild(int row, const clientbook::ReportOptions& options,
                         const std::vector<std::pair<int, int>>& clients, int clientKind = 1,
                         const std::string& sheet = {}) {
        source(clients);
        framework::ParamControls none;
        clientbook::DispatchContext context{none};
        context.session = &windowSession();
        context.schema = schematest::kSchema;
        context.list = source_.get();
        context.moduleFolder = TESS_BIN_DIR;
        context.clientKind = clientKind;
        const clientbook::RunSettings run{
            clientKind, "Отчет " + std::to_string(row), core::DateTime::fromDate(2024, 3, 1),
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999), false};
        framework::ReportRef report = clientbook::prepareRow(row, context, options, run);
        if (!report) {
            ADD_FAILURE() << "row " << row << " made no report";
            return {};
        }
        const std::filesystem::path folder = std::filesystem::path(server_) / "runs";
        std::filesystem::create_directories(folder);
        const std::string first = (folder / ("row" + std::to_string(row) + ".xlsx")).string();
        const std::string second = (folder / ("row" + std::to_string(row) + "-2.xlsx")).string();
        if (!report->SaveToFile(first)) return {};
        if (!sheet.empty()) {
            EXPECT_TRUE(report->SaveToFile(second));
            EXPECT_EQ(dump(second, sheet), dump(first, sheet)) << "a second build differs";
        }
        return first;
    }

private:
    db::Package& temporaryTables() {
        if (!temp_)
            temp_ = std::make_unique<db::Package>(
                &windowSession(), nullptr, "opTemp",
                std::string(schematest::kSchema) + ".TEMPORARY_TABLES_PACK");
        return *temp_;
    }
    std::unique_ptr<data::MemTable> source_;
    std::unique_ptr<db::Package> temp_;
};

}  // namespace clientbooktest
