// The invoice core's routines on both servers: the rounding of amounts, the invoice form in
// force at a date, whether an invoice number is free in its year, the invoice settings.

#include "StandInFixture.h"

#include "db/Package.h"
#include "db/StoredProc.h"

namespace schematest {
namespace {


}  // namespace

TEST_F(StandInTest, AmountsRoundHalfAwayFromZeroAsWritten) {
    // The procedure gets its values by position, the amount first and the digits second, and its
    // answer is read back by name from the RESULT parameter.
    db::StoredProc round(&session_, nullptr, "ospRound");
    round.setProcName(std::string(kSchema) + ".D_ROUND");
    struct Case {
        // All three cells are variants so that one table can hold nulls too. The binary double
        // nearest to 1.005 lies just below it, so rounding the stored bits would give 1.00; the
        // expected 1.01 holds the routine to the decimal digits as written. Negative digits round
        // to the left of the point (1250 at -2 gives 1300), null digits mean whole units (7.77
        // gives 8), and a null amount stays null.
        core::Variant value, digits, rounded;
    } cases[] = {
        {1.005, 2, 1.01},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {0.125, 2, 0.13},
        {1234.5, 0, 1235.0},
        {1250.0, -2, 1300.0},
        {7.77, core::Variant(), 8.0},
        {core::Variant(), 2, core::Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString() + " " + c.digits.toString());
        round.setValues({c.value, c.digits});
        round.execute();
        const core::Variant result = round.param("RESULT").value;
        ASSERT_EQ(result.isNull(), c.rounded.isNull());
        if (!c.rounded.isNull()) {
            EXPECT_DOUBLE_EQ(result.toDouble(), c.rounded.toDouble());
        }
    }
}

TEST_F(StandInTest, TheInvoiceFormInForceFollowsTheDate) {
    db::Package bgl = package(session_, "BGLPACK");
    // The first change falls exactly between 23:59:59 on 31 March 2012 (form 0) and midnight on 1
    // April (form 1). The second is pinned only loosely: form 1 still holds on 30 September 2017
    // and form 2 on 31 March 2024.
    struct Case {
        core::DateTime date;
        std::int64_t form;
    } cases[] = {
        {core::DateTime::fromDate(1999, 12, 31), 0},
        {core::DateTime::fromDateTime(2012, 3, 31, 23, 59, 59), 0},
        {core::DateTime::fromDate(2012, 4, 1), 1},
        {core::DateTime::fromDate(2017, 9, 30), 1},
        {core::DateTime::fromDate(2024, 3, 31), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bgl.execFunc("GET_FACTURA_FORM_ON_DATE", {c.date}).toInt64(), c.form)
            << c.date.serial();
    // A missing date is an error, not a silent choice of some form.
    EXPECT_THROW(bgl.execFunc("GET_FACTURA_FORM_ON_DATE", {core::Variant()}), db::DatabaseError);
}

TEST_F(StandInTest, AnInvoiceNumberIsFreeOncePerYear) {
    db::Package bgl = package(session_, "BGLPACK");
    // The year is taken from the date: 999 is used in 2023 yet free in 2024, and 1000 is used up
    // to the last second of 2024 yet free on 31 December 2023.
    struct Case {
        std::int64_t number;
        core::DateTime date;
        std::int64_t unique;
    } cases[] = {
        {999, core::DateTime::fromDate(2023, 1, 1), 0},
        {999, core::DateTime::fromDate(2024, 1, 1), 1},
        {1000, core::DateTime::fromDateTime(2024, 12, 31, 23, 59, 59), 0},
        {1000, core::DateTime::fromDate(2023, 12, 31), 1},
        {1001, core::DateTime::fromDate(2024, 2, 1), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bgl.execFunc("IS_SF_NUMBER_UNIQUE", {c.number, c.date}).toInt64(), c.unique)
            << c.number << " " << c.date.serial();
}

TEST_F(StandInTest, TheInvoiceSettingsComeAsOneRow) {
    db::Package param = package(session_, "PARAM_PACK");
    const db::RowSet config = param.execCursor("GET_CONFIG");
    // The size is asserted because the loop reads row 0. Each column is then compared as text with
    // the package variable of the same name, so the cursor and the variables must agree.
    ASSERT_EQ(config.rows().size(), 1u);
    for (const char* name :
         {"USE_ADDITIONAL_SIGNATORIES", "SEPARATE_INVOICE", "SEPARATE_GOODS_SRV",
          "INCLUDE_NOT_BY_CONTRACT", "IGNORE_EMPTY_HIS_CONTRACTS", "MB_JOBTITLE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(config.value(0, name).toString(), param.variable(name).toString());
    }
}

}  // namespace schematest
