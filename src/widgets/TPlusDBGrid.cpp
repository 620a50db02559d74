/*
 * Shows a dataset in a table view and lets the user mark records, sort by a column, resize columns
 * by key and search in a line editor laid over the title. Keys arrive in keyPressEvent and run
 * through MarkKeyDown, while keys typed in the search editor come through eventFilter. A mark
 * starts as an Entry built from a row, is packed by TMark into a Stored and is entered in a set
 * for its kind. Painting asks those sets whether a row is marked, so the list of marks and the
 * sets must change together. Marking and searching also move the dataset's cursor.
 */
#include "widgets/TPlusDBGrid.h"

#include "widgets/TVirtualKeys.h"

#include "widgets/GridSortOrder.h"
#include "widgets/TitlesFit.h"

#include "textbank/ComLanguages.h"
#include "textbank/GridResources.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSetModel.h"
#include "data/Field.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <charconv>
#include <optional>

namespace widgets {
namespace {

// Ends each text of an identity instead of standing between texts, so "ab","c" and "a","bc" give
// different identities and an empty last text is not lost.
constexpr char kSeparator = '\x1f';
// Modifiers outside kShiftKeys are masked off on both sides, so they neither prevent nor cause a
// match.
bool matches(const TShortCut& shortCut, int key, Qt::KeyboardModifiers shift) {
    return key == int(shortCut.key()) &&
           (shift & kShiftKeys) == (shortCut.keyboardModifiers() & kShiftKeys);
}

// The identity of a key or value mark: its texts, each ended by the separator.
std::string textIdentity(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) {
        out += t;
        out += kSeparator;
    }
    return out;
}

// A key mark's identity that is one whole number written plainly ("42", "-7"): the number.
std::optional<std::int64_t> numberIdentity(const std::string& identity) {
    const std::size_t end = identity.size() - 1;
    // The first separator must also be the last character, which refuses identities of several key
    // fields. Twenty characters are enough for the longest 64-bit number with its sign,
    // "-9223372036854775808".
    if (identity.empty() || identity.find(kSeparator) != end || end == 0 || end > 20) return {};
    const char* first = identity.data();
    const char* digits = first + (*first == '-' ? 1 : 0);
    // A number is accepted only if std::to_string gives back the very same text, because load()
    // rebuilds the identity that way. "0" and "-7" pass; "007", "-0" and a lone "-" stay texts,
    // otherwise "007" would come back as "7" and match a different key.
    if (digits == first + end || (*digits == '0' && end - std::size_t(digits - first) > 1) ||
        (*first == '-' && *digits == '0'))
        return {};
    std::int64_t value = 0;
    const auto [at, error] = std::from_chars(first, first + end, value);
    // A value beyond 64 bits, such as 9223372036854775808, or a text with other characters after
    // the digits ends here and is kept as text.
    if (error != std::errc() || at != first + end) return {};
    return value;
}

// Builds the semicolon list handed to locate and lookup: "A" and "B" give "A;B", and no names give
// an empty string.
std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ";") + n;
    return out;
}

// A value mark's key: the leading fields up to the first whose kept text is empty ("A;B"), their
// texts into `values`.
std::string leadingFields(const data::DataSet& ds, const std::vector<std::string>& texts,
                          std::vector<core::Variant>& values) {
    std::vector<std::string> names;
    for (int i = 0; i < ds.fieldCount() && i < int(texts.size()); ++i) {
        // The first empty text ends the key, it is not skipped: from the texts 7, empty, Oak only
        // the first field with 7 is used. An empty first text gives no names at all, which the
        // callers treat as nothing to search for.
        if (texts[std::size_t(i)].empty()) break;
        names.push_back(ds.field(i).name());
        values.emplace_back(texts[std::size_t(i)]);
    }
    return joinNames(names);
}

}  // namespace

// ---- TMark ---------------------------------------------------------------------------------

std::vector<std::string> TMark::Entry::texts() const {
    // Cuts after each separator, so empty texts keep their position: 7, separator, separator gives
    // "7" and "". An empty identity, as a bookmark mark has, gives an empty list.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = identity.find(kSeparator, start)) != std::string::npos;
         start = end + 1)
        out.push_back(identity.substr(start, end - start));
    return out;
}

// Packs an entry for the list of marks. The bookmark is kept for all kinds; the identity goes
// either into the number or into a slot of texts_, with UINT32_MAX as slot meaning that there is
// no text. Each stored text must later be given back through release(), or its slot stays taken.
TMark::Stored TMark::store(Entry entry) {
    Stored out{entry.bookmark, 0, UINT32_MAX, entry.kind, entry.given};
    if (entry.kind == Kind::Bookmark) return out;
    if (const auto number =
            entry.kind == Kind::Key ? numberIdentity(entry.identity) : std::nullopt) {
        out.number = *number;
        return out;
    }
    if (freeTexts_.empty()) {
        out.text = std::uint32_t(texts_.size());
        texts_.push_back(std::move(entry.identity));
    } else {
        // Takes the slot freed last before texts_ grows, so repeated marking and unmarking does
        // not lengthen the vector.
        out.text = freeTexts_.back();
        freeTexts_.pop_back();
        texts_[out.text] = std::move(entry.identity);
    }
    return out;
}

// The reverse of store(). For a key mark without a text the identity is written again from the
// number, 42 becoming "42" plus the separator, which equals what entryOfRow builds for the same
// key. A bookmark mark comes back with an empty identity.
TMark::Entry TMark::load(const Stored& stored) const {
    Entry out{stored.kind, {}, stored.bookmark, stored.given};
    if (stored.text != UINT32_MAX) {
        out.identity = texts_[stored.text];
    } else if (stored.kind == Kind::Key) {
        out.identity = std::to_string(stored.number);
        out.identity += kSeparator;
    }
    return out;
}

// Compares with the text in place where there is one and rebuilds the identity only for number
// marks. A bookmark mark has no identity and answers false; its callers compare bookmarks
// themselves or leave such marks out.
bool TMark::hasIdentity(const Stored& stored, const std::string& identity) const {
    if (stored.text != UINT32_MAX) return texts_[stored.text] == identity;
    return stored.kind == Kind::Key && load(stored).identity == identity;
}

void TMark::release(const Stored& stored) {
    if (stored.text == UINT32_MAX) return;
    // The slot is emptied but not erased from the vector, because other marks refer to their texts
    // by position and would point at the wrong ones after a shift.
    texts_[stored.text] = std::string();
    freeTexts_.push_back(stored.text);
}

