// The window's rules on their own: the filter texts of the buyer lists, the meaning of a typed
// number, the sales book's type list and the invoice kept current after a deletion.

#include "BuyerFilters.h"
#include "NumberEntry.h"
#include "SaleBookRules.h"

#include <gtest/gtest.h>

namespace {

using vatinvoice::NumberEntry;

TEST(BuyerFilters, InWorkBoxesAndFirmTypesMakeTheListFilter) {
    const struct {
        bool inWork, outOfWork;
        std::array<bool, 3> types;
        bool firms;
        const char* filter;
    } cases[] = {
        {true, true, {true, true, true}, false, ""},
        {true, false, {true, true, true}, false, "IN_WORK=1"},
        {false, true, {true, true, true}, false, "IN_WORK=0"},
        {false, false, {true, true, true}, false, "IN_WORK=2"},
        {true, true, {true, false, true}, true, "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2))"},
        {true, false, {false, true, false}, true, "IN_WORK=1 AND ( (CLIENTTYPE = 1))"},
        {true, false, {false, false, false}, true, "IN_WORK=1 AND (CLIENTTYPE = 123)"},
        {true, true, {false, false, false}, true, "(CLIENTTYPE = 123)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::string types = c.firms ? vatinvoice::clientTypeClause(c.types) : std::string();
        EXPECT_EQ(vatinvoice::buyerFilter(vatinvoice::inWorkFilter(c.inWork, c.outOfWork), types),
                  c.filter);
    }
}

TEST(BuyerFilters, TheGroupListGivesOnlyWholeGroupIds) {
    const struct {
        const char* list;
        std::vector<int> ids;
    } cases[] = {
        {"1, 2,0", {1, 2, 0}},
        {"", {}},
        {" 7 ", {7}},
        // Nothing but ids ever reaches the transaction routines.
        {"1;2, 3) OR 1=1, -4, 5x, ,6", {6}},
    };
    for (const auto& c : cases) EXPECT_EQ(vatinvoice::posGroupIds(c.list), c.ids) << c.list;
}

TEST(NumberEntry, ATypedNumberIsKeptWrittenOrRefused) {
    using Kind = NumberEntry::Kind;
    const struct {
        const char* prefix;
        const char* text;
        const char* suffix;
        Kind kind;
        std::int64_t number;
    } cases[] = {
        {"", "15", "", Kind::Write, 15},
        {"", "12/1", "", Kind::Typed, 0},
        {"", "7-A", "", Kind::Typed, 0},
        {"", "7_1", "", Kind::Typed, 0},
        {"", "7\\1", "", Kind::Typed, 0},
        {"", "0", "", Kind::NotPositive, 0},
        {"", "-5", "", Kind::NotPositive, -5},
        {"", "12a", "", Kind::NotANumber, 0},
        {"", "", "", Kind::NotANumber, 0},
        {"", "99999999999", "", Kind::NotANumber, 0},  // beyond the 32 bits of a number
        // 2 + 17 + 2 characters: one too many.
        {"AB", "12345678901234567", "CD", Kind::TooLong, 0},
        {"AB", "123456789", "CD", Kind::Write, 123456789},
        // Characters count, not bytes: 9 + 9 + 1 characters in 28 bytes.
        {"ПРЕФИКСАБ", "123456789", "Я", Kind::Write, 123456789},
        {"ПРЕФИКСАБ", "1234567890/1", "Я", Kind::TooLong, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.text + "|" + c.suffix);
        const NumberEntry entry = vatinvoice::readNumberEntry(c.prefix, c.text, c.suffix);
        EXPECT_EQ(entry.kind, c.kind);
        if (c.kind == Kind::Write || c.kind == Kind::NotPositive) {
            EXPECT_EQ(entry.number, c.number);
        }
    }
}

TEST(SaleBookRules, TheTypeListIsNeverEmpty) {
    const struct {
        std::array<bool, 6> ticked;
        const char* list;
    } cases[] = {
        {{true, true, true, false, false, false}, "(0,1,2,-1)"},
        {{false, true, false, false, false, true}, "(1,5,-1)"},
        {{false, false, false, false, false, false}, "(-1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(vatinvoice::invoiceTypeList(c.ticked), c.list);
}

TEST(SaleBookRules, TheNeighbourOfTheDeletedInvoiceStaysCurrent) {
    const struct {
        std::vector<bool> marked;
        int current;
        int kept;
    } cases[] = {
        {{false, false, false}, 1, 0},  // unmarked: the previous one
        {{false, false, false}, 0, 1},  // the first: the next one
        {{false}, 0, -1},               // the only one: none
        {{false, true, true}, 2, 0},    // marked: the first unmarked walking back
        {{false, true, false}, 2, 2},   // the current itself when it is not marked
        {{true, true, false}, 1, -1},   // none unmarked above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(vatinvoice::rowKeptAfterDeletion(c.marked, c.current), c.kept);
    }
}

}  // namespace
