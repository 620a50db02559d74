// The structure-driven export kinds run from the window as a person runs them, their files read
// back by dbfread value by value (fixture: ExportTestSupport.h).
#include "ExportTestSupport.h"

#include "TfrmMainExportData.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"

#include "textbank/ComLanguages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <fstream>

namespace {

using namespace extractortest;

// Each kind's file of March 2031, its name and what dbfread reads in it. Numbers: the fields'
// fixed widths (64-bit integers N 19,0, money N 19,4, floating N 19,6) as Python parses them.
TEST_F(ExportTest, KindsWriteTheirStructuresFieldsAndValues) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    struct Case {
        int row;
        const char* file;
        const char* table;
    };
    const Case cases[] = {
        {extractor::kTurnoverByClient, "exp_20310301000000_20310331235959.dbf",
         R"({"language": 201, "fields": [["CLIENT_ID", "C", 40, 0], ["CL_NAME", "C", 40, 0], )"
         R"(["INN", "C", 12, 0], ["SRV_ID", "N", 19, 0], ["SRV_NAME", "C", 40, 0], )"
         R"(["AMOUNT", "N", 19, 6], ["SUMMA", "N", 19, 4]], "records": [)"
         R"(["1", "Фирма 1", "7700000001", 2, "АИ-92", "30.126", "1010.13"], )"
         R"(["1", "Фирма 1", "7700000001", 9, "Товары", "1.0", "100.0"]]})"},
        // Densities to 4 decimals, the mass unrounded (to the field's 6).
        {extractor::kTurnoverByCategory, "06009031.dbf",
         R"({"language": 201, "fields": [["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], )"
         R"(["PRICEWDISC", "N", 19, 4], ["AMOUNT", "N", 19, 6], ["DENSITY", "N", 19, 6], )"
         R"(["MASS", "N", 19, 6], ["SUMWDISC", "N", 19, 4]], "records": [)"
         R"([1, 2, "1.0", "10.126", "0.8234", "8.338245", "10.13"], )"
         R"([2, 9, "100.0", "1.0", "1.0", "1.0", "100.0"], )"
         R"([4, 2, "50.0", "20.0", "0.8234", "16.46898", "1000.0"]]})"},
        {extractor::kServiceBetweenFilials, "exp_inter_branch_servicing_operations_01060090.dbf",
         R"({"language": 201, "fields": [["POS_ID", "N", 19, 0], ["CTG_ID", "N", 19, 0], )"
         R"(["DENSITY", "N", 19, 6], ["POS_PRICE", "N", 19, 4], ["AMOUNT", "N", 19, 6], )"
         R"(["SUMWDISC", "N", 19, 4], ["DATEOF", "D", 8, 0]], "records": [)"
         R"([4, 2, "0.8234", "51.0", "20.0", "1000.0", "2031-03-06"]]})"},
        // 10.126 + 1000 + 100 rounded to 2 decimals.
        {extractor::kTurnoverRemainder, "exp_turnover_balance_310331.dbf",
         R"({"language": 201, "fields": [["CLIENT_ID", "N", 19, 0], ["CL_NAME", "C", 40, 0], )"
         R"(["TURNOVER", "N", 19, 6], ["TRN_COUNT", "N", 19, 0]], "records": [)"
         R"([1, "Фирма 1", "1110.13", 3]]})"},
    };
    const std::string results =
        run(w, {extractor::kTurnoverByClient, extractor::kTurnoverByCategory,
                extractor::kServiceBetweenFilials, extractor::kTurnoverRemainder});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(dbftest::dbfreadTable(file(c.file)), c.table);
        EXPECT_NE(results.find(file(c.file)), std::string::npos) << results;
    }
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    picture(w, "extractor-window.png");
}