// Chooses how a new mark will recognise its record: by the key fields if some are set, else by the
// texts of all fields when FindDyn is on, else by bookmark. Marks made earlier keep their own
// kind, so the list can hold different kinds at once.
TMark::Kind TMark::newKind() const {
    if (!keyFields_.empty()) return Kind::Key;
    return FindDyn ? Kind::Value : Kind::Bookmark;
}

// Zero means no limit. A negative count is reported to the user and the old limit stays.
void TMark::setAllowQnt(int count) {
    if (count < 0) {
        core::showMessage(textbank::text(textbank::rstr_msg_MarkQntNegative), {},
                          core::MessageKind::Error);
        return;
    }
    allowQnt_ = count;
    // New marks are appended, so index 0 is the oldest: with five marks and a new limit of three
    // the two oldest go. They go through DeleteMark, which runs the mark events and moves the
    // cursor to the marks' records.
    if (count > 0 && grid_)
        while (grid_->MarkCount() > count) grid_->DeleteMark(0);
}

QString TMark::PrimaryField() const {
    return QString::fromStdString(joinNames(keyFields_));
}

// Takes names separated by commas or semicolons: "A,B" is kept as the two fields A and B. The
// separators are made alike before the comparison, so setting the same list again leaves the marks
// alone.
void TMark::setPrimaryField(const QString& names) {
    std::string text = core::trim(names.toStdString());
    std::replace(text.begin(), text.end(), ',', ';');
    if (text == joinNames(keyFields_)) return;
    // Key identities hold the texts of the old fields and would be compared with texts of the new
    // ones, so a changed list drops all marks. This happens without mark events and without moving
    // the cursor.
    if (grid_) grid_->discardMarks();
    keyFields_.clear();
    if (text.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // For the last name end is npos; the count is then larger than the rest of the text, and
        // substr stops at its end.
        keyFields_.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Copies colours, shortcut, limit and key settings. The marks already collected and the event
// handlers are not part of the copy.
void TMark::assign(const TMark& source) {
    Color = source.Color;
    ColorText = source.ColorText;
    Enable = source.Enable;
    ShortCut = source.ShortCut;
    FindDyn = source.FindDyn;
    IndicatorColor = source.IndicatorColor;
    FirstOnClear = source.FirstOnClear;
    allowQnt_ = source.allowQnt_;
    keyFields_ = source.keyFields_;
    if (grid_) grid_->viewport()->update();
}

// ---- drawing -------------------------------------------------------------------------------

// Paints the data cells: the grid's colours, the current row's, the search's and the marks'.
class PlusGridDelegate : public QStyledItemDelegate {
public:
    explicit PlusGridDelegate(TPlusDBGridCustom* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TPlusDBGridCustom* grid_;
};

// The colours are laid in layers, later ones over earlier ones: grid, highlight, fixed column,
// current row, the application's OnGetCellParams, search and finally the mark. Changing the order
// changes which state wins when several meet in one cell.
void PlusGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    data::DataSet* ds = grid_->DataSet();
    data::Field* field =
        grid_->dataModel() ? grid_->dataModel()->fieldOfColumn(index.column()) : nullptr;
    const QColor gridColor = grid_->palette().color(QPalette::Base);
    QColor background = gridColor;
    QColor text = grid_->palette().color(QPalette::Text);
    QFont font = option.font;
    const bool current = ds && ds->active() && index.row() == ds->recNo() - 1;
    // While the search editor is open it has the focus instead of the grid, so its visibility
    // counts as focus here; otherwise the selected cell would lose its highlight during a search.
    const bool highlight = ((option.state & QStyle::State_Selected) &&
                            (grid_->hasFocus() || grid_->incEditorVisible())) ||
                           grid_->isRowSelected(index.row());
    if (highlight) {
        background = grid_->palette().color(QPalette::Highlight);
        text = grid_->palette().color(QPalette::HighlightedText);
    }
    if (grid_->isFixedColumn(index.column()) && !highlight)
        background = grid_->palette().color(QPalette::Button);
    // The handler gets copies of the colours, so with paint set to false the cell keeps the
    // colours of the layers before.
    if (current && grid_->Select().SelectAllRow) {
        TSelect& s = grid_->Select();
        QColor color = s.Color;
        QColor textColor = s.TextColor;
        bool paint = true;
        if (s.OnBeforePaintSelect)
            s.OnBeforePaintSelect(grid_, index.column(), index.row(), color, textColor, paint);
        if (paint) {
            background = color;
            text = textColor;
            font.setWeight(s.TextWeight);
        }
    }
    if (grid_->OnGetCellParams && field) {
        grid_->OnGetCellParams(grid_, field, font, text, background, highlight);
    }
    // Applies to the whole current row while the editor is open, not just to the column searched,
    // and replaces what OnGetCellParams chose.
    const bool searching = current && grid_->incEditorVisible();
    if (searching) {
        background = grid_->Search().Color;
        text = grid_->Search().TextColor;
        font.setBold(grid_->Search().Bold);
    }
    if (grid_->isRowMarked(index.row())) {
        const TMark& m = grid_->Mark();
        // A mark replaces only the plain grid colour, the current row's colour or its own. A
        // background set by the highlight, a fixed column, the search or OnGetCellParams stays
        // visible unless it happens to equal one of these.
        if (background == gridColor || background == grid_->Select().Color || background == m.Color)
            background = m.Color;
        // The search's text colour is recognised by its value and kept, so the row being searched
        // stays readable on the search background even when it is marked.
        if (text != grid_->Search().TextColor) text = m.ColorText;
    }
    painter->save();
    painter->fillRect(option.rect, background);
    if (grid_->hasGlyph(field)) {
        // A binary value shows a glyph: present, or greyed when null or empty.
        const core::Variant value = grid_->dataModel()->cellValue(index.row(), index.column());
        // A null pointer here means that the value holds no bytes object; the glyph is then greyed
        // only if the value is null.
        const core::Bytes* bytes = value.get<core::Bytes>();
        const bool empty = value.isNull() || (bytes && bytes->empty());
        const QIcon icon = grid_->style()->standardIcon(QStyle::SP_FileIcon);
        icon.paint(painter, option.rect.adjusted(1, 1, -1, -1), Qt::AlignCenter,
                   empty ? QIcon::Disabled : QIcon::Normal);
    } else if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
        // A check-box column: the box in the middle of the cell, over the cell's colours.
        QStyleOptionViewItem box(option);
        box.features |= QStyleOptionViewItem::HasCheckIndicator;
        // Both state flags are cleared first so that exactly one is set. A partially checked value
        // is drawn as unchecked.
        box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                    (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        const QSize size = grid_->style()
                               ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, grid_)
                               .size();
        box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
        grid_->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, grid_);
    } else {
        painter->setFont(font);
        painter->setPen(text);
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
        const QRect r = option.rect.adjusted(2, 0, -2, 0);
        // The text is shortened with the metrics of the final font, since the current row, the
        // handler or the search may have changed its weight and with it the width.
        const QString shown =
            QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, r.width());
        painter->drawText(r, int(alignment | Qt::AlignVCenter), shown);
    }
    // The frame is drawn last, over background and content, and only in the current cell of the
    // current record. Its handler also receives the background that was finally used.
    const TSelect& s = grid_->Select();
    if (s.RepaintFocusRect && current && index.column() == grid_->currentIndex().column()) {
        QColor frame = s.FocusRectColor;
        bool paint = true;
        if (s.OnBeforePaintFocusR)
            s.OnBeforePaintFocusR(grid_, index.column(), index.row(), background, frame, paint);
        if (paint) {
            painter->setPen(frame);
            painter->setBrush(Qt::NoBrush);
            QRect r = option.rect;
            // Draws nested one-pixel frames going inwards: a FocusRectHeight of 0 or less gives
            // one frame, 2 gives three. The extra -1 is needed because drawRect with a one-pixel
            // pen reaches one pixel beyond the rectangle's width and height.
            for (int i = 0; i <= std::max(s.FocusRectHeight, 0); ++i)
                painter->drawRect(r.adjusted(i, i, -1 - i, -1 - i));
        }
    }
    painter->restore();
}

