#pragma once

#include "widgets/MarkIdentities.h"
#include "widgets/SortableQuery.h"
#include "widgets/widgets_export.h"

#include "core/Variant.h"
#include "data/DataSet.h"

#include <QColor>
#include <QFont>
#include <QKeyCombination>
#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QLineEdit>

class QLabel;

namespace data {
class DataSetModel;
class Field;
}  // namespace data
namespace db {
class Query;
}

namespace widgets {

class TPlusDBGridCustom;

// A key with its modifiers (Shift, Ctrl, Alt), as the grid's settings name their keys.
using TShortCut = QKeyCombination;

// The mark settings of a grid and its marks. A mark stands for one record and identifies it by
// the key fields (PrimaryField), by every field's text (FindDyn) or by a bookmark; which one is
// fixed when the mark is made.
class WIDGETS_EXPORT TMark {
public:
    enum class Kind : std::uint8_t { Key, Value, Bookmark };

    QColor Color = Qt::yellow;
    QColor ColorText = Qt::red;
    bool Enable = true;
    TShortCut ShortCut{Qt::Key_Space};
    bool FindDyn = false;
    QColor IndicatorColor = Qt::yellow;
    bool FirstOnClear = false;
    std::function<void(TPlusDBGridCustom*)> OnBeforeMark;
    std::function<void(TPlusDBGridCustom*)> OnAfterMark;
    std::function<void(TPlusDBGridCustom*, bool& canMark)> OnCanMark;

    int AllowQnt() const { return allowQnt_; }
    // A negative count is refused with an error box; a count below the marks there are removes
    // the oldest marks; 0 is no limit.
    void setAllowQnt(int count);
    // The key field names joined by ";".
    QString PrimaryField() const;
    // "A;B" or "A,B". A different list discards every mark.
    void setPrimaryField(const QString& names);
    const std::vector<std::string>& keyFields() const { return keyFields_; }

    // Copies the settings (not the events, not the marks); the key fields by value.
    void assign(const TMark& source);

private:
    friend class TPlusDBGridCustom;
    // A mark with its identity spelled out, as a row or given keys make it.
    struct Entry {
        Kind kind;
        std::string identity;     // key or value marks: the texts, each ended by U+001F
        data::Bookmark bookmark;  // the record the mark was made on
        bool given = false;       // made by InsertMark from given key texts
        std::vector<std::string> texts() const;
    };
    // A mark as it is kept: a key that is one whole number as that number, other texts in a
    // pool, so that a million marks take little memory.
    struct Stored {
        data::Bookmark bookmark;
        std::int64_t number = 0;
        std::uint32_t text = UINT32_MAX;  // the identity's place in texts_; none for a number
        Kind kind;
        bool given = false;
    };
    Kind newKind() const;
    Stored store(Entry entry);
    Entry load(const Stored& stored) const;
    void release(const Stored& stored);
    // Whether a key or value mark's identity is `identity`.
    bool hasIdentity(const Stored& stored, const std::string& identity) const;

