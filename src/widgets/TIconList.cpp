/*
 * Keeps an ordered list of icons, tells its owner when the list changes, and turns the whole list
 * into bytes and back. The editing methods check their indexes where they take any, alter the
 * vector and end in Changed(), which stays silent while a BeginUpdate bracket is open. Saving and
 * loading mirror each other: putInt and takeInt carry the numbers, iconFile and iconOf the
 * pictures. Loading builds a separate vector first, so the list is touched only once the data has
 * proved whole.
 */
#include "widgets/TIconList.h"

#include "core/Error.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>

#include <algorithm>

namespace widgets {
namespace {

// Writes the low byte first whatever the machine's byte order: 258 becomes 02 01 00 00. The shifts
// run on the unsigned copy, so a negative value keeps its bit pattern.
void putInt(QByteArray& out, qint32 value) {
    const auto u = quint32(value);
    for (int shift = 0; shift < 32; shift += 8) out.append(char((u >> shift) & 0xFF));
}

// Moves `at` past the number only on success; with fewer than four bytes left, both `at` and
// `value` stay as they were.
bool takeInt(const QByteArray& in, qsizetype& at, qint32& value) {
    if (in.size() - at < 4) return false;
    quint32 u = 0;
    for (int i = 0; i < 4; ++i) u |= quint32(quint8(in[at + i])) << (8 * i);
    at += 4;
    value = qint32(u);
    return true;
}

// Writes a single picture, the one with the largest area, so an icon of 16x16 and 32x32 is saved
// as 32x32 alone. An icon that lists no sizes is asked for 32x32. A null icon gives no bytes,
// which SaveToStream records as size 0.
QByteArray iconFile(const QIcon& icon) {
    if (icon.isNull()) return {};
    QList<QSize> sizes = icon.availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(32, 32)
                                       : *std::max_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
                                             return a.width() * a.height() < b.width() * b.height();
                                         });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(icon.pixmap(size).toImage()))
        throw core::Error(core::ErrorCategory::Format, "The icon cannot be written",
                          writer.errorString().toStdString());
    return bytes;
}

QIcon iconOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    // At least one read is tried even when the reader counts no images, so bytes that are no icon
    // reach the null check and throw instead of passing as an empty entry.
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToNextImage()) break;
        const QImage image = reader.read();
        if (image.isNull())
            throw core::Error(core::ErrorCategory::Format, "An entry of the icon list is not an icon",
                              reader.errorString().toStdString());
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

void TIconList::checkIndex(int index, bool allowEnd) const {
    if (index < 0 || index > Count() || (index == Count() && !allowEnd))
        throw core::InternalError("TIconList", "index " + std::to_string(index) + " out of range");
}

const QIcon& TIconList::Get(int index) const {
    checkIndex(index, false);
    return icons_[std::size_t(index)];
}

void TIconList::Put(int index, const QIcon& icon) {
    checkIndex(index, true);
    if (index == Count())
        icons_.push_back(icon);
    else
        icons_[std::size_t(index)] = icon;
    Changed();
}

int TIconList::Add(const QIcon& icon) {
    icons_.push_back(icon);
    Changed();
    return Count() - 1;
}

void TIconList::Insert(int index, const QIcon& icon) {
    checkIndex(index, true);
    icons_.insert(icons_.begin() + index, icon);
    Changed();
}

void TIconList::Delete(int index) {
    checkIndex(index, false);
    icons_.erase(icons_.begin() + index);
    Changed();
}

void TIconList::Clear() {
    if (icons_.empty()) return;
    icons_.clear();
    Changed();
}

// Both indexes are checked before the swap, so a bad one leaves the list unchanged.
void TIconList::Exchange(int index1, int index2) {
    checkIndex(index1, false);
    checkIndex(index2, false);
    std::swap(icons_[std::size_t(index1)], icons_[std::size_t(index2)]);
    Changed();
}

// `newIndex` is the place in the finished list, as the insert comes after the erase: moving 0 to 2
// in A B C D gives B C A D.
void TIconList::Move(int curIndex, int newIndex) {
    checkIndex(curIndex, false);
    checkIndex(newIndex, false);
    QIcon icon = icons_[std::size_t(curIndex)];
    icons_.erase(icons_.begin() + curIndex);
    icons_.insert(icons_.begin() + newIndex, icon);
    Changed();
}

int TIconList::IndexOf(const QIcon& icon) const {
    for (int i = 0; i < Count(); ++i)
        if (icons_[std::size_t(i)].cacheKey() == icon.cacheKey()) return i;
    return -1;
}

void TIconList::Assign(const TIconList& other) {
    icons_ = other.icons_;
    Changed();
}

// Brackets nest, and only the outermost end reports, even if nothing changed inside. An end
// without a begin is ignored.
void TIconList::EndUpdate() {
    if (updates_ > 0 && --updates_ == 0) Changed();
}

void TIconList::Changed() {
    if (updates_ == 0 && OnChange) OnChange();
}

QByteArray TIconList::SaveToStream() const {
    QByteArray out;
    putInt(out, qint32(Count()));
    for (const QIcon& icon : icons_) {
        const QByteArray bytes = iconFile(icon);
        putInt(out, qint32(bytes.size()));
        out.append(bytes);
    }
    return out;
}

void TIconList::LoadFromStream(const QByteArray& data) {
    auto bad = [](const std::string& what) {
        return core::Error(core::ErrorCategory::Format, "The icon list is damaged", what);
    };
    qsizetype at = 0;
    qint32 count = 0;
    if (!takeInt(data, at, count)) throw bad("no count");
    // Every entry takes at least its four size bytes, so a larger count cannot be whole.
    if (count < 0 || qsizetype(count) > (data.size() - at) / 4) throw bad("count " + std::to_string(count));
    std::vector<QIcon> icons;
    icons.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        qint32 size = 0;
        if (!takeInt(data, at, size)) throw bad("entry " + std::to_string(i) + " has no size");
        if (size <= 0) {
            icons.emplace_back();
            continue;
        }
        // The size is compared with the bytes left rather than added to `at`, so a huge size
        // cannot overflow the test.
        if (qsizetype(size) > data.size() - at) throw bad("entry " + std::to_string(i) + " runs past the end");
        icons.push_back(iconOf(data.mid(at, size)));
        at += size;
    }
    icons_ = std::move(icons);
    Changed();
}

}  // namespace widgets
