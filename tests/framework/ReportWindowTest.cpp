// The report window on a fresh stand-in database: the report list by the user's rights, the
// parameter pages, the list filters, the run's debounce and checks, the results of a mixed run,
// the e-mail folders and queue, and closing while mail jobs wait.
#include "ModalReader.h"
#include "RecordingMessages.h"
#include "StandInFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/TDecoratedMainBaseForm_1.h"
#include "framework/TFilesForEMail.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "ini/LocalFolders.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "framework/UiAction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <QTimer>
#include <QtTest/QTest>
#include <string_view>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using framework::TRepCaptionItem;

const char* kReportServiceGuid = "{5E0C1A2B-3D4F-4A6B-8C9D-0E1F2A3B4C5D}";
constexpr textbank::NamedText kNameTitle{"rstrTestClientName", textbank::TextKind::Application, "",
                                         "Клиент", "Client"};

// What a report of the test does when the window drives it.
// Fails: the report's data cannot be read (an empty value where a number is needed) while the
// report is made.
enum class Outcome { Saved, Empty, SaveFails, Cancelled, Unprepared, Fails };

// A report data module stand-in that writes a small file under the name it is given.
class FakeReport final : public framework::IEXLReportDM {
public:
    FakeReport(Outcome outcome, std::vector<std::string>* log) : outcome_(outcome), log_(log) {}

    void* queryInterface(const char*) override { return this; }
    int addRef() override { return ++refs_; }
    int release() override {
        const int left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    void SetOnSaveError(SaveErrorEvent) override {}
    void SetPeriod(core::DateTime, core::DateTime) override {}
    void Reserved1() override {}
    void Reserved2() override {}
    void SetListDataSet(data::DataSet*) override {}
    void SetMasterDataSet(data::DataSet*) override {}
    QObject* GetObject() override { return nullptr; }
    void ApplyOptions(const std::vector<std::string>&) override {}
    void SetShowProgress(bool) override {}
    void SetSilent(bool) override {}
    void SetKeepFile(bool) override {}
    std::string GetTitle() override { return "Fake"; }
    void SetTitle(const std::string&) override {}
    bool IsEmptyData() override { return outcome_ == Outcome::Empty; }
    bool IsPrepared() override { return outcome_ != Outcome::Unprepared; }
    std::string GetName() override { return "FakeReportDM"; }
    data::DataSet* GetListDataSet() override { return nullptr; }
    void PrepareReport() override {}
    bool ShowReport() override {
        log_->push_back("show");
        return true;
    }
    bool Execute() override {
        log_->push_back("execute");
        return true;
    }
    void SetPrint(int, const std::string&) override {}
    bool SaveToFile(const std::string& fileName) override {
        if (outcome_ == Outcome::Cancelled) throw core::UserBreak();
        if (outcome_ == Outcome::SaveFails)
            throw core::Error(core::ErrorCategory::File, "Диск переполнен", fileName);
        std::ofstream(fileName) << "report";
        saved_ = fileName;
        log_->push_back("saved " + fileName);
        return true;
    }
    bool SaveToFolder(const std::string&, const std::string&) override { return false; }
    std::string GetSavedFileName() override { return saved_; }
    core::TDBItemListEx* GetItemList() override { return nullptr; }

private:
    Outcome outcome_;
    std::vector<std::string>* log_;
    int refs_ = 1;
    std::string saved_;
};

// Clients with marks, three reports each with a page of its own.
class ClientsReports : public framework::TDecoratedMainBaseForm_1 {
public:
    explicit ClientsReports(const framework::FormArgs& a)
        : TDecoratedMainBaseForm_1(a),
          list_(*this, *OraQuery1(),
                {.from = "&SHEMA.V_CLIENTS V",
                 .columns = {{"NAME", &kNameTitle}},
                 .hidden = {"E_MAIL", "ID", "WHO"},
                 .orderBy = "NAME",
                 .marked = true}) {
        setObjectName("ClientsReports");
        listLayout()->addWidget(list_.grid(), 1);
        SetChkStateLabel(labRecCount());
        AddParamPage("TabSheet4");
        AddParamPage("TabSheet5")->setLayout(new QVBoxLayout);
        NoParamsLabel(GetItemBox(2));
    }