    TPlusDBGridCustom* grid_ = nullptr;
    int allowQnt_ = 0;
    std::vector<std::string> keyFields_;
    std::deque<Stored> marks_;
    std::vector<std::string> texts_;
    std::vector<std::uint32_t> freeTexts_;
    // The identities of the key marks, the value marks and the bookmark marks; a key that is one
    // whole number is kept as that number.
    MarkIdentities<std::string> textIds_[2];
    NumberIdentities numberIds_;
    BookmarkIdentities bookmarkIds_;
};

// Two events around the grid's own key handling.
struct WIDGETS_EXPORT TKeys {
    std::function<void(TPlusDBGridCustom*, int& key, Qt::KeyboardModifiers shift)> OnBeforeKeyDown;
    std::function<void(TPlusDBGridCustom*, int& key, Qt::KeyboardModifiers shift)> OnAfterKeyDown;
};

// The colours of the current row and of the focus frame.
struct WIDGETS_EXPORT TSelect {
    bool SelectAllRow = false;
    QColor Color = QColor(0x33, 0x99, 0xff);
    QColor TextColor = Qt::white;
    QFont::Weight TextWeight = QFont::Normal;
    bool RepaintFocusRect = false;
    QColor FocusRectColor = Qt::white;
    int FocusRectHeight = 1;  // frames drawn inside the first one; a negative value reads as 0
    std::function<void(TPlusDBGridCustom*, int col, int row, QColor& color, QColor& text,
                       bool& paint)>
        OnBeforePaintSelect;
    std::function<void(TPlusDBGridCustom*, int col, int row, const QColor& cell, QColor& color,
                       bool& paint)>
        OnBeforePaintFocusR;
};

// The state of the grid-editor button in the top-left corner: not pressed, pressed with the
// pointer outside it, pressed with the pointer on it (drawn sunken).
enum class TGridEditorState { gesNone, gesActive, gesVisible };

// The title row: whether titles act as buttons and the grid-editor button in the corner, which
// opens the column chooser.
struct WIDGETS_EXPORT TTitleGrid {
    bool TitleButtons = true;
    bool GridEditorBtn = true;
    QString GridEditorHint = QStringLiteral("Grid Editor...");
    QColor GridEditorColor;  // invalid: the palette's button colour
    bool GridEditorIconView = true;
    // show starts true; clearing it keeps the column chooser closed.
    std::function<void(TPlusDBGridCustom*, bool& show)> OnGridEditorClick;
    std::function<void(TPlusDBGridCustom*, QColor& color)> OnGridEditorDraw;
    std::function<void(TPlusDBGridCustom*, bool& canDraw)> OnGridEditorIconDraw;
    std::function<void(TPlusDBGridCustom*, int col, data::Field* field, bool& internalEvent)>
        OnBeforeTitleBtnClick;
    std::function<void(TPlusDBGridCustom*, int col, data::Field* field)> OnAfterTitleBtnClick;

    // The corner button's icon in place of the built-in one (null: the built-in one).
    const QPixmap& Image() const { return image_; }
    // A picture wider than 10 or higher than 16 pixels is refused with an error box (false) and
    // the old one stays.
    bool setImage(const QPixmap& image);

private:
    QPixmap image_;
};

// Sorting by a title click or a key.
struct WIDGETS_EXPORT TSort {
    bool Enable = false;
    TShortCut ShortCut{Qt::AltModifier, Qt::Key_S};
    int RecMinQnt = 100;
    bool RecMinWarn = true;
    std::function<void(TPlusDBGridCustom*, int& col, data::Field*& field, bool& canSort)>
        OnSortColumn;
};

// The incremental search typed into an editor over the current column's title.
struct WIDGETS_EXPORT TSearch {
    QColor Color = QColor(0xc0, 0xdc, 0xc0);
    QColor TextColor = Qt::blue;
    bool Bold = true;
    bool Enable = false;
    TShortCut ShortCut{Qt::ControlModifier | Qt::AltModifier, Qt::Key_S};
    std::function<void(TPlusDBGridCustom*)> OnShowIncEditor;
    std::function<void(QLineEdit*)> OnHideIncEditor;
    // Takes the place of the built-in search; setting moveCaretBack steps the caret back.
    std::function<void(TPlusDBGridCustom*, data::Field* field, const QString& text,
                       bool& moveCaretBack)>
        OnIncSearch;
};

// Column actions: the column chooser, resizing the selected column from the keyboard, the key
// that adds a column for every field without one, and the columns fixed at the left (the keys
// Left, Ctrl+Left and Home stop right of them).
struct WIDGETS_EXPORT TColumnActions {
    bool ViewFldEnable = false;
    TShortCut ViewFldShortCut{Qt::AltModifier, Qt::Key_V};
    bool ColumnRepresent = true;
    TShortCut ColRepShortCut{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V};
    bool ResizeEnable = false;
    int FixedCols = 0;  // a negative value reads as 0; at most every column but one is fixed
    std::function<void(TPlusDBGridCustom*, bool& canView)> OnViewColumns;
    // Asked for each column whose visibility the chooser changes; clearing canView keeps it.
    std::function<void(TPlusDBGridCustom*, int column, bool& canView)> OnChangeViewStateCol;
    std::function<void(TPlusDBGridCustom*, bool& canResize)> OnResizeColumns;
    std::function<void(TPlusDBGridCustom*, int column, bool down, bool bigStep, int& shift)>
        OnResizeEachCol;
    // Clearing canView stops adding the fields, or skips one field.
    std::function<void(TPlusDBGridCustom*, bool& canView)> OnViewAllFld;
    std::function<void(TPlusDBGridCustom*, data::Field* field, bool& canView)> OnViewEachFld;
};

// What a column adds to the model's column: a hint and what the user may do with it.
struct WIDGETS_EXPORT TPlusDBColumn {
    QString Hint;
    bool CanSort = true;
    bool CanResize = true;
    bool CanSearch = true;
    bool CanRepresent = true;  // the column chooser may hide or show it

