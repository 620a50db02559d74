#pragma once

#include "framework/ServiceContract.h"
#include "framework/TComBaseForm.h"

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace framework {
class TTRQService;
}

namespace sheetshow {

// The report viewer's window: folders and a file mask on the left, the collected files with
// ticks on the right, and viewing of the ticked files one after the other. Controls carry their
// names as object names.
class TFVRep : public framework::TComBaseForm {
public:
    TFVRep();
    ~TFVRep() override;

    const TICallback* Callback = nullptr;
    std::string ServiceID;
    std::string AccessMode;  // kept; the service has no rights of its own
    framework::TTRQService* Service = nullptr;

    // The folder shown, with one trailing "/".
    const std::string& CurrentFolder() const { return currentFolder_; }
    void SetFolder(const std::string& folder);

    QLabel* Label21 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QComboBox* FilterComboBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr,
                *BitBtn5 = nullptr, *BitBtn6 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QToolButton *CheckAllBtn = nullptr, *UnCheckAllBtn = nullptr, *InvertBtn = nullptr;

    void MoveChosen();
    void MoveAll();
    void TakeBackChosen();
    void TakeBackAll();
    void View();

protected:
    void SetTexts() override;

private:
    void fillFiles();
    void addToCollected(const std::string& fullName);
    void takeBack(int row);

    std::string currentFolder_;
};

}  // namespace sheetshow