    framework::MarkedList& list() { return list_; }
    std::map<std::string, Outcome> outcomes;  // by report caption; Saved when missing
    std::vector<std::string> log;
    int formed = 0;
    std::vector<std::vector<std::string>> reported;  // the marked names each report saw

    using TDecoratedMainBaseForm_1::FEMailAddress;
    using TDecoratedMainBaseForm_1::FEMailPerRecord;
    using TDecoratedMainBaseForm_1::FNotSavedLines;
    using TDecoratedMainBaseForm_1::FPredCheck;
    using TDecoratedMainBaseForm_1::FReportPerRecord;
    using TDecoratedMainBaseForm_1::FSavedLines;
    using TDecoratedMainBaseForm_1::FSendFolder;
    using TDecoratedMainBaseForm_1::GetSelectionFilter;
    using TDecoratedMainBaseForm_1::MailFolderName;
    using TDecoratedMainBaseForm_1::ProceedEXLReport;
    using TDecoratedMainBaseForm_1::SetDateBegin;
    using TDecoratedMainBaseForm_1::SetDateEnd;
    using TDecoratedMainBaseForm_1::ShowParamPage;

protected:
    std::string OwnServiceGUID() const override { return kReportServiceGuid; }
    void AfterCreateForm() override {
        TDecoratedMainBaseForm_1::AfterCreateForm();
        list_.open();
    }
    framework::ReportRef FormReport(const TRepCaptionItem& item) override {
        ++formed;
        // The rows the report is made over: those of the list the run shows marked.
        data::DataSet& ds = *OraQuery1();
        std::vector<std::string> names;
        for (int row = 0; row < ds.recordCount(); ++row)
            if (ds.valueAt(row, ds.fieldByName("RCHECK").index()).toString() == "+")
                names.push_back(ds.valueAt(row, ds.fieldByName("NAME").index()).toString());
        reported.push_back(names);
        const auto found = outcomes.find(item.Caption);
        // Each report leaves a mark of its work on the session; a failing one after its mark.
        GetSession()->execute(
            "UPDATE CLIENT SET E_MAIL = :E WHERE ID = (SELECT MIN(ID) FROM CLIENT WHERE E_MAIL IS "
            "NULL OR E_MAIL NOT LIKE 'made-%')",
            {{"E", "made-" + std::to_string(formed) + "@example.org"}});
        if (found != outcomes.end() && found->second == Outcome::Fails)
            throw core::Error(core::ErrorCategory::Input,
                              "Could not convert variant of type (Null) into type (Double)",
                              "PRICE_1 of CARD_BALANCE_PACK.GET_CLIENT_PRICE");
        return framework::ReportRef(
            new FakeReport(found == outcomes.end() ? Outcome::Saved : found->second, &log));
    }

private:
    framework::MarkedList list_;
};

const TReportRec kReports[] = {
    {"{A0000000-0000-4000-8000-000000000001}", "Обороты клиентов", "Обороты за период"},
    {"{A0000000-0000-4000-8000-000000000002}", "Карты клиентов", "Карты отмеченных клиентов"},
    {"{A0000000-0000-4000-8000-000000000003}", "Долги клиентов", "Долги на конец периода"},
    {nullptr, nullptr, nullptr},
};

class ReportWindow : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        ini::LocalFolders::setOverride(ini::LocalFolders{server_, server_, server_});
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::TDecoratedMainBaseForm_1::setClock([this] { return now; });
    }
    void TearDown() override {
        window.reset();
        framework::TDecoratedMainBaseForm_1::setClock({});
        ini::LocalFolders::setOverride(std::nullopt);
        StandInTest::TearDown();
    }

    ClientsReports* open(db::Session* session = nullptr, bool checkRights = true) {
        window.reset(framework::TComBaseForm::create<ClientsReports>(
            framework::FormArgs{nullptr, "", session ? session : &session_, "TESSARON5"}));
        window->FillReportList(kReports, checkRights);
        window->show();
        return window.get();
    }
    // Marks clients of the list by their rows with the space key, as a person does.
    void mark(std::initializer_list<int> rows) {
        QTableView* grid = window->list().grid();
        grid->setFocus();
        for (int row : rows) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Space);
        }
    }
    // Clicks the item of the selection box " В отчет ".
    void choose(int item) {
        auto* button = window->findChild<QRadioButton*>(QString("SelectionItem%1").arg(item));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        ASSERT_EQ(window->SelectionIndex(), item);
    }
    // The clients the server keeps marked for the window's service.
    std::int64_t marksOnServer() {
        return session_
            .scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT WHERE GUID_SERVICE = :G",
                    {{"G", std::string(kReportServiceGuid)}})
            .toInt64();
    }
    void tick(std::initializer_list<int> reports) {
        for (int r : reports) window->SetReportChecked(r, true);
    }
    void mode(widgets::TRepMode m, const fs::path& folder) {
        widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
        frame.setRepMode(m);
        if (m == widgets::TRepMode::rmdSave)
            frame.setFldrSavingRep(QString::fromStdString(folder.string()));
        else
            frame.setFldrSendRep(QString::fromStdString(folder.string()));
    }
    // A click on the run button, a few seconds after the last one.
    void run() {
        now += 5000;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    }
    void setEmail(int clientRow, const std::string& address) {
        data::DataSet& ds = *window->OraQuery1();
        const core::Variant id = ds.valueAt(clientRow, ds.fieldByName("ID").index());
        const core::Variant who = ds.valueAt(clientRow, ds.fieldByName("WHO").index());
        session_.execute("UPDATE CLIENT SET E_MAIL = :E WHERE ID = :ID AND WHO = :W",
                         {{"E", address}, {"ID", id}, {"W", who}});
    }
    std::string clientName(int row) {
        data::DataSet& ds = *window->OraQuery1();
        return ds.valueAt(row, ds.fieldByName("NAME").index()).toString();
    }
    static std::string today() {
        return core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(),
                                    core::FormatSettings::system());
    }
    static std::vector<std::string> filesBelow(const fs::path& folder) {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string lastBox() const {
        return messages.boxes.empty() ? std::string() : messages.boxes.back().text;
    }

    RecordingMessages messages;
    std::unique_ptr<ClientsReports> window;
    std::int64_t now = 1'000'000;
};