    // The picture at the left of the title (null: none); the caption then begins with four
    // blanks to make room for it.
    const QPixmap& Image() const { return image_; }
    // A picture larger than 16 by 16 pixels is refused with an error box (false) and the old one
    // stays.
    bool setImage(const QPixmap& image);

private:
    QPixmap image_;
};

// The marking grid: a table view over a data::DataSetModel whose rows the user marks with the
// mark key (Space), the indicator (the row header) or the keypad's +, - and *. The marks are the
// grid's own, kept in memory (the dataset is not written); they survive closing, reopening and
// re-sorting the dataset. A title click sorts by rewriting the ordering of the dataset's
// statement (only the dataset's own field names reach the SQL), Ctrl+Alt+S opens an incremental
// search over the current column's title.
//
//   widgets::TPlusDBGrid grid(form);
//   grid.setDataSet(&cards);                   // a model over the dataset is made for the grid
//   grid.Mark().setPrimaryField("ID");
//   grid.Mark().setAllowQnt(10);
//   grid.Sort().Enable = true;
class WIDGETS_EXPORT TPlusDBGridCustom : public QTableView {
public:
    explicit TPlusDBGridCustom(QWidget* parent = nullptr);
    ~TPlusDBGridCustom() override;

    // The dataset shown (null: none). The grid makes its own model over it.
    void setDataSet(data::DataSet* dataSet);
    data::DataSet* DataSet() const { return dataSet_; }
    data::DataSetModel* dataModel() const { return model_.get(); }

    TMark& Mark() { return mark_; }
    TKeys& Keys() { return keys_; }
    TSelect& Select() { return select_; }
    TTitleGrid& TitleGrid() { return titleGrid_; }
    TSort& Sort() { return sort_; }
    TSearch& Search() { return search_; }
    TColumnActions& ColumnActions() { return columnActions_; }
    // The settings of a shown column (created on first use).
    TPlusDBColumn& Column(int column);
    // "FIELD=expression" lines: a title click on FIELD orders by the expression, which must be a
    // list of the dataset's own fields with ASC or DESC ("NAME, ID DESC").
    QStringList SortExpressions;

    // May change a cell's font, text colour and background (highlight: the cell is selected).
    std::function<void(TPlusDBGridCustom*, data::Field* field, QFont& font, QColor& text,
                       QColor& background, bool highlight)>
        OnGetCellParams;

    // Asked when a title is pressed: clearing `enabled` refuses the title button (a beep).
    std::function<void(TPlusDBGridCustom*, int col, data::Field* field, bool& enabled)>
        OnCheckButton;

    bool ShowGlyphs() const { return showGlyphs_; }
    void setShowGlyphs(bool on);
    int RowsHeight() const { return rowsHeight_; }
    void setRowsHeight(int height);

