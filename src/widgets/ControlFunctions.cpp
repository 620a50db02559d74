/*
 * Helpers shared by controls and windows: numbered texts with arguments, key filtering, glyphs and
 * measuring, document folders and the server's clock. The functions are mostly independent;
 * OpenFolder joins several of them, taking its wording from FormatTextOfID and its dialogs from
 * replaceable services. The only state kept between calls is the trace hook. Failures are handled
 * differently: OpenFolder shows them in a box, while GetDBCurrDate throws.
 */
#include "widgets/ControlFunctions.h"

#include "widgets/FileDialogService.h"
#include "widgets/QMVComFunctions.h"

#include "host/DesktopService.h"

#include "settings/LocalSettings.h"

#include "db/Query.h"

#include "core/CommonFunctions.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>

#include <exception>

namespace widgets {
namespace {

void errorBox(const QString& text, const QString& caption) {
    core::MessageService::current()->showMessage(
        {text.toStdString(), caption.toStdString(), core::MessageIcon::Error});
}

// Stops at one character so that the root "/" survives; "/a/b//" becomes "/a/b".
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

class EnterKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Insert) return false;
        // The replacement key passes through this same filter again, but Return is neither Shift
        // nor Insert, so it goes on to the control. Returning true then swallows the original key.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &enter);
        return true;
    }
};

}  // namespace

QString FormatTextOfID(const TQMVSources* sources, int id, const QStringList& args) {
    QString text = GetTextOfID(sources, id);
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0) break;
        text.replace(at, 2, arg);
        // The search resumes behind the inserted argument, so a "%s" inside an argument is not
        // filled: "%s in %s" with "a%s" and "b" gives "a%s in b".
        from = at + arg.size();
    }
    return text;
}

bool BrowseDirectory(QWidget* parent, const QString& caption, const QString& root,
                     QString& directory) {
    const QString chosen =
        FileDialogService::instance().browseDirectory(parent, caption, root, directory);
    // A null string means the dialog was cancelled, and the caller's directory is left as it was.
    if (chosen.isNull()) return false;
    directory = chosen;
    return true;
}

void ShiftInsertAsEnter(QWidget* control) {
    // The filter is a child of the control and is deleted with it.
    control->installEventFilter(new EnterKeys(control));
}

void MenuOpen(QWidget* control, QMenu* menu) {
    if (!control || !menu) return;
    menu->popup(control->mapToGlobal(QPoint(0, 0)));
}

void GliphButton(QAbstractButton* button, CaptionGlyph kind) {
    if (!button) return;
    // A client height of 21 gives a side of 18; the lower bound of 1 keeps the pixmap from being
    // empty on a very flat button.
    const int side = std::max(1, button->contentsRect().height() - 3);
    const auto standard = kind == CaptionGlyph::Minimize ? QStyle::SP_TitleBarMinButton
                                                          : QStyle::SP_TitleBarNormalButton;
    QPixmap glyph(side, side);
    glyph.fill(button->palette().color(QPalette::Button));
    {
        // The inner block ends the painter before the pixmap is copied into the icon.
        QPainter painter(&glyph);
        button->style()->standardIcon(standard, nullptr, button).paint(&painter, glyph.rect());
    }
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(side, side));
}

QSize GetRectOfText(const QWidget* control, bool singleLine, bool wordBreak, const QString& text) {
    if (!control) return {};
    const QString measured = text.isEmpty() ? control->property("text").toString() : text;
    int flags = Qt::TextExpandTabs;
    if (wordBreak) flags |= Qt::TextWordWrap;
    if (singleLine) flags |= Qt::TextSingleLine;
    const QRect area(QPoint(0, 0), control->contentsRect().size());
    const QRect needed = QFontMetrics(control->font()).boundingRect(area, flags, measured);
    // QRect's right() and bottom() are the last pixels inside, so 1 is added: a box from 0 that is
    // 50 wide has right() 49 and needs 50.
    return {needed.right() + 1, needed.bottom() + 1};
}

