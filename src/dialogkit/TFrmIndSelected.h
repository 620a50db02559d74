#pragma once

#include "framework/RowMarks.h"

#include "dialogkit/TGIFFrm.h"

#include <functional>

namespace data {
class DataSet;
}

namespace dialogkit {

// The marking window: it marks, unmarks or inverts the mark field of every record of a dataset
// and shows itself only for large datasets (120 records or more) with the count on; once
// shown, it stays 800 ms after the work. A failure is shown as an error box and ends the run;
// marks already posted stay.
class TFrmIndSelected : public TGIFFrm {
public:
    static constexpr int kShowFrom = 120;
    static constexpr int kLingerMs = 800;

    // The caller's marking procedure; none: the window's own marking pass.
    using Work = std::function<void(data::DataSet&)>;

    TFrmIndSelected(data::DataSet& dataSet, int kind, Work work = {});

    void SetShowCount(bool on) { showCount_ = on; }
    void SetFieldName(const QString& name) { fieldName_ = name; }
    int processed() const { return counter_; }
    // Runs the work; true when it completed.
    bool run();

    // Whether the last run showed the window (for tests).
    static bool lastRunShown();

private:
    void OnStandartSelectMethod();
    void stepCallback();
    void showIfLarge(const QString& text);

    data::DataSet& dataSet_;
    int kind_;
    Work work_;
    QString fieldName_ = framework::kRCheckField;
    QString kindText_;
    bool showCount_ = false;
    int counter_ = 0;
};

// The text of a marking kind: mark all, unmark all, invert; empty for others.
QString markKindText(int kind);

// Marks every record under the wait window (RSelectEx): a missing field, an unknown kind or a
// refused post ends the sweep with an error box.
void RSelectEx(data::DataSet* dataSet, int kind, const QString& fieldName, bool showWait);

}  // namespace dialogkit
