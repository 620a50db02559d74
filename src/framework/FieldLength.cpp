/*
 * Checks a text against a field's length limit and, when it is too long, reports both numbers and
 * moves the focus to the field.
 */
#include "framework/FieldLength.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/InterfaceTexts.h"

#include "core/MessageService.h"

#include <QWidget>

namespace framework {

bool fitsField(QWidget* field, const QString& caption, const QString& text, int limit) {
    // Characters as a person counts them, not UTF-16 units.
    const qsizetype length = text.toUcs4().size();
    // A text of exactly limit characters still passes.
    if (length <= limit) return true;
    // Strips the label's markup for the message: "&Name:" becomes "Name".
    QString name = caption;
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    core::showMessage(textbank::format(textbank::rstr_fmtmsg_FieldTooLong,
                                       {name.trimmed().toStdString(), int(limit), int(length)}),
                      {}, core::MessageKind::Confirmation);
    if (field) field->setFocus();
    return false;
}

}  // namespace framework
