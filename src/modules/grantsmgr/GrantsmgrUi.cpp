/*
 * Helpers for building the rights windows: text conversion, dataset opening and sorting, and the
 * making of radio groups, actions and tool bars. What a person triggers goes through the form's
 * runAction under a name made of the form's object name and the control's name, so the form should
 * have its object name by then.
 */
#include "GrantsmgrUi.h"

#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TBaseForm.h"

#include "textbank/ComLanguages.h"

#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace grantsmgr {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString qs(const textbank::NamedText& text) {
    return qs(textbank::text(text));
}

bool hasRows(const data::DataSet& dataSet) {
    return dataSet.active() && !dataSet.isEmpty();
}

void openQuietly(data::DataSet& dataSet) {
    // The guard releases the grids when it leaves scope, also if open() throws.
    data::ControlsDisabled quiet(dataSet);
    dataSet.open();
}

void setOrder(framework::QueryDataSet& query, const char* fields) {
    query.query().setMacroKeyword("ORDER", "ORDER BY");
    query.query().setMacroIdentifier("FIELD", fields);
}

framework::SelectRadioFilter* radioGroup(framework::TBaseForm& form, QWidget* parent,
                                         const char* name, const textbank::NamedText& title,
                                         std::vector<const textbank::NamedText*> items, int chosen,
                                         std::function<void()> onChoose) {
    auto* group = new framework::SelectRadioFilter(parent, &title, std::move(items), {}, {}, false);
    group->setObjectName(name);
    group->check(chosen);
    // `name` is captured as a bare pointer and read at each click, so it must outlive the group; a
    // string literal does. A group "rgrFilter" runs as "<form>.rgrFilterClick".
    group->onChoose = [&form, name, onChoose = std::move(onChoose)](int) {
        form.runAction(form.objectName().toStdString() + "." + name + "Click", onChoose);
    };
    return group;
}

std::unique_ptr<db::Package> schemaPackage(framework::TBaseForm& form, const char* package) {
    auto p =
        std::make_unique<db::Package>(form.GetSessionQuietly(), &form.components(),
                                      std::string("op") + package, std::string("XXX.") + package);
    // Without a schema the package keeps the "XXX." name it was made with.
    if (!form.GetShemaQuietly().empty()) db::setShemaComponent(*p, form.GetShemaQuietly());
    return p;
}

QAction* operationAction(framework::TBaseForm& form, const char* name,
                         std::function<void()> handler) {
    auto* a = new QAction(&form);
    a->setObjectName(name);
    // The form is the connection's context, so Qt drops the handler when the form is destroyed.
    // `name` must be a lasting string here too.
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
    // The colour is worked out per cell from the row's own ID, so the whole row is painted; a
    // dataset without `idField` gets no colour. `idField` is kept as a pointer and must outlive
    // the model.
    model->setCellColours([idField](const data::DataSet& ds, const data::Field&, int row) {
        data::DataSetModel::CellColours c;
        const data::Field* id = ds.findField(idField);
        if (id && ds.valueAt(row, id->index()).toInt64() == 0)
            c.background = QColor(0xC0, 0xDC, 0xC0);
        return c;
    });
}

void stretchGrids(QWidget* window) {
    // Finds only the grids that exist at the time of the call, so it belongs after they are built.
    for (QTableView* grid : window->findChildren<QTableView*>())
        grid->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// A tool bar never narrower than all its buttons: the window it stands in keeps room for every
// command, so none hides behind the overflow button.
class FullToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QToolBar* actionBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions) {
    auto* bar = new FullToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : actions) {
        bar->addAction(a);
        // The tool bar makes the button itself; action "acInsClient" gets the button
        // "acInsClientBtn".
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(a->objectName() + "Btn");
    }
    return bar;
}

}  // namespace grantsmgr