// Under issuer 894 the category kind names its fields by the issuer's map and still fills them
// from the routine's columns.
TEST_F(ExportTest, TheIssuersNameMapRenamesTheFileFields) {
    session_.execute("UPDATE INSTALLATION SET EMITENT = 894");
    session_.commit();
    Window* w = openExport();
    ASSERT_TRUE(w);
    run(w, {extractor::kTurnoverByCategory});
    EXPECT_EQ(dbftest::dbfreadTable(file("06009031.dbf")),
              R"({"language": 201, "fields": [["AZSCODE", "N", 19, 0], ["SRV_ID", "N", 19, 0], )"
              R"(["PRICE", "N", 19, 4], ["LIT", "N", 19, 6], ["DENS", "N", 19, 6], )"
              R"(["KG", "N", 19, 6], ["CUR", "N", 19, 4]], "records": [)"
              R"([1, 2, "1.0", "10.126", "0.8234", "8.338245", "10.13"], )"
              R"([2, 9, "100.0", "1.0", "1.0", "1.0", "100.0"], )"
              R"([4, 2, "50.0", "20.0", "0.8234", "16.46898", "1000.0"]]})");
}

// A month without data writes no file and says so; the inter-branch kind writes an empty file of
// its fields when asked, and says that.
TEST_F(ExportTest, NoDataWritesNoFileUnlessAnEmptyFileIsAsked) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    const core::DateTime from = core::DateTime::fromDate(2032, 3, 1);
    const core::DateTime to = core::DateTime::fromDateTime(2032, 3, 31, 23, 59, 59, 0);
    const std::string name = "exp_inter_branch_servicing_operations_01061091.dbf";
    std::string results =
        run(w, {extractor::kServiceBetweenFilials, extractor::kTurnoverByClient}, from, to);
    EXPECT_FALSE(fs::exists(file(name)));
    EXPECT_TRUE(fs::is_empty(out_)) << "no file for a month without data";

    w->findChild<QCheckBox*>("chkServiceBetweenFilialsEmtyFiles")->setChecked(true);
    results = run(w, {extractor::kServiceBetweenFilials}, from, to);
    EXPECT_EQ(dbftest::dbfreadTable(file(name)),
              R"({"language": 201, "fields": [["POS_ID", "N", 19, 0], ["CTG_ID", "N", 19, 0], )"
              R"(["DENSITY", "N", 19, 6], ["POS_PRICE", "N", 19, 4], ["AMOUNT", "N", 19, 6], )"
              R"(["SUMWDISC", "N", 19, 4], ["DATEOF", "D", 8, 0]], "records": []})");
    EXPECT_NE(results.find(textbank::text(extractor::rstrEmptyFile) + " - " + file(name)),
              std::string::npos)
        << results;
}

// Kind 16 takes the first report number that names no file yet and gives it back to the window;
// split by card groups it writes a file per group with data, and a last group without data
// does not turn the run into "no data".
TEST_F(ExportTest, PerGroupFilesAreNumberedPastExistingOnesAndAnEmptyLastPartKeepsTheResult) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    std::ofstream(file("KORVEST_203103_7.dbf")) << "an earlier export";
    w->findChild<QSpinBox*>("nedNumRep")->setValue(7);
    w->findChild<widgets::TDateTimeSelector*>("dtmDate16")
        ->setDate(core::DateTime::fromDate(2031, 3, 10));
    run(w, {extractor::kServiceCardByPos5});
    EXPECT_EQ(w->findChild<QSpinBox*>("nedNumRep")->value(), 8);
    EXPECT_EQ(dbftest::fileBytes(file("KORVEST_203103_7.dbf")), "an earlier export");
    EXPECT_EQ(dbftest::dbfreadTable(file("KORVEST_203103_8.dbf")),
              R"({"language": 201, "fields": [["NUM_REP", "N", 19, 0], ["CARD_NUM", "N", 19, 0], )"
              R"(["DATEOF", "D", 8, 0], ["POS_ID", "N", 19, 0], ["SRV_NAME", "C", 40, 0], )"
              R"(["AMOUNT", "N", 19, 6], ["SUMMA", "N", 19, 4]], "records": [)"
              R"([8, 7000000001, "2031-03-05", 1, "АИ-92", "10.13", "10.13"], )"
              R"([8, 7000000001, "2031-03-06", 4, "АИ-92", "20.0", "1000.0"], )"
              R"([8, 7000000001, "2031-03-07", 2, "Товары", "1.0", "100.0"]]})");

    // Card 7000000001 is in group 1 only: group 2's part, the last, is empty.
    w->findChild<QCheckBox*>("chkGroupCard")->setChecked(true);
    const std::string results = run(w, {extractor::kServiceCardByPos5});
    EXPECT_TRUE(fs::exists(file("KORVEST_203103_1_8.dbf")));
    EXPECT_FALSE(fs::exists(file("KORVEST_203103_2_8.dbf")));
    EXPECT_NE(results.find(file("KORVEST_203103_1_8.dbf")), std::string::npos) << results;
}

