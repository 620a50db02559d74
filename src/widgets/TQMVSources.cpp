/*
 * Looks texts up by scanning the stored lines for an id and adds a line when a missing id is first
 * written. New lines take their text from the virtual GetDefSource, so the class decides whether
 * unknown ids can be added: the base throws, while TQMVDefSources supplies the built-in texts.
 */
#include "widgets/TQMVSources.h"

#include "widgets/QMVComFunctions.h"

#include "core/Error.h"

namespace widgets {
namespace {

QString lineId(const QString& line) { return line.section(QLatin1Char('='), 0, 0); }

}  // namespace

TQMVSources::TQMVSources(QObject* owner) : QObject(owner) {}

int TQMVSources::GetLocalId(int id) const {
    const QString key = QString::number(id);
    // Ids are compared as text and the first match wins.
    for (int i = 0; i < lines_.size(); ++i)
        if (lineId(lines_[i]) == key) return i;
    return -1;
}

QString TQMVSources::GetSource(int id) const {
    const int index = GetLocalId(id);
    if (index < 0) return {};
    const QString& line = lines_[index];
    // Cuts at the first "=", so "136=a=b" yields "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TQMVSources::SetSource(int id, const QString& text) {
    int index = GetLocalId(id);
    if (index < 0) index = _AddDefSource(id);
    if (!text.isEmpty()) _ChangeLocalSource(index, text);
    ChangeSource(id);
}

int TQMVSources::_AddDefSource(int id) {
    // GetDefSource runs before the append, so if it throws the list is unchanged.
    lines_.append(QString::number(id) + QLatin1Char('=') + GetDefSource(id));
    return int(lines_.size()) - 1;
}

// The index must be that of an existing line; the id part is kept.
void TQMVSources::_ChangeLocalSource(int index, const QString& text) {
    lines_[index] = lineId(lines_[index]) + QLatin1Char('=') + text;
}

QString TQMVSources::GetDefSource(int id) const {
    throw core::InternalError("TQMVSources.GetDefSource",
                              "abstract method: no default text for id " + std::to_string(id));
}

void TQMVSources::ChangeSource(int) {}

// The virtual call to GetDefSource works here because the base is already constructed; made from
// the base constructor, it would reach the throwing version.
TQMVDefSources::TQMVDefSources(QObject* owner) : TQMVSources(owner) { AddDefSources(); }

void TQMVDefSources::AddDefSources() {
    // Ids already present are skipped, so calling this again keeps texts that were changed.
    for (const auto& entry : defaultSourceTexts())
        if (GetLocalId(entry.id) < 0) _AddDefSource(entry.id);
}

QString TQMVDefSources::GetDefSource(int id) const { return GetTextOfID(nullptr, id); }

}  // namespace widgets
