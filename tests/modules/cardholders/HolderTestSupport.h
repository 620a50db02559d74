#pragma once

// What the card-holder modules' tests share (staff cards, operator cards, vehicle tags): the
// report window opened as the launcher opens it by the plain login OPERATOR, the fixtures'
// transactions and number formats, and what another session sees of the groups the window
// keeps. Each module's test keeps its own figures beside its fixture.

#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "core/DateTime.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "widgets/TScrollDateTime.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace holdertest {

using Window = framework::ReportWindow;
using Strings = std::vector<std::string>;
using Cells = std::vector<std::pair<const char*, const char*>>;

// A transaction of a fixture, made with the seed's client card 1 of client 1 at a point of sale
// of the own issuer's first branch, and the holder (operator card, tag) it is linked to: its sum
// is quantity times price, what was paid the sum less the discount.
struct Trn {
    int id;
    std::int64_t holder;
    const char* when;  // "2023-06-05 10:00:00.000"
    int pos, service, operation;
    double amount, price, discount = 0;
    int fixedPrice = 0;
};

class HolderTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    // Inserts the transactions, each linked to its holder by `link` (an INSERT with the binds
    // :T, the transaction, and :H, the holder).
    void addTransactions(std::span<const Trn> trns, const char* link) {
        for (const Trn& t : trns) {
            const double sum = t.amount * t.price, paid = sum - t.discount;
            session_.execute(
                "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
                "ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, "
                "BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
                "IS_FIXED_PRICE) VALUES (:ID, :D, :D, 1, 1, 1, 1, 1, :POS, :S, :O, 1, :A, :P, "
                ":SUM, :DISC, :AP, :PAID, :FIX)",
                {{"ID", t.id},
                 {"D", std::string(t.when)},
                 {"POS", t.pos},
                 {"S", t.service},
                 {"O", t.operation},
                 {"A", t.amount},
                 {"P", t.price},
                 {"SUM", sum},
                 {"DISC", t.discount},
                 {"AP", paid / t.amount},
                 {"PAID", paid},
                 {"FIX", t.fixedPrice}});
            session_.execute(link, {{"T", t.id}, {"H", t.holder}});
        }
    }
    // Quantities with three decimals, sums with two, prices with four: the formats tell.
    void setNumberDigits() {
        for (auto [name, digits] : {std::pair{"DIGITS_AFTER_POINT_AMOUNT", "3"},
                                    std::pair{"DIGITS_AFTER_POINT_COST", "2"},
                                    std::pair{"DIGITS_AFTER_POINT_CURRENCY", "4"}})
            session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N",
                             {{"V", digits}, {"N", name}});
    }
    // The fixture committed, every case works as the plain login OPERATOR.
    void commitAndSignIn() {
        session_.commit();
        signInAs("OPERATOR");
    }

    // The module's window over the period from `from` to `to`.
    Window* openWindow(const char* module, const char* service, const std::string& mode,
                       const core::DateTime& from, const core::DateTime& to) {
        Window* w = openReports(module, service, mode);
        if (!w) return nullptr;
        w->ScrollDateTime()->setBeginDate(from);
        w->ScrollDateTime()->setEndDate(to);
        return w;
    }
    static QTabWidget* tabs(Window* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    static void expectCells(const std::string& book, const char* sheet, const Cells& cells) {
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << sheet << "!" << address;
    }

    // What another session sees of the groups: per row of `groups` (its ID first), its other
    // columns and then the members `members` (:G, the group) lists, joined by "|", the members
    // by ",".
    Strings storedGroups(const char* groups, const char* members) {
        Strings out;
        const db::RowSet rows = other().fetch(groups);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::string line;
            for (std::size_t c = 1; c < rows.columns().size(); ++c) {
                const core::Variant& v = rows.row(r)[c];
                line += (v.isNull() ? std::string() : v.toString()) + "|";
            }
            const db::RowSet in = other().fetch(members, {{"G", rows.row(r)[0]}});
            for (std::size_t m = 0; m < in.size(); ++m)
                line += (m ? "," : "") + in.row(m)[0].toString();
            out.push_back(line);
        }
        return out;
    }
    // A session of its own: it sees only what was committed.
    db::Session& other() {
        if (!other_) {
            other_ = std::make_unique<db::Session>();
            other_->connect(as("ADMIN", schematest::kAdminPassword));
        }
        return *other_;
    }

private:
    std::unique_ptr<db::Session> other_;
};

}  // namespace holdertest
