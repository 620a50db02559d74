/*
 * Carries a window from construction to closing. The constructor reads the translation flags and
 * makes the source reference; completeConstruction then runs the hooks, in which FormCreate links
 * the controls to that reference and SetTexts gives it its texts. The first showing translates the
 * window and fits it to the screen. Components put into the exclusion set before that pass are
 * left alone by it, and the set is dropped afterwards. Closing by a close event or through done()
 * asks FormCloseQuery first and runs FormClose once.
 */
#include "framework/TComBaseForm.h"
#include "textbank/QtText.h"

#include "framework/PhraseHarvest.h"
#include "framework/TypeName.h"
#include "framework/UiAction.h"

#include "widgets/CatalogueSources.h"
#include "widgets/InterfaceLocale.h"
#include "widgets/QMVSourcesClient.h"
#include "widgets/ScrollingClient.h"
#include "widgets/TLang.h"
#include "widgets/TQMVSources.h"
#include "widgets/TQMVSourcesReference.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/TLanguagesDM.h"

#include "core/Error.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QIcon>
#include <QLayout>
#include <QLocale>
#include <QShowEvent>
#include <QStyle>
#include <QtDebug>

#include <typeinfo>


namespace framework {
namespace {

constexpr std::uint8_t kAplTranslated = 2;
constexpr std::uint8_t kRepTranslated = 4;

using textbank::qs;

// The locale's formats for date and time pickers.
QString localeDateFormat() {
    return widgets::interfaceLocale().dateFormat(QLocale::ShortFormat);
}
QString localeTimeFormat() {
    return widgets::interfaceLocale().timeFormat(QLocale::ShortFormat);
}
QString localeDateTimeFormat() {
    return widgets::interfaceLocale().dateTimeFormat(QLocale::ShortFormat);
}

TComBaseForm::GlyphLibrary& glyphLibraryRef() {
    // One library serves all windows. As a local static it is built at first use, so
    // setGlyphLibrary may be called at any point of start-up.
    static TComBaseForm::GlyphLibrary library;
    return library;
}

}  // namespace

TComBaseForm::TComBaseForm(QWidget* parent) : QDialog(parent) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    // Without the languages module the flags stay 0, and the translating methods leave every text
    // as it is.
    if (const textbank::TLanguagesDM* dm = GetLanguages()) {
        if (dm->IsNecessaryAplTrans()) transFlags_ |= kAplTranslated;
        if (dm->IsNecessaryRepTrans()) transFlags_ |= kRepTranslated;
    }
    // The set has a value only in a window that needs translation, and only until the form pass
    // ends. Outside that time ExcludeFromTranslation does nothing and TakeExcluded returns false.
    if (IsAplTranslation()) excluded_.emplace();
    sourcesReference_ = new widgets::TQMVSourcesReference(this);
    sourcesReference_->setObjectName(QStringLiteral("QMVSourcesReference"));
    acDBGExist_ = new QAction(this);
    acDBGExist_->setObjectName(QStringLiteral("acDBGExist"));
    acDBGExist_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    // The shortcut works only through a widget the action was added to; being a child of the
    // window is not enough.
    addAction(acDBGExist_);
    connect(acDBGExist_, &QAction::triggered, this, [this] {
        runAction("TComBaseForm.acDBGExistExecute", nullptr, [this] { acDBGExistExecute(); });
    });
}

TComBaseForm::~TComBaseForm() {
    // The controls go back to their built-in texts before the source they point at goes.
    delete sourcesReference_;
    sourcesReference_ = nullptr;
    // Created without a parent, so Qt does not delete it with the window's children.
    delete defSources_;
}

void TComBaseForm::completeConstruction() {
    if (constructed_) return;
    // Set before the hooks run: a hook that shows the window comes back here through showEvent and
    // must not start the sequence again.
    constructed_ = true;
    BeforeFormCreate();
    FormCreate();
    if (glyphLibrary()) LoadGlyphs();
    SetTexts();
    AfterConstruction();
}

void TComBaseForm::setGlyphLibrary(GlyphLibrary library) { glyphLibraryRef() = std::move(library); }
const TComBaseForm::GlyphLibrary& TComBaseForm::glyphLibrary() { return glyphLibraryRef(); }

