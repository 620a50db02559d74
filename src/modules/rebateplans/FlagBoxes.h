#pragma once

// Check boxes that show the 0/1 fields of a row read-only: a click or a key changes nothing, so
// a user without the change right sees them as well as one with it.
#include <QHBoxLayout>

#include <vector>

class QCheckBox;
class QColor;
class QLabel;
class QWidget;

namespace data {
class DataSet;
}

namespace rebateplans {

class FlagBoxes {
public:
    struct Flag {
        const char* field;
        const char* name;     // the box's object name
        const char* caption;  // the system's own text
    };
    // The boxes are children of `parent`, side by side in layout().
    FlagBoxes(QWidget* parent, std::vector<Flag> flags);

    QHBoxLayout* layout() const { return layout_; }
    // Each box checked when its field is 1 in the current row; none without a row.
    void show(const data::DataSet* row);
    QCheckBox* box(const char* field) const;

private:
    std::vector<Flag> flags_;
    std::vector<QCheckBox*> boxes_;
    QHBoxLayout* layout_;
};

// The four flags of a volume scale: "С учетом компенсации по БД", "С учетом компенсации на ТО",
// "Суммарно по клиентам тарифа", "Разделять по услугам".
std::vector<FlagBoxes::Flag> scaleFlags();

// A legend's colour sample: a small box filled with `colour`.
QLabel* swatch(QWidget* parent, const QColor& colour);

}  // namespace rebateplans
