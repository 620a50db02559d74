#pragma once

#include "widgets/QMVSourcesClient.h"
#include "widgets/widgets_export.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace widgets {

// What happens to a report: shown, saved to a file, or prepared for sending by e-mail.
enum class TRepMode { rmdPreview, rmdSave, rmdByEmail };

// A set of modes.
class TModeList {
public:
    constexpr TModeList() = default;
    constexpr TModeList(std::initializer_list<TRepMode> modes) {
        for (TRepMode m : modes) insert(m);
    }
    static constexpr TModeList all() {
        return {TRepMode::rmdPreview, TRepMode::rmdSave, TRepMode::rmdByEmail};
    }
    constexpr bool contains(TRepMode m) const { return bits_ & bit(m); }
    constexpr void insert(TRepMode m) { bits_ |= bit(m); }
    constexpr void erase(TRepMode m) { bits_ &= std::uint8_t(~bit(m)); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool operator==(const TModeList&) const = default;

private:
    static constexpr std::uint8_t bit(TRepMode m) { return std::uint8_t(1u << int(m)); }
    std::uint8_t bits_ = 0;
};

// The printers a report may go to; `available` is false when the printing system cannot be
// asked at all.
struct PrinterChoice {
    bool available = false;
    QStringList names;
    int defaultIndex = -1;
};

// The output block of a report window: the mode (preview, save, e-mail), printing (copies,
// printer), the folders for saving and sending, the addressee and its list of at most ten
// typed names, and "current record only"; collapsible to one bar. It lives inside a
// TReportSettings panel, which forwards its properties and is the sender of its events.
class WIDGETS_EXPORT TSettingsFrame : public QWidget, public QMVSourcesClient {
public:
    static constexpr int kMaxTypedAddressees = 10;

    // `eventSender` is the sender of every event (the hosting panel); the frame when null.
    explicit TSettingsFrame(QWidget* parent = nullptr, QObject* eventSender = nullptr);
    ~TSettingsFrame() override;

    // Where the printer list comes from (the system's printers by default); for tests.
    static void setPrinterSource(std::function<PrinterChoice()> source);
    // The name of the printer at `index` of that list; empty (the default printer) outside it.
    static QString printerNameAt(int index);

    bool AutoPrint() const;
    void setAutoPrint(bool on);
    int Copies() const;
    void setCopies(int copies);
    int PrinterIndex() const { return printerIndex_; }
    void setPrinterIndex(int index);
    QString PrinterName() const;
    bool PrintersExist() const;

    bool IsNewFileName() const { return newFileName_; }
    void setIsNewFileName(bool on);

    // Folders are refused (error box, old value kept) when empty or holding one of
    // " * \ < > ? | or a line break; kept as full paths with a trailing "/". Blank reads as "".
    QString FldrSavingRep() const;
    bool setFldrSavingRep(const QString& folder);
    QString FldrSendRep() const;
    bool setFldrSendRep(const QString& folder);
    // The send folder joined with the addressee; "" when either is empty.
    QString FldrEmailAddr() const;
    void setFldrEmailAddr(const QString& folder);
    // The addressee is refused when empty or holding a blank or one of " * / : < > ? [ \ ] |.
    QString CurrentEmail() const;
    bool setCurrentEmail(const QString& name);
    QStringList EmailList() const;
    // Every valid name of `names`, in order, with no limit.
    void setEmailList(const QStringList& names);
    int EmailIndex() const;
    void setEmailIndex(int index);
    // A new name goes to the top; past ten names the bottom one is dropped. Names already
    // listed (in any letter case) and blank names change nothing.
    void AddEmail(const QString& name);
    void DelEmail(const QString& name);
    bool UseCurrentAddress() const;
    void setUseCurrentAddress(bool on);

    TModeList ModeList() const { return modes_; }
    void setModeList(TModeList modes);
    TRepMode Mode() const { return mode_; }
    void setRepMode(TRepMode mode);

    bool UseCurrentRecord() const;
    void setUseCurrentRecord(bool on);
    bool CurrentRecordEnabled() const;
    void setCurrentRecordEnabled(bool on);
    bool CurrentRecordVisible() const;
    void setCurrentRecordVisible(bool on);

    bool ShortStyle() const { return shortStyle_; }
    void setShortStyle(bool on);
    bool ChangeStyleButtons() const;
    void setChangeStyleButtons(bool visible);
    bool HotTrack() const { return hotTrack_; }
    void setHotTrack(bool on);
    int DeltaHeight() const { return deltaHeight_; }
    void setDeltaHeight(int value);
    int TopPanelHeight() const;
    void setTopPanelHeight(int value);  // at least 20
    bool TopPanelsVisible() const { return topPanelsVisible_; }
    void setTopPanelsVisible(bool on);

    // The height the frame needs in its current style.
    int neededHeight() const;
    int shortStyleHeight() const;
    int longStyleHeight() const;

    // Moves a control onto the page of `mode`: as the page's last row, or where it stands on the
    // screen on a page without rows; AddControlInTopPanel onto the top panel where it stands.
    void AddControl(TRepMode mode, QWidget* control);
    void AddControlInTopPanel(QWidget* control);

