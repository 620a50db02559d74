/*
 * Gives data grids a search box that opens on Alt+character and looks for the text as it is typed.
 * TQSearch filters its grid's events, shows a panel in the owner window and sends each text change
 * through OnFind and RunFind to a handler or to Search, which moves the data set. Finishing hides
 * the panel and hands the focus back to the grid. TFrmQSearch creates one TQSearch per data grid
 * when the window is first shown and passes its settings on to them. Exceptions from searching are
 * reported at the event handlers instead of passing into Qt's event loop.
 */
#include "widgets/TQSearch.h"

#include "widgets/ControlFunctions.h"
#include "widgets/QMVComFunctions.h"
#include "widgets/TranslatorRegistry.h"

#include "data/DataSetModel.h"
#include "data/Field.h"

#include "core/Error.h"
#include "core/MessageService.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace widgets {
namespace {

// Ctrl or Meta held together with Alt rules the key out, so such combinations keep their usual
// meaning.
bool altCharacter(const QKeyEvent* key) {
    const auto mods = key->modifiers();
    return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
           key->text().size() == 1 && key->text().front().isPrint();
}

// Null both for no grid and for a grid showing some other kind of model.
data::DataSetModel* dataModel(const QAbstractItemView* grid) {
    return grid ? dynamic_cast<data::DataSetModel*>(grid->model()) : nullptr;
}

void informationBox(const QString& text) {
    core::MessageService::current()->showMessage(
        {text.toStdString(), {}, core::MessageIcon::Information});
}

}  // namespace

// Event handlers wrap their work in this because Qt does not support exceptions thrown through its
// event delivery. A user break ends the action without a message.
void reportExceptions(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::Error& e) {
        if (!core::isUserBreak(e)) core::showMessage(e.userMessage(), {}, core::MessageKind::Error);
    } catch (const std::exception& e) {
        core::showMessage(e.what(), {}, core::MessageKind::Error);
    }
}

bool isQuickSearchChar(QChar c) {
    const char16_t u = c.unicode();
    // The ranges are contiguous blocks of code points, so "0" to "Z" also takes in ":" to "@",
    // while "[" to "_" fall between two ranges and are refused. The letters U+0401 and U+0451 lie
    // outside the main Cyrillic block and are tested separately.
    return (u >= u'0' && u <= u'Z') || (u >= u'`' && u <= u'z') ||
           (u >= u'\u0410' && u <= u'\u044F') || u == u'\u0401' || u == u'\u0451';
}

TSearchEdit::TSearchEdit(QWidget* parent) : QLineEdit(parent) {
    // textChanged also fires for setText and clear, so changes made by code reach onFind as well
    // as typed ones.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (onFind) onFind(text);
    });
}

