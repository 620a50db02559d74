#pragma once

#include "framework/framework_export.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QIcon;

namespace textbank {
class TLanguagesDM;
}
namespace widgets {
class TQMVDefSources;
class TQMVSourcesReference;
}

namespace framework {

// The base of every window: it decides at creation whether the user's language needs the window
// translated, translates the window's texts once at the first showing (leaving alone what the
// window excluded), gives the window's controls their default texts, sets the locale's date and
// time formats into date pickers, and offers the translators' harvest of the window's Russian
// texts (Ctrl+Shift+F12).
//
// A descendant builds its controls in its constructor, then sets its own captions in SetTexts
// (calling the base first) and excludes the components so set:
//
//   class TClientsForm : public framework::TComBaseForm {
//   protected:
//       void SetTexts() override {
//           TComBaseForm::SetTexts();
//           title_->setText(qs(textbank::text(textbank::rstrClients)));
//           ExcludeFromTranslation(title_);
//       }
//   };
//   auto* form = framework::TComBaseForm::create<TClientsForm>(parent);
//   form->show();   // translated here, once
class FRAMEWORK_EXPORT TComBaseForm : public QDialog {
public:
    // Reads the translation flags of the window from the languages data module.
    explicit TComBaseForm(QWidget* parent = nullptr);
    ~TComBaseForm() override;

    // The one way to create a window: constructs it and completes its construction (see
    // completeConstruction). A failure destroys the half-built window and is rethrown.
    template <class T, class... Args>
    static T* create(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        form->completeConstruction();
        return form.release();
    }
    // What the constructor cannot do while a descendant's controls do not exist yet, in this
    // order: BeforeFormCreate, the create handler FormCreate, LoadGlyphs (only with a glyph
    // library), SetTexts, AfterConstruction. Runs once; the first showing runs it when nobody
    // did.
    void completeConstruction();
    bool isConstructionComplete() const { return constructed_; }

    widgets::TQMVSourcesReference* QMVSourcesReference() const { return sourcesReference_; }
    widgets::TQMVDefSources* DefSources() const { return defSources_; }
    QAction* acDBGExist() const { return acDBGExist_; }

    textbank::TLanguagesDM* GetLanguages() const;
    bool IsAplTranslation() const;
    // A Russian text becomes its translation into the user's application language: "?" + text
    // when none is known, "!" + text when it is the text itself. Texts without Russian letters,
    // texts already translated, and every text of a window that needs no translation stay.
    void TranslateAplStr(QString& s) const;
    QString AplStr(QString s) const;
    // As TranslateAplStr for the report language, without the Russian-letter test.
    void TranslateRepStr(QString& s) const;
    QString RepStr(QString s) const;

    // The form pass: once per window, at the first showing. A failure propagates after
    // AfterTranslate ran (the showing itself logs it and shows the window untranslated).
    void TranslateForm();
    bool isFormTranslated() const { return formTranslated_; }
    // One translation run over Component with the collection flags (widgets::CollectFlag).
    void TranslateComponent(QObject* Component, std::uint8_t Flags);
    // Keeps a component out of the form pass; nothing once the pass ran or when the window is not
    // translated.
    void ExcludeFromTranslation(QObject* Component);
    bool TakeExcluded(QObject* Component);
    // The form pass leaves the window's own caption alone (a caption set by the launcher).
    void KeepOwnCaption();
    QStringList& ExtraPhrases() { return extraPhrases_; }

    // The translators' harvest of the window's Russian texts (PhraseHarvest.h).
    void acDBGExistExecute();

    // The glyph library (button pictures by number); without one LoadGlyphs is not called.
    using GlyphLibrary = std::function<QIcon(int glyphId)>;
    static void setGlyphLibrary(GlyphLibrary library);
    static const GlyphLibrary& glyphLibrary();

protected:
    // Construction hooks around the create handler (see completeConstruction); empty here.
    virtual void BeforeFormCreate() {}
    virtual void AfterConstruction() {}
    virtual void FormCreate();
    virtual void FormShow();
    // Asked before every closing (close box, close(), accept/reject); false keeps the window.
    virtual bool FormCloseQuery() { return true; }
    // Runs once per closing, whichever way the window is closed.
    virtual void FormClose();
    // Called after every form pass; descendants refresh the texts they compose themselves.
    virtual void AfterTranslate();
    // Descendants load button glyphs from the glyph library.
    virtual void LoadGlyphs();
    // Fills the window's default texts and links the controls' source reference to them.
    // Descendants call it first, then set their own captions and exclude those components.
    virtual void SetTexts();

    // Links every control below `control` that takes texts from a source to the window's source
    // reference, and gives date and time pickers the locale's formats.
    void AssignSourcesAndDateFormats(QWidget* control);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // A window with a scrolling client area opens as large as its content wants where the
    // screen has room, and never beyond the screen's free area.
    void fitTheScreen();

    std::uint8_t transFlags_ = 0;
    std::optional<QSet<QObject*>> excluded_;
    bool keepOwnCaption_ = false;
    bool closedOnce_ = false;
    bool fitted_ = false;
    bool constructed_ = false;
    bool closing_ = false;
    bool formTranslated_ = false;
    widgets::TQMVDefSources* defSources_ = nullptr;
    widgets::TQMVSourcesReference* sourcesReference_ = nullptr;
    QAction* acDBGExist_ = nullptr;
    QStringList extraPhrases_;
};

}  // namespace framework