textbank::TLanguagesDM* TComBaseForm::GetLanguages() const { return textbank::GetComLanguages(); }

bool TComBaseForm::IsAplTranslation() const { return transFlags_ & kAplTranslated; }

void TComBaseForm::TranslateAplStr(QString& s) const {
    textbank::TLanguagesDM* dm = GetLanguages();
    if (!dm || !IsAplTranslation()) return;
    std::string text = s.toStdString();
    // The list holds results, not source texts. A second control with the same Russian caption is
    // therefore still translated, while a marked result such as "?" + text, which still has
    // Russian letters, is passed over.
    if (dm->isTranslated(text) || !textbank::RusCharExists(text)) return;
    std::string translation = text;
    dm->RESOURCE_APL_TXT(translation);
    text = textbank::MarkedTranslation(text, std::move(translation));
    // Remembered, so that a text that passes twice (an action and the button showing it) is not
    // marked twice.
    dm->addTranslated(text);
    s = qs(text);
}

QString TComBaseForm::AplStr(QString s) const {
    TranslateAplStr(s);
    return s;
}

void TComBaseForm::TranslateRepStr(QString& s) const {
    textbank::TLanguagesDM* dm = GetLanguages();
    // Unlike TranslateAplStr, nothing is remembered here, so each text should pass only once: a
    // result passed again is looked up and marked as if it were new.
    if (!dm || !(transFlags_ & kRepTranslated)) return;
    const std::string text = s.toStdString();
    std::string translation = text;
    dm->RESOURCE_REP_TXT(translation);
    s = qs(textbank::MarkedTranslation(text, std::move(translation)));
}

QString TComBaseForm::RepStr(QString s) const {
    TranslateRepStr(s);
    return s;
}

void TComBaseForm::TranslateForm() {
    if (!IsAplTranslation() || formTranslated_) return;
    // Set before the work, so a pass that fails is not tried again at a later showing.
    formTranslated_ = true;
    // Runs after success and failure alike. AfterTranslate comes before the reset, so an override
    // can still ask TakeExcluded which components were left out.
    auto finish = [this] {
        AfterTranslate();
        excluded_.reset();
    };
    try {
        widgets::TLang run;
        run.AllowDuplicates = true;  // every component is visited once anyway
        run.OnTranslateText = [this](widgets::TLang&, widgets::TLangItem&, QString& s) {
            TranslateAplStr(s);
        };
        std::uint8_t flags = widgets::kCollectOwned;
        if (keepOwnCaption_) flags |= widgets::kCollectNotSelf;
        run.AddComponents(this, excluded_ ? *excluded_ : QSet<QObject*>{}, flags);
        run.Translate();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TComBaseForm::TranslateComponent(QObject* Component, std::uint8_t Flags) {
    if (!IsAplTranslation()) return;
    widgets::TLang run;
    run.OnTranslateText = [this](widgets::TLang&, widgets::TLangItem&, QString& s) {
        TranslateAplStr(s);
    };
    // Once the form pass has run, the exclusion set is gone, and a component excluded earlier is
    // translated here like any other.
    run.AddComponents(Component, excluded_ ? *excluded_ : QSet<QObject*>{}, Flags);
    run.Translate();
}

void TComBaseForm::ExcludeFromTranslation(QObject* Component) {
    if (excluded_ && Component) excluded_->insert(Component);
}

bool TComBaseForm::TakeExcluded(QObject* Component) {
    return excluded_ && excluded_->remove(Component);
}

void TComBaseForm::KeepOwnCaption() { keepOwnCaption_ = true; }

void TComBaseForm::acDBGExistExecute() {
    // typeid of a polymorphic object gives its actual class, so the harvest is run under the
    // descendant's name and not this base's.
    PhraseHarvest::run(this, QString::fromStdString(typeName(typeid(*this))), extraPhrases_);
}

void TComBaseForm::FormCreate() {
    closedOnce_ = false;
    AssignSourcesAndDateFormats(this);
}

void TComBaseForm::FormShow() {}

void TComBaseForm::FormClose() { closedOnce_ = true; }

void TComBaseForm::AfterTranslate() {}

void TComBaseForm::LoadGlyphs() {}

void TComBaseForm::SetTexts() {
    // A repeated SetTexts keeps the sources already filled and only links them again; the
    // catalogue is read once per window.
    if (!defSources_) {
        defSources_ = new widgets::TQMVDefSources();
        defSources_->setObjectName(QStringLiteral("DefSources"));
        widgets::FillSourcesFromCatalogue(*defSources_);
    }
    sourcesReference_->SetQMVSources(defSources_);
    ExcludeFromTranslation(sourcesReference_);
}

void TComBaseForm::AssignSourcesAndDateFormats(QWidget* control) {
    // Children that are not widgets, such as layouts and actions, are skipped. Each widget is
    // searched in turn, so controls nested in panels are reached too.
    for (QObject* child : control->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w) continue;
        if (auto* client = dynamic_cast<widgets::QMVSourcesClient*>(w)) {
            // Such a control gets its texts from the source reference alone, so the form pass must
            // not translate them as well.
            if (client->textsFromSourcesOnly()) ExcludeFromTranslation(w);
            client->AssignSourcesReference(sourcesReference_);
        }
        if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
            picker->setLocale(widgets::interfaceLocale());
            // The picker's present format decides its kind; upper case lets "h" and "H" count
            // alike. "dd.MM.yyyy" has no H and gets the date format, "hh:mm" has H but no D and
            // gets the time format, and "dd.MM.yyyy hh:mm" has both and gets the combined one.
            const QString format = picker->displayFormat().toUpper();
            if (!format.contains(QLatin1Char('H')))
                picker->setDisplayFormat(localeDateFormat());
            else if (!format.contains(QLatin1Char('D')))
                picker->setDisplayFormat(localeTimeFormat());
            else
                picker->setDisplayFormat(localeDateTimeFormat());
        }
        AssignSourcesAndDateFormats(w);
    }
}