    // ---- marks -----------------------------------------------------------------------------
    int MarkCount() const { return int(mark_.marks_.size()); }
    // The texts kept with a mark: InsertMark's given values, a value mark's texts, or else every
    // field's text of the marked record as it is now (empty once the record is gone).
    std::vector<std::string> MarkRowTexts(int index) const;
    // The first mark of the current record; -1 when none or the dataset is not open.
    virtual int IndexMark();
    // Whether the row at a 0-based view position has a mark (for painting; does not move).
    bool isRowMarked(int row) const;
    // A mark of the current record, without limit check or events (browse state only).
    void AddMark();
    // Goes to the mark's record, fires the events around removing it; an index out of range
    // does nothing.
    void DeleteMark(int index);
    void ClearMark();
    bool GoToMark(int index);
    // Values of the mark's record without moving; null when there is none. With `keyFields`
    // (value marks) the mark's texts are taken by field position.
    core::Variant GoToMarkNoMove(int index, const QString& resultFields,
                                 const QString& keyFields = {});
    // Toggles the marks of the given keys (one key: its text; several key fields: a list per
    // element) and moves one record on for each; without keys the current record's key is used.
    // Without key fields it acts as the mark key.
    void InsertMark(const std::vector<std::vector<std::string>>& keys);
    // Toggles the current record's mark (when marking is enabled) and moves to the next record.
    void InsertMarkSec();
    virtual bool CanMark();
    // The grid's key handling of marks, sorting and column actions; `clickMode` (an indicator
    // click) leaves the cursor on the record.
    void MarkKeyDown(int& key, Qt::KeyboardModifiers shift, bool clickMode = false);

    // ---- sorting ---------------------------------------------------------------------------
    int sortedColumn() const { return sortedColumn_; }
    enum class TSortMode { smNone, smAsc, smDesc };
    TSortMode sortMode() const { return sortMode_; }
    // What a click on a column's title does (events, then the sort).
    void DoTitleClick(int column);
    void pTitleBtnClick(int column, data::Field* field);

    // ---- title buttons and the column chooser ------------------------------------------------
    // Whether a press on the column's title is a title button (OnCheckButton may refuse).
    bool pCheckTitleButton(int column);
    // The title pressed (-1: none) and whether the pointer is still over it.
    int pressedTitle() const { return pressedTitle_; }
    bool titlePressedDown() const { return titleDown_; }
    TGridEditorState gridEditorState() const { return editorState_; }
    // Opens the column chooser as its key does (Ctrl+Shift+V while that is the key).
    void ColumnView();
    // The column chooser: false when the dataset is closed or the chooser was cancelled.
    bool GetColumn();

    // The title's text: the field's label, after four blanks while the column has a picture.
    QString titleCaption(int column) const;
    // Gives a column the width of "W" and its widest text among the rows shown; only wider
    // unless `shrink` (a double click on a title border, Ctrl for `shrink`).
    void fitColumnWidth(int column, bool shrink);

    // ---- rows selected, fixed columns, hints ----------------------------------------------
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);  // off clears the selection
    // A plain click selects the clicked row; plain moving keys clear the selection.
    bool ClearSelection = true;
    // Hints show a cell's or title's full text when it does not fit.
    bool ShowTruncText = true;
    void SelectAll();
    void UnselectAll();
    void ToggleRowSelection();
    void GotoSelection(int index);
    int GetSelCount() const;
    bool fActiveRowSelected() const;
    bool isRowSelected(int row) const;
    // The fixed data columns in force: FixedCols kept between 0 and every column but one.
    int fixedCols() const;
    // The first column right of the fixed ones that is shown.
    int fCalcLeftColumn() const;
    // The hint a position of the viewport, the titles or the corner shows; empty for none.
    QString truncTextHint(QWidget* area, QPoint pos, QRect* place = nullptr) const;

    // ---- deleting rows and the scroll lock -------------------------------------------------
    // Ctrl+Delete deletes the selected rows, or else the current one, only while this is off;
    // with ConfirmDelete after a question.
    bool ReadOnly = true;
    bool ConfirmDelete = true;
    // While disabled (the calls count) the grid does not follow the list's cursor; enabled
    // again, it goes to the cursor's row.
    void DisableScroll();
    void EnableScroll();
    bool ScrollDisabled() const { return scrollLock_ > 0; }

    // ---- incremental search ----------------------------------------------------------------
    bool fIncSearch();
    bool fFindRecord(const QString& text);
    QLineEdit* incEditor() const { return incEdit_; }
    bool incEditorVisible() const;