void OpenFolder(const TQMVSources* sources, const QString& folder, bool ask, bool create) {
    const QString path = folder.trimmed();
    if (path.isEmpty()) return;
    const QString shown = withoutTrailingSlash(path);
    bool exists = QFileInfo(path).isDir();
    bool creationFailed = false;
    QString failure;
    if (!exists && create) {
        // The question shows the path without trailing slashes, while the checks and the creation
        // use the path as given.
        if (ask && !core::AskYesNo(FormatTextOfID(sources, 103, {shown}).toStdString(),
                                   GetTextOfID(sources, 102).toStdString()))
            return;
        if (!QDir().mkpath(path)) {
            creationFailed = true;
            // Only the first lines of the message; the text with id 105 is added where the box is
            // shown.
            failure = FormatTextOfID(sources, 101, {QStringLiteral("mkdir %1").arg(shown)}) +
                      QLatin1Char('\n') + GetTextOfID(sources, 106) + QLatin1Char('\n');
        }
        // The disk is asked again after the attempt, and this answer, not mkpath's, decides
        // whether the dialog opens.
        exists = QFileInfo(path).isDir();
    }
    if (exists) {
        const QStringList chosen = FileDialogService::instance().openFiles(nullptr, path);
        // An empty list means that no file was picked, and the function ends quietly.
        if (!chosen.isEmpty()) {
            try {
                host::DesktopService::instance().openFile(chosen.front().toStdString());
            } catch (const std::exception& e) {
                errorBox(QString::fromStdString(e.what()), GetTextOfID(sources, 102));
            }
        }
    } else if (creationFailed) {
        errorBox(failure + FormatTextOfID(sources, 105, {path}), GetTextOfID(sources, 102));
    } else {
        errorBox(FormatTextOfID(sources, 104, {path}), GetTextOfID(sources, 102));
    }
}

namespace {
// A static inside the function is built on first use, so the hook can be set or called even while
// other static objects are being initialised.
TraceHook& traceHook() {
    static TraceHook hook;
    return hook;
}
}  // namespace

void SetTraceHook(TraceHook hook) { traceHook() = std::move(hook); }

void TraceMessage(const QString& text) {
    // An empty hook tests false, so setting an empty one turns tracing off.
    if (const TraceHook& hook = traceHook()) hook(text);
}

QString DocumentFolder(settings::LocalSettings& settings, const QString& name, bool addName,
                       int kind) {
    std::string folder = settings.GetDocAutoSavePath(kind);
    const QString trimmed = QString::fromStdString(folder).trimmed();
    // Anything shorter than three characters after trimming counts as no folder, so "/a" also
    // falls back to the home folder.
    if (trimmed.size() < 3 || trimmed == QLatin1String("/")) folder = QDir::homePath().toStdString();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (addName) {
        const std::string own = core::ValidateFileName(core::CleanName(name.toStdString()));
        // A name that cleans to nothing adds no sub-folder, which avoids a doubled slash.
        if (!own.empty()) folder += own + '/';
    }
    // Validated before it is created, so the folder made on disk is the one returned.
    folder = core::ValidateFolderPath(folder);
    settings::LocalSettings::SafeForceDirectories(folder);
    return QString::fromStdString(folder);
}

QString ChangeExcelExt(const settings::LocalSettings& settings, const QString& fileName) {
    const QString extension = settings.GetExport_Type() != 0 ? QStringLiteral(".xlsm")
                                                             : QStringLiteral(".xlsx");
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    // A dot counts as an extension only behind the last slash: "/a.b/report" has its slash at 4
    // and dot at 2, so it becomes "/a.b/report.xlsx". With neither present both are -1 and the
    // extension is simply added.
    return (dot > slash ? fileName.left(dot) : fileName) + extension;
}

QWidget* ActiveForm() { return QApplication::activeWindow(); }

bool CenterOnForm(const QWidget* owner, const QWidget* form, QPoint& position) {
    const QRect outer = owner->frameGeometry();
    const QRect inner = form->frameGeometry();
    // Written whether or not the form fits: an owner at left 100 and 801 wide with a form 400 wide
    // gives 100 + 401 / 2 = 300.
    position = QPoint(outer.left() + (outer.width() - inner.width()) / 2,
                      outer.top() + (outer.height() - inner.height()) / 2);
    const QScreen* screen = owner->screen();
    // Without a screen the area is empty, so a form of any size is reported as not fitting.
    const QRect area = screen ? screen->geometry() : QRect();
    return position.x() >= 0 && position.y() >= 0 &&
           position.x() + inner.width() <= area.width() &&
           position.y() + inner.height() <= area.height();
}

core::DateTime GetDBCurrDate(db::Session& session) {
    // SYSDATE() is the schema's function on every server: the server's clock, or the clock the
    // session fixed.
    db::Query query(&session);
    query.setSql("SELECT SYSDATE() AS CURRDATE");
    query.open();
    const core::Variant& value = query.rows().value(0, "CURRDATE");
    // The server may answer with a typed date or with ISO text; both are accepted, and anything
    // else, including text that does not parse, ends in the InternalError below.
    if (const auto* date = value.get<core::DateTime>()) return *date;
    if (const auto* text = value.get<std::string>())
        if (auto date = core::DateTime::fromIso(*text)) return *date;
    throw core::InternalError("GetDBCurrDate", "the server gave no date");
}

}  // namespace widgets
