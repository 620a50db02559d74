/*
 * Holds the shared building blocks of windows that put together their own commands, lists and tool
 * bars. Commands made here pass through the form's runAction under a name joined from the window
 * and the control, so a handler needs no wrapping of its own. The data helpers sort, open and test
 * datasets, and schemaPackage also serves currentEmployee when it looks up the signed-in user.
 * showModally stands apart: it blocks its caller in a nested event loop until the window is hidden
 * or destroyed.
 */
#include "framework/FormCommands.h"

#include "widgets/FlowLayout.h"

#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TBaseForm.h"

#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace framework {

namespace {

// The window's name is read when the command runs, not when it is created: a window named
// "Clients" and the action "acEdit" give "Clients.acEdit".
std::string operationName(const TBaseForm& form, const char* name) {
    return form.objectName().toStdString() + "." + name;
}

// A tool bar never narrower than all its buttons.
class FullToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QAction* operationAction(TBaseForm& form, const char* name, std::function<void()> handler) {
    auto* a = new QAction(&form);
    a->setObjectName(name);
    // The handler keeps the pointer `name`, not a copy of the text, so the caller must pass a
    // string that outlives the action, such as a literal. The form is the connection's context, so
    // the connection ends with the form.
    QObject::connect(a, &QAction::triggered, &form, [&form, name, handler = std::move(handler)] {
        form.runAction(operationName(form, name), handler);
    });
    return a;
}

QPushButton* operationButton(TBaseForm& form, QWidget* parent, const char* name,
                             std::function<void()> handler) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, &form, [&form, name, handler = std::move(handler)] {
        form.runAction(operationName(form, name), handler);
    });
    return b;
}

void captionActions(
    TBaseForm& form,
    std::initializer_list<std::pair<QAction*, const textbank::NamedText*>> actions) {
    for (const auto& [a, caption] : actions) {
        a->setText(textbank::qs(*caption));
        form.ExcludeFromTranslation(a);
    }
}

QToolBar* actionBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions) {
    return actionBar(parent, name, std::vector<QAction*>(actions));
}

QToolBar* actionBar(QWidget* parent, const char* name, const std::vector<QAction*>& actions) {
    auto* bar = new FullToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : actions) {
        bar->addAction(a);
        // The button is made by the tool bar when the action is added, so it can be named only
        // afterwards: "acEdit" gives "acEditBtn".
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(a->objectName() + "Btn");
    }
    return bar;
}

QWidget* wrappingActionBar(QWidget* parent, const char* name,
                           std::initializer_list<QAction*> actions) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* flow = new widgets::FlowLayout;
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(0);
    row->setLayout(flow);
    for (QAction* a : actions)
        flow->addWidget(actionBar(row, (a->objectName() + "Bar").toUtf8().constData(), {a}));
    return row;
}

QToolBar* navigatorBar(TBaseForm& form, QWidget* parent, const char* name, data::DataSet& dataSet) {
    const struct {
        const char* step;
        const char* sign;
        const textbank::NamedText* hint;
        void (data::DataSet::*move)();
    } steps[] = {{"First", "|◀", &textbank::rstr_to_FirstRec, &data::DataSet::first},
                 {"Prior", "◀", &textbank::rstr_to_PriorRec, &data::DataSet::prior},
                 {"Next", "▶", &textbank::rstr_to_NextRec, &data::DataSet::next},
                 {"Last", "▶|", &textbank::rstr_to_LastRec, &data::DataSet::last}};
    std::vector<QAction*> actions;
    for (const auto& s : steps) {
        // Unlike operationAction, the name is put together here, so the handler below keeps its
        // own std::string; a bare pointer into this local would dangle after the loop pass.
        const std::string actionName = std::string(name) + s.step;
        auto* a = new QAction(&form);
        a->setObjectName(QString::fromStdString(actionName));
        a->setText(QString::fromUtf8(s.sign));
        a->setToolTip(textbank::qs(*s.hint));
        form.ExcludeFromTranslation(a);
        QObject::connect(a, &QAction::triggered, &form,
                         [&form, &dataSet, actionName, move = s.move] {
                             form.runAction(operationName(form, actionName.c_str()), [&] {
                                 // The dataset may be closed when the button is pressed; the step
                                 // then does nothing. The dataset is held by reference and must
                                 // outlive the bar's actions.
                                 if (dataSet.active()) (dataSet.*move)();
                             });
                         });
        actions.push_back(a);
    }
    QToolBar* bar = actionBar(parent, name, actions);
    // The bar's buttons are named after the bar and the step.
    for (QAction* a : actions)
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(a->objectName());
    return bar;
}