TEST_F(ReportWindow, ListsTheReportsTheUsersRightsAllowAndKeepsTheirPages) {
    session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (9, 'Отчеты для избранных')");
    session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (9, :G)",
                     {{"G", kReports[1].RGuid}});
    session_.commit();

    // The administrator sees all three; every page's box carries its report's caption.
    open();
    ASSERT_EQ(window->ReportCount(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(window->GetItemBox(page)->title(),
                  page == 0 ? " Обороты клиентов " : QString::fromUtf8(kReports[page].RName));

    // The operator is in no role of the card report: it is left out, and the debts report
    // still opens its own page, the third.
    db::Session op;
    op.connect(as("OPERATOR"));
    open(&op);
    ASSERT_EQ(window->ReportCount(), 2);
    EXPECT_EQ(window->RepItemBox()->item(1)->text(), "Долги клиентов");
    EXPECT_EQ(window->GetReportPageIndex(1), 2);
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    window->RepItemBox()->setCurrentRow(1);
    EXPECT_EQ(window->ParamPageControl()->currentIndex(), 2);
    EXPECT_EQ(window->stSelectedRep()->text(), "Долги на конец периода");
    EXPECT_EQ(window->GetItemBox(2)->title(), " Долги клиентов ");
    EXPECT_EQ(window->GetItemBox(2)->findChild<QLabel*>()->text(), "Отчет не имеет параметров");
    // With fewer reports than pages the captions stay; a page past the last shows the last.
    EXPECT_TRUE(window->GetItemBox(1)->title().isEmpty());
    window->ShowParamPage(7);
    EXPECT_EQ(window->ParamPageControl()->currentIndex(), 2);

    // Ticking: all, none, invert, and a double click; a disabled report is left alone.
    window->SetReportEnabled(0, false);
    window->findChild<QAction*>("SelBtn")->trigger();
    EXPECT_FALSE(window->IsReportChecked(0));
    EXPECT_TRUE(window->IsReportChecked(1));
    window->findChild<QAction*>("InvertBtn")->trigger();
    EXPECT_FALSE(window->IsReportChecked(1));
    const QRect first = window->RepItemBox()->visualItemRect(window->RepItemBox()->item(0));
    QTest::mouseDClick(window->RepItemBox()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(window->IsReportChecked(0));
    EXPECT_TRUE(messages.boxes.empty()) << lastBox();
    window.reset();
}

TEST_F(ReportWindow, TheSelectionBoxFiltersTheList) {
    open();
    mark({0, 2});
    window->FPredCheck = 12;
    window->AddPreviouslySelectedItem();
    const struct {
        int item;
        std::string filter;
        int rows;
    } cases[] = {
        {0, "RCHECK='+'", 2},
        {1, "RCHECK='-'", window->OraQuery1()->recordCount() - 2},
        {3, "((RCHECK= '+') OR (PREDCHECK = 12))", -1},
        {2, "", window->OraQuery1()->recordCount()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window->SetSelectionIndex(c.item);
        EXPECT_EQ(window->GetSelectionFilter(), c.filter);
        if (c.rows < 0) continue;  // the list has no PREDCHECK to filter by
        auto* item = window->findChild<QRadioButton*>(QString("SelectionItem%1").arg(c.item));
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
        EXPECT_EQ(window->OraQuery1()->filter(), c.filter);
        EXPECT_TRUE(window->OraQuery1()->filtered()) << "all rows clear the text only";
        EXPECT_EQ(window->OraQuery1()->recordCount(), c.rows);
    }
}

TEST_F(ReportWindow, ClicksCloseTogetherRunOnce) {
    const fs::path out = server_ / "saved";
    open();
    mark({0});
    tick({0});
    mode(widgets::TRepMode::rmdSave, out);
    ModalReader results;
    // Each step: milliseconds after the previous click, and whether the click runs.
    const struct {
        int after;
        bool runs;
    } clicks[] = {{5000, true},  // the first click
                  {1500, true},  // 1.5 s after the end of the run
                  {800, false},  // 0.8 s after the end: ignored, and it counts as a click
                  {250, false},  // 250 ms after that click
                  {200, false},  // a burst keeps moving the click time
                  {301, true}};
    int runs = 0;
    for (const auto& c : clicks) {
        now += c.after;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        runs += c.runs;
        EXPECT_EQ(window->formed, runs) << "after " << c.after << " ms";
    }
}

TEST_F(ReportWindow, ChecksRefuseARunWithTheirMessages) {
    open();
    const std::string blocked = (server_ / "file").string();
    std::ofstream(blocked) << "a file where a folder should be";
    ModalReader results;

    run();  // nothing ticked
    EXPECT_EQ(lastBox(), textbank::text(textbank::rstr_msg_RepsIsNotSel));
    EXPECT_EQ(window->MainPageControl()->currentWidget(), window->TabSheet2());

    tick({0});
    choose(0);  // the marked clients into the report
    run();      // and no client marked
    EXPECT_EQ(lastBox(), textbank::text(textbank::rstr_msg_RecForRepsIsNotSel));
    EXPECT_EQ(window->MainPageControl()->currentWidget(), window->TabSheet1());
    choose(2);

    mark({1});
    window->SetDateBegin(core::DateTime::fromDate(2026, 3, 1));
    window->SetDateEnd(core::DateTime::fromDate(2026, 2, 1));
    run();
    EXPECT_EQ(lastBox().rfind("Неверный период: начало ", 0), 0u) << lastBox();

    window->SetDateEnd(core::DateTime::fromDate(2026, 3, 31));
    mode(widgets::TRepMode::rmdSave, blocked + "/reports");
    run();
    EXPECT_EQ(lastBox(),
              textbank::format(textbank::rstr_fmtmsg_FldrNotExstsNotCrtd, {blocked + "/reports/"}) +
                  "\n" + textbank::text(textbank::rstr_msg_CheckNameIsCorrect));

    widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
    frame.setRepMode(widgets::TRepMode::rmdByEmail);
    frame.setFldrSendRep(QString::fromStdString((server_ / "send").string()));
    frame.setUseCurrentAddress(true);
    run();  // a fixed address that is empty
    EXPECT_EQ(lastBox(), textbank::text(textbank::rstr_msg_ActionOnFixedAddress));
    EXPECT_EQ(window->formed, 0) << "no check let a report through";
    EXPECT_TRUE(results.texts.empty()) << "no result window";
}

TEST_F(ReportWindow, AMixedRunListsSavedNotSavedAndStopsAtTheCancel) {
    const fs::path out = server_ / "saved";
    open();
    mark({0});
    window->outcomes = {{"Карты клиентов", Outcome::SaveFails}, {"Долги клиентов", Outcome::Empty}};
    tick({0, 1, 2});
    mode(widgets::TRepMode::rmdSave, out);
    ModalReader results;
    run();
    ASSERT_EQ(results.texts.size(), 1u);
    const std::string& text = results.texts[0];
    const std::string dots(45, '.');
    EXPECT_EQ(text, "\n " + dots + "  Сохраненные отчеты:\n" + "Обороты клиентов\t " + "<" +
                        (out / "Обороты_клиентов.xlsx").string() + ">\n" + "\n " + dots +
                        "  Не сохранены:\n" + "Карты клиентов\t <" +
                        (out / "Карты_клиентов.xlsx").string() + " <Причина: Диск переполнен>>\n" +
                        "\n " + dots + "  " + textbank::text(textbank::rstrNoDataOnReps) + ":\n" +
                        "Долги клиентов\t ");
    EXPECT_EQ(filesBelow(out), std::vector<std::string>{"Обороты_клиентов.xlsx"});

    // A cancel in the middle ends the run: what was made is listed, the cancelled report as
    // cancelled and the one after it as not run; then the cancel is told.
    window->outcomes = {{"Карты клиентов", Outcome::Cancelled}};
    window->ReportSettings1()->frame()->setIsNewFileName(true);
    run();
    ASSERT_EQ(results.texts.size(), 2u);
    EXPECT_NE(results.texts[1].find("Обороты_клиентов0.xlsx"), std::string::npos)
        << results.texts[1];
    EXPECT_NE(results.texts[1].find("  Отчеты не сформированы:\nКарты клиентов\t <Прервано "
                                    "пользователем>\nДолги клиентов\t <не выполнялся: "
                                    "формирование отчетов прервано>"),
              std::string::npos)
        << results.texts[1];
    EXPECT_EQ(filesBelow(out).size(), 2u) << "the run stopped";
    EXPECT_EQ(lastBox(), textbank::text(textbank::rstr_msg_AbortByUser));
}

// A report whose data cannot be read is listed as not made, with the value that failed named in
// the user's language, and told in a message naming the report once the run is over; the
// reports before and after it are made, and the exception's own text and detail go to the log.
TEST_F(ReportWindow, AFailingReportIsListedWithItsReasonAndTheOthersAreMade) {
    const fs::path out = server_ / "saved";
    open();
    mark({0});
    window->outcomes = {{"Карты клиентов", Outcome::Fails}};
    tick({0, 1, 2});
    mode(widgets::TRepMode::rmdSave, out);
    static std::vector<std::string>* logged = nullptr;
    std::vector<std::string> lines;
    logged = &lines;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
            if (logged && context.category &&
                std::string_view(context.category) == framework::kActionLogCategory)
                logged->push_back(m.toStdString());
        });
    ModalReader results;
    run();
    qInstallMessageHandler(previous);
    logged = nullptr;
    EXPECT_EQ(filesBelow(out),
              (std::vector<std::string>{"Долги_клиентов.xlsx", "Обороты_клиентов.xlsx"}));
    // The failing report's work on the session is undone, the others' kept.
    auto marked = [&](const char* address) {
        return session_.scalar("SELECT COUNT(*) FROM CLIENT WHERE E_MAIL = :E", {{"E", address}})
            .toInt64();
    };
    EXPECT_EQ(marked("made-2@example.org"), 0);
    EXPECT_GT(marked("made-3@example.org"), 0);
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_NE(results.texts[0].find("  Отчеты не сформированы:\nКарты клиентов\t <Причина: в "
                                    "данных отчета пустое значение там, где нужно число>"),
              std::string::npos)
        << results.texts[0];
    EXPECT_EQ(results.texts[0].find("Could not"), std::string::npos) << results.texts[0];
    // And told once the run is over, the report named.
    EXPECT_EQ(lastBox(),
              "Отчет \"Карты клиентов\" не сформирован: в данных отчета пустое "
              "значение там, где нужно число");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Карты клиентов"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Could not convert variant of type (Null) into type (Double)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("PRICE_1 of CARD_BALANCE_PACK.GET_CLIENT_PRICE"), std::string::npos)
        << lines[0];

    // The failing report alone: its reason in the message, as ever, and no result window.
    for (int r = 0; r < 3; ++r) window->SetReportChecked(r, r == 1);
    run();
    EXPECT_EQ(results.texts.size(), 1u);
    EXPECT_EQ(lastBox(), "в данных отчета пустое значение там, где нужно число");
}

TEST_F(ReportWindow, PreparedReportsGoIntoOneFolderPerAddresseeInsideTheSendFolder) {
    const fs::path send = server_ / "send";
    open();
    const struct {
        int row;
        std::string address;
        std::string folder;
    } clients[] = {
        {0, "..", "__"},
        {1, "/", "_"},
        {2, "ivanov:petrov", "ivanov_petrov"},
        {3, " .hidden. ", "_hidden_"},  // the record's address is trimmed
        {4, "../../etc", "___.._etc"},
    };
    for (const auto& c : clients) setEmail(c.row, c.address);
    setEmail(5, "");
    session_.commit();
    window->OraQuery1()->refresh();
    mark({0, 1, 2, 3, 4, 5});
    tick({0});
    mode(widgets::TRepMode::rmdByEmail, send);
    ModalReader results;
    run();

    std::vector<std::string> expected;
    for (const auto& c : clients) {
        EXPECT_EQ(ClientsReports::MailFolderName(core::trim(c.address)), c.folder) << c.address;
        expected.push_back(c.folder + "/" + today() + "/Обороты_клиентов.xlsx");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesBelow(send), expected) << "nothing was written outside the send folder";
    EXPECT_FALSE(fs::exists(server_ / "etc"));

    const framework::TFilesForEMail& queue = window->FilesForEMail();
    ASSERT_EQ(queue.Count(), 5);
    EXPECT_EQ(queue.GetAddress(0), "_");
    for (int i = 0; i < queue.Count(); ++i)
        EXPECT_EQ(queue.GetFileList(i),
                  std::vector<std::string>{
                      (send / queue.GetAddress(i) / today() / "Обороты_клиентов.xlsx").string()});
    // The client without an address is refused under the report's header.
    ASSERT_EQ(results.texts.size(), 1u);
    EXPECT_NE(
        results.texts[0].find("Отказано в формировании отчетов:\nОбороты клиентов <" +
                              textbank::text(textbank::rstrNoEMail) + ">\n\t" + clientName(5)),
        std::string::npos)
        << results.texts[0];
    EXPECT_TRUE(window->pnlEmailOperation()->isVisible());
    EXPECT_TRUE(window->actSendReports()->isEnabled());
}

TEST_F(ReportWindow, TheMailQueueIsSentCancelledOrDeletedAndClosingAsksWhileJobsWait) {
    const fs::path send = server_ / "send";
    fs::create_directories(send);
    open();
    framework::TFilesForEMail& queue = window->FilesForEMail();
    queue.Clear();
    auto prepare = [&](const std::string& address) {
        const fs::path file = send / address / "report.xlsx";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        queue.AddFile(address, file.string());
        queue.AddFile(address, file.string());  // the same file once
        return file;
    };
    const fs::path a = prepare("b-first");
    const fs::path b = prepare("a-second");
    const fs::path c = prepare("c-third");
    ASSERT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.GetAddress(0), "a-second");
    EXPECT_EQ(queue.GetFiles(1), a.string());

    // A job whose files are gone disappears at the next update; the others stay.
    fs::remove(a);
    window->ActionList1Update();
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.GetAddress(1), "c-third");
    EXPECT_FALSE(queue.DeleteJob(5));

    // Sending: the jobs stay queued when the library has no sender yet, else they go.
    messages.recorder->answers.push_back(true);
    window->actSendReports()->trigger();
    if (framework::Dialogkit().find("_RunMailSender")) {
        EXPECT_EQ(queue.Count(), 0);
        prepare("a-second");
        prepare("c-third");
    } else {
        EXPECT_EQ(lastBox(), textbank::text(textbank::rstr_msg_MailSenderMissing));
        EXPECT_EQ(queue.Count(), 2) << "nothing prepared is lost";
    }

    // Closing with two jobs asks with the count; Cancel keeps the window.
    messages.recorder->threeWayAnswers.push_back(std::nullopt);
    window->close();
    ASSERT_FALSE(messages.recorder->questions.empty());
    EXPECT_EQ(messages.recorder->questions.back().text,
              textbank::format(textbank::rstr_fmtmsg_JobsCountOfSending1, {"2"}) + "\n" +
                  textbank::text(textbank::rstr_cnf_DelJobsNotDelReports1));
    EXPECT_TRUE(window->isVisible());
    // Yes deletes the prepared reports and the jobs, then closes.
    messages.recorder->threeWayAnswers.push_back(true);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(fs::exists(b));
    EXPECT_FALSE(fs::exists(c));
}

