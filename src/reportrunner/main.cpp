// tess-report: builds a report from a template and data without windows.
//
//   tess-report --template DemoReport.xlsx --sheet CardList --out out.xlsx
//       --csv Cards=cards.csv --master Cards --set Title=Cards
//
// See ReportRun.h for the arguments; exit status 0 on success, 1 when the report fails, 2 for
// wrong arguments.

#include "reportrunner/ReportRun.h"

#include "core/Error.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    reportrunner::RunRequest request;
    try {
        request = reportrunner::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "tess-report: " << e.what() << "\n" << reportrunner::kUsage;
        return 2;
    }
    try {
        const char* password = std::getenv("TESS_DB_PASSWORD");
        std::cout << reportrunner::runReport(request, password ? password : "") << "\n";
        return 0;
    } catch (const core::Error& e) {
        std::cerr << "tess-report: " << e.userMessage();
        if (!e.detail().empty()) std::cerr << " (" << e.detail() << ")";
        std::cerr << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tess-report: " << e.what() << "\n";
    }
    return 1;
}