    // The field of the current column; null without one.
    data::Field* SelectedField() const;
    // Whether the field shows a glyph instead of its text (binary values).
    bool hasGlyph(const data::Field* field) const;
    bool isActive() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TMark;
    friend class PlusGridDelegate;
    friend class PlusGridHeader;
    friend class PlusGridTitles;
    // The selection and fixed-column rules of a key; true when the key was used up.
    bool selectionKey(QKeyEvent* event);
    void installInput();
    // Events of the corner button and the titles' viewport; true when used up.
    bool inputEvent(QObject* watched, QEvent* event);
    void pViewColumns(int key, Qt::KeyboardModifiers shift);
    void selectRow(int row, bool on);
    void titlePressed(int column);
    void titleTracked(bool down);
    void titleReleased();
    // A mark of `kind` for the row at a 0-based view position (`keys`: the key fields' indexes).
    TMark::Entry entryOfRow(TMark::Kind kind, int row, const std::vector<int>& keys) const;
    std::vector<int> keyIndexes() const;
    // Whether a mark of `entry`'s identity exists.
    bool hasIdentity(const TMark::Entry& entry) const;
    // Adds (1) or removes (-1) the entry's identity.
    void countIdentity(const TMark::Entry& entry, int change);
    bool hasKeyMarks() const;
    void addEntry(TMark::Entry entry);
    void removeEntry(int index);
    void discardMarks();
    // Every mark removed as DeleteMark would, one by one; in one step while no event listens.
    void removeAllMarks();
    bool marksHaveListeners() const;
    void markAll();
    int findMark(const std::string& identity) const;
    bool browsing() const;
    void pResizeColumns(int key, Qt::KeyboardModifiers shift);
    void pViewAllFld(int key, Qt::KeyboardModifiers shift);
    // Whether the column stands in the fixed area at the left (by where it is shown).
    bool isFixedColumn(int column) const;
    // Moving a column by its title: prepared by a press, followed while the pointer moves (a
    // picture and the caption show where it goes), done by the release over another title.
    void dragPrepare(int column);
    int dragTarget(QPoint pos) const;
    void dragMoved(QPoint pos);
    bool dragReleased(QPoint pos);
    void deleteRows();
    // The shown columns' fields in the order shown, with their widths and hidden state.
    struct ColumnLayout {
        std::string field;
        int width;
        bool hidden;
    };
    std::vector<ColumnLayout> columnLayout() const;
    void setColumnLayout(const std::vector<ColumnLayout>& layout);
    void pSortColumn(int key, Qt::KeyboardModifiers shift);
    void placeIncEdit();
    void closeIncEdit(bool cancel);
    void headerPressed(int section);
    void indicatorClicked(int section);

    data::DataSet* dataSet_ = nullptr;
    std::unique_ptr<data::DataSetModel> model_;
    TMark mark_;
    TKeys keys_;
    TSelect select_;
    TTitleGrid titleGrid_;
    TSort sort_;
    TSearch search_;
    TColumnActions columnActions_;
    std::unordered_map<int, TPlusDBColumn> columns_;
    bool showGlyphs_ = true;
    int rowsHeight_ = 0;
    int sortedColumn_ = -1;
    TSortMode sortMode_ = TSortMode::smNone;
    QPointer<QLineEdit> incEdit_;
    data::Bookmark incBookmark_;
    bool incCancel_ = false;
    bool closingIncEdit_ = false;
    int pressedTitle_ = -1;
    bool titleDown_ = false;
    TGridEditorState editorState_ = TGridEditorState::gesNone;
    QWidget* corner_ = nullptr;
    bool multiSelect_ = false;
    std::vector<data::Bookmark> selection_;
    bool selecting_ = false;
    data::Bookmark anchor_;
    int dragColumn_ = -1;
    QLabel* dragPicture_ = nullptr;
    QLabel* dragLabel_ = nullptr;
    int scrollLock_ = 0;
};

// The grid that forms place.
class WIDGETS_EXPORT TPlusDBGrid : public TPlusDBGridCustom {
public:
    using TPlusDBGridCustom::TPlusDBGridCustom;
};

}  // namespace widgets
