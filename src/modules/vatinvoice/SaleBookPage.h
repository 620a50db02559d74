#pragma once

// What the VAT invoice window keeps of its sales book tab.

#include "TFacturaCFGForm.h"

#include "framework/MarkedList.h"

#include "core/DateTime.h"
#include "core/TDBItemList.h"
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
    QPushButton* itemButton = nullptr;
    QPushButton* invoiceListButton = nullptr;
    QPushButton* exportButton = nullptr;  // the export for issuer 400's accounting system
    std::unique_ptr<framework::MarkedList> items;
    // The sales books: the year of each and its id, in the order of their start.
    std::vector<std::pair<int, core::Variant>> books;
    core::Variant bookId;
    // The buyer and period filter: the buyers chosen (owned), the period (0: none).
    std::unique_ptr<core::TDBItemList> buyers = std::make_unique<core::TDBItemList>();
    bool byBuyers = false;
    core::DateTime begin;
    core::DateTime end;
    QLabel* buyerLabel = nullptr;
    QLabel* periodLabel = nullptr;
};

}  // namespace vatinvoice
