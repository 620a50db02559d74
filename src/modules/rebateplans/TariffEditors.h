#pragma once

// The editors of the tariff structure's upper levels: the tariff, the section, the volume
// scale (parameter) and one interval of it. A dialog writes nothing; its entry routine shows it
// over the owner's session and, on OK, makes the calls in the owner's current operation, so
// they commit together with it and a failing call undoes them all.

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace widgets {
class TQMVEdit;
}

namespace rebateplans {

// A titled group of radio buttons; its items are named `<name>Item<n>`.
class RadioChoice {
public:
    RadioChoice(QWidget* parent, const char* name, int items);
    QGroupBox* box() const { return box_; }
    int index() const;
    void setIndex(int index);
    void setTexts(const QString& title, const QStringList& items);
    QButtonGroup* group() const { return group_; }

private:
    QGroupBox* box_;
    QButtonGroup* group_;
};

// The note of a tariff or a parameter: a plain text of at most `length` characters.
QPlainTextEdit* noteEdit(QWidget* parent, const char* name, int length);

// The tariff dialog: add (cancellation controls hidden), copy (codes and flags disabled, the
// cancellation kind offered) or change.
class TFormDTarifEdit : public framework::TDlgBaseForm {
public:
    enum class Mode { Add, Copy, Edit };
    explicit TFormDTarifEdit(const framework::FormArgs& args);
    ~TFormDTarifEdit() override;

    void setMode(Mode mode);
    // Filled from the current row of the tariffs (changing).
    void fill(const data::DataSet& tariff);

    std::string name() const;  // trimmed
    std::string note() const;
    std::string roundCode() const;
    std::string typeCode() const;
    bool sendSelf() const;
    bool sendForeign() const;
    // The cancellation kind when "Тариф отмены" is checked, else empty.
    std::string cancellationCode() const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QLineEdit* name_;
    QPlainTextEdit* note_;
    QCheckBox* sendSelf_;
    QCheckBox* sendForeign_;
    RadioChoice round_;
    RadioChoice type_;
    QCheckBox* cancel_;
    RadioChoice undo_;
    QLabel* nameLabel_;
    QLabel* noteLabel_;
    std::unique_ptr<db::Package> pack_;
    Mode mode_ = Mode::Add;
    std::string previousName_;
};

// The section dialog: a new section of the tariff or the new name of one.
class TFormSectionEdit : public framework::TDlgBaseForm {
public:
    explicit TFormSectionEdit(const framework::FormArgs& args);
    ~TFormSectionEdit() override;

    // Adding (empty name) or renaming a section of the tariff.
    void fill(const core::Variant& tariff, const std::string& name);
    std::string name() const;  // trimmed

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QLineEdit* name_;
    QLabel* nameLabel_;
    std::unique_ptr<db::Package> pack_;
    core::Variant tariff_;
    std::string previousName_;
};

// The parameter dialog: a new scale or the change of one; a change of the division by services
// of a scale with values asks first, and the values are cleared with the save.
class TFormParamEdit : public framework::TDlgBaseForm {
public:
    explicit TFormParamEdit(const framework::FormArgs& args);
    ~TFormParamEdit() override;

    void fill(const data::DataSet& param);
    // The calls' fields, in the order of INS_REBATEPLANS_PARAM after its id.
    std::vector<core::Variant> fields() const;
    // The values of the scale go with the save (the person agreed).
    bool clearValues() const { return clearValues_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void estimateChosen();

    QLineEdit* name_;
    QPlainTextEdit* note_;
    QSpinBox* length_;
    QComboBox* measure_;
    RadioChoice finish_;
    RadioChoice estimate_;
    QCheckBox* withDBase_;
    QCheckBox* withDPos_;
    QCheckBox* sumClient_;
    QCheckBox* divide_;
    QLabel* nameLabel_;
    QLabel* noteLabel_;
    QLabel* lengthLabel_;
    QLabel* measureLabel_;
    core::Variant id_;
    bool divided_ = false;
    bool clearValues_ = false;
};

// The value dialog: one interval of a scale, from, up to (or unlimited) and the signed
// correction.
class TFormDTarifParamValEdit : public framework::TDlgBaseForm {
public:
    explicit TFormDTarifParamValEdit(const framework::FormArgs& args);
    ~TFormDTarifParamValEdit() override;

    // Adding: the proposal (upper null: unlimited).
    void propose(const core::Variant& lower, const core::Variant& upper);
    // Changing: the current row of the values.
    void fill(const data::DataSet& values);

    double lower() const { return lower_; }
    const core::Variant& upper() const { return upper_; }
    double correction() const { return correction_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void showUpper(const core::Variant& upper);
    void paintCorrection();
    bool readNumber(widgets::TQMVEdit* edit, const QLabel* label, double& value);

    widgets::TQMVEdit* from_;
    RadioChoice boxDo_;
    widgets::TQMVEdit* upTo_;
    widgets::TQMVEdit* coeff_;
    RadioChoice mark_;
    QLabel* fromLabel_;
    QLabel* upToLabel_;
    QLabel* coeffLabel_;
    bool changing_ = false;
    double lower_ = 0;
    core::Variant upper_;
    double correction_ = 0;
};

// A modal dialog of the module over the owner's session and schema.
template <class Dialog>
std::unique_ptr<Dialog> dialogOf(framework::TBaseForm& owner) {
    return std::unique_ptr<Dialog>(framework::TDlgBaseForm::CreateDlg<Dialog>(
        &owner, owner.GetSession(), owner.GetShema(), false, 0));
}

// Keys Shift and Insert become Enter in `edit`, so that nothing is pasted with Shift+Insert.
void shiftInsertAsEnter(QWidget* edit);

// ---- entry routines: true on OK, after the calls ---------------------------------------------

bool AddDTarif(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId);
bool CopyDTarif(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId,
                const core::Variant& likeId);
bool EditDTarif(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& tariffs);
bool AddSection(framework::TBaseForm& owner, db::Package& pack, core::Variant& newId,
                const core::Variant& tariff);
bool EditSection(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& sections);
bool AddSectionParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& sections,
                     core::Variant& newId);
bool AddTarifParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& tariffs,
                   core::Variant& newId);
bool EditDTarifParam(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& param);
bool AddDTarifParamVal(framework::TBaseForm& owner, db::Package& pack, const core::Variant& service,
                       core::Variant& newId, const core::Variant& param);
bool EditDTarifParamVal(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& values,
                        core::Variant& id, const core::Variant& service);

}  // namespace rebateplans