void TComBaseForm::showEvent(QShowEvent* event) {
    completeConstruction();
    FormShow();
    // A window shown again after it was closed skips the pass. FormShow above still runs at each
    // showing.
    if (!closedOnce_) {
        // An exception must not cross Qt's event dispatch: the window stays untranslated and the
        // failure is logged.
        try {
            TranslateForm();
        } catch (const std::exception& e) {
            qWarning() << "TComBaseForm.TranslateForm:" << e.what();
        }
    }
    // Comes after the translation, because translated captions can change the size the layout asks
    // for. It is done once, so a size the user chose later survives hiding and showing.
    if (!fitted_) {
        fitted_ = true;
        if (findChild<widgets::ScrollingClient*>(QString(), Qt::FindDirectChildrenOnly))
            fitTheScreen();
    }
    QDialog::showEvent(event);
}

void TComBaseForm::fitTheScreen() {
    if (!screen() || isMaximized()) return;
    // A scroll area does not pass on its content's changes: the window's layout is asked anew.
    for (auto* area :
         findChildren<widgets::ScrollingClient*>(QString(), Qt::FindDirectChildrenOnly))
        area->updateGeometry();
    if (QLayout* own = layout()) {
        own->invalidate();
        own->activate();
    }
    // Room for the client area's scroll bars too: a content a few pixels larger than its hint
    // (a page shown later) would otherwise take a bar that covers its last row.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // expandedTo takes the larger value in each direction, so the window is not made smaller at
    // this step. With a size of 400x300, a hint of 500x250 and a bar of 17, the hint becomes
    // 517x267 and the size asked for is 517x300.
    widgets::fitOnScreen(this, size().expandedTo(sizeHint() + QSize(bar, bar)));
}

void TComBaseForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    // QDialog answers a close event by reject(), which comes back through done(): the close
    // handler already ran for this closing.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

void TComBaseForm::done(int result) {
    // accept() and reject() arrive here without closeEvent having asked, so the query and
    // FormClose run now. A refusal returns before the base class is called, which leaves the
    // dialog open with its result unchanged.
    if (!closing_) {
        if (!FormCloseQuery()) return;
        FormClose();
    }
    QDialog::done(result);
}

}  // namespace framework