SelectRadioFilter* radioGroup(TBaseForm& form, QWidget* parent, const char* name,
                              const textbank::NamedText& title,
                              std::vector<const textbank::NamedText*> items, int chosen,
                              std::function<void()> onChoose) {
    auto* group = new SelectRadioFilter(parent, &title, std::move(items), {}, {}, false);
    group->setObjectName(name);
    group->check(chosen);
    // The initial check comes before onChoose is set, so building the group cannot run the
    // window's handler. Without a handler the group is returned as it is, since calling an empty
    // std::function would throw.
    if (!onChoose) return group;
    group->onChoose = [&form, name, onChoose = std::move(onChoose)](int) {
        form.runAction(operationName(form, name) + "Click", onChoose);
    };
    return group;
}

void setOrder(QueryDataSet& query, const std::string& fields) {
    query.query().setMacroKeyword("ORDER", "ORDER BY");
    query.query().setMacroIdentifier("FIELD", fields);
}

void openQuietly(data::DataSet& dataSet) {
    // The guard lives until the function is left, also by an exception from open, so the hold ends
    // with this call.
    data::ControlsDisabled quiet(dataSet);
    dataSet.open();
}

bool hasRows(const data::DataSet& dataSet) {
    return dataSet.active() && !dataSet.isEmpty();
}

// "PARAM_PACK" gives the component name "opPARAM_PACK" and the package name "XXX.PARAM_PACK"; the
// schema is applied only when the form has one. The caller owns the package.
std::unique_ptr<db::Package> schemaPackage(TBaseForm& form, const char* package) {
    auto p =
        std::make_unique<db::Package>(form.GetSessionQuietly(), &form.components(),
                                      std::string("op") + package, std::string("XXX.") + package);
    if (!form.GetShemaQuietly().empty()) db::setShemaComponent(*p, form.GetShemaQuietly());
    return p;
}

std::unique_ptr<core::TDBItem> currentEmployee(TBaseForm& form) {
    db::Session* session = form.GetSessionQuietly();
    if (!session) return nullptr;
    // The temporary package lasts until the end of this statement, long enough to read the
    // variable, whose value is then bound into the query below.
    const core::Variant user = schemaPackage(form, "PARAM_PACK")->variable("USER_ID");
    const db::RowSet rows =
        session->fetch("SELECT ID_CHELOVEKA, F_I_O, OPISANIE_DOLJNOSTI FROM " + form.GetShema() +
                           ".V_EMPLOYE WHERE ID_CHELOVEKA = :USER_ID",
                       {{"USER_ID", user}});
    if (rows.empty()) return nullptr;
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(rows.value(0, "ID_CHELOVEKA").toDouble()),
                           rows.value(0, "F_I_O"), rows.value(0, "OPISANIE_DOLJNOSTI")});
}

void stretchGrids(QWidget* window) {
    // findChildren searches all levels below the window, but finds only grids that exist already,
    // so call this after the lists are built.
    for (QTableView* grid : window->findChildren<QTableView*>())
        grid->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// Ends a modal showing when its window is hidden (closed windows are hidden first).
class ModalEnd : public QObject {
public:
    explicit ModalEnd(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        // Returning false lets the window handle the event as usual; the filter only watches.
        return false;
    }

private:
    QEventLoop& loop_;
};

}  // namespace

// The loop is declared before the filter that refers to it, so it is destroyed after it. The guard
// becomes null if the window is deleted while the loop runs.
void showModally(QWidget& window) {
    QEventLoop loop;
    ModalEnd end(loop);
    QPointer<QWidget> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.installEventFilter(&end);
    // A window deleted while shown must end the loop too, or the caller would never get control
    // back.
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    // If the window was hidden again during show, the quit came before the loop started and would
    // have no effect; exec would then wait for a hide that has already happened.
    if (window.isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&end);
}

}  // namespace framework