// With the DOS coding box the texts are written in CP866 and the header says so.
TEST_F(ExportTest, DosCodingWritesCp866) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkInDOSCoding")->setChecked(true);
    run(w, {extractor::kTurnoverRemainder});
    EXPECT_EQ(dbftest::dbfreadTable(file("exp_turnover_balance_310331.dbf")),
              R"({"language": 38, "fields": [["CLIENT_ID", "N", 19, 0], ["CL_NAME", "C", 40, 0], )"
              R"(["TURNOVER", "N", 19, 6], ["TRN_COUNT", "N", 19, 0]], "records": [)"
              R"([1, "Фирма 1", "1110.13", 3]]})");
}

// The decode of a month: the counterparties and the services at the chosen POS groups' points
// (none chosen: every point), two files of fixed fields; the result is the export's log.
TEST_F(ExportTest, TheDecodeWritesTheCounterpartiesAndTheServices) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    const std::string results = run(w, {extractor::kServiceDecode});
    EXPECT_EQ(
        dbftest::dbfreadTable(file("kontr_0331.dbf")),
        R"({"language": 201, "fields": [["Kontr", "C", 8, 0], ["Name", "C", 240, 0], )"
        R"(["INNKon", "C", 12, 0], ["KPPKon", "C", 9, 0], ["Y_Addr", "C", 254, 0], )"
        R"(["P_Addr", "C", 254, 0]], "records": [)"
        R"(["1-1", "ООО \"Фирма 1\"", "7700000001", "770001001", "Город, улица 1", "Город, улица 1"]]})");
    EXPECT_EQ(
        dbftest::dbfreadTable(file("rashodtk_0331.dbf")),
        R"({"language": 201, "fields": [["Data", "D", 8, 0], ["AZS", "C", 8, 0], ["Tip", "N", 11, 0], )"
        R"(["Tovar", "C", 8, 0], ["Kolvo", "N", 19, 6], ["Summa", "N", 19, 6], ["Poluch", "C", 8, 0], )"
        R"(["Kontr", "C", 8, 0], ["NomerSF", "C", 11, 0], ["DataSF", "D", 8, 0], )"
        R"(["NomerDok", "C", 200, 0], ["DataDok", "C", 200, 0]], "records": [)"
        R"(["2031-03-05", "1-1", 1, "S2", "10.126", "10.13", "1", "1-1", "", null, "990001", "05.03.2031 10:00:00"], )"
        R"(["2031-03-06", "1-4", 1, "S2", "20.0", "1000.0", "1", "1-1", "", null, "990002", "06.03.2031 11:00:00"], )"
        R"(["2031-03-07", "1-2", 2, "S9", "1.0", "100.0", "1", "1-1", "", null, "990003", "07.03.2031 12:00:00"]]})");
    EXPECT_NE(results.find("Справочник \"контрагенты\" сохранен в " + file("kontr_0331.dbf")),
              std::string::npos)
        << results;
}

}  // namespace

namespace {

using namespace extractortest;

// The file of the out folder whose name starts with `prefix` (kind 5 names its file by the
// moment of the run); empty when there is none.
std::string fileStartingWith(const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) return entry.path().string();
    return {};
}