// The indicator column (the row header): the current row's arrow and the marks' glyphs.
class PlusGridHeader : public QHeaderView {
public:
    PlusGridHeader(TPlusDBGridCustom* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        // The base class gets its own save and restore so that pen, brush or clipping it leaves
        // behind do not affect the glyphs drawn afterwards.
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        data::DataSet* ds = grid_->DataSet();
        // The glyphs grow with the row: a height of 21 gives 7, a height below 15 gives the
        // minimum of 4.
        const int h = std::max(4, rect.height() / 3);
        // recNo counts from 1 and sections from 0, hence the -1. The arrow stands at the left and
        // the mark's dot at the right, so a row that is both current and marked shows both.
        if (ds && ds->active() && section == ds->recNo() - 1) {
            const QPoint c(rect.left() + 5, rect.center().y());
            const QPoint arrow[3] = {c + QPoint(-2, -h / 2), c + QPoint(h / 2, 0),
                                     c + QPoint(-2, h / 2)};
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().color(QPalette::WindowText));
            painter->drawPolygon(arrow, 3);
        }
        if (grid_->isRowSelected(section)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().color(QPalette::Highlight));
            painter->drawRect(QRect(rect.left() + 2, rect.center().y() - 1, 3, 3));
        }
        if (grid_->isRowMarked(section)) {
            painter->setPen(palette().color(QPalette::WindowText));
            painter->setBrush(grid_->Mark().IndicatorColor);
            painter->drawEllipse(QPoint(rect.right() - h / 2 - 3, rect.center().y()), h / 2, h / 2);
        }
        painter->restore();
    }
    // The width of 18 leaves room for the arrow and the dot side by side.
    QSize sizeHint() const override { return QSize(18, grid_->RowsHeight()); }

private:
    TPlusDBGridCustom* grid_;
};

// ---- the grid ------------------------------------------------------------------------------

TPlusDBGridCustom::TPlusDBGridCustom(QWidget* parent) : QTableView(parent) {
    // Lets the mark settings reach the grid, for example to trim marks when the limit drops. TMark
    // checks this pointer before use, so settings without a grid work too.
    mark_.grid_ = this;
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A view does not take ownership of its delegate; the grid as parent is what deletes it.
    setItemDelegate(new PlusGridDelegate(this));
    auto* indicator = new PlusGridHeader(this);
    setVerticalHeader(indicator);
    // A QHeaderView created by hand is not clickable, and without this sectionClicked is not
    // emitted and marking by mouse would not work.
    indicator->setSectionsClickable(true);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    // The title row height and the row height of a grid that shows "Wg" with room above and below.
    setRowsHeight(fontMetrics().height() + 3 + 1);
    installInput();
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    QObject::connect(indicator, &QHeaderView::sectionClicked, this,
                     [this](int section) { indicatorClicked(section); });
}

TPlusDBGridCustom::~TPlusDBGridCustom() {
    // The editor is a child widget and is destroyed by the base class, after this class's members
    // are gone. Events it sends while going away must not reach eventFilter any more.
    if (incEdit_) incEdit_->removeEventFilter(this);
    // model_ is destroyed before the QTableView part, so the view has to let go of it first.
    setModel(nullptr);
}

void TPlusDBGridCustom::setDataSet(data::DataSet* dataSet) {
    // The view is detached before the old model is deleted. The order matters on the way in as
    // well: setModel creates a new selection model, and only then can it be attached to the
    // dataset model.
    setModel(nullptr);
    model_.reset();
    dataSet_ = dataSet;
    if (!dataSet) return;
    model_ = std::make_unique<data::DataSetModel>(*dataSet);
    setModel(model_.get());
    fitColumnsToTitles(this);
    // While scrolling is locked the selection is not tied to the dataset, so moving the one does
    // not move the other through the model.
    if (scrollLock_ == 0) model_->attachSelectionModel(selectionModel());
}

TPlusDBColumn& TPlusDBGridCustom::Column(int column) {
    return columns_[column];
}

void TPlusDBGridCustom::setShowGlyphs(bool on) {
    showGlyphs_ = on;
    viewport()->update();
}

void TPlusDBGridCustom::setRowsHeight(int height) {
    rowsHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height);
    // Lowers the header's minimum for small rows but does not raise it: a height of 12 under a
    // minimum of 20 makes the minimum 12, a height of 30 leaves it at 20.
    verticalHeader()->setMinimumSectionSize(
        std::min(height, verticalHeader()->minimumSectionSize()));
}

bool TPlusDBGridCustom::isActive() const {
    return dataSet_ && dataSet_->active();
}

// The condition for marking and for the grid's column keys: while a record is being edited or
// inserted they do nothing.
bool TPlusDBGridCustom::browsing() const {
    return isActive() && dataSet_->state() == data::DataSetState::Browse;
}

data::Field* TPlusDBGridCustom::SelectedField() const {
    if (!model_) return nullptr;
    // Without a current cell the first column counts as selected, so sorting and searching by key
    // have a field to start from.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model_->fieldOfColumn(column);
}

