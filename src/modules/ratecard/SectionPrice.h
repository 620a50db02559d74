#pragma once

#include "framework/TDlgBaseForm.h"
#include "framework/TSelectBaseFrm.h"

#include "core/TDBItemList.h"
#include "core/Variant.h"

#include <memory>
#include <string>

class QAction;
class QButtonGroup;
class QIcon;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}
namespace widgets {
class TEditPanel;
class TNumberEdit;
}  // namespace widgets

namespace ratecard {

// The details of one period of a tariff: its sections on the left; on the right the content
// rows, the issuers and the points of sale of the current section. Every command is one unit of
// work of its own, kept at its end or undone whole.
class TFormSectionPrice : public framework::TDlgBaseForm {
public:
    explicit TFormSectionPrice(const framework::FormArgs& args);
    ~TFormSectionPrice() override;

    void setPeriod(double periodId, const std::string& caption);

protected:
    void FormShow() override;
    void SetTexts() override;

private:
    void updateButtons();
    void addSection();
    void changeSection();
    void deleteSection();
    void addIssuers();
    void deleteIssuer();
    void clearIssuers();
    void addPoints();
    void deletePoint();
    void clearPoints();
    void addContent();
    void changeContent();
    void deleteContent();
    void clearContent();
    core::Variant section() const;
    void refreshSections(const core::Variant& at);
    void refreshDetail(framework::QueryDataSet& list);

    QLabel* panelCaption_;
    QTabWidget* pages_;
    framework::QueryDataSet* content_;
    framework::QueryDataSet* issuers_;
    framework::QueryDataSet* points_;
    QAction *acAddSection_, *acChangeSection_, *acDeleteSection_;
    QAction *acAddContent_, *acChangeContent_, *acDeleteContent_, *acClearContent_;
    QAction *acAddIssuers_, *acDeleteIssuer_, *acClearIssuers_;
    QAction *acAddPoints_, *acDeletePoint_, *acClearPoints_;
    std::unique_ptr<db::Package> pack_;
    double periodId_ = -1;
};

// Shows the details window of the period modally; true when it is closed.
bool ShowSectionPrice(QWidget* owner, db::Session* session, const std::string& shema,
                      const std::string& caption, const QIcon& icon, double periodId);

// The section dialog: one name (20 characters), required, unique within the period (trimmed).
class TFormSectionEdit : public framework::TDlgBaseForm {
public:
    explicit TFormSectionEdit(const framework::FormArgs& args);
    ~TFormSectionEdit() override;

    // A new section (id -1) of the period, or the change of section `id`.
    void fill(double periodId, double id, const std::string& name);
    std::string name() const;  // as typed

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    class QLineEdit* editName_;
    QLabel* nameLabel_;
    std::unique_ptr<db::Package> pack_;
    double periodId_ = -1;
    double id_ = -1;
};

// The points of sale of one section, several chosen.
class TFormSectionPOS_Select : public framework::TSelectBaseFrm {
public:
    explicit TFormSectionPOS_Select(const framework::FormArgs& args);
    void setSection(double sectionId);

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override;
    void SetTexts() override;
};

bool SelectSectionPOS(QWidget* owner, db::Session* session, const std::string& shema,
                      core::TDBItemList* list, double sectionId);

// The content dialog: a place (every other place or chosen points of the section), a service
// (every other service or chosen services), the kind of value with its sign and the value.
// Nothing is written here: `save` writes one row per place and service after OK.
class TFormContentEdit : public framework::TDlgBaseForm {
public:
    explicit TFormContentEdit(const framework::FormArgs& args);
    ~TFormContentEdit() override;

    // A new row of the section.
    void fillNew(double sectionId);
    // The change of the content list's current row.
    void fillRow(const data::DataSet& row);
    // The edited row deleted (a change), then one row per place and service.
    void save(db::Package& pack) const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void setPlaceOtherwise(bool otherwise);
    void setServiceOtherwise(bool otherwise);
    void choosePlaces();
    void chooseServices();
    void kindChosen(int kind);
    void updateColour();
    void showPlaces();

    widgets::TEditPanel* placePanel_;
    widgets::TEditPanel* servicePanel_;
    QRadioButton *placeOtherwise_, *placeChoose_, *serviceOtherwise_, *serviceChoose_;
    QRadioButton *markUp_, *discount_;
    QButtonGroup* kinds_;
    class QGroupBox *placeGroup_, *serviceGroup_, *markGroup_, *kindGroup_;
    widgets::TNumberEdit* value_;
    QLabel* labelUnit_;
    QLabel* notice_;
    core::TDBItemList places_;
    core::TDBItemList services_;
    std::string type_ = "FP";
    int sign_ = 1;
    std::string unitText_;
    double sectionId_ = -1;
    core::Variant rowId_;
};

}  // namespace ratecard
