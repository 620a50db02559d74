#pragma once

// The sub-service dialog and the period dialog of the sub-services window. The sub-service
// dialog checks what it can against the database before it closes and saves after OK; the
// window commits.
#include "framework/TDlgBaseForm.h"

#include "core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class Package;
}
namespace widgets {
class TDateTimeSelector;
}

namespace childoffers {

// A sub-service as the window's row holds it.
struct SubService {
    std::int64_t id = 0;  // 0 while adding
    std::int64_t service = 0;
    std::string name, measure, description;
    double price = 0;
};

// `TFrmAddEdit_Childoffers`: name (50), price, unit (10) and description (100).
class TFrmAddEdit_Childoffers : public framework::TDlgBaseForm {
public:
    explicit TFrmAddEdit_Childoffers(const framework::FormArgs& args);
    ~TFrmAddEdit_Childoffers() override;

    void fill(const SubService& row);
    SubService typed() const;
    // Whether OK closed it with something to save.
    bool changed() const { return changed_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    bool differs() const;

    QLineEdit* name_;
    QDoubleSpinBox* price_;
    QLineEdit* measure_;
    QPlainTextEdit* description_;
    QLabel *nameLabel_, *priceLabel_, *measureLabel_, *descriptionLabel_;
    std::unique_ptr<db::Package> pack_;
    SubService row_;
    bool changed_ = false;
};

// `TFormDateSel`: the transactions' period; the end may not lie before the begin.
class TFormDateSel : public framework::TDlgBaseForm {
public:
    explicit TFormDateSel(const framework::FormArgs& args);
    void setPeriod(core::DateTime begin, core::DateTime end);
    core::DateTime begin() const;
    core::DateTime end() const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    widgets::TDateTimeSelector* d1_;
    widgets::TDateTimeSelector* d2_;
    QLabel* fromLabel_;
    QLabel* toLabel_;
};

}  // namespace childoffers
