#pragma once

#include "reportwindow/reportwindow_export.h"

#include <functional>
#include <string>

namespace reportwindow {

// The progress window under which a report's band output runs: status, rows written, elapsed
// time and speed, and a Cancel button (also Escape and the close box) that asks
// "Вы действительно хотите остановить процесс?" before it stops the run at its next check.
// Once this library is loaded the window is the engine's progress display
// (reportengine::ReportProgress) by default; one window exists at a time. Without a
// QApplication (command-line runs) the work runs directly, never cancelled. A failure inside
// the work comes out as EEXLReportError "<class name>. <message>".

// What the open window shows, for tests and for reports that log their progress.
struct REPORTWINDOW_EXPORT SplWindowState {
    bool open = false;
    std::string caption, status, done, time, speed;
};
REPORTWINDOW_EXPORT SplWindowState EXLReportSplState();
// Presses Cancel on the open window, as the user would.
REPORTWINDOW_EXPORT void EXLReportSplPressCancel();

// Speed shown for a number of rows after an elapsed time: rows per second, rounded; 0 when no
// time has passed.
REPORTWINDOW_EXPORT int EXLReportSplSpeed(int rows, double elapsedSeconds);
// Elapsed time as the window shows it: "h:mm:ss".
REPORTWINDOW_EXPORT std::string EXLReportSplTime(double elapsedSeconds);

}  // namespace reportwindow