// Every other structure-driven kind with its own routine and the parameters of its page, set
// through the page's boxes and choices, over the fixture's month and two more services (a purse
// top-up, another issuer's card at an own point of sale): each file's fields, as dbfread reads
// them, and its first record. Kind 6 goes by cards, chosen in its card selector: a graphic
// number is text all the way to the session list, leading zeros and a twentieth digit kept.
TEST_F(ExportTest, EveryKindRunsItsOwnRoutineWithItsPagesParameters) {
    const char* insert =
        "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, AFTER_PRICE, "
        "AFTER_SUMPRICE, POS_EMITENT_OWN) VALUES (:ID, :D, :D, 1, 1, 1, 1, 1, 1, 2, :OP, 1, 5, "
        "50, 250, :OWN)";
    session_.execute(insert, {{"ID", 990004},
                              {"D", core::DateTime::fromDateTime(2031, 3, 8, 9, 0, 0, 0)},
                              {"OP", 11},
                              {"OWN", 1}});
    session_.execute(insert, {{"ID", 990005},
                              {"D", core::DateTime::fromDateTime(2031, 3, 9, 9, 0, 0, 0)},
                              {"OP", 1},
                              {"OWN", 0}});
    session_.commit();
    Window* w = openExport();
    ASSERT_TRUE(w);
    // A box or choice of a kind's page, clicked while the kind's entry is the current one.
    auto click = [&](int row, const char* name) {
        w->RepItemBox()->setCurrentRow(entryOf(w, row));
        QAbstractButton* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
    };
    const std::vector<std::string> cardNumbers = {"7000000001", "0012345678901234567",
                                                  "12345678901234567890"};
    static_cast<extractor::TfrmMainExportData*>(w)->setPicker(
        [&](const std::string& selector, core::TDBItemList& list) {
            if (selector != "edpnlCardSrvOnPosCardList") return false;
            list.Clear();
            for (const std::string& number : cardNumbers)
                list.Add(std::make_unique<core::TDBItem>(
                    core::TDBItem::Key{core::Variant(std::int64_t(1)), core::Variant(number)}));
            return true;
        });
    struct Case {
        int row;
        std::vector<const char*> clicks;  // boxes and choices of the kind's page
        const char* file;                 // the file's name or, for kind 5, its name's start
        const char* fields;
        const char* firstRecord;
    };
    const Case cases[] = {
        {extractor::kTurnoverByClient2,
         {},
         "exp_Оборот по клиентам-2_20310301000000_20310331235959.dbf",
         R"([["CLIENT_ID", "N", 19, 0], ["CL_NAME", "C", 40, 0], ["SRV_NAME", "C", 40, 0], ["AMOUNT", "N", 19, 6], ["SUMMA", "N", 19, 4]])",
         R"([1, "Фирма 1", "АИ-92", "40.126", "1510.13"])"},
        {extractor::kTurnoverByCard,
         {"chbClientImportID3"},
         "exp_Оборот по картам_20310301000000_20310331235959.dbf",
         R"([["CARD_NUM", "N", 19, 0], ["CLIENT_ID", "C", 40, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["SUMMA", "N", 19, 4]])",
         R"([7000000001, "1", 2, "40.126", "1510.13"])"},
        // Others' cards only: the service of 9 March.
        {extractor::kServiceCardByPos,
         {"rgSelectionCardsItem2"},
         "exp_trn_cards_on_poses_20310301000000_20310331235959.dbf",
         R"([["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4]])",
         R"(["2031-03-09", 7000000001, 1, 2, "5.0", "50.0", "250.0"])"},
        // Firms only.
        {extractor::kCardsExport,
         {"rgExportCardsClientListItem1"},
         "exp_cards_",
         R"([["CARD_NUM", "N", 19, 0], ["CLIENT_ID", "N", 19, 0], ["CL_NAME", "C", 40, 0], ["STATE", "N", 19, 0]])",
         R"([7000000001, 1, "Фирма 1", 1])"},
        // By the cards chosen.
        {extractor::kServiceCardByPos2,
         {"rgCardSrvOnPosExportDataTypeItem1"},
         "exp_card_trn_20310301000000_20310331235959.dbf",
         R"([["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4], ["CLIENT_ID", "C", 40, 0]])",
         R"(["2031-03-05", 7000000001, 1, 2, "10.126", "1.0", "10.13", "1"])"},
        {extractor::kServiceCardByPos3,
         {"chbClientImportID5"},
         "exp_trn_cards_on_poses_3_20310301000000_20310331235959.dbf",
         R"([["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4], ["CLIENT_ID", "C", 40, 0]])",
         R"(["2031-03-05", 7000000001, 1, 2, "10.126", "1.0", "10.13", "1"])"},
        // Floating fields to 2 decimals.
        {extractor::kServiceCardByPos4,
         {},
         "exp_trn_cards_on_poses_4_20310301000000_20310331235959.dbf",
         R"([["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4], ["CLIENT_ID", "C", 40, 0]])",
         R"(["2031-03-05", 7000000001, 1, 2, "10.13", "1.0", "10.13", "1"])"},
        // The balance moment starts at the period's begin.
        {extractor::kPursesCards,
         {},
         "exp_purses_cards__20310301000000.dbf",
         R"([["CARD_NUM", "N", 19, 0], ["CLIENT_ID", "N", 19, 0], ["PURSE", "N", 19, 0], ["BALANCE", "N", 19, 6]])",
         R"([7000000001, 1, 1, "703.86"])"},
        {extractor::kServiceOtherIssuers,
         {},
         "exp_trn_others_emitent_on_our_poses_20310301000000_20310331235959.dbf",
         R"([["EMITENT_ID", "N", 19, 0], ["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4]])",
         R"([1, "2031-03-09", 7000000001, 1, 2, "5.0", "50.0", "250.0"])"},
        // The purse top-up of 8 March.
        {extractor::kRechargeCards,
         {},
         "exp_recharge_purses_20310301000000_20310331235959.dbf",
         R"([["DATEOF", "D", 8, 0], ["CARD_NUM", "N", 19, 0], ["POS_ID", "N", 19, 0], ["SRV_ID", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["PRICE", "N", 19, 4], ["SUMMA", "N", 19, 4]])",
         R"(["2031-03-08", 7000000001, 1, 2, "5.0", "50.0", "250.0"])"},
        {extractor::kPriceBalanceByClient,
         {"chkSeparateFixPrice"},
         "exp_clnt_price_20310301000000_20310331235959.dbf",
         R"([["CLIENT_ID", "N", 19, 0], ["CL_NAME", "C", 40, 0], ["SRV_ID", "N", 19, 0], ["PRICE", "N", 19, 4], ["FIX_PRICE", "N", 19, 0], ["AMOUNT", "N", 19, 6], ["SUMMA", "N", 19, 4]])",
         R"([1, "Фирма 1", 2, "1.0", 0, "10.13", "10.13"])"},
    };
    for (const Case& c : cases)
        for (const char* name : c.clicks) click(c.row, name);
    w->RepItemBox()->setCurrentRow(entryOf(w, extractor::kServiceCardByPos2));
    auto* cards = w->findChild<widgets::TEditPanel*>("edpnlCardSrvOnPosCardList");
    ASSERT_TRUE(cards);
    cards->ButtonAction()->click();
    EXPECT_EQ(cards->EditBox()->text().toStdString(),
              "7000000001,0012345678901234567,12345678901234567890");

    std::vector<int> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    const std::string results = run(w, rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path =
            c.row == extractor::kCardsExport ? fileStartingWith(out_, c.file) : file(c.file);
        ASSERT_TRUE(fs::exists(path)) << results;
        const std::string table = dbftest::dbfreadTable(path);
        const std::string fields = std::string(R"({"language": 201, "fields": )") + c.fields +
                                   R"(, "records": [)" + c.firstRecord;
        EXPECT_EQ(table.substr(0, fields.size()), fields) << table;
    }
    // The card list of kind 6 holds the numbers as they were chosen.
    std::vector<std::string> listed;
    const db::RowSet list = windowSession().fetch(
        "SELECT TEXT_ID FROM X$TEMP_SECONDARY_TEXT WHERE TYPE_ID = 'REP_EXPORT_DATA_TURN_CRD5' "
        "ORDER BY TEXT_ID");
    for (const db::Row& r : list.rows()) listed.push_back(r[0].toString());
    EXPECT_EQ(listed, (std::vector<std::string>{"0012345678901234567", "12345678901234567890",
                                                "7000000001"}));
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

}  // namespace
