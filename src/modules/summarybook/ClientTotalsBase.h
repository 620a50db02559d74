#pragma once

// What the two client-totals reports ("Итог по клиентам" and "Итоги клиентов по периодам")
// share: their options, the service captions and the head of their card-remainder rows.

#include "ClientTotalsOptions.h"
#include "ComReportBase.h"

#include <memory>
#include <string>
#include <vector>

namespace reportengine {
class TClientItogDM;
}

namespace summarybook {

class TEXLClientTotalsBaseDM : public TEXLBaseComReportDM {
public:
    ~TEXLClientTotalsBaseDM() override;

    void SetUseIncomes(bool value) { options_.useIncomes = value; }
    void SetUseRealization(bool value) { options_.useRealization = value; }
    void SetUseInRemainder(bool value) { options_.useInRemainder = value; }
    void SetOnlyTotal(bool value) { options_.onlyTotal = value; }
    bool SplitByGroups = false;

    const ClientTotalsOptions& Options() const { return options_; }
    data::MemTable& DSPlusSelect() { return dsPlusSelect_; }

    // Clears the options and registers DSPlusSelect beside the base's data sets.
    void InitDataModule() override;
    void ApplyOptions(const std::vector<std::string>& lines) override;

protected:
    TEXLClientTotalsBaseDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    // The card-remainder rows' first fields: the service, the client and its group (with the
    // client's OKPO after the group when `withOkpo`), the account's figures, the contract and
    // the cards' figures. Each report appends its own after them.
    void addPlusSelectHead(bool withOkpo);

    ClientTotalsOptions options_;
    data::MemTable dsPlusSelect_;
    std::unique_ptr<reportengine::TClientItogDM> serviceInfo_;
};

}  // namespace summarybook
