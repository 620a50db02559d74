#pragma once

// The VAT of a prepayment account, computed one way for the account's document and for the
// register of accounts, so that both show the same kopecks.
#include "db/Session.h"

#include "core/Rounding.h"

#include <cstdint>

namespace schema::packages {

// The VAT within a line's sum (VAT included) at `rate` percent, to the kopeck; 0 for a service
// without VAT.
inline double payableLineVat(double sumWithVat, double rate, bool vatOff) {
    return vatOff ? 0.0 : core::roundMoney(sumWithVat * rate / (100 + rate));
}

// The account's VAT as its document shows it: the sum of its priced lines' VATs.
inline double payableAccountVat(db::Session& s, std::int64_t account) {
    const db::RowSet lines = s.fetch(
        "SELECT 1.0 * COALESCE(D.AMOUNT_WITH_DISCOUNT, L.SUMPRICE) AS SUMPRICE, "
        "1.0 * COALESCE(S.VAT, 0) AS VAT, S.VAT_OFF FROM PBL_SALE_LINE L "
        "JOIN V_ZOLV_PBL_SERVICE S ON S.SERVICE_ID = L.ID_PBL_SERVICE "
        "LEFT JOIN PBL_SALE_LINE_DISCOUNT D ON D.ID_LINE = L.ID WHERE L.ID_ACCOUNT = :A",
        {{"A", account}});
    double vat = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        vat +=
            payableLineVat(lines.value(i, "SUMPRICE").toDouble(), lines.value(i, "VAT").toDouble(),
                           lines.value(i, "VAT_OFF").toInt64() == 1);
    return core::roundMoney(vat);
}

}  // namespace schema::packages