// A second report made directly on the template engine goes out in the window's mode under its
// prefix; the engine's print settings come from the report settings for that call only.
TEST_F(ReportWindow, AnEngineReportGoesOutUnderItsPrefixInEveryMode) {
    const fs::path out = server_ / "saved";
    const fs::path send = server_ / "send";
    widgets::TSettingsFrame::setPrinterSource([] {
        return widgets::PrinterChoice{true, {"Бухгалтерия"}, 0};
    });
    open();
    widgets::TSettingsFrame::setPrinterSource({});
    widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
    frame.setAutoPrint(true);
    frame.setCopies(3);

    struct Engine {
        bool print = false;
        int copies = 1;
        std::string printer = "до вызова";
        bool close = false;
        bool fails = false;
        std::vector<std::string> shown;
    } engine;
    const framework::EXLReportOutput output{
        engine.print, engine.copies, engine.printer, engine.close, [&](const std::string& file) {
            EXPECT_TRUE(engine.close) << "the workbook is closed when done";
            EXPECT_TRUE(engine.print);
            EXPECT_EQ(engine.copies, 3);
            EXPECT_EQ(engine.printer, "Бухгалтерия");
            engine.shown.push_back(file);
            if (engine.fails) throw core::Error(core::ErrorCategory::File, "Диск переполнен", file);
            if (!file.empty()) std::ofstream(file) << "report";
        }};
    TRepCaptionItem item;
    item.Index = 0;
    item.Caption = "Обороты клиентов";

    mode(widgets::TRepMode::rmdPreview, {});
    EXPECT_TRUE(window->ProceedEXLReport(item, output, "Итого"));
    EXPECT_EQ(engine.shown, std::vector<std::string>{""});
    EXPECT_FALSE(engine.print) << "the engine's own settings are back";
    EXPECT_EQ(engine.printer, "до вызова");
    EXPECT_FALSE(engine.close);

    fs::create_directories(out);
    mode(widgets::TRepMode::rmdSave, out);
    EXPECT_FALSE(window->ProceedEXLReport(item, output, "Итого"));
    const fs::path saved = out / "Итого_Обороты_клиентов.xlsx";
    EXPECT_TRUE(fs::exists(saved));
    ASSERT_EQ(window->FSavedLines.size(), 1);
    EXPECT_NE(window->FSavedLines[0].toStdString().find(saved.string()), std::string::npos);

    // A build that fails is not listed as saved: it is listed with its reason.
    engine.fails = true;
    EXPECT_FALSE(window->ProceedEXLReport(item, output, "Итого"));
    EXPECT_EQ(window->FSavedLines.size(), 1);
    ASSERT_EQ(window->FNotSavedLines.size(), 1);
    EXPECT_NE(window->FNotSavedLines[0].toStdString().find("Диск переполнен"), std::string::npos);
    EXPECT_FALSE(engine.print);

    // Prepared for mail: inside the send folder whatever the address, the prefix cleaned too.
    engine.fails = false;
    window->FEMailAddress = "../x";
    mode(widgets::TRepMode::rmdByEmail, send);
    window->FSendFolder = send.string();  // as a run sets it
    framework::TFilesForEMail& queue = window->FilesForEMail();
    queue.Clear();
    EXPECT_FALSE(window->ProceedEXLReport(item, output, "Итого/всего"));
    const fs::path prepared = send / "___x" / today() / "Итого_всего_Обороты_клиентов.xlsx";
    EXPECT_EQ(filesBelow(send), std::vector<std::string>{fs::relative(prepared, send).string()});
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.GetAddress(0), "___x");
    EXPECT_EQ(queue.GetFileList(0), std::vector<std::string>{prepared.string()});
    queue.Clear();
}

