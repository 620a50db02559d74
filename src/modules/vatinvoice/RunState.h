#pragma once

#include "TFacturaCFGForm.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <array>
#include <string>
#include <vector>

namespace vatinvoice {

// What the window keeps while a create or preview run goes on.
struct TFacturaCFGForm::RunState {
    int created = 0;                    // invoices stored
    int processed = 0;                  // buyer items worked on
    std::vector<std::string> invoices;  // the invoice files saved
    // The additional documents saved, by their place in runDocuments().
    std::array<std::vector<std::string>, 14> documents;
    std::vector<std::string> noData;    // buyers and periods without an invoice
    std::vector<std::string> errors;
    bool lastPass = true;
    bool secondPass = false;  // the pass of cancelled VAT
    int srvOrGoods = -1;      // the goods (1) or services (0) pass; -1 both
    bool singleItem = false;
    bool aborted = false;
    // The contract term of the invoice being made; null begin or end: the window's period.
    core::Variant termBegin, termEnd;
    // The term's start; the largest date outside contracts; null when no term is set.
    core::Variant contractDate;
    std::vector<Buyer> buyers;
};

}  // namespace vatinvoice
