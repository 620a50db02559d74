#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace extractor {

// The structure of an export kind's file: which fields of V_EXPORT_DATA go into the file, and
// for a Russian-speaking user each field's description and flag (the field dialog). Every
// change is written at once through EXTRACTOR_PACK inside the scope its opener holds: OK keeps
// them (refused while no field is exported), Cancel undoes them.
class TfrmStrExportDataFile : public framework::TDlgBaseForm {
public:
    explicit TfrmStrExportDataFile(const framework::FormArgs& args);
    ~TfrmStrExportDataFile() override;

    void setReport(std::string guid, const std::string& caption);
    framework::QueryDataSet* oqStruct() const { return struct_; }
    QTableView* dbgStrExportDataFile() const { return grid_; }

protected:
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleCurrent();
    // Writes every row's flag as `flagOf` its current mark ("+" or "-") says.
    void writeAll(int (*flagOf)(bool marked));
    void editField();
    void refreshAt(const core::Variant& position);
    void updateActions();

    std::string guid_;
    framework::QueryDataSet* struct_ = nullptr;
    QTableView* grid_ = nullptr;
    std::unique_ptr<db::Package> pack_;
    QAction* acSellAll_ = nullptr;
    QAction* acDelAll_ = nullptr;
    QAction* acInvSell_ = nullptr;
    QAction* acEditField_ = nullptr;
};

// The field dialog: type and length shown read-only, the description (OK only while it is not
// empty) and the export flag.
class TfrmEditFieldStructureExportDataFile : public framework::TDlgBaseForm {
public:
    explicit TfrmEditFieldStructureExportDataFile(const framework::FormArgs& args);
    ~TfrmEditFieldStructureExportDataFile() override;

    void setField(const std::string& name, const std::string& type, const std::string& length,
                  const std::string& description, bool exported);
    std::string type() const;
    // "N": before, or before + ", " + after when after > 0; "C": the character count.
    std::string length() const;
    std::string description() const;
    bool exported() const;

protected:
    void SetTexts() override;

private:
    QComboBox* cbFieldType_ = nullptr;
    QStackedWidget* typePages_ = nullptr;
    QSpinBox* spedNumBefore_ = nullptr;
    QSpinBox* spedNumAfter_ = nullptr;
    QLineEdit* edCharLength_ = nullptr;
    QPlainTextEdit* memFieldDesc_ = nullptr;
    QCheckBox* chbToExport_ = nullptr;
    std::string type_;
};

}  // namespace extractor
