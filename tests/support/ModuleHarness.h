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

#include "StandInFixture.h"

#include "core/MessageService.h"

#include <QString>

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
class ServiceModule;
class TMainBaseForm;
}  // namespace framework

namespace moduletest {

class ModuleTest : public schematest::StandInTest {
protected:
    ModuleTest();
    ~ModuleTest() override;
    void SetUp() override;
    // Closes the windows still open, then unloads the modules.
    void TearDown() override;

    // Opens the service (its GUID or its name) of the module file with the access-mode
    // string `mode` (empty: every right), shown; fails the test when it cannot.
    framework::TMainBaseForm* open(const std::string& moduleFile, const std::string& service,
                                   const std::string& mode = {});
    // The same for a list window.
    framework::ListWindow* openList(const std::string& moduleFile, const std::string& service,
                                    const std::string& mode = {});
    // With TESS_SCREENSHOTS=<folder>, keeps a picture of the window there for the documentation.
    static void picture(QWidget* window, const char* fileName);
    // Closes the window as its close box does and lets it go.
    void close(QWidget* window);

    // Marks (or unmarks) the rows with the space key, as a person does.
    void mark(QTableView* grid, std::initializer_list<int> rows);
    // Clicks the window's button of that object name.
    void click(QWidget* window, const char* buttonName);
    // A cell of the grid by its column's title, as the grid shows it.
    QString gridText(QTableView* grid, int row, const QString& column) const;

    // The file of the last report shown (the desktop was asked to open it); fails the test
    // when none was shown. Reports are written to a folder of this test.
    std::string shownReport();
    // The text a person sees in a cell ("B3") of a sheet of a workbook.
    static std::string cell(const std::string& workbook, const std::string& sheet,
                            const std::string& address);

    // The desktop that showed and printed the reports (setOfficeInstalled(false): no office
    // suite to print with).
    host::RecordingDesktopService& desktop();

    // Message boxes and questions; push answers to questions before the click that asks.
    core::RecordingMessageService& messages() { return *messages_; }

private:
    struct Launcher;
    std::unique_ptr<Launcher> launcher_;
    std::vector<std::unique_ptr<framework::ServiceModule>> modules_;
    std::shared_ptr<core::RecordingMessageService> messages_;
};

}  // namespace moduletest
