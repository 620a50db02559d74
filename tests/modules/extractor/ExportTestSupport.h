#pragma once

// What the export tests share: a month of known transactions (March 2031, outside the seed's
// months), the export window opened as a login holding only its own rights, and runs in the save
// mode into a folder of the test whose files are read back by dbfread.
//
// The fixture's transactions (card 7000000001 of Фирма 1, INN 7700000001):
//   T1 2031-03-05 10:00  АЗС №1 (1, 1, 1)  АИ-92 (2)   10.126 л at 1.00  = 10.13,  POS price 1.10
//   T2 2031-03-06 11:00  АЗС №4 (1, 2, 4)  АИ-92 (2)   20.000 л at 50.00 = 1000.00
//   (discount 10.00),
//                                                                         POS price 51.00
//   T3 2031-03-07 12:00  АЗС №2 (1, 1, 2)  Товары (9)   1.000   at 100.00 = 100.00, POS price
//   100.00
// Branch 2 is not the installation's branch (1): T2 is the month's one inter-branch service.

#include "Catalogue.h"
#include "DbfRead.h"
#include "ExtractorTexts.h"
#include "ModalReader.h"
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "db/Session.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace extractortest {

using Window = framework::ReportWindow;
namespace fs = std::filesystem;

inline const core::DateTime kMarchFrom = core::DateTime::fromDateTime(2031, 3, 1, 0, 0, 0, 0);
inline const core::DateTime kMarchTo = core::DateTime::fromDateTime(2031, 3, 31, 23, 59, 59, 0);

class ExportTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
        const char* insert =
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
            "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, AFTER_PRICE, "
            "AFTER_SUMPRICE, DISCONT, PRICETO) VALUES (:ID, :D, :D, 1, 1, 1, 1, :F, :P, :S, 1, 1, "
            ":A, :PR, :SUM, :DISC, :PTO)";
        struct T {
            int id, day, hour, branch, pos, service;
            double amount, price, sum, discount, posPrice;
        };
        const T rows[] = {{990001, 5, 10, 1, 1, 2, 10.126, 1.0, 10.13, 0, 1.1},
                          {990002, 6, 11, 2, 4, 2, 20.0, 50.0, 1000.0, 10.0, 51.0},
                          {990003, 7, 12, 1, 2, 9, 1.0, 100.0, 100.0, 0, 100.0}};
        for (const T& t : rows)
            session_.execute(insert,
                             {{"ID", t.id},
                              {"D", core::DateTime::fromDateTime(2031, 3, t.day, t.hour, 0, 0, 0)},
                              {"F", t.branch},
                              {"P", t.pos},
                              {"S", t.service},
                              {"A", t.amount},
                              {"PR", t.price},
                              {"SUM", t.sum},
                              {"DISC", t.discount},
                              {"PTO", t.posPrice}});
        session_.commit();
        out_ = server_ / "export";
        fs::create_directories(out_);
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    Window* openExport() {
        signInAs("OPERATOR");
        return openReports("Extractor.so", extractor::kServiceGuid);
    }
    // The report list's entry of a catalogue row; -1 when it is not listed.
    static int entryOf(Window* w, int row) {
        for (int e = 0; e < w->ReportCount(); ++e)
            if (w->ReportObject(e) && w->GetReportPageIndex(e) == row) return e;
        return -1;
    }
    // Runs the rows ticked alone, in the save mode into out_, for the period; the result
    // window's text.
    std::string run(Window* w, const std::vector<int>& rows, core::DateTime from = kMarchFrom,
                    core::DateTime to = kMarchTo) {
        widgets::TSettingsFrame& frame = *w->ReportSettings1()->frame();
        frame.setRepMode(widgets::TRepMode::rmdSave);
        frame.setFldrSavingRep(QString::fromStdString(out_.string()));
        w->ScrollDateTime()->setBeginDate(from);
        w->ScrollDateTime()->setEndDate(to);
        for (int e = 0; e < w->ReportCount(); ++e) w->SetReportChecked(e, false);
        for (int row : rows) w->SetReportChecked(entryOf(w, row), true);
        ModalReader results;
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        std::string text;
        for (const std::string& t : results.texts) text += t;
        return text;
    }
    std::string file(const std::string& name) const { return (out_ / name).string(); }

    fs::path out_;
};

}  // namespace extractortest
