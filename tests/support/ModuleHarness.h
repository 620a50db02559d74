#pragma once

// A module's windows driven as a person drives them, on a fresh stand-in database: the module
// is loaded from the module folder and its service opened as the launcher opens it (the
// handshake answered by a launcher stand-in), rows are marked with the space key, buttons are
// clicked, reports are shown through a recording desktop, and their cells are read back.
//
//   class CardsTest : public moduletest::ModuleTest {};
//   TEST_F(CardsTest, ReportOfTheMarkedCards) {
//       framework::ListWindow* cards = openList("Demo.so", "Демонстрация: карты");
//       mark(cards->grid(), {0, 2});
//       click(cards, "MarkedReportBtn");
//       const std::string book = shownReport();
//       EXPECT_EQ(cell(book, "Cards", "A3"), gridText(cards->grid(), 0, "Номер карты"));
//   }
//
// Register the test with tess_add_module_test(<name> MODULE <Module> SOURCES ...).
//
// What each kind of run needs set up:
// - a button or the report command of a list window: nothing; shownReport() is its workbook;
// - a report window's page: runFromReportPage(window, "caption") ticks that report alone, runs
//   it in the view mode and returns the workbook shown (its clock steps, so runs one after
//   another are never taken for a double click); a run in the save or e-mail mode shows the
//   list of results in a modal window: read it with ModalReader (ModalReader.h);
// - a report data module of src/reportengine (Staffbook's, the demonstration's): the dialog
//   and picker libraries' folder, framework::Dialogkit().setFolder(TESS_BIN_DIR) and
//   framework::Pickerlib().setFolder(TESS_BIN_DIR), before the window opens;
// - a question the run asks: messages().answers.push_back(...) before the click;
// - a login other than ADMIN (its own rights): signInAs("OPERATOR") before the window opens.

#include "StandInFixture.h"

#include "core/DateTime.h"
#include "core/MessageService.h"

#include <QString>

#include <functional>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QTableView;
class QWidget;

namespace host {
class RecordingDesktopService;
}
namespace framework {
class ListWindow;
class ReportWindow;
class ServiceModule;
class TDecoratedMainBaseForm_1;
class TMainBaseForm;
}  // namespace framework

namespace moduletest {

// A command a window sent the launcher's callback.
struct ServiceCommand {
    std::string service;  // the service's GUID
    int command;
};

class ModuleTest : public schematest::StandInTest {
protected:
    ModuleTest();
    ~ModuleTest() override;
    void SetUp() override;
    // Closes the windows still open, then unloads the modules.
    void TearDown() override;

    // The services opened afterwards work as `login` (the seed's "OPERATOR" ...), a login that
    // holds only its own rights, instead of the administrator; on PostgreSQL the server
    // enforces them. Call before open(); the first call of a test holds for all of it.
    void signInAs(const char* login, const char* password = schematest::kUserPassword);
    // The session the windows work on: the administrator's, or the one of signInAs.
    db::Session& windowSession();
    // Opens the service (its GUID or its name) of the module file with the access-mode
    // string `mode` (empty: every right), shown; fails the test when it cannot. After
    // signInAs the login's access group gets the service in its menu with that mode first, so
    // that the server grants the login the writes of those rights and no others.
    framework::TMainBaseForm* open(const std::string& moduleFile, const std::string& service,
                                   const std::string& mode = {});
    // The same for a list window and for a report window of the kit.
    framework::ListWindow* openList(const std::string& moduleFile, const std::string& service,
                                    const std::string& mode = {});
    framework::ReportWindow* openReports(const std::string& moduleFile, const std::string& service,
                                         const std::string& mode = {});
    // Ticks the report of that caption alone on the window's report page, runs it in the view
    // mode as the run button does, and returns the workbook shown; fails the test when the
    // window lists no such report or nothing was shown, with the reason a failed report lists.
    std::string runFromReportPage(framework::TDecoratedMainBaseForm_1* window,
                                  const std::string& report);
    // With TESS_SCREENSHOTS=<folder>, keeps a picture of the whole window there for the
    // documentation (a client area that scrolls is shown at the size its content wants).
    static void picture(QWidget* window, const char* fileName);
    // Closes the window as its close box does and lets it go.
    void close(QWidget* window);

    // Runs `drive` on the next modal dialog the test's code shows (the active modal window once
    // the click that shows it waits for it); a click that shows none leaves it pending, which
    // fails the test at its end. Call it before that click.
    void whenModal(std::function<void(QWidget* dialog)> drive);

    // Marks (or unmarks) the rows with the space key, as a person does.
    void mark(QTableView* grid, std::initializer_list<int> rows);
    // Clicks the window's button of that object name.
    void click(QWidget* window, const char* buttonName);
    // Chooses the report window's period in its period box, as a person does with the dates;
    // a declared report reads it as ReportRequest::period.
    void setPeriod(framework::TDecoratedMainBaseForm_1* window, core::DateTime begin,
                   core::DateTime end);
    // A cell of the grid by its column's title, as the grid shows it.
    QString gridText(QTableView* grid, int row, const QString& column) const;

    // The file of the last report shown (the desktop was asked to open it); fails the test
    // when none was shown. Reports are written to a folder of this test.
    std::string shownReport();
    // The text a person sees in a cell ("B3") of a sheet of a workbook; for a formula, its value
    // (its cached result, else worked out as a spreadsheet program does: sheet/FormulaValue.h)
    // in the cell's number format.
    static std::string cell(const std::string& workbook, const std::string& sheet,
                            const std::string& address);
    // The cell's formula without "=" ("SUM(D7:D8)"); empty when it holds none.
    static std::string formula(const std::string& workbook, const std::string& sheet,
                               const std::string& address);

    // The desktop that showed and printed the reports (setOfficeInstalled(false): no office
    // suite to print with).
    host::RecordingDesktopService& desktop();

    // The commands the windows sent the launcher's callback (1: a window is gone, 2: close
    // the other services' windows), with the service's GUID, in order.
    const std::vector<ServiceCommand>& serviceCommands() const;

    // Message boxes and questions; push answers to questions before the click that asks.
    core::RecordingMessageService& messages() { return *messages_; }

    // Gives the signed-in login's access group the service in its menu with `mode` (its rights),
    // as opening it does: for a dialog of the service that a test opens without its window.
    void putInLoginMenu(const framework::ServiceModule& module, const std::string& guid,
                        const std::string& mode);

private:
    struct Launcher;
    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<db::Session> login_;
    std::string loginName_;
    std::vector<std::unique_ptr<framework::ServiceModule>> modules_;
    std::shared_ptr<core::RecordingMessageService> messages_;
    int pendingModal_ = 0;  // whenModal calls whose dialog has not shown yet
};

}  // namespace moduletest
