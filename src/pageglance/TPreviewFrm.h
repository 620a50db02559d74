#pragma once

#include "pageglance/TExportQR.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;
class QToolButton;

namespace pages {
class PreparedReport;
class Report;
}

namespace pageglance {

class TQRPreview;

// The modal preview of a report: page navigation, zoom, printing, saving by extension,
// loading a page file; in list mode it also offers to go on to the next report or stop.
class TPreviewFrm : public QDialog {
public:
    explicit TPreviewFrm(QWidget* parent = nullptr);
    ~TPreviewFrm() override;

    // Prepares the window for the report (not owned) and runs it modally.
    void ShowReport(pages::Report& report);
    // ShowReport without running the window (tests show it themselves).
    void SetupReport(pages::Report& report);
    void SetListMode(int number, int total);
    void UpdateStatus();
    void UpdateNavigation();
    bool SaveReport();

    bool Terminated = false;

    // The page-file open dialog, replaceable by tests: the chosen name, or empty when
    // cancelled. The save dialog is the kit's (widgets::FileDialogService).
    std::function<std::string(const QString& filter)> chooseOpenFile;
    // The printer that Print and the print dialog use.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;

    const QString& saveFilter() const { return saveFilter_; }
    const std::string& captionSuffix() const { return captionSuffix_; }
    TQRPreview* QRPreview1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton *FirstBtn = nullptr, *PrevBtn = nullptr, *NextBtn = nullptr, *LastBtn = nullptr,
                *PrintBtn = nullptr, *ToolButton3 = nullptr, *ContinueBtn = nullptr,
                *TerminateBtn = nullptr, *ExitBtn = nullptr;
    QAction *ZoomToFit = nullptr, *ZoomToWidth = nullptr, *PlusZoom = nullptr, *MinusZoom = nullptr,
            *ToFirst = nullptr, *Prior = nullptr, *Next = nullptr, *ToLast = nullptr,
            *Save = nullptr, *Load = nullptr, *PrinterCFG = nullptr, *Print = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;

private:
    void movePage(int page);
    void loadReport();
    void printNow();

    pages::Report* report_ = nullptr;
    std::unique_ptr<pages::PreparedReport> loaded_;
    std::string captionSuffix_;
    QString saveFilter_;
    TExportQR ExportQR1;
};

}  // namespace pageglance
