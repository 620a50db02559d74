#pragma once

// The small modal input dialogs of the library. Each entry creates its dialog, runs it, copies
// the result into the caller's variables only when the user pressed OK and frees the dialog.

#include "core/DateTime.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class TScrollDateTime;
}

namespace dialogkit {

// Free text with an optional length limit; a required text refuses an empty memo.
class TGetDescriptionFrm : public QDialog {
public:
    TGetDescriptionFrm(const QString& caption, int maxLength, const QString& groupCaption,
                       bool required);
    QGroupBox* group() const { return group_; }
    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString text() const;
    void done(int result) override;

private:
    QGroupBox* group_;
    QPlainTextEdit* memo_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int maxLength_;
    bool required_;
};

// An amount of money with two decimals, typed through the amount key filter.
class TGetCurrencyFrm : public QDialog {
public:
    TGetCurrencyFrm(const QString& caption, bool captionAsLabel, double amount);
    QLabel* label() const { return label_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    // The edit's text as a number; throws core::Error for a text that is not one.
    double amount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* ok_;
};

// The amount key filter: the text a key would make is acceptable when it has at most two
// digits after the decimal separator and converts to a number (or is empty).
bool amountTextAcceptable(const QString& text);
// An amount edit's text on leaving it: two decimals; a text that does not convert becomes 0.
QString normaliseAmount(const QString& text);

// One line of text; it cannot be applied while it is blank and is returned trimmed.
class TfmAddNewSheme : public QDialog {
public:
    TfmAddNewSheme();
    QLabel* prompt() const { return prompt_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }
    void done(int result) override;

private:
    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* apply_;
    QPushButton* cancel_;
};

// A JPEG picture, sized to the picture within the screen.
class TShowJPG : public QDialog {
public:
    explicit TShowJPG(const QImage& picture);
    QLabel* image() const { return image_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* image_;
    QSize natural_;
};

// A period of two date-times between limits, with optional "unlimited" boxes and the caller's
// check.
class TFrmGetPeriod : public QDialog {
public:
    using Check = std::function<bool(core::DateTime begin, core::DateTime end)>;
    static constexpr double kUpperLimit = 401769;  // 1 January 3000
    static constexpr double kLowerLimit = 1;       // 31 December 1899

    TFrmGetPeriod();
    widgets::TScrollDateTime* period() const { return period_; }
    QCheckBox* notLimitBegin() const { return notLimitBegin_; }
    QCheckBox* notLimitEnd() const { return notLimitEnd_; }
    QWidget* unlimitedRow() const { return unlimitedRow_; }
    QPushButton* okButton() const { return ok_; }

    // Throws core::Error when the lower limit would lie above the upper one.
    void setLimits(core::DateTime minDate, core::DateTime maxDate);
    void setShowUnlimited(bool show);
    void SetBeginDate(core::DateTime date);
    void SetEndDate(core::DateTime date);
    void setCheck(Check check) { check_ = std::move(check); }
    double lowerLimit() const { return lower_; }
    double upperLimit() const { return upper_; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void beginBoxClicked(bool checked);
    void endBoxClicked(bool checked);
    bool ValidatePeriod();

    widgets::TScrollDateTime* period_;
    QWidget* unlimitedRow_;
    QCheckBox* notLimitBegin_;
    QCheckBox* notLimitEnd_;
    QPushButton* ok_;
    QPushButton* cancel_;
    double lower_ = kLowerLimit;
    double upper_ = kUpperLimit;
    core::DateTime rememberedBegin_;
    core::DateTime rememberedEnd_;
    Check check_;
};

// A folder, chosen through the file-dialog service; a missing folder is only coloured.
class TFrmSelectDir : public QDialog {
public:
    TFrmSelectDir();
    QLabel* topText() const { return top_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* okButton() const { return ok_; }
    void SetTopText(const QString& text);
    void SetDir(const QString& dir);
    QString dir() const;
    void setBrowseCaption(const QString& caption) { browseCaption_ = caption; }

private:
    void Edit_SelectDirChange();

    QLabel* top_;
    QLineEdit* edit_;
    QPushButton* browse_;
    QPushButton* clear_;
    QPushButton* ok_;
    QString browseCaption_;
};

bool GetDescEx(std::string& text, const QString& caption, int maxLength,
               const QString& groupCaption, bool required);
bool GetCurrency(const QString& caption, bool captionAsLabel, double& amount);
bool GetCurrencyStr(const QString& caption, bool captionAsLabel, std::string& amount);
bool qmvInputQuery(const QString& caption, const QString& prompt, const QString& applyCaption,
                   const QString& cancelCaption, std::string& value);
// Throws core::Error (Input) when the stream holds no picture.
void ShowJPG(QIODevice* stream, const QString& caption);
bool GetPeriodEx(core::DateTime& begin, core::DateTime& end, TFrmGetPeriod::Check check,
                 core::DateTime minDate, core::DateTime maxDate, bool showUnlimited,
                 const QString& caption);
bool SelectDir(std::string& dir, const QString& topText, const QString& browseCaption);

// Places a dialog over the form that was active, when it fits on the screen; else in the
// screen's middle.
void placeOverActiveForm(QWidget* dialog, QWidget* activeForm);

}  // namespace dialogkit