// "All" into the report with nothing marked runs over every client of the list, marked for the
// run only; with marks it runs over the marked ones, and "marked" alone with none refuses.
TEST_F(ReportWindow, AllRowsWithNothingMarkedRunOverTheWholeList) {
    const fs::path out = server_ / "saved";
    open();
    tick({0});
    mode(widgets::TRepMode::rmdSave, out);
    ModalReader results;
    data::DataSet& ds = *window->OraQuery1();
    std::vector<std::string> everyone;
    for (int row = 0; row < ds.recordCount(); ++row) everyone.push_back(clientName(row));
    ASSERT_GT(everyone.size(), 2u);

    run();
    ASSERT_EQ(window->reported.size(), 1u) << lastBox();
    EXPECT_EQ(window->reported[0], everyone);
    EXPECT_EQ(marksOnServer(), 0) << "the run's marks are gone with it";
    for (int row = 0; row < ds.recordCount(); ++row)
        EXPECT_EQ(ds.valueAt(row, ds.fieldByName("RCHECK").index()).toString(), "-") << row;
    EXPECT_EQ(ds.recordCount(), int(everyone.size()));

    mark({1});
    run();
    ASSERT_EQ(window->reported.size(), 2u);
    EXPECT_EQ(window->reported[1], std::vector<std::string>{everyone[1]});
    EXPECT_EQ(marksOnServer(), 1) << "the user's own mark stays";
}