bool TSearchEdit::event(QEvent* event) {
    // Alt+character types into the box instead of firing a mnemonic of the window.
    if (event->type() == QEvent::ShortcutOverride && altCharacter(static_cast<QKeyEvent*>(event))) {
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then inserts.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TSearchEdit::keyPressEvent(QKeyEvent* event) {
    if (altCharacter(event)) {
        insert(event->text());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        // Finished here; the window's default or cancel button does not hear the key.
        if (onFinish) onFinish();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TSearchEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (onFinish) onFinish();
}

TQSearch::TQSearch(QWidget* owner) : QObject(owner), QMVSourcesClient(this), owner_(owner) {
    setObjectName(QStringLiteral("QSearch"));
    // Without an owner the object still exists, but SetShowPanel returns at once and no panel is
    // created.
    if (!owner)
        core::showMessage(objectName().toStdString() +
                              "(TQSearch) : \"nil\" Owner is not InheritsFrom TWinControl",
                          {}, core::MessageKind::Error);
}

TQSearch::~TQSearch() {
    if (grid_) grid_->removeEventFilter(this);
    // The panel is a child of the owner window, not of this object, so it would otherwise outlive
    // the search.
    delete panel_;
}

void TQSearch::setGrid(QAbstractItemView* grid) {
    // The filter comes off the old grid first, or its keys would still be delivered here.
    if (grid_) grid_->removeEventFilter(this);
    grid_ = grid;
    if (grid_) grid_->installEventFilter(this);
}

bool TQSearch::claims(const QKeyEvent* key) const {
    return searchEnabled_ && altCharacter(key) && isQuickSearchChar(key->text().front());
}

bool TQSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        if (!claims(static_cast<QKeyEvent*>(event))) return false;
        event->accept();  // the key comes back as a key press instead of a mnemonic
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A bare Alt press on the grid stops here, whether or not searching is enabled.
    if (key->key() == Qt::Key_Alt) return true;
    if (!claims(key)) return false;
    reportExceptions([&] {
        // The panel must be shown first: this creates the box, and OnFind ignores text while the
        // panel is hidden. Setting the text then starts the search for the first character, and
        // end(false) leaves the caret behind it with nothing selected, so the next character is
        // appended.
        SetShowPanel(true);
        if (!box_) return;
        box_->setText(key->text());
        box_->end(false);
        core::beep();
    });
    return true;
}

void TQSearch::UpdateSource(TQMVSources* sources) {
    // Before the first showing there is no label; SetShowPanel reads the text itself when it
    // creates one.
    if (label_) {
        label_->setText(GetTextOfID(sources, 136));
        label_->adjustSize();
    }
}

bool TQSearch::panelVisible() const { return panel_ && panel_->isVisible(); }

void TQSearch::SetShowPanel(bool show) {
    if (!owner_) return;
    if (!panel_) {
        panel_ = new QFrame(owner_);
        panel_->setObjectName(QStringLiteral("QSearchPanel"));
        TranslatorRegistry::setCoversChildren(panel_);
        panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel_->setAutoFillBackground(true);
        label_ = new QLabel(GetTextOfID(GetSources(), 136), panel_);
        label_->adjustSize();
        label_->move(6, 0);
        box_ = new TSearchEdit(panel_);
        box_->setObjectName(QStringLiteral("SearchEdit"));
        // QRect::right() is left + width - 1, hence the + 1. A label 50 wide at x 6 has right()
        // 55, so the box starts at 60, leaving a gap of 4.
        box_->move(label_->geometry().right() + 1 + 4, 6);
        panel_->resize(box_->geometry().right() + 1 + 6, box_->height() + 12);
        // The label can be centred only now, as the panel's height comes from the box: a box 22
        // high gives a panel of 34, and a label 15 high goes to y 10.
        label_->move(6, (panel_->height() - label_->height() + 1) / 2);
        box_->onFind = [this](const QString& text) { reportExceptions([&] { OnFind(text); }); };
        box_->onFinish = [this] { reportExceptions([&] { OnEditExit(); }); };
    }
    // Placed anew on each call, since the grid or window may have moved or changed size.
    if (grid_) {
        const QRect client = grid_->contentsRect();
        const QPoint origin = grid_->mapTo(owner_, client.topLeft());
        // Just under the grid's rows, but never outside the window.
        const int top = std::min(origin.y() + client.height(), owner_->height() - panel_->height());
        panel_->move(origin.x(), std::max(0, top));
    }
    if (show) {
        panel_->show();
        panel_->raise();
        box_->setFocus();
    } else {
        // Hidden before the box is cleared, so the textChanged from clear() finds no visible panel
        // and starts no search.
        panel_->hide();
        box_->clear();
    }
}

// Throws rather than returning null, so callers can use the result directly; the message tells a
// missing model from a missing data set.
data::DataSet& TQSearch::GetDS() const {
    data::DataSetModel* model = dataModel(grid_);
    if (!model)
        throw core::InternalError("TQSearch.GetDS",
                                  (grid_ ? grid_->objectName().toStdString() : std::string("Grid")) +
                                      ".DataSource = nil");
    if (!model->dataSet()) throw core::InternalError("TQSearch.GetDS", "DataSet = nil");
    return *model->dataSet();
}

void TQSearch::OnFind(const QString& text) {
    if (!panelVisible()) return;
    // The model is tested first because GetDS throws without one. With no records to search, the
    // panel closes again.
    if (dataModel(grid_) && GetDS().isEmpty()) {
        OnEditExit();
        return;
    }
    RunFind(text);
}

void TQSearch::OnEditExit() {
    // Hiding the panel or moving the focus can take the focus from the box, whose focusOutEvent
    // calls back here; the flag ends that nested call.
    if (finishing_) return;
    finishing_ = true;
    SetShowPanel(false);
    if (grid_ && grid_->isEnabled() && grid_->isVisible()) grid_->setFocus();
    finishing_ = false;
}

void TQSearch::RunFind(const QString& text) {
    // Deleting the whole text leaves the panel open and the current record where it is.
    if (text.isEmpty()) return;
    QString field;
    data::DataSetModel* model = dataModel(grid_);
    if (useSelectedColumn_ && model && grid_->currentIndex().isValid())
        if (const data::Field* f = model->fieldOfColumn(grid_->currentIndex().column()))
            field = QString::fromStdString(f->name());
    // The selected column's field comes first; searchField_ steps in when that option is off, no
    // cell is current or the column has no field.
    if (field.isEmpty()) field = searchField_;
    bool cancel = false;
    // The handler gets the field by reference, so the checks below apply to the name it leaves
    // there.
    if (OnBeforeSearch) OnBeforeSearch(this, field, cancel);
    data::DataSet& ds = GetDS();
    if (!field.isEmpty()) {
        const data::Field* f = ds.findField(field.toStdString());
        if (!f)
            throw core::Error(core::ErrorCategory::Internal,
                              "\"" + field.toStdString() + "\" field is not found");
        // A calculated field is refused with a message, and the panel closes as it does for a
        // cancelled search.
        if (f->isCalculated()) {
            informationBox(FormatTextOfID(GetSources(), 137,
                                          {QString::fromStdString(f->displayLabel())}));
            cancel = true;
        }
    }
    if (cancel) {
        OnEditExit();
        return;
    }
    // An OnSearch handler may receive an empty field name; the built-in Search is what insists on
    // one.
    if (OnSearch)
        OnSearch(this, field, text);
    else
        Search(field, text);
}

void TQSearch::Search(const QString& field, const QString& value) {
    if (field.isEmpty()) {
        informationBox(GetTextOfID(GetSources(), 138));
        OnEditExit();
        return;
    }
    // The outcome of locate is not examined: without a match the box stays open, and the next
    // change of text searches again.
    GetDS().locate(field.toStdString(), {core::Variant(value.toStdString())}, options_);
}

TFrmQSearch::TFrmQSearch(QWidget* owner) : QObject(owner), QMVSourcesClient(this), owner_(owner) {
    // The grids are looked up at the window's first Show, so they and their data models must be in
    // place by then.
    if (owner) owner->installEventFilter(this);
}

TFrmQSearch::~TFrmQSearch() {
    if (owner_) owner_->removeEventFilter(this);
}

bool TFrmQSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Show && !done_)
        reportExceptions([this] { BrowseForGrdComponents(); });
    // The event is only observed; the window still handles it.
    return false;
}

