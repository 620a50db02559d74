#pragma once

#include "widgets/widgets_export.h"

#include <QObject>
#include <QStringList>

namespace widgets {

// A text source: integer ids mapped to texts, kept as lines "id=text" in insertion order. The
// controls of the package take their words and highlight colours from one (see GetTextOfID).
class WIDGETS_EXPORT TQMVSources : public QObject {
public:
    explicit TQMVSources(QObject* owner = nullptr);

    // Index of the line of the id, -1 when absent.
    int GetLocalId(int id) const;
    // Everything after the first "=" of the id's line; empty when absent.
    QString GetSource(int id) const;
    // Sets the text of an id, creating the id with its default text first when missing. An empty
    // text changes nothing (but still creates a missing id). Linked controls are not told: they
    // read the text at their next refresh.
    void SetSource(int id, const QString& text);
    // Appends the id's line with its default text; returns its index.
    int _AddDefSource(int id);
    void _ChangeLocalSource(int index, const QString& text);

    const QStringList& lines() const { return lines_; }

protected:
    // The default text of an id. A plain source has none: core::InternalError.
    virtual QString GetDefSource(int id) const;
    virtual void ChangeSource(int id);

private:
    QStringList lines_;
};

// The source that forms create: all 46 built-in ids present from construction, and an id it lacks
// gets the built-in fallback text.
class WIDGETS_EXPORT TQMVDefSources : public TQMVSources {
public:
    explicit TQMVDefSources(QObject* owner = nullptr);
    void AddDefSources();

protected:
    QString GetDefSource(int id) const override;
};

}  // namespace widgets