// The ticked reports, the period and the output mode are the window's own: closed and opened
// again, it shows them as they were left.
TEST_F(ReportWindow, AReopenedWindowKeepsItsTickedReportsPeriodAndMode) {
    open();
    EXPECT_EQ(window->GetCheckedReports().size(), 0u);
    const core::DateTime begin = core::DateTime::fromDate(2025, 2, 3);
    const core::DateTime end = core::DateTime::fromDate(2025, 4, 30);
    // A click on the output mode's button of the report settings.
    auto chooseMode = [this](widgets::TRepMode mode) {
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        window->ReportSettings1()->setShortStyle(false);
        QRadioButton* choice = nullptr;
        for (auto* button : window->ReportSettings1()->findChildren<QRadioButton*>())
            if (button->property("mode").isValid() && button->property("mode").toInt() == int(mode))
                choice = button;
        ASSERT_TRUE(choice);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        ASSERT_EQ(window->ReportSettings1()->frame()->Mode(), mode);
    };
    tick({0, 2});
    window->ScrollDateTime()->setBeginDate(begin);
    window->ScrollDateTime()->setEndDate(end);
    const double shownBegin = window->ScrollDateTime()->BeginDate().serial();
    const double shownEnd = window->ScrollDateTime()->EndDate().serial();
    chooseMode(widgets::TRepMode::rmdSave);
    window->close();

    open();
    std::vector<int> ticked;
    for (const auto& item : window->GetCheckedReports()) ticked.push_back(item.Index);
    EXPECT_EQ(ticked, (std::vector<int>{0, 2}));
    EXPECT_EQ(window->ReportSettings1()->frame()->Mode(), widgets::TRepMode::rmdSave);
    EXPECT_EQ(window->ScrollDateTime()->BeginDate().serial(), shownBegin);
    EXPECT_EQ(window->ScrollDateTime()->EndDate().serial(), shownEnd);
    EXPECT_EQ(core::DateTime(shownBegin).dayNumber(), begin.dayNumber());

    // Unticked and shown again: nothing ticked the next time either.
    window->findChild<QAction*>("DisSelBtn")->trigger();
    chooseMode(widgets::TRepMode::rmdPreview);
    window->close();
    open();
    EXPECT_EQ(window->GetCheckedReports().size(), 0u);
    EXPECT_EQ(window->ReportSettings1()->frame()->Mode(), widgets::TRepMode::rmdPreview);
}

}  // namespace
