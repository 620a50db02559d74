#pragma once

#include "widgets/widgets_export.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QToolButton;

namespace widgets {

// The column chooser: one line per column of a grid, ticked when the column is shown; lines that
// may not change are disabled. Confirming with no line ticked is refused with an error box.
class WIDGETS_EXPORT TfmColumnView : public QDialog {
public:
    explicit TfmColumnView(QWidget* parent = nullptr);

    // A line per column, in column order.
    void addColumn(const QString& caption, bool visible, bool enabled);
    bool isTicked(int line) const;
    void setTicked(int line, bool on);

    QListWidget* chlboxColumns() const { return list_; }
    QToolButton* bbtnAll() const { return all_; }
    QToolButton* bbtnClear() const { return clear_; }
    QToolButton* bbtnInvers() const { return invert_; }
    QPushButton* bbtnOK() const { return ok_; }
    QPushButton* bbtnCancel() const { return cancel_; }

    void accept() override;

private:
    // Ticks (1), unticks (0) or inverts (-1) every enabled line.
    void tickAll(int how);

    QListWidget* list_;
    QToolButton* all_;
    QToolButton* clear_;
    QToolButton* invert_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int widest_ = 0;
};

}  // namespace widgets
