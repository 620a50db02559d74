#include "GrantsmgrUi.h"

#include "framework/QueryDataSet.h"
#include "framework/TBaseForm.h"

#include "textbank/ComLanguages.h"

#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace grantsmgr {

namespace {

void applyTitles(data::DataSet& ds, const std::vector<Column>& columns) {
    for (int i = 0; i < ds.fieldCount(); ++i) {
        data::Field& f = ds.field(i);
        const textbank::NamedText* title = nullptr;
        for (const Column& c : columns)
            if (f.name() == c.field) title = c.title;
        f.setVisible(title != nullptr);
        if (title) f.setDisplayLabel(textbank::text(*title));
    }
}

}  // namespace

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString qs(const textbank::NamedText& text) {
    return qs(textbank::text(text));
}

bool hasRows(const data::DataSet& dataSet) {
    return dataSet.active() && !dataSet.isEmpty();
}

void setFilter(data::DataSet& dataSet, const std::string& filter) {
    dataSet.setFiltered(false);
    dataSet.setFilter(filter);
    dataSet.setFiltered(!filter.empty());
}

void openQuietly(data::DataSet& dataSet) {
    data::ControlsDisabled quiet(dataSet);
    dataSet.open();
}

void setOrder(framework::QueryDataSet& query, const char* fields) {
    query.query().setMacroKeyword("ORDER", "ORDER BY");
    query.query().setMacroIdentifier("FIELD", fields);
}

void titleColumns(data::DataSet& dataSet, std::initializer_list<Column> columns) {
    std::vector<Column> list(columns);
    auto previous = dataSet.events().afterOpen;
    dataSet.events().afterOpen = [list, previous](data::DataSet& ds) {
        applyTitles(ds, list);
        if (previous) previous(ds);
    };
    if (dataSet.active()) applyTitles(dataSet, list);
}

RadioGroup::RadioGroup(QWidget* parent, const char* name,
                       std::vector<const textbank::NamedText*> items, int chosen)
    : QGroupBox(parent), items_(std::move(items)), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QString("%1_%2").arg(name).arg(i));
        buttons_->addButton(b, int(i));
        layout->addWidget(b);
    }
    setIndex(chosen);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int) {
        if (onClick) onClick();
    });
}

int RadioGroup::index() const {
    return buttons_->checkedId();
}

void RadioGroup::setIndex(int index) {
    if (QAbstractButton* b = buttons_->button(index)) b->setChecked(true);
}

void RadioGroup::setTexts(const textbank::NamedText& title) {
    setTitle(QString::fromStdString(textbank::text(title)));
    for (std::size_t i = 0; i < items_.size(); ++i)
        buttons_->button(int(i))->setText(QString::fromStdString(textbank::text(*items_[i])));
}

std::unique_ptr<db::Package> schemaPackage(framework::TBaseForm& form, const char* package) {
    auto p =
        std::make_unique<db::Package>(form.GetSessionQuietly(), &form.components(),
                                      std::string("op") + package, std::string("XXX.") + package);
    if (!form.GetShemaQuietly().empty()) db::setShemaComponent(*p, form.GetShemaQuietly());
    return p;
}

QAction* operationAction(framework::TBaseForm& form, const char* name,
                         std::function<void()> handler) {
    auto* a = new QAction(&form);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, &form, [&form, name, handler = std::move(handler)] {
        form.runAction(form.objectName().toStdString() + "." + name, handler);
    });
    return a;
}

void captionActions(
    framework::TBaseForm& form,
    std::initializer_list<std::pair<QAction*, const textbank::NamedText*>> actions) {
    for (const auto& [a, caption] : actions) {
        a->setText(QString::fromStdString(textbank::text(*caption)));
        form.ExcludeFromTranslation(a);
    }
}

void paintPseudoMember(QTableView* grid, const char* idField) {
    auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
    if (!model) return;
    model->setCellColours([idField](const data::DataSet& ds, const data::Field&, int row) {
        data::DataSetModel::CellColours c;
        const data::Field* id = ds.findField(idField);
        if (id && ds.valueAt(row, id->index()).toInt64() == 0)
            c.background = QColor(0xC0, 0xDC, 0xC0);
        return c;
    });
}

void stretchGrids(QWidget* window) {
    for (QTableView* grid : window->findChildren<QTableView*>())
        grid->horizontalHeader()->setStretchLastSection(true);
}

QToolBar* actionBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : actions) {
        bar->addAction(a);
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(a->objectName() + "Btn");
    }
    return bar;
}

}  // namespace grantsmgr
