#include "framework/TComBaseForm.h"

#include "framework/PhraseHarvest.h"
#include "framework/TypeName.h"
#include "framework/UiAction.h"

#include "widgets/QMVSourcesClient.h"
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
#include <QLocale>
#include <QShowEvent>
#include <QtDebug>

#include <typeinfo>


namespace framework {
namespace {

constexpr std::uint8_t kAplTranslated = 2;
constexpr std::uint8_t kRepTranslated = 4;

// The named texts behind the ids of the default text table; 98 and 99 are colours.
struct DefaultText {
    int id;
    const textbank::NamedText* text;
};
const DefaultText kDefaultTexts[] = {
    {101, &textbank::rstr_fmtmsg_ErrorText},
    {102, &textbank::rstrFldrNotExsts},
    {103, &textbank::rstr_fmtcnf_CreteFldr},
    {104, &textbank::rstr_fmtmsg_FldrNotExsts},
    {105, &textbank::rstr_fmtmsg_FldrNotCrtd},
    {106, &textbank::rstr_msg_CheckNameIsCorrect},
    {107, &textbank::rstr_fmtmsg_EnableValueRange},
    {108, &textbank::rstrAutoPrint},
    {109, &textbank::rstrInCopies},
    {110, &textbank::rstrPrinter},
    {111, &textbank::rstrUseCurrentRecord},
    {112, &textbank::rstrFormUnderNewName},
    {113, &textbank::rstrSaveUnderNewName},
    {114, &textbank::rstrFldrSaveReport},
    {115, &textbank::rstrFldrSendReport},
    {116, &textbank::rstr_cnf_FldrSendToChange},
    {117, &textbank::rstr_act_FldrSendChange},
    {118, &textbank::rstrAtFixedAddr},
    {119, &textbank::rstrAddresseeSubFldr},
    {121, &textbank::rstrIncorrectSymbols},
    {122, &textbank::rstrIncorrectSymbolsInTitle},
    {123, &textbank::rstr_to_Open},
    {124, &textbank::rstr_to_Create},
    {125, &textbank::rstr_to_Minimize},
    {126, &textbank::rstr_to_Maximaze},
    {127, &textbank::rstr_to_View},
    {128, &textbank::rstr_act_SavingInFile},
    {129, &textbank::rstrSendingEMail},
    {130, &textbank::rstr_to_FldrOpenCrtd},
    {131, &textbank::rstr_to_Clear},
    {132, &textbank::rstr_to_Choice},
    {133, &textbank::rstr_act_SelectOfFldr},
    {134, &textbank::rstr_to_SelectFldr},
    {135, &textbank::rstr_to_DeSelectFldr},
    {136, &textbank::rstrSearch},
    {137, &textbank::rstr_fmtmsg_ImpossibleDatasForFinding},
    {138, &textbank::rstr_msg_SearchFieldIsNotSelected},
    {139, &textbank::rstrDay},
    {140, &textbank::rstrMonth},
    {141, &textbank::rstrYar},
    {142, &textbank::rstr_subdir_sending_report},
    {143, &textbank::rstr_addresse_subdir},
    {144, &textbank::rstr_subdir_save_report},
    {145, &textbank::rstrQuarter},
};
// The number of pure blue as the colour entries store it (blue in the high byte).
const QString kBlue = QStringLiteral("16711680");

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The locale's formats for date and time pickers.
QString localeDateFormat() { return QLocale().dateFormat(QLocale::ShortFormat); }
QString localeTimeFormat() { return QLocale().timeFormat(QLocale::ShortFormat); }
QString localeDateTimeFormat() { return QLocale().dateTimeFormat(QLocale::ShortFormat); }

TComBaseForm::GlyphLibrary& glyphLibraryRef() {
    static TComBaseForm::GlyphLibrary library;
    return library;
}

}  // namespace

TComBaseForm::TComBaseForm(QWidget* parent) : QDialog(parent) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    if (const textbank::TLanguagesDM* dm = GetLanguages()) {
        if (dm->IsNecessaryAplTrans()) transFlags_ |= kAplTranslated;
        if (dm->IsNecessaryRepTrans()) transFlags_ |= kRepTranslated;
    }
    if (IsAplTranslation()) excluded_.emplace();
    sourcesReference_ = new widgets::TQMVSourcesReference(this);
    sourcesReference_->setObjectName(QStringLiteral("QMVSourcesReference"));
    acDBGExist_ = new QAction(this);
    acDBGExist_->setObjectName(QStringLiteral("acDBGExist"));
    acDBGExist_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    addAction(acDBGExist_);
    connect(acDBGExist_, &QAction::triggered, this, [this] {
        runAction("TComBaseForm.acDBGExistExecute", nullptr, [this] { acDBGExistExecute(); });
    });
}

TComBaseForm::~TComBaseForm() {
    // The controls go back to their built-in texts before the source they point at goes.
    delete sourcesReference_;
    sourcesReference_ = nullptr;
    delete defSources_;
}

void TComBaseForm::completeConstruction() {
    if (constructed_) return;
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
    formTranslated_ = true;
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
    if (!defSources_) {
        defSources_ = new widgets::TQMVDefSources();
        defSources_->setObjectName(QStringLiteral("DefSources"));
        defSources_->SetSource(98, kBlue);
        defSources_->SetSource(99, kBlue);
        for (const auto& entry : kDefaultTexts)
            defSources_->SetSource(entry.id, qs(textbank::text(*entry.text)));
    }
    sourcesReference_->SetQMVSources(defSources_);
    ExcludeFromTranslation(sourcesReference_);
}

void TComBaseForm::AssignSourcesAndDateFormats(QWidget* control) {
    for (QObject* child : control->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w) continue;
        if (auto* client = dynamic_cast<widgets::QMVSourcesClient*>(w)) {
            if (client->textsFromSourcesOnly()) ExcludeFromTranslation(w);
            client->AssignSourcesReference(sourcesReference_);
        }
        if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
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
    if (!closedOnce_) {
        // An exception must not cross Qt's event dispatch: the window stays untranslated and the
        // failure is logged.
        try {
            TranslateForm();
        } catch (const std::exception& e) {
            qWarning() << "TComBaseForm.TranslateForm:" << e.what();
        }
    }
    QDialog::showEvent(event);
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
    if (!closing_) {
        if (!FormCloseQuery()) return;
        FormClose();
    }
    QDialog::done(result);
}

}  // namespace framework
