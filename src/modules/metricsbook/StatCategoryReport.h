#pragma once

#include "StatReports.h"

#include <string>
#include <vector>

namespace metricsbook {

// "Оборот по категориям с учетом смен на терминале": the turnover of every point of sale by client
// category with a block of four columns (price, transactions, quantity, sum) per service. The
// services are known once the cursor is read: DS gets five fields per service and the template is
// widened by one block per service before the engine writes it.
class TEXLTurnoverByCategory : public TEXLBaseStatInfoReportDM {
public:
    TEXLTurnoverByCategory(QObject* owner, const StatArgs& a);
    // The services in the order the cursor first names them.
    const std::vector<std::string>& ServiceIds() const { return services_; }

protected:
    void ReadRows(db::StoredProc& proc) override;
    void BeforeBuild() override;

private:
    std::vector<std::string> services_;
};

}  // namespace metricsbook
