#pragma once

#include "data/TChkStateList.h"

#include <QLabel>
#include <QPointer>

namespace framework {

// The record-count label of a window shown in a QLabel (text and hint).
class ChkStateQLabel : public data::ChkStateLabel {
public:
    explicit ChkStateQLabel(QLabel* label) : label_(label) {}
    void setHintsOn() override {}
    void showCounts(const std::string& caption, const std::string& hint) override {
        if (!label_) return;
        label_->setText(QString::fromStdString(caption));
        label_->setToolTip(QString::fromStdString(hint));
    }

private:
    QPointer<QLabel> label_;
};

}  // namespace framework
