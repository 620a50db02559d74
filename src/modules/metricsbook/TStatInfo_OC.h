#pragma once

#include "StatQuestionReports.h"

#include "framework/ReportWindow.h"

#include "core/DateTime.h"
#include "core/TDBItemList.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace widgets {
class TDateTimeSelector;
class TEditPanel;
class TNumberEdit;
class TScrollDateTime;
}  // namespace widgets

namespace metricsbook {

class TEXLBaseStatInfoReportDM;

// The statistical reports window: no list, the twenty-eight reports on the report page, a
// parameter page per report (built from the page table), the selections the reports hand to the
// server through the session lists, and the dispatcher that makes each ticked report.
class TStatInfo_OC : public framework::ReportWindow {
public:
    explicit TStatInfo_OC(const framework::FormArgs& args);
    ~TStatInfo_OC() override;

    // A control of the parameter pages by its name; throws core::InternalError without one.
    template <class T>
    T* control(const char* name) const {
        T* found = findChild<T*>(QString::fromLatin1(name));
        if (!found) missingControl(name);
        return found;
    }
    // The radio group's chosen item (-1 when none).
    int itemIndex(const char* radioGroup) const;
    QuestionChoice& question(int report);

    // The selections of the pickers.
    core::TDBItemList& issuers() { return issuers_; }
    core::TDBItemList& clientGroups() { return clientGroups_; }
    core::TDBItemList& categoryPoints() { return categoryPoints_; }
    core::TDBItemList& correctionPoints() { return correctionPoints_; }
    core::TDBItemList& cards() { return cards_; }
    core::TDBItemList& clients() { return clients_; }

    // The module's folder, where its workbook is.
    std::string moduleFolder() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    void ShowParamPage(int index) override;

private:
    [[noreturn]] static void missingControl(const char* name);
    void buildPages();
    void connectRules();
    void showPeriodKind(int report);
    // The default earliest last-service date of the conditional-profit report.
    void dtsDateOfChange();
    void fillSessionList(const std::string& key, const core::TDBItemList& list, int first,
                         int second);
    void fillClientGroups();
    void askQuestion(int report, widgets::TEditPanel& panel);
    TEXLBaseStatInfoReportDM* makeReport(int index);

    core::TDBItemList issuers_;
    core::TDBItemList clientGroups_;
    core::TDBItemList categoryPoints_;
    core::TDBItemList correctionPoints_;
    core::TDBItemList cards_;
    core::TDBItemList clients_;
    QuestionChoice questions_[3];
};

}  // namespace metricsbook
