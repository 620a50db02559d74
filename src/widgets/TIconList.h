#pragma once

#include "widgets/widgets_export.h"

#include <QByteArray>
#include <QIcon>

#include <functional>
#include <vector>

namespace widgets {

// The icons of a tray icon's animation. An entry may be empty (a null QIcon). Changes are
// reported through OnChange, once per BeginUpdate/EndUpdate bracket.
//
// Stream form (little-endian): a 4-byte signed count, then per entry a 4-byte signed size and
// that many bytes of the icon in Windows icon-file form (0 or less: an empty entry).
class WIDGETS_EXPORT TIconList {
public:
    int Count() const { return int(icons_.size()); }
    // Throws core::InternalError for an index outside the list.
    const QIcon& Get(int index) const;
    // At index == Count a new entry is appended.
    void Put(int index, const QIcon& icon);
    int Add(const QIcon& icon);
    void Insert(int index, const QIcon& icon);
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    // By identity of the icon's data; -1 when absent.
    int IndexOf(const QIcon& icon) const;
    void Assign(const TIconList& other);

    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    std::function<void()> OnChange;

    QByteArray SaveToStream() const;
    // Replaces the entries with those of `data`. Throws core::Error (Format), leaving the list as
    // it was, for data that is not a whole list: a negative or impossible count, a size past the
    // end, an entry that is no icon.
    void LoadFromStream(const QByteArray& data);

private:
    void Changed();
    void checkIndex(int index, bool allowEnd) const;

    std::vector<QIcon> icons_;
    int updates_ = 0;
};

}  // namespace widgets