// Binary fields are drawn as icons when glyphs are on. The same test keeps such columns out of
// sorting and incremental search.
bool TPlusDBGridCustom::hasGlyph(const data::Field* field) const {
    return showGlyphs_ && field && field->type() == data::FieldType::Bytes;
}

// ---- marks ---------------------------------------------------------------------------------

std::vector<int> TPlusDBGridCustom::keyIndexes() const {
    // Resolves the key names to field positions once, so that a loop over many rows need not look
    // them up for each row. Needs a dataset; the callers check that it is active first.
    std::vector<int> out;
    out.reserve(mark_.keyFields_.size());
    for (const std::string& name : mark_.keyFields_)
        out.push_back(dataSet_->fieldByName(name).index());
    return out;
}

TMark::Entry TPlusDBGridCustom::entryOfRow(TMark::Kind kind, int row,
                                           const std::vector<int>& keys) const {
    // Reads the row by position, without moving the cursor, which lets painting use it. Values are
    // turned into text with the dataset's format settings; a key of 7 and Oak becomes 7,
    // separator, Oak, separator. The row counts from 0.
    const data::DataSet& ds = *dataSet_;
    const core::FormatSettings& fs = ds.formatSettings();
    TMark::Entry e{kind, {}, ds.bookmarkAt(row)};
    const auto append = [&](int field) {
        e.identity += ds.valueAt(row, field).toString(fs);
        e.identity += kSeparator;
    };
    if (kind == TMark::Kind::Key)
        for (int field : keys) append(field);
    else if (kind == TMark::Kind::Value)
        for (int i = 0; i < ds.fieldCount(); ++i) append(i);
    return e;
}

// Answers from the sets without walking the list of marks. Whole-number keys are looked up among
// the numbers and other keys among the texts; countIdentity must split them in the same way, or a
// mark would be entered in one set and sought in the other.
bool TPlusDBGridCustom::hasIdentity(const TMark::Entry& e) const {
    if (e.kind == TMark::Kind::Bookmark)
        return mark_.bookmarkIds_.contains(e.bookmark.slot, e.bookmark.generation);
    if (e.kind == TMark::Kind::Key)
        if (const auto number = numberIdentity(e.identity))
            return mark_.numberIds_.contains(*number);
    return mark_.textIds_[int(e.kind)].contains(e.identity);
}

// Enters an identity with a positive change and takes it out otherwise. It is called with the
// loaded entry when a mark goes, so that the same set is chosen as when the mark was added.
void TPlusDBGridCustom::countIdentity(const TMark::Entry& e, int change) {
    const auto count = [change](auto& ids, const auto& key) {
        change > 0 ? ids.add(key) : ids.remove(key);
    };
    if (e.kind == TMark::Kind::Bookmark) {
        if (change > 0)
            mark_.bookmarkIds_.add(e.bookmark.slot, e.bookmark.generation);
        else
            mark_.bookmarkIds_.remove(e.bookmark.slot, e.bookmark.generation);
    } else if (const auto number =
                   e.kind == TMark::Kind::Key ? numberIdentity(e.identity) : std::nullopt)
        count(mark_.numberIds_, *number);
    else
        count(mark_.textIds_[int(e.kind)], e.identity);
}

// Key marks are spread over two sets, numbers and texts, so both have to be asked.
bool TPlusDBGridCustom::hasKeyMarks() const {
    return !mark_.numberIds_.empty() || !mark_.textIds_[int(TMark::Kind::Key)].empty();
}

// The identity is counted before the entry is moved into the store; afterwards its text may be
// gone.
void TPlusDBGridCustom::addEntry(TMark::Entry entry) {
    countIdentity(entry, 1);
    mark_.marks_.push_back(mark_.store(std::move(entry)));
}

