#pragma once

// What the issuer module's tests share: the window opened as the launcher opens it, with the
// dialog and picker libraries in reach, and its widgets found by their object names.

#include "IssuerCatalogue.h"
#include "IssuerFixture.h"
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace issuertest {

using Window = framework::ReportWindow;

class IssuerTest : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        ModuleTest::TearDown();
    }

    Window* openIssuers(const std::string& mode = {}) {
        return openReports("Issuerbook.so", issuerbook::kServiceGuid, mode);
    }
    template <class T>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QTableView* issuers(Window* w) { return child<QTableView>(w, "DBGrid1"); }
    static QTableView* groups(Window* w) { return child<QTableView>(w, "DBGrid3"); }
    static QTabWidget* lists(Window* w) { return child<QTabWidget>(w, "PageControl2"); }
    // The report list's entry of a catalogue row; -1 when it is not listed.
    static int entryOf(Window* w, int row) {
        for (int e = 0; e < w->ReportCount(); ++e)
            if (w->ReportObject(e) && w->GetReportPageIndex(e) == row) return e;
        return -1;
    }
};

}  // namespace issuertest
