#pragma once

#include "reportengine/reportengine_export.h"

#include <functional>
#include <memory>
#include <string>

namespace reportengine {

class TEXLReport;

// The progress window under which a report's band output runs: status, rows written, elapsed
// time and speed, and a Cancel button (also Escape and the close box) that asks
// "Вы действительно хотите остановить процесс?" before it stops the run at its next check.
// One window exists at a time; the functions below act on it and do nothing without one.
//
//   bool finished = EXLReportSplExecute("Balances", [&] { return fill(); });
//
// Without a QApplication (command-line runs) the procedure runs directly, never cancelled.
// A failure inside the procedure comes out as EEXLReportError "<class name>. <message>".
REPORTENGINE_EXPORT bool EXLReportSplExecute(const std::string& caption,
                                             const std::function<bool()>& proc);
REPORTENGINE_EXPORT void EXLReportSplProgress(int rows);
REPORTENGINE_EXPORT void EXLReportSplStatus(const std::string& text);
REPORTENGINE_EXPORT bool EXLReportSplCancelled();

// What the open window shows, for tests and for reports that log their progress.
struct REPORTENGINE_EXPORT SplWindowState {
    bool open = false;
    std::string caption, status, done, time, speed;
};
REPORTENGINE_EXPORT SplWindowState EXLReportSplState();
// Presses Cancel on the open window, as the user would.
REPORTENGINE_EXPORT void EXLReportSplPressCancel();

// Speed shown for a number of rows after an elapsed time: rows per second, rounded; 0 when no
// time has passed.
REPORTENGINE_EXPORT int EXLReportSplSpeed(int rows, double elapsedSeconds);
// Elapsed time as the window shows it: "h:mm:ss".
REPORTENGINE_EXPORT std::string EXLReportSplTime(double elapsedSeconds);

}  // namespace reportengine
