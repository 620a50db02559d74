#pragma once

#include "framework/ListWindow.h"

#include <vector>

class QComboBox;
class QLabel;

namespace widgets {
class TScrollDateTime;
}

namespace demo {

// The accounting documents of the document library on the demonstration database: the clients
// with marks, the library's fourteen documents and the period. "Построить документ" fills the
// chosen document with the marked clients and their confirmed transactions of the period (a line
// per service), builds it and shows it through the desktop.
class DemoDocumentsForm : public framework::ListWindow {
public:
    explicit DemoDocumentsForm(const framework::FormArgs& args);
    ~DemoDocumentsForm() override;

    QComboBox* documents() const { return documents_; }
    widgets::TScrollDateTime* period() const { return period_; }

protected:
    void SetTexts() override;

private:
    void buildChosen();

    QComboBox* documents_;
    widgets::TScrollDateTime* period_;
    QLabel* documentLabel_;
    QLabel* periodLabel_;
};

}  // namespace demo
