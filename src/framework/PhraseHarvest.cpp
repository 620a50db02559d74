/*
 * Gathers the Russian texts that a window shows and hands them to the configured sink. run() goes
 * on only if the debug library exists and the user's language is Russian, and saves only if a sink
 * is set. collect() walks the widget tree through collectControl(), and addText() is the one gate
 * through which texts enter the set. Sink and library path are shared by all calls through
 * settings(), so they are set before run().
 */
#include "framework/PhraseHarvest.h"

#include "core/MessageService.h"
#include "widgets/QMVSourcesClient.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/NamedText.h"
#include "textbank/TLanguagesDM.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <set>

namespace framework {
namespace {

struct Settings {
    std::shared_ptr<PhraseHarvestSink> sink;
    QString debugLibrary;
};

// Made at the first call, so the setters can be used at any point of the program's start.
Settings& settings() {
    static Settings s;
    return s;
}

void notify(const std::string& message) {
    core::MessageService::current()->showMessage({message, "", core::MessageIcon::Information});
}

bool hasRussian(const QString& s) { return textbank::RusCharExists(s.toStdString()); }

void addText(std::set<QString>& phrases, const QString& text) {
    // Trimming before the insert makes texts that differ only in outer blanks one phrase: "
    // Сортировка" and "Сортировка " are stored once. The set also gives collect() its sorted
    // order.
    if (!text.isEmpty() && hasRussian(text)) phrases.insert(text.trimmed());
}

void addLines(std::set<QString>& phrases, const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) addText(phrases, line);
}

void collectControl(QWidget* w, std::set<QString>& phrases) {
    auto* client = dynamic_cast<widgets::QMVSourcesClient*>(w);
    // Controls that take every text from a text source have nothing of their own to translate.
    if (!client || !client->textsFromSourcesOnly()) {
        addText(phrases, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) addText(phrases, label->text());
        // An & that marks a shortcut key is part of text() and stays in the phrase.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) addText(phrases, button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) addText(phrases, edit->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) addText(phrases, box->title());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) addLines(phrases, memo->toPlainText());
        if (auto* memo = qobject_cast<QTextEdit*>(w)) addLines(phrases, memo->toPlainText());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) addText(phrases, combo->itemText(i));
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) addText(phrases, list->item(i)->text());
        // A view may have no model yet. Columns without a title give an empty string or a number,
        // which addText() drops.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                addText(phrases, view->model()->headerData(c, Qt::Horizontal).toString());
    }
    // Children are visited even when the control itself was passed over above. Child windows are
    // left out, so a dialog owned by this window needs a run() of its own.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) collectControl(cw, phrases);
}

}  // namespace

PhraseHarvestSink::~PhraseHarvestSink() = default;

void PhraseHarvest::setSink(std::shared_ptr<PhraseHarvestSink> sink) {
    settings().sink = std::move(sink);
}

void PhraseHarvest::setDebugLibraryPath(QString path) { settings().debugLibrary = std::move(path); }

QString PhraseHarvest::debugLibraryPath() {
    // Setting an empty path brings back the default, which needs the application object to exist.
    if (!settings().debugLibrary.isEmpty()) return settings().debugLibrary;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Debugaid.so");
}

QStringList PhraseHarvest::collect(QWidget* window, const QStringList& extraPhrases) {
    std::set<QString> phrases;
    addText(phrases, window->windowTitle());
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) collectControl(w, phrases);
    for (const QString& extra : extraPhrases) addText(phrases, extra);
    phrases.erase(QString());
    return QStringList(phrases.begin(), phrases.end());
}

void PhraseHarvest::run(QWidget* window, const QString& windowClassName,
                        const QStringList& extraPhrases) {
    const QString library = debugLibraryPath();
    if (!QFileInfo::exists(library)) return;
    notify(textbank::format(textbank::rstr_fmtmsg_LibraryLoaded,
                            {QFileInfo(library).absoluteFilePath().toStdString()}));
    const textbank::TLanguagesDM* dm = textbank::GetComLanguages();
    // Without a languages module the user counts as not Russian and gets the same message.
    if (!dm || dm->GET_USER_APL_LANG_ID() != textbank::kLangRussian) {
        notify(textbank::text(textbank::rstr_msg_RunRussianVersion));
        return;
    }
    const QStringList phrases = collect(window, extraPhrases);
    // With no sink set the run ends here without a message; the one below is shown only after
    // saveRussianPhrases() has returned, not when it throws.
    if (!settings().sink) return;
    settings().sink->saveRussianPhrases(windowClassName, phrases);
    notify(textbank::text(textbank::rstr_msg_PhrasesCopied));
}

}  // namespace framework
