#pragma once

#include "framework/ReportWindow.h"

#include "core/DateTime.h"
#include "core/TDBItemList.h"

#include <map>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QSpinBox;

namespace db {
class Package;
}
namespace widgets {
class TDateTimeSelector;
class TEditPanel;
}  // namespace widgets

namespace extractor {

struct ExportJob;

// The data export window: the nineteen export kinds by the user's report rights, each with its
// parameter page (selectors of clients, services, points of sale ... and options), the DOS
// coding box under the pages, and the structure command. The run button exports every ticked
// kind to its dBase file(s) in the save folder or, for mailing, the addressee's folder; a kind
// goes by its row in the catalogue, never by its place in the list.
class TfrmMainExportData : public framework::ReportWindow {
public:
    explicit TfrmMainExportData(const framework::FormArgs& args);
    ~TfrmMainExportData() override;

    QAction* acShowStructExportDataFile() const { return acStructure_; }
    QCheckBox* chkInDOSCoding() const { return dosCoding_; }

    // Pickers of the selectors; replaceable by tests (the default calls the selection form
    // library). True when the person chose; the list then holds the choice.
    using Picker = std::function<bool(const std::string& selector, core::TDBItemList& list)>;
    void setPicker(Picker picker) { picker_ = std::move(picker); }

protected:
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;
    bool MakeReport(framework::TRepCaptionItem& item, int index, int count) override;
    void ShowParamPage(int index) override;

private:
    struct Selector;
    void buildPages();
    void buildCommands();
    void pick(const std::string& selector);
    void clearSelector(const std::string& selector);
    void updateControls();
    void showStructure();
    int currentRow() const;
    std::int64_t option(const std::string& name) const;
    void fillLists(int row);
    bool exportKind(framework::TRepCaptionItem& item);
    std::string outputFolder(std::string& addressee);

    std::map<std::string, QWidget*> controls_;
    std::map<std::string, std::unique_ptr<Selector>> selectors_;
    std::map<std::string, QWidget*> labels_;
    QCheckBox* dosCoding_ = nullptr;
    QAction* acStructure_ = nullptr;
    std::unique_ptr<db::Package> temporaryTables_;
    std::unique_ptr<db::Package> paramPack_;
    Picker picker_;
};

}  // namespace extractor
