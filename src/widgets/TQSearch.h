#pragma once

#include "widgets/QMVSourcesClient.h"
#include "widgets/widgets_export.h"

#include "data/DataSet.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractItemView;
class QFrame;
class QLabel;

namespace data {
class DataSet;
}

namespace widgets {

// The box of the quick search: typing finds, leaving, Enter and Escape finish, and a key typed
// with Alt held is typed as it is (Alt may stay down while typing).
class WIDGETS_EXPORT TSearchEdit : public QLineEdit {
public:
    explicit TSearchEdit(QWidget* parent = nullptr);
    std::function<void(const QString& text)> onFind;
    std::function<void()> onFinish;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// True for the characters that Alt+character turns into a quick search: digits, Latin and
// Cyrillic letters and the punctuation between them.
WIDGETS_EXPORT bool isQuickSearchChar(QChar c);

// The quick search of one grid: Alt + a letter or digit while the grid has the focus opens a
// small search box under it, and every keystroke there moves the grid's dataset to the first
// row whose field (the current column's, or SearchField) begins with the typed text, without
// regard to case. Escape or Enter closes the box and gives the grid the focus back.
//
// Alt+character goes to the search, not to a mnemonic of the same window (a button "&Find"),
// while the grid has the focus: the search claims the key before Qt's shortcuts see it.
//
//   widgets::TQSearch search(form);
//   search.setGrid(view);        // a view over a data::DataSetModel
class WIDGETS_EXPORT TQSearch : public QObject, public QMVSourcesClient {
public:
    // `owner` holds the search panel; without one the search has no panel (a box says so).
    explicit TQSearch(QWidget* owner);
    ~TQSearch() override;

    QAbstractItemView* Grid() const { return grid_; }
    void setGrid(QAbstractItemView* grid);
    const QString& SearchField() const { return searchField_; }
    void setSearchField(const QString& field) { searchField_ = field; }
    data::LocateOptions LocateOptions() const { return options_; }
    void setLocateOptions(data::LocateOptions options) { options_ = options; }
    bool UseSelectedColumn() const { return useSelectedColumn_; }
    void setUseSelectedColumn(bool on) { useSelectedColumn_ = on; }
    bool SearchEnabled() const { return searchEnabled_; }
    void setSearchEnabled(bool on) { searchEnabled_ = on; }

    // May change the field or cancel the search.
    std::function<void(QObject* sender, QString& field, bool& cancel)> OnBeforeSearch;
    // Takes the search's place; when empty the built-in Search locates the row.
    std::function<void(QObject* sender, const QString& field, const QString& value)> OnSearch;

    void SetShowPanel(bool show);
    bool panelVisible() const;
    TSearchEdit* searchBox() const { return box_; }
    // The grid's dataset; throws core::InternalError when the grid shows none.
    data::DataSet& GetDS() const;
    // One search for `text` (what typing in the box runs).
    void RunFind(const QString& text);
    // The built-in search: the first row whose `field` matches `value` under LocateOptions.
    void Search(const QString& field, const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void UpdateSource(TQMVSources* sources) override;

private:
    void OnFind(const QString& text);
    void OnEditExit();
    bool claims(const QKeyEvent* key) const;

    QPointer<QWidget> owner_;
    QPointer<QAbstractItemView> grid_;
    QPointer<QFrame> panel_;
    QPointer<QLabel> label_;
    QPointer<TSearchEdit> box_;
    QString searchField_;
    data::LocateOptions options_{true, true};
    bool useSelectedColumn_ = true;
    bool searchEnabled_ = true;
    bool finishing_ = false;
};

// The quick search of a whole window: when the window is first shown it gives every grid of it
// (every view over a data::DataSetModel) a TQSearch with its own settings and relays.
class WIDGETS_EXPORT TFrmQSearch : public QObject, public QMVSourcesClient {
public:
    explicit TFrmQSearch(QWidget* owner);
    ~TFrmQSearch() override;

    bool AutoSearch() const { return autoSearch_; }
    void setAutoSearch(bool on);
    data::LocateOptions LocateOptions() const { return options_; }
    void setLocateOptions(data::LocateOptions options);
    bool UseSelectedColumn() const { return useSelectedColumn_; }
    void setUseSelectedColumn(bool on);
    void setGrdBeforeSearch(
        std::function<void(QObject*, QAbstractItemView*, QString& field, bool& cancel)> handler);
    void setGrdOnSearch(
        std::function<void(QObject*, QAbstractItemView*, const QString&, const QString&)> handler);

    // Creates the searches (once, when none exists yet).
    void BrowseForGrdComponents();
    const std::vector<QPointer<TQSearch>>& searches() const { return searches_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void UpdateSource(TQMVSources* sources) override;

private:
    void configure(TQSearch* search);

    QPointer<QWidget> owner_;
    std::vector<QPointer<TQSearch>> searches_;
    bool autoSearch_ = true;
    data::LocateOptions options_{true, true};
    bool useSelectedColumn_ = true;
    bool done_ = false;
    std::function<void(QObject*, QAbstractItemView*, QString&, bool&)> grdBeforeSearch_;
    std::function<void(QObject*, QAbstractItemView*, const QString&, const QString&)> grdOnSearch_;
};

// Runs `action` and reports any exception in an error box of the message service instead of
// letting it reach Qt's event loop; a user break is not reported.
WIDGETS_EXPORT void reportExceptions(const std::function<void()>& action);

}  // namespace widgets
