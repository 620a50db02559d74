#pragma once

#include "dialogkit/DialogLanguage.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace data {
class DataSet;
}

namespace dialogkit {

// The grid report window: writes a grid's rows (and a detail grid's rows under each) to an
// HTML page, a tab-separated text file or a workbook (.xlsx), in the user's reports folder
// unless named elsewhere, then says where it is saved or opens it with the desktop's program.
// A file that is there already is replaced only when the user says so; otherwise the report
// takes a free name beside it.
class TFReportForm : public QDialog {
public:
    enum Format { Html = 0, Text = 1, Excel = 2 };

    // Throws core::InternalError for a missing master, core::Error for a closed one.
    // `windowCaption`: the caption of the grid's window, which names the proposed file; empty:
    // "Report_from_DB".
    TFReportForm(data::DataSet* master, data::DataSet* detail, const QString& masterCaption,
                 const QString& detailCaption, bool useIni, int langId,
                 const QString& windowCaption = {});

    QString text(const textbank::NamedText& named) const { return texts_(named); }
    // The file name as it will be written: trimmed, its extension dropped, the title for an
    // empty name, blanks made "_", and the chosen format's extension appended.
    QString NormalizeFileName(const QString& name) const;
    Format format() const;

    QLineEdit* fileNameEdit() const { return FilenameEdit1_; }
    QCheckBox* onlyMarkedBox() const { return CheckBox2_; }
    QCheckBox* detailBox() const { return CheckBox1_; }
    QRadioButton* formatButton(Format f) const { return formats_[f]; }
    QPushButton* createButton() const { return BitBtn1_; }
    QPushButton* viewButton() const { return BitBtn2_; }

private:
    void Browse();
    void CreateReport(bool view);
    QString filter() const;

    data::DataSet* master_;
    data::DataSet* detail_;
    QString masterCaption_, detailCaption_, title_;
    DialogTextSet texts_;

    QLineEdit* FilenameEdit1_;
    QToolButton* browse_;
    QCheckBox* CheckBox2_;
    QCheckBox* CheckBox1_;
    QRadioButton* formats_[3];
    QPushButton* BitBtn1_;
    QPushButton* BitBtn2_;
    QPushButton* BitBtn3_;
};

// The report entries: the window runs modally; a missing or closed master is an error.
void GridReportRun(data::DataSet* master, data::DataSet* detail, const QString& masterCaption,
                   const QString& detailCaption, bool useIni, int langId,
                   const QString& windowCaption = {});

}  // namespace dialogkit
