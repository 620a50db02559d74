/*
 * Turns the transaction cursor into a flat table and a list of totals per service in a single
 * pass. For each cursor row the numbers are checked first, then the table row is appended, then
 * the same checked numbers are added to the total of the row's service. After the loop the totals
 * worth showing move into the result. A refused value ends the whole decoding with an exception,
 * so no partly filled result reaches the caller. Sums stay integers until totalValue turns them
 * back into numbers.
 */
#include "AgentReportDecoding.h"

#include "core/Error.h"

#include <cmath>
#include <map>

namespace vatinvoice {

namespace {

// The largest magnitude a value may have to be summed in ten-thousandths without overflow over
// many rows.
constexpr double kLargest = 1e13;

std::string textOf(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

// A number of the cursor: null is 0; a text must be a whole number in the invariant form.
double numberOf(const db::RowSet& cursor, std::size_t row, const char* field) {
    // A null counts as 0, so an absent amount neither stops the decoding nor changes a total.
    const core::Variant& v = cursor.value(row, field);
    if (v.isNull()) return 0;
    const double d = v.toDouble();
    // The limit also protects the later scaling: 1e13 times 10000 is 1e17, while a 64-bit integer
    // holds about 9.2e18, so one value always fits and add only has to watch the running sum. NaN
    // and infinities fail the first test.
    if (!std::isfinite(d) || std::fabs(d) > kLargest)
        throw core::Error(core::ErrorCategory::Input,
                          std::string("Расшифровка отчета агента: недопустимое значение ") + field +
                              " = " + textOf(v));
    return d;
}

std::int64_t tenThousandths(double value) {
    // Expects a value that has passed numberOf. Each row is rounded to four decimals before it is
    // summed: 12.34 becomes 123400, and 0.00004 becomes 0.
    return std::llround(value * 10000.0);
}

void add(std::int64_t& sum, std::int64_t value) {
    // The builtin returns true when the exact sum does not fit, leaving a wrapped value in sum, so
    // the error must end the decoding before that total is used.
    if (__builtin_add_overflow(sum, value, &sum))
        throw core::Error(core::ErrorCategory::Input,
                          "Расшифровка отчета агента: итог по услуге слишком велик");
}

core::Variant terminalOf(const core::Variant& v) {
    // Laxer than numberOf: a null, a non-finite number or a text that fails to convert gives an
    // empty value instead of ending the decoding. Only core::Error is absorbed.
    if (v.isNull()) return {};
    if (v.isNumeric()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? core::Variant(d) : core::Variant();
    }
    try {
        const double d = v.toDouble();
        return std::isfinite(d) ? core::Variant(d) : core::Variant();
    } catch (const core::Error&) {
        return {};
    }
}

core::Variant dateOf(const core::Variant& v) {
    // Nulls and values that already hold a date pass through unchanged; anything else is
    // converted, and a failed conversion is not caught here.
    if (v.isNull() || v.get<core::DateTime>()) return v;
    return v.toDateTime();
}

}  // namespace

AgentReportDecoding decodeAgentReport(const db::RowSet& cursor, const core::Variant& clientId,
                                      const std::string& clientName, bool showHolder) {
    AgentReportDecoding out;
    out.rows = std::make_unique<data::MemTable>();
    data::MemTable& ds = *out.rows;
    ds.setName("DS");
    using data::FieldType;
    // The values given to appendRecord below follow this order, so a field added, removed or moved
    // here needs the same change there.
    for (const data::FieldDef& def :
         std::initializer_list<data::FieldDef>{{"ID", FieldType::Float},
                                               {"Name", FieldType::String, 120},
                                               {"DATEOF", FieldType::DateTime},
                                               {"CARDGRAFNUM", FieldType::String, 40},
                                               {"POS_FULL_NAME", FieldType::String, 195},
                                               {"TERMINAL", FieldType::Float},
                                               {"POS_ADDRESS", FieldType::String, 100},
                                               {"ID_SERVICE", FieldType::Float},
                                               {"SERVICE_NAME", FieldType::String, 40},
                                               {"ID_CURRENCY", FieldType::Float},
                                               {"CURRENCY_NAME", FieldType::String, 40},
                                               {"OPERATION", FieldType::String, 100},
                                               {"AMOUNT", FieldType::Float},
                                               {"BEFORE_PRICE", FieldType::Float},
                                               {"BEFORE_SUMPRICE", FieldType::Float},
                                               {"AFTER_PRICE", FieldType::Float},
                                               {"AFTER_DISCOUNT", FieldType::Float},
                                               {"AFTER_SUMPRICE", FieldType::Float},
                                               {"CARD_OWNER", FieldType::String, 100},
                                               {"CONTRACTGUID", FieldType::String, 40},
                                               {"CONTRACTFULLSTR", FieldType::String, 255}})
        ds.addFieldDef(def);
    ds.open();
    // The map iterates by ascending key, which gives the result its order by service id.
    std::map<std::int64_t, ServiceTotal> totals;
    for (std::size_t r = 0; r < cursor.size(); ++r) {
        const double amount = numberOf(cursor, r, "AMOUNT");
        const double before = numberOf(cursor, r, "BEFORE_SUMPRICE");
        const double discount = numberOf(cursor, r, "AFTER_DISCOUNT");
        const double after = numberOf(cursor, r, "AFTER_SUMPRICE");
        const double service = numberOf(cursor, r, "ID_SERVICE");
        // The id becomes an integer key below, so a fraction would be cut off: 7.5 would be added
        // to service 7. A null id is 0 and passes; its row stays in the table but gets no total.
        if (service != std::floor(service))
            throw core::Error(core::ErrorCategory::Input,
                              "Расшифровка отчета агента: недопустимая услуга " +
                                  textOf(cursor.value(r, "ID_SERVICE")));
        const std::string serviceName = textOf(cursor.value(r, "SERVICE_NAME"));
        ds.appendRecord(
            {clientId,
             core::Variant(clientName),
             dateOf(cursor.value(r, "DATEOF")),
             core::Variant(textOf(cursor.value(r, "CARDGRAFNUM"))),
             core::Variant(textOf(cursor.value(r, "POS_FULL_NAME"))),
             terminalOf(cursor.value(r, "TERMINAL")),
             core::Variant(textOf(cursor.value(r, "POS_ADDRESS"))),
             core::Variant(service),
             core::Variant(serviceName),
             core::Variant(numberOf(cursor, r, "ID_CURRENCY")),
             core::Variant(textOf(cursor.value(r, "CURRENCY_NAME"))),
             core::Variant(textOf(cursor.value(r, "OPERATION"))),
             core::Variant(amount),
             core::Variant(numberOf(cursor, r, "BEFORE_PRICE")),
             core::Variant(before),
             core::Variant(numberOf(cursor, r, "AFTER_PRICE")),
             core::Variant(discount),
             core::Variant(after),
             core::Variant(showHolder ? textOf(cursor.value(r, "CARD_OWNER")) : std::string()),
             core::Variant(std::string()),
             core::Variant(std::string())});
        // The first row of a service creates its entry with zero sums; later rows add to it and
        // overwrite the name.
        ServiceTotal& t = totals[std::int64_t(service)];
        t.id = std::int64_t(service);
        t.name = serviceName;
        add(t.amount, tenThousandths(amount));
        add(t.beforeSum, tenThousandths(before));
        add(t.discount, tenThousandths(discount));
        add(t.afterSum, tenThousandths(after));
    }
    // The test is on the summed quantity: rows of 5 and -5 cancel out and drop the service even
    // when its money sums are not zero. The entries are moved from, so totals must not be read
    // afterwards.
    for (auto& [id, t] : totals)
        if (id != 0 && t.amount != 0) out.services.push_back(std::move(t));
    ds.first();
    return out;
}

std::string decodingSummaryBand(std::size_t services) {
    // One service gives "A22:R34", two give "A22:R36", three give "A22:R37".
    return "A22:R" + std::to_string(services < 2 ? 34 : 34 + services);
}

double totalValue(std::int64_t tenThousandths) {
    return double(tenThousandths) / 10000.0;
}

}  // namespace vatinvoice
