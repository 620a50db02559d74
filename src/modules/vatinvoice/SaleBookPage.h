#pragma once

// What the VAT invoice window keeps of its sales book tab.

#include "TFacturaCFGForm.h"

#include "framework/MarkedList.h"

#include "core/Variant.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;

namespace vatinvoice {

struct TFacturaCFGForm::SaleBook {
    QComboBox* years = nullptr;
    QLabel* caption = nullptr;
    std::array<QCheckBox*, 6> types{};
    QPushButton* deleteButton = nullptr;
    QPushButton* cashDateButton = nullptr;
    QPushButton* reportButton = nullptr;
    std::unique_ptr<framework::MarkedList> items;
    // The sales books: the year of each and its id, in the order of their start.
    std::vector<std::pair<int, core::Variant>> books;
    core::Variant bookId;
};

}  // namespace vatinvoice