void TPlusDBGridCustom::removeEntry(int index) {
    const TMark::Stored& stored = mark_.marks_[std::size_t(index)];
    // The order is fixed: load() needs the text that release() empties, and release() reads the
    // stored mark that the erase below destroys.
    countIdentity(mark_.load(stored), -1);
    mark_.release(stored);
    if (index == 0)
        mark_.marks_.pop_front();
    else
        mark_.marks_.erase(mark_.marks_.begin() + index);
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// Drops all marks at once, with no events and no cursor movement. List, texts, free slots and sets
// are cleared together, since a slot number or set entry left over would refer to marks that no
// longer exist.
void TPlusDBGridCustom::discardMarks() {
    mark_.marks_.clear();
    mark_.texts_.clear();
    mark_.freeTexts_.clear();
    for (auto& ids : mark_.textIds_) ids.clear();
    mark_.numberIds_.clear();
    mark_.bookmarkIds_.clear();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

std::vector<std::string> TPlusDBGridCustom::MarkRowTexts(int index) const {
    if (index < 0 || index >= MarkCount()) return {};
    const TMark::Entry e = mark_.load(mark_.marks_[std::size_t(index)]);
    // Marks given by InsertMark and value marks carry their own texts and need no dataset. For the
    // others the row is looked up by its bookmark, and all its fields are returned, not just the
    // key.
    if (e.given || e.kind == TMark::Kind::Value) return e.texts();
    if (!isActive() || !dataSet_->bookmarkValid(e.bookmark)) return {};
    const int row = [&] {
        // Compares bookmarks row by row so the cursor stays where it is; the cost grows with the
        // number of records.
        for (int r = 0; r < dataSet_->recordCount(); ++r)
            if (dataSet_->bookmarkAt(r) == e.bookmark) return r;
        return -1;
    }();
    return row < 0 ? std::vector<std::string>{} : entryOfRow(TMark::Kind::Value, row, {}).texts();
}

// Finds the mark of the current record, or -1. The record's identity is built just for the kinds
// that some mark has, and the sets sort out an unmarked record before the list is walked. If
// several marks fit, the oldest one is returned.
int TPlusDBGridCustom::IndexMark() {
    if (!isActive() || mark_.marks_.empty() || dataSet_->isEmpty()) return -1;
    const int row = dataSet_->recNo() - 1;
    std::vector<TMark::Entry> present;
    if (hasKeyMarks()) {
        TMark::Entry e = entryOfRow(TMark::Kind::Key, row, keyIndexes());
        if (hasIdentity(e)) present.push_back(std::move(e));
    }
    for (TMark::Kind kind : {TMark::Kind::Value, TMark::Kind::Bookmark}) {
        const bool any = kind == TMark::Kind::Bookmark ? !mark_.bookmarkIds_.empty()
                                                       : !mark_.textIds_[int(kind)].empty();
        if (!any) continue;
        TMark::Entry e = entryOfRow(kind, row, {});
        if (hasIdentity(e)) present.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < mark_.marks_.size() && !present.empty(); ++i) {
        const TMark::Stored& m = mark_.marks_[i];
        for (const TMark::Entry& p : present)
            if (m.kind == p.kind &&
                (m.kind == TMark::Kind::Bookmark ? m.bookmark == p.bookmark
                                                 : mark_.hasIdentity(m, p.identity)))
                return int(i);
    }
    return -1;
}

// Called for each cell and row header painted, so it does not walk the list. The order goes from
// cheap to costly: a bookmark, then the key fields, then the texts of all fields.
bool TPlusDBGridCustom::isRowMarked(int row) const {
    if (!isActive() || mark_.marks_.empty() || row < 0 || row >= dataSet_->recordCount())
        return false;
    if (!mark_.bookmarkIds_.empty() && hasIdentity(entryOfRow(TMark::Kind::Bookmark, row, {})))
        return true;
    if (hasKeyMarks() && hasIdentity(entryOfRow(TMark::Kind::Key, row, keyIndexes()))) return true;
    return !mark_.textIds_[int(TMark::Kind::Value)].empty() &&
           hasIdentity(entryOfRow(TMark::Kind::Value, row, {}));
}

// Appends a mark for the current record. The limit, OnCanMark and the mark events are not handled
// here but by the callers, which also test with IndexMark whether the record is marked already.
void TPlusDBGridCustom::AddMark() {
    if (!browsing() || dataSet_->isEmpty()) return;
    const TMark::Kind kind = mark_.newKind();
    addEntry(entryOfRow(kind, dataSet_->recNo() - 1,
                        kind == TMark::Kind::Key ? keyIndexes() : std::vector<int>{}));
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TPlusDBGridCustom::DeleteMark(int index) {
    if (index < 0 || index >= MarkCount()) return;
    if (isActive()) {
        // A bookmark of a reopened dataset finds no record: the mark goes without moving.
        const TMark::Stored& e = mark_.marks_[std::size_t(index)];
        // Moves to the marked record before the event, so OnBeforeMark finds the dataset on the
        // record that loses its mark.
        if (e.kind != TMark::Kind::Bookmark || dataSet_->bookmarkValid(e.bookmark)) GoToMark(index);
        if (mark_.OnBeforeMark) mark_.OnBeforeMark(this);
    }
    removeEntry(index);
    if (mark_.OnAfterMark) mark_.OnAfterMark(this);
}

// Goes from the oldest mark to the newest through DeleteMark, with its events and cursor movements
// for each one.
void TPlusDBGridCustom::ClearMark() {
    while (MarkCount() > 0) DeleteMark(0);
}

bool TPlusDBGridCustom::marksHaveListeners() const {
    return mark_.OnBeforeMark || mark_.OnAfterMark || mark_.OnCanMark;
}

void TPlusDBGridCustom::removeAllMarks() {
    // Handlers must see each removal, so with listeners the slow way is taken. Without an active
    // dataset there is no cursor to place.
    if (marksHaveListeners() || !isActive()) {
        ClearMark();
        return;
    }
    // Removing the marks one by one visits each mark's record: the cursor ends on the newest
    // mark's record that is still found.
    for (int i = MarkCount() - 1; i >= 0; --i) {
        const TMark::Stored& e = mark_.marks_[std::size_t(i)];
        if (e.kind == TMark::Kind::Bookmark && !dataSet_->bookmarkValid(e.bookmark)) continue;
        // Starting from the newest mark, the first one found ends the loop. For marks set on
        // records 3, 8 and 5 in that order it goes straight to 5, where deleting them one by one
        // would have ended.
        if (GoToMark(i)) break;
    }
    discardMarks();
}

void TPlusDBGridCustom::markAll() {
    data::DataSet& ds = *dataSet_;
    // Starts from nothing, so the rows below need no test for existing marks and the limit counts
    // the new marks alone.
    removeAllMarks();
    // Stops attached controls from following the cursor during the run. The catch block repeats
    // enableControls before passing the exception on, so the two calls stay paired.
    ds.disableControls();
    try {
        ds.first();
        if (!marksHaveListeners()) {
            // Nothing watches the cursor: every mark is made from its row without moving.
            const int rows = ds.isEmpty() ? 0 : ds.recordCount();
            // With 25 rows and a limit of 10, count is 10; with a limit of 0 it is all 25.
            const int count = mark_.allowQnt_ > 0 ? std::min(rows, mark_.allowQnt_) : rows;
            const TMark::Kind kind = mark_.newKind();
            const std::vector<int> keys =
                kind == TMark::Kind::Key ? keyIndexes() : std::vector<int>{};
            // Only a single integer key can skip the way through text; several key fields form one
            // joined identity and need it.
            const bool numbers = kind == TMark::Kind::Key && keys.size() == 1 &&
                                 (ds.field(keys[0]).type() == data::FieldType::Integer ||
                                  ds.field(keys[0]).type() == data::FieldType::LargeInt);
            if (kind == TMark::Kind::Bookmark)
                mark_.bookmarkIds_.reserve(std::size_t(count));
            else if (numbers)
                mark_.numberIds_.reserve(std::size_t(count));
            else
                mark_.textIds_[int(kind)].reserve(std::size_t(count));
            for (int row = 0; row < count; ++row) {
                // A whole-number key goes in as the number its text would be read back as.
                const core::Variant key = numbers ? ds.valueAt(row, keys[0]) : core::Variant();
                // A null key holds no number and falls through to addEntry, where its text form is
                // used.
                if (const std::int64_t* number = key.get<std::int64_t>()) {
                    mark_.numberIds_.add(*number);
                    // Does by hand what addEntry does for a number: the set and the list both get
                    // the key, with UINT32_MAX saying that no text is stored.
                    mark_.marks_.push_back(
                        {ds.bookmarkAt(row), *number, UINT32_MAX, TMark::Kind::Key, false});
                } else {
                    addEntry(entryOfRow(kind, row, keys));
                }
            }
            // The cursor goes behind the last marked row, as in the stepwise loop below: a limit
            // of 10 leaves it on the eleventh record. When all rows are marked it stays on the
            // first.
            if (count < rows) ds.moveBy(count);
        } else {
            // With handlers the cursor really visits the records, since a handler may read the
            // current one to decide in OnCanMark.
            while (!ds.eof() && !ds.isEmpty()) {
                if (mark_.OnBeforeMark) mark_.OnBeforeMark(this);
                if (CanMark()) AddMark();
                if (MarkCount() == mark_.allowQnt_) {
                    ds.next();
                    break;
                }
                if (mark_.OnAfterMark) mark_.OnAfterMark(this);
                ds.next();
            }
            if (ds.eof()) ds.first();
        }
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// Moves the dataset to the record of a mark. Key and value marks are searched by their texts and
// return false if nothing fits. For a bookmark no search result is available, so callers check
// bookmarkValid beforehand.
bool TPlusDBGridCustom::GoToMark(int index) {
    if (!isActive() || index < 0 || index >= MarkCount()) return false;
    const TMark::Entry e = mark_.load(mark_.marks_[std::size_t(index)]);
    const std::vector<std::string> texts = e.texts();
    std::vector<core::Variant> values;
    switch (e.kind) {
        case TMark::Kind::Key:
            for (const std::string& t : texts) values.emplace_back(t);
            return dataSet_->locate(joinNames(mark_.keyFields_), values);
        case TMark::Kind::Value: {
            // Only the leading non-empty fields take part, so a value mark finds the first record
            // that agrees in those.
            const std::string names = leadingFields(*dataSet_, texts, values);
            if (names.empty()) return false;
            return dataSet_->locate(names, values);
        }
        case TMark::Kind::Bookmark:
            dataSet_->gotoBookmark(e.bookmark);
            return true;
    }
    return false;
}

// Fetches fields of a marked record through lookup. Key marks use PrimaryField's names and value
// marks their leading non-empty fields, unless keyFields names other fields to search by.
core::Variant TPlusDBGridCustom::GoToMarkNoMove(int index, const QString& resultFields,
                                                const QString& keyFields) {
    if (!isActive() || index < 0 || index >= MarkCount()) return {};
    const TMark::Entry e = mark_.load(mark_.marks_[std::size_t(index)]);
    const std::vector<std::string> texts = e.texts();
    const std::string result = resultFields.toStdString();
    std::vector<core::Variant> values;
    const std::string keys = core::trim(keyFields.toStdString());
    if (!keys.empty()) {
        // The mark's texts by field position: a value mark's.
        if (e.kind != TMark::Kind::Value) return {};
        for (const data::Field* f : dataSet_->fieldsByNames(keys))
            values.emplace_back(std::size_t(f->index()) < texts.size()
                                    ? texts[std::size_t(f->index())]
                                    : std::string());
        return dataSet_->lookup(keys, values, result);
    }
    switch (e.kind) {
        case TMark::Kind::Key:
            for (const std::string& t : texts) values.emplace_back(t);
            return dataSet_->lookup(joinNames(mark_.keyFields_), values, result);
        case TMark::Kind::Value: {
            const std::string names = leadingFields(*dataSet_, texts, values);
            if (names.empty()) return {};
            core::Variant found = dataSet_->lookup(names, values, result);
            // A value mark turns a null result into the number 0, while a key mark passes null on;
            // callers that test for null must know the kind.
            return found.isNull() ? core::Variant(std::int64_t(0)) : found;
        }
        case TMark::Kind::Bookmark:
            dataSet_->gotoBookmark(e.bookmark);
            return {};
    }
    return {};
}

// Toggles a mark for each key given: one that is present goes, a missing one is added. With an
// empty list the current record's key is used.
void TPlusDBGridCustom::InsertMark(const std::vector<std::vector<std::string>>& givenKeys) {
    if (mark_.keyFields_.empty()) {
        // Without key fields a given key has no meaning, so the call acts like a press of the
        // space bar. MarkKeyDown takes the key by reference and may clear it, hence the variable.
        int key = Qt::Key_Space;
        MarkKeyDown(key, Qt::NoModifier);
        return;
    }
    std::vector<std::vector<std::string>> keys = givenKeys;
    if (keys.empty() && isActive()) {
        std::vector<std::string> current;
        for (const std::string& name : mark_.keyFields_)
            current.push_back(dataSet_->fieldByName(name).asString());
        keys.push_back(std::move(current));
    }
    for (const std::vector<std::string>& texts : keys) {
        if (mark_.OnBeforeMark) mark_.OnBeforeMark(this);
        const std::string identity = textIdentity(texts);
        int found = -1;
        // Bookmark marks have no identity and are left out of the comparison.
        for (std::size_t i = 0; i < mark_.marks_.size() && found < 0; ++i)
            if (mark_.marks_[i].kind != TMark::Kind::Bookmark &&
                mark_.hasIdentity(mark_.marks_[i], identity))
                found = int(i);
        if (found >= 0)
            removeEntry(found);
        else
            addEntry({TMark::Kind::Key, identity, {}, true});
        // The cursor advances once per key, so a caller working with the current record finds the
        // next one afterwards.
        if (isActive()) dataSet_->next();
        if (mark_.OnAfterMark) mark_.OnAfterMark(this);
    }
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// Without a handler the answer is yes.
bool TPlusDBGridCustom::CanMark() {
    bool can = true;
    if (mark_.OnCanMark) mark_.OnCanMark(this, can);
    return can;
}

// Toggles the current record's mark and goes to the next record, also when marking is off, refused
// or at its limit. A loop running until eof relies on this step.
void TPlusDBGridCustom::InsertMarkSec() {
    if (!browsing()) return;
    if (mark_.Enable) {
        const int index = IndexMark();
        if (index < 0) {
            if (CanMark()) {
                if (mark_.OnBeforeMark) mark_.OnBeforeMark(this);
                if (mark_.allowQnt_ == 0 || MarkCount() != mark_.allowQnt_) AddMark();
                if (mark_.OnAfterMark) mark_.OnAfterMark(this);
            }
        } else {
            DeleteMark(index);
        }
    }
    dataSet_->next();
}

// Handles the grid's own keys and sets key to 0 for those it has used up, which keyPressEvent
// reads as consumed. Both key handlers receive the key by name, and the second one sees 0 after a
// consumed key. A visible search editor switches all of this off.
void TPlusDBGridCustom::MarkKeyDown(int& key, Qt::KeyboardModifiers shift, bool clickMode) {
    if (incEditorVisible()) return;
    if (keys_.OnBeforeKeyDown) keys_.OnBeforeKeyDown(this, key, shift);
    if (browsing()) {
        pViewColumns(key, shift);
        pResizeColumns(key, shift);
        pSortColumn(key, shift);
        pViewAllFld(key, shift);
        data::DataSet& ds = *dataSet_;
        const bool keypad = shift.testFlag(Qt::KeypadModifier);
        if (matches(mark_.ShortCut, key, shift)) {
            key = 0;
            if (mark_.Enable && !ds.isEmpty()) {
                const int index = IndexMark();
                // Becomes false when the limit has been reached: the cursor then stays on the
                // record that could not be marked. A refusal by OnCanMark still moves on.
                bool move = true;
                if (index < 0) {
                    if (CanMark()) {
                        if (mark_.OnBeforeMark) mark_.OnBeforeMark(this);
                        if (mark_.allowQnt_ == 0 || MarkCount() != mark_.allowQnt_)
                            AddMark();
                        else
                            move = false;
                        if (mark_.OnAfterMark) mark_.OnAfterMark(this);
                    }
                } else {
                    DeleteMark(index);
                }
                if (move) {
                    if (ds.eof()) ds.prior();
                    // A click in the indicator column marks the clicked row and stays there; the
                    // key steps on, so holding it marks one record after another.
                    if (!clickMode) ds.next();
                }
            }
        } else if (mark_.Enable && keypad && key == Qt::Key_Asterisk) {
            // Inverts the marks: each record from the first on is toggled by InsertMarkSec, which
            // also does the stepping.
            ds.first();
            while (!ds.eof() && !ds.isEmpty()) InsertMarkSec();
        } else if (mark_.Enable && keypad && key == Qt::Key_Plus) {
            markAll();
            key = 0;
        } else if (mark_.Enable && keypad && key == Qt::Key_Minus) {
            if (MarkCount() > 0) {
                removeAllMarks();
                if (mark_.FirstOnClear) ds.first();
            }
            key = 0;
        }
    }
    if (keys_.OnAfterKeyDown) keys_.OnAfterKeyDown(this, key, shift);
}

void TPlusDBGridCustom::indicatorClicked(int row) {
    if (!browsing() || row < 0 || row >= dataSet_->recordCount()) return;
    const int column = std::max(currentIndex().column(), 0);
    // The row is made current first because the toggle works on the current record, not on a row
    // number. Without a current cell column 0 is used.
    setCurrentIndex(model_->index(row, column));
    // Sends the mark shortcut through MarkKeyDown, so clicks follow the same limit, events and
    // OnCanMark as the keyboard.
    int key = int(mark_.ShortCut.key());
    MarkKeyDown(key, mark_.ShortCut.keyboardModifiers(), true);
}

void TPlusDBGridCustom::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    // The search shortcut is tested before the mark keys, so it wins if both are set to the same
    // key, and the key handlers are not called for it.
    if (matches(search_.ShortCut, key, shift)) {
        fIncSearch();
        return;
    }
    MarkKeyDown(key, shift);
    // A cleared key must not reach the table view, which would move the current cell a second time
    // or start its own keyboard search.
    if (key == 0) {
        event->accept();
        return;
    }
    if (selectionKey(event)) return;
    QTableView::keyPressEvent(event);
}

// ---- columns by key ------------------------------------------------------------------------

void TPlusDBGridCustom::pResizeColumns(int key, Qt::KeyboardModifiers shift) {
    if (!columnActions_.ResizeEnable || (key != Qt::Key_Comma && key != Qt::Key_Period)) return;
    const Qt::KeyboardModifiers mods = shift & kShiftKeys;
    // Alt alone is the small step, Ctrl with Alt the large one; other combinations are left to the
    // remaining key handling.
    const bool bigStep = mods == (Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::AltModifier && !bigStep) return;
    bool can = true;
    if (columnActions_.OnResizeColumns) columnActions_.OnResizeColumns(this, can);
    data::Field* field = SelectedField();
    if (!can || !field) return;
    const int column = model_->columnOfField(field->name());
    if (column < 0 || !Column(column).CanResize) return;
    const bool down = key == Qt::Key_Comma;
    // Comma narrows and period widens, by 2 pixels or by 20 with the large step. The handler below
    // gets the signed step before it is applied.
    int step = (down ? -1 : 1) * 2 * (bigStep ? 10 : 1);
    if (columnActions_.OnResizeEachCol)
        columnActions_.OnResizeEachCol(this, column, down, bigStep, step);
    // A width of 15 with a step of -20 ends at 0, not below.
    setColumnWidth(column, std::max(0, columnWidth(column) + step));
}

// ---- sorting -------------------------------------------------------------------------------

void TPlusDBGridCustom::pSortColumn(int key, Qt::KeyboardModifiers shift) {
    if (!matches(sort_.ShortCut, key, shift)) return;
    data::Field* field = SelectedField();
    const int column = field ? model_->columnOfField(field->name()) : -1;
    pTitleBtnClick(column, field);
}

void TPlusDBGridCustom::DoTitleClick(int column) {
    if (!titleGrid_.TitleButtons || !isActive()) return;
    data::Field* field = model_ ? model_->fieldOfColumn(column) : nullptr;
    // The handler can switch off the built-in sorting through this flag; OnAfterTitleBtnClick is
    // called in both cases.
    bool internal = true;
    if (titleGrid_.OnBeforeTitleBtnClick)
        titleGrid_.OnBeforeTitleBtnClick(this, column, field, internal);
    if (internal) pTitleBtnClick(column, field);
    if (titleGrid_.OnAfterTitleBtnClick) titleGrid_.OnAfterTitleBtnClick(this, column, field);
}

void TPlusDBGridCustom::pTitleBtnClick(int column, data::Field* field) {
    if (!sort_.Enable || !isActive()) return;
    bool canSort = false;
    if (sort_.OnSortColumn) sort_.OnSortColumn(this, column, field, canSort);
    if (column < 0 || !field || hasGlyph(field) || !Column(column).CanSort) return;
    // The question appears from RecMinQnt records on, that number included. A negative setting
    // counts as 0 and then asks for any size.
    const bool large = sort_.RecMinWarn && dataSet_->recordCount() >= std::max(sort_.RecMinQnt, 0);
    if (field->name().empty()) return;
    if (large &&
        !core::MessageService::current()->askYesNo(textbank::text(textbank::rstr_cnf_LongSort), {}))
        return;
    std::string expression = field->name();
    // Lines have the form field=expression: "TOTAL=PRICE*QTY" sorts the column TOTAL by PRICE*QTY.
    // The first matching line wins, and a line without a name before the sign is passed over.
    // Without a match the field's own name is used.
    for (const QString& line : SortExpressions) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && core::sameText(line.left(eq).toStdString(), field->name())) {
            expression = line.mid(eq + 1).toStdString();
            break;
        }
    }
    expression = core::trim(expression);
    if (expression.empty()) return;
    // Sorting means changing the query's order, so a dataset that does not offer the SortableQuery
    // interface is left as it is.
    auto* sortable = dynamic_cast<SortableQuery*>(dataSet_);
    if (!sortable) return;
    std::vector<std::string> fields;
    for (int i = 0; i < dataSet_->fieldCount(); ++i) fields.push_back(dataSet_->field(i).name());
    const std::optional<GridSortOrder> order =
        GridSortOrder::apply(sortable->sortQuery(), expression, fields);
    // Without a resulting order the dataset is not reopened and the title keeps its old indicator.
    if (!order) return;
    // The changed query takes effect by reopening. Bookmark marks made before no longer find their
    // records then, while key and value marks are still recognised by their texts.
    dataSet_->close();
    dataSet_->open();
    sortedColumn_ = column;
    sortMode_ = order->descending ? TSortMode::smDesc : TSortMode::smAsc;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        column, order->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    horizontalHeader()->viewport()->update();
}

// ---- incremental search --------------------------------------------------------------------

bool TPlusDBGridCustom::incEditorVisible() const {
    return incEdit_ && incEdit_->isVisible();
}

// Opens the editor over the current column's title, or beeps when the column cannot be searched.
bool TPlusDBGridCustom::fIncSearch() {
    data::Field* field = SelectedField();
    const int column = field ? model_->columnOfField(field->name()) : -1;
    if (!isActive() || dataSet_->isEmpty() || !search_.Enable || !field || hasGlyph(field) ||
        column < 0 || !Column(column).CanSearch) {
        core::beep();
        return false;
    }
    placeIncEdit();
    return true;
}

void TPlusDBGridCustom::placeIncEdit() {
    if (search_.OnShowIncEditor) search_.OnShowIncEditor(this);
    // The editor is made on first use and then kept; later calls only place and empty it again.
    if (!incEdit_) {
        incEdit_ = new QLineEdit(this);
        incEdit_->setObjectName(QStringLiteral("IncEdit"));
        incEdit_->setFrame(false);
        incEdit_->setFont(font());
        incEdit_->installEventFilter(this);
        QObject::connect(incEdit_, &QLineEdit::textEdited, this,
                         [this](const QString& text) { fFindRecord(text); });
    }
    const int column = currentIndex().column();
    QHeaderView* titles = horizontalHeader();
    // The section's position is relative to the header, so the header's own left edge is added to
    // get coordinates in the grid, the editor's parent.
    const QRect r(titles->geometry().left() + titles->sectionViewportPosition(column),
                  titles->geometry().top(), titles->sectionSize(column), titles->height());
    incEdit_->setGeometry(r);
    // Remembers the record where the search began; Escape returns to it.
    incBookmark_ = dataSet_->bookmark();
    incCancel_ = false;
    // textEdited reports the user's typing only, so emptying the editor here does not start a
    // search.
    incEdit_->clear();
    incEdit_->show();
    incEdit_->raise();
    incEdit_->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

bool TPlusDBGridCustom::fFindRecord(const QString& text) {
    // Deleting the whole text leaves the cursor on the record found last.
    if (text.isEmpty()) return false;
    data::Field* field = SelectedField();
    if (!field) return false;
    // A handler takes the place of the built-in search, and the result is then true whatever it
    // found. By setting back it moves the editor's cursor one character to the left.
    if (search_.OnIncSearch) {
        bool back = false;
        search_.OnIncSearch(this, field, text, back);
        if (back && incEdit_) incEdit_->cursorBackward(false);
        return true;
    }
    try {
        // Finds a record whose value begins with the text, regardless of case: "oa" finds "Oak".
        const bool found = dataSet_->locate(field->name(), {core::Variant(text.toStdString())},
                                            {.caseInsensitive = true, .partialKey = true});
        viewport()->update();
        return found;
    } catch (const std::exception&) {
        // An exception must not leave through Qt's signal that called this, so a failed search
        // ends in a beep.
        core::beep();
        return false;
    }
}

void TPlusDBGridCustom::closeIncEdit(bool cancel) {
    if (!incEdit_ || !incEdit_->isVisible() || closingIncEdit_) return;
    // Taking the focus away below sends the still visible editor a FocusOut, whose handling calls
    // this method again; the flag makes that inner call return at once.
    closingIncEdit_ = true;
    // The bookmark is checked because the dataset may have been closed or reopened during the
    // search. Without cancel the cursor stays on the record found.
    if (isActive() && dataSet_->bookmarkValid(incBookmark_) && cancel)
        dataSet_->gotoBookmark(incBookmark_);
    incBookmark_ = {};
    // The grid takes the focus before the editor hides: hiding a focused editor would pass the
    // focus on as Tab does, a cell further.
    setFocus(Qt::OtherFocusReason);
    incEdit_->hide();
    incEdit_->selectAll();
    viewport()->update();
    closingIncEdit_ = false;
    if (search_.OnHideIncEditor) search_.OnHideIncEditor(incEdit_);
    incCancel_ = false;
}

bool TPlusDBGridCustom::eventFilter(QObject* watched, QEvent* event) {
    if (watched != incEdit_)
        return inputEvent(watched, event) || QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Leaving by mouse or focus change keeps the record found, since incCancel_ is false
        // unless Escape set it. Returning false lets the editor handle the event itself.
        closeIncEdit(incCancel_);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            incCancel_ = key->key() == Qt::Key_Escape;
            closeIncEdit(incCancel_);
            // Enter and Escape end here; passed on, they would act on an editor that is already
            // hidden.
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
            // These keys edit the text and stay with the editor.
            return false;
        default:
            break;
    }
    const QString text = key->text();
    // With Ctrl or Meta held the key is a command, not text to search for, and goes on to the grid
    // below.
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && text.size() == 1 && text.front().isPrint()) {
        data::Field* field = SelectedField();
        const QChar c = text.front();
        // For a numeric field just digits, signs and both decimal separators get through; other
        // characters beep and are swallowed. Returning false for an accepted one lets the editor
        // insert it, which then starts the search.
        const bool accepted = !field || !field->isNumeric() || c.isDigit() || c == u'-' ||
                              c == u'+' || c == u'.' || c == u',';
        if (!accepted) core::beep();
        return !accepted;
    }
    // Moving keys go to the grid, which moves the record; the editor keeps the focus.
    QTableView::keyPressEvent(key);
    return true;
}

}  // namespace widgets
