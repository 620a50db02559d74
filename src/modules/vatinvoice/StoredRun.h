#pragma once

#include "TFacturaCFGForm.h"
#include "TSelZIVRep.h"

#include "core/Variant.h"

#include <QStringList>

#include <string>

namespace vatinvoice {

// One stored invoice of a run: its sales-book row.
struct TFacturaCFGForm::StoredItem {
    core::Variant id;
    core::Variant factNum;
    int isPrepayment = 0;
    int invoiceType = 0;
    std::string caption;
    std::string name;
    core::Variant clientId, who;
    core::DateTime start, finish;  // the invoice's period
};

// What a run over stored invoices keeps: the choice, the lines it reports and the files it
// saved.
struct TFacturaCFGForm::StoredRun {
    OutputChoice choice;
    bool several = false;
    QStringList reportLines;
    QStringList savedIn;
    const StoredItem* item = nullptr;
    std::string address;
    int index = 0;  // the documents shown so far
};

}  // namespace vatinvoice
