#pragma once

// The window shape the card-holder modules share: the holders' list page on the first tab,
// more tabs of lists the module adds, the last tab the holders' groups (framework::GroupPage)
// kept by the service's five rights, and the table of report subjects each report reads.

#include "framework/GroupPage.h"
#include "framework/ReportWindow.h"

#include "data/MemTable.h"

#include <memory>
#include <string>
#include <vector>

class QTabWidget;

namespace cardholders {

// A field of the subject table, read from the reported list's field of the same name.
struct SubjectField {
    const char* name;
    data::FieldType type;
    int size = 0;
};

class HolderWindow : public framework::ReportWindow {
protected:
    // `firstTab` captions the list page's tab; the top panel shows "< `none` >" for an empty
    // list.
    HolderWindow(const framework::FormArgs& args, QSize designedSize, framework::ListSpec holders,
                 const textbank::NamedText* firstTab, const textbank::NamedText* none);
    ~HolderWindow() override;

    // A tab after the list page, captioned in SetTexts; its lists are `current` (what the
    // reports take) and `master` (none: the tab has no list above the reported one).
    QWidget* addTab(const textbank::NamedText* caption, data::DataSet* current,
                    framework::QueryDataSet* master = nullptr);
    // The groups' tab, last.
    void addGroupTab(const textbank::NamedText* caption, framework::GroupPageSpec spec);
    framework::GroupPage& groups() const { return *groups_; }
    bool onGroupTab() const;
    // The subject table's fields after the mark RCHECK ("+"), then ID_GROUP and GROUP_NAME (the
    // group that brought a row on the groups' tab, else 0 and empty); with `unique`, a row whose
    // first field is listed already is left out.
    void setSubjects(std::vector<SubjectField> fields, bool unique);

    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    bool HasMarkedRecords() override;
    std::string GetEmptyCaption() override;
    // The rows of the reported list (all, or its current row); on the groups' tab with all, the
    // members of every group the run takes (the marked ones), each group's members as its
    // list shows them.
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    std::string moduleFolder() const;

private:
    struct Tab {
        const textbank::NamedText* caption;
        data::DataSet* current;
        framework::QueryDataSet* master;
    };
    void tabChanged(int tab);
    void addSubject(data::DataSet& row, const core::Variant& group, const std::string& name);

    const textbank::NamedText* none_;
    std::vector<Tab> tabs_;
    std::unique_ptr<framework::GroupPage> groups_;
    int groupTab_ = -1;
    int tab_ = 0;
    std::vector<SubjectField> subjectFields_;
    bool uniqueSubjects_ = false;
    std::unique_ptr<data::MemTable> subjects_;
};

}  // namespace cardholders
