#pragma once

#include "CardListFilter.h"
#include "CardReportTable.h"

#include "framework/TOC_DecorBaseForm.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QBoxLayout;
class QPushButton;
class QToolBar;

namespace core {
class TDBItemList;
}
namespace data {
class MemTable;
}
namespace db {
class Package;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace plasticstats {

class TEXLBaseCardReportDM;
struct CardReportArgs;

// Makes a card report's data module of a class name; the table of makers is the dispatcher's
// list of reports that are built (a class without one is listed as not created).
using CardReportMaker = std::function<TEXLBaseCardReportDM*(const CardReportArgs&)>;
const std::map<std::string, CardReportMaker>& cardReportMakers();

// The card reports window: the cards, the clients with their cards and the card groups with
// their cards on three tabs, where the cards for the reports are marked and narrowed by client
// type, firm type, online card type and marks; the 30 card reports by the user's rights on the
// report page, each with its parameter page, made by the dispatcher from the report tables.
class TCards : public framework::TOC_DecorBaseForm, private ControlReader {
public:
    explicit TCards(const framework::FormArgs& args);
    ~TCards() override;

    QTabWidget* PageControl1() const { return pageControl1_; }
    framework::QueryDataSet* V_CLIENT() const { return vClient_; }
    framework::QueryDataSet* V_CARD() const { return vCard_; }
    framework::QueryDataSet* qCARD_GROUP() const { return qCardGroup_; }
    framework::QueryDataSet* qCARD_GROUP_ITEM() const { return qCardGroupItem_; }
    // The cards tab with the card groups is active: reports are made over the marked groups.
    bool CardGroupMode() const { return cardGroupMode_; }
    bool CheckRight(int right);
    // The list entry of a report row; -1 when the row is not listed.
    int entryOfRow(int row) const;
    // The report call of a row as the dispatcher makes it from the window's controls now.
    CardReportCall reportCall(int row);
    // The list handed to the reports (filled by GetReportSource).
    data::MemTable* DS_TempReport() const { return dsTempReport_.get(); }
    data::DataSet* reportSource(data::DataSet* dataSet, bool allRecords) {
        return GetReportSource(dataSet, allRecords);
    }

    // ---- card groups and addresses: each action one operation of the window --------------
    void insGroup();
    void updGroup();
    void delGroup();
    void addInGroup();
    void removeFromGroup();
    void removeAllFromGroup();
    // The addresses of the current card of the current list, in the e-mail list editor.
    void editEMail();
    // Enables the actions by the rights and the lists' rows.
    void updateActions();

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void AfterCreateForm() override;
    void SaveFormSettings() override;
    void FormShow() override;
    void SetTexts() override;
    void ShowParamPage(int index) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    bool HasMarkedRecords() override;
    std::string GetEmptyCaption() override;
    void ApplyFilter() override;
    // With the client's address chosen, the E_MAIL of the record's client (ID_CLIENT, WHO) in
    // the clients list; else the record's own.
    std::string GetEMailFromFields(data::DataSet* fields) override;

private:
    core::Variant read(const char* control, From from) override;

    void buildLists();
    void buildFilterPanel();
    void buildParamPages();
    void wireEnablingRules();
    void tabChanged(int tab);
    void mainPageChanged();
    void enableAct6();
    CardListFilterParts filterParts() const;
    bool checkOnline();
    void markByClient();
    void markByGroup();
    void buildGroupActions(QBoxLayout* groupsBar, QBoxLayout* cardsBar);
    // Runs an action of the card groups: its right checked first, then one operation whose
    // calls are kept together or not at all; the lists are read again afterwards.
    void groupAction(const char* name, int right, const std::function<void()>& action);
    void refreshGroups(const core::Variant& locateId);
    void refreshGroupCards();
    db::Package& cardGroupPack();
    db::Package& temporaryTables();
    // The pickers of the parameter pages' panels: the services of the monthly turnover and the
    // issuer's employee who signs act 6; the delete button stands for all services, no one.
    void pick(const std::string& panel);
    void clearPick(const std::string& panel);
    void fillMonthServices();
    // A file of the act in the temporary folder under the report's caption, by a name no file
    // has yet.
    std::string actFileName(const std::string& caption) const;
    // The journal of acts; deleting an act takes right 8.
    void showJournal();
    // The pages' settings of the last session (kKeptSettings, the firm-type boxes), and back.
    void readSettings();
    // The choice of whose address a report prepared for e-mail goes to, on the mail page of the
    // report settings: enabled while no fixed address is used, its room only in the mail mode.
    void buildEMailChoice();
    void followReportMode();
    QString keptText(const char* control) const;
    void setKeptText(const char* control, const QString& text);

    QTabWidget* pageControl1_ = nullptr;
    framework::QueryDataSet* vClient_ = nullptr;
    framework::QueryDataSet* vCard_ = nullptr;
    framework::QueryDataSet* qCardGroup_ = nullptr;
    framework::QueryDataSet* qCardGroupItem_ = nullptr;
    std::unique_ptr<framework::MarkedList> cards_;
    std::unique_ptr<framework::MarkedList> clients_;
    std::unique_ptr<framework::MarkedList> clientCards_;
    std::unique_ptr<framework::MarkedList> groups_;
    std::unique_ptr<framework::MarkedList> groupCards_;
    QGroupBox* gbOnlineCardType_ = nullptr;
    std::array<QCheckBox*, 5> onlineTypes_ = {};
    QGroupBox* boxWho_ = nullptr;
    std::array<QRadioButton*, 3> who_ = {};
    QGroupBox* gbFirmType_ = nullptr;
    std::array<QCheckBox*, 3> firmTypes_ = {};
    QGroupBox* rdgrpEMail_ = nullptr;
    std::array<bool, 8> rights_ = {};
    std::unique_ptr<data::MemTable> dsTempReport_;
    std::map<std::string, QPushButton*> actions_;
    std::unique_ptr<db::Package> cardGroupPack_;
    std::unique_ptr<db::Package> cardsPack_;
    std::unique_ptr<db::Package> temporaryTables_;
    std::unique_ptr<core::TDBItemList> selectedServices_;
    std::unique_ptr<core::TDBItemList> act6Employee_;
    void setAct6Employee(std::unique_ptr<core::TDBItemList> chosen);
    bool cardGroupMode_ = false;
    bool pinView_ = true;
};

}  // namespace plasticstats