    QMenu* RepSaveFolderMenu() const { return menuSave_; }
    QMenu* SendRepFolderMenu() const { return menuSend_; }
    QMenu* EmailFolderMenu() const { return menuEmail_; }

    std::function<void(QObject* sender)> OnCurrentRecChange;
    std::function<void(QObject* sender)> OnAutoPrintChange;
    std::function<void(QObject* sender)> OnSettingsChange;
    std::function<void(QObject* sender)> OnChangeMode;
    // May change a new delta height, or refuse it by clearing `resize`.
    std::function<void(QObject* sender, int& newDeltaHeight, bool& resize)> OnCanReDeltaHeight;
    // Told when the needed height changed (the hosting panel follows it).
    std::function<void()> onHeightChanged;

    // The controls, for the window's tests and layout.
    QCheckBox* autoPrintBox() const { return chkAutoPrint_; }
    QCheckBox* flatAutoPrintBox() const { return flatAutoPrint_; }
    QCheckBox* currentRecordBox() const { return chkCurrent_; }
    QCheckBox* addressBox() const { return chkAddress_; }
    QSpinBox* copiesField() const { return copies_; }
    QComboBox* printerList() const { return printers_; }
    QComboBox* addresseeCombo() const { return emails_; }
    QLineEdit* saveFolderEdit() const { return eSave_; }
    QLineEdit* sendFolderEdit() const { return eSend_; }
    QToolButton* saveFolderButton() const { return btnSave_; }
    QToolButton* sendFolderButton() const { return btnSend_; }
    QToolButton* addresseeButton() const { return btnEmail_; }
    QToolButton* addresseeArrow() const { return arrowEmail_; }
    QToolButton* collapseButton() const { return btnCollapse_; }
    QToolButton* expandButton() const { return btnExpand_; }
    QLabel* shortModeLabel() const { return shortMode_; }
    QList<QRadioButton*> modeButtons() const;

    bool textsFromSourcesOnly() const override { return true; }

protected:
    void UpdateSource(TQMVSources* sources) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLongStyle();
    void buildShortStyle();
    void relayout();
    void rebuildModeGroup();
    void showMode(bool fire);
    void fire(const std::function<void(QObject*)>& event);
    void autoPrintClicked(bool on);
    void currentRecordClicked(bool on);
    void addressClicked();
    void refreshEmailControls();
    bool acceptFolder(QLineEdit* edit, int labelId, const QString& folder);
    void rejected(int labelId, const QString& value);
    void browseSaveFolder();
    void browseSendFolder();
    void browseAddresseeFolder();
    void openArrowMenu(QToolButton* arrow, QMenu* menu, const QString& folder);
    void openEmailArrowMenu();
    void colourChecks();
    QString modeName(TRepMode mode) const;

    QObject* sender_;
    TModeList modes_;
    TRepMode mode_ = TRepMode::rmdPreview;
    int printerIndex_ = -1;
    bool printerAvailable_ = false;
    bool newFileName_ = false;
    bool shortStyle_ = false;
    bool hotTrack_ = false;
    int deltaHeight_ = 0;
    int topHeight_ = 20;
    int printHeight_ = 42;
    bool topPanelsVisible_ = true;
    bool syncing_ = false;

    QWidget* longStyle_ = nullptr;
    QWidget* pnl1_ = nullptr;
    QWidget* pnl2_ = nullptr;
    QWidget* pnl3_ = nullptr;
    QWidget* shortBar_ = nullptr;
    QCheckBox* chkCurrent_ = nullptr;
    QToolButton* btnCollapse_ = nullptr;
    QCheckBox* chkAutoPrint_ = nullptr;
    QGroupBox* printBox_ = nullptr;
    QLabel* lblCopies_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QLabel* lblPrinter_ = nullptr;
    QComboBox* printers_ = nullptr;
    QGroupBox* modeGroup_ = nullptr;
    QFrame* bevel_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QCheckBox* chkNewFile1_ = nullptr;
    QLineEdit* eSave_ = nullptr;
    QToolButton* btnSave_ = nullptr;
    QToolButton* arrowSave_ = nullptr;
    QCheckBox* chkNewFile2_ = nullptr;
    QLineEdit* eSend_ = nullptr;
    QToolButton* btnSend_ = nullptr;
    QToolButton* arrowSend_ = nullptr;
    QCheckBox* chkAddress_ = nullptr;
    QLabel* lblAddressee_ = nullptr;
    QComboBox* emails_ = nullptr;
    QToolButton* btnEmail_ = nullptr;
    QToolButton* arrowEmail_ = nullptr;
    QLabel* shortMode_ = nullptr;
    QCheckBox* flatAutoPrint_ = nullptr;
    QCheckBox* flatCurrent_ = nullptr;
    QToolButton* btnExpand_ = nullptr;
    QMenu* menuSave_ = nullptr;
    QMenu* menuSend_ = nullptr;
    QMenu* menuEmail_ = nullptr;
};

}  // namespace widgets