void TFrmQSearch::BrowseForGrdComponents() {
    if (done_ || !owner_ || !searches_.empty()) return;
    // Set before the scan, so it happens once even if it throws. Grids added to the window later
    // get no search.
    done_ = true;
    for (QAbstractItemView* grid : owner_->findChildren<QAbstractItemView*>()) {
        // A grid's header is itself a QAbstractItemView sharing the grid's model, so without this
        // test it would get a search of its own.
        if (!dataModel(grid) || qobject_cast<QHeaderView*>(grid)) continue;
        auto* search = new TQSearch(owner_);
        search->AssignSourcesReference(SourceReference());
        search->setGrid(grid);
        configure(search);
        searches_.push_back(search);
    }
}

// Overwrites every setting it covers, so a handler placed directly on a search is replaced at the
// next call. The wrappers swap the search for this object plus its grid, and a missing form
// handler resets the search's own to null, which makes RunFind fall back to Search.
void TFrmQSearch::configure(TQSearch* search) {
    search->setUseSelectedColumn(useSelectedColumn_);
    search->setLocateOptions(options_);
    search->setSearchEnabled(autoSearch_);
    if (grdOnSearch_)
        search->OnSearch = [this, search](QObject*, const QString& field, const QString& value) {
            grdOnSearch_(this, search->Grid(), field, value);
        };
    else
        search->OnSearch = nullptr;
    if (grdBeforeSearch_)
        search->OnBeforeSearch = [this, search](QObject*, QString& field, bool& cancel) {
            grdBeforeSearch_(this, search->Grid(), field, cancel);
        };
    else
        search->OnBeforeSearch = nullptr;
}

// Like the other setters, stores the value and then reconfigures the existing searches. Before the
// first Show there are none, and the stored value is picked up when they are created.
void TFrmQSearch::setAutoSearch(bool on) {
    autoSearch_ = on;
    for (TQSearch* s : searches_)
        if (s) configure(s);
}

void TFrmQSearch::setLocateOptions(data::LocateOptions options) {
    options_ = options;
    for (TQSearch* s : searches_)
        if (s) configure(s);
}

void TFrmQSearch::setUseSelectedColumn(bool on) {
    useSelectedColumn_ = on;
    for (TQSearch* s : searches_)
        if (s) configure(s);
}

void TFrmQSearch::setGrdBeforeSearch(
    std::function<void(QObject*, QAbstractItemView*, QString&, bool&)> handler) {
    grdBeforeSearch_ = std::move(handler);
    for (TQSearch* s : searches_)
        if (s) configure(s);
}

void TFrmQSearch::setGrdOnSearch(
    std::function<void(QObject*, QAbstractItemView*, const QString&, const QString&)> handler) {
    grdOnSearch_ = std::move(handler);
    for (TQSearch* s : searches_)
        if (s) configure(s);
}

// The source passed in is not used: each search is given the reference and gets its texts through
// that.
void TFrmQSearch::UpdateSource(TQMVSources*) {
    for (TQSearch* s : searches_)
        if (s) s->AssignSourcesReference(SourceReference());
}

}  // namespace widgets
