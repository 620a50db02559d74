#pragma once

// A report window's dispatch seen through the kit's recording factory: while a RecordedReports
// lives, each report a ticked entry makes is taken by its class name in place of being prepared
// and shown.
//
//   RecordedReports recorded(rowOfGuid);
//   EXPECT_EQ(recorded.run(*window, [](int row) { return row == 3; }),
//             (std::map<int, std::string>{{3, "TEXLSomeReportDM"}}));

#include "ModalReader.h"

#include "framework/TDecoratedMainBaseForm_1.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace moduletest {

class RecordedReports {
public:
    using Window = framework::TDecoratedMainBaseForm_1;
    // The catalogue row of a report GUID (-1 for none).
    using RowOfGuid = std::function<int(const std::string& guid)>;

    explicit RecordedReports(RowOfGuid rowOfGuid) : rowOfGuid_(std::move(rowOfGuid)) {
        Window::setReportRecorder(
            [this](const framework::TRepCaptionItem& item, const std::string& reportClass) {
                made_.push_back({rowOfGuid_(item.RGuid), reportClass});
            });
    }
    ~RecordedReports() { Window::setReportRecorder({}); }
    RecordedReports(const RecordedReports&) = delete;
    RecordedReports& operator=(const RecordedReports&) = delete;

    // Ticks the listed entries whose catalogue row `tick` takes, untick the others, and runs
    // them as the run button does; the classes made, by row (empty: the entry made none). A row
    // made twice is a failure. The result window, which lists every entry as not created, is
    // closed.
    std::map<int, std::string> run(Window& window, const std::function<bool(int row)>& tick) {
        made_.clear();
        for (int i = 0; i < window.ReportCount(); ++i)
            window.SetReportChecked(i, tick(rowOfGuid_(window.ReportObject(i)->Guid)));
        window.ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        // Each run far after the last one, so that none is taken for a double click.
        static std::int64_t clock = std::int64_t(1) << 54;
        Window::setClock([] { return clock += 5000; });
        {
            ModalReader results;
            QTest::mouseClick(window.RepBtn(), Qt::LeftButton);
        }
        Window::setClock({});
        std::map<int, std::string> byRow;
        for (const auto& [row, reportClass] : made_) {
            EXPECT_FALSE(byRow.count(row)) << "row " << row << " made twice";
            byRow[row] = reportClass;
        }
        return byRow;
    }

private:
    RowOfGuid rowOfGuid_;
    std::vector<std::pair<int, std::string>> made_;
};

}  // namespace moduletest
