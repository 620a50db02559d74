/*
 * Builds a strip of check boxes that mirror 0/1 fields of a data row, plus the flag list of a
 * volume scale and a colour sample for legends. The constructor makes one box per flag in the same
 * order, so flags_ and boxes_ share an index on which show() and box() rely. Nothing here follows
 * the data set: after a move to another row the boxes stay as they were until show() is called
 * again.
 */
#include "FlagBoxes.h"

#include "framework/FormCommands.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QCheckBox>
#include <QLabel>

namespace rebateplans {

FlagBoxes::FlagBoxes(QWidget* parent, std::vector<Flag> flags)
    : flags_(std::move(flags)), layout_(new QHBoxLayout) {
    for (const Flag& flag : flags_) {
        auto* box = new QCheckBox(QString::fromUtf8(flag.caption), parent);
        box->setObjectName(flag.name);
        // Mouse and keyboard pass the box by while it stays enabled, so it is not drawn greyed.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        // Whatever reaches the box, what it shows stays the row's.
        QObject::connect(box, &QCheckBox::clicked, box,
                         [box](bool checked) { box->setChecked(!checked); });
        boxes_.push_back(box);
        layout_->addWidget(box);
    }
    layout_->addStretch(1);
}

void FlagBoxes::show(const data::DataSet* row) {
    const bool any = row && framework::hasRows(*row);
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        const data::Field* f = any ? row->findField(flags_[i].field) : nullptr;
        // A missing field, a null and a value such as 2 all leave the box unchecked.
        boxes_[i]->setChecked(f && !f->isNull() && f->asInteger() == 1);
    }
}

QCheckBox* FlagBoxes::box(const char* field) const {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (std::string_view(flags_[i].field) == field) return boxes_[i];
    return nullptr;
}

std::vector<FlagBoxes::Flag> scaleFlags() {
    return {{"WITH_DBASE", "cbWithDBase", "С учетом компенсации по БД"},
            {"WITH_DPOS", "cbWithDPos", "С учетом компенсации на ТО"},
            {"SUM_CLIENT", "cbSumClient", "Суммарно по клиентам тарифа"},
            {"DIVIDE_BY_SERVICE", "cbDivideByService", "Разделять по услугам"}};
}

QLabel* swatch(QWidget* parent, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setFixedSize(24, 14);
    // Without this the label would not paint its Window colour.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    return l;
}

}  // namespace rebateplans
