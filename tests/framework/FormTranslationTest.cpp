/*
 * Shows windows whose texts are designed in Russian and checks what the translation done on
 * showing makes of them. The fixture installs a languages module with a small phrase book before
 * each test and frees it afterwards, so a window must be created and shown between the two.
 * Phrases go in by Russian source text and come back through the captions, tool tips, headers and
 * tabs of ClientsForm, or the label of ClientsWindow. The languages module, glyph library, phrase
 * sink and message service are shared by the whole process, so a test that sets one must have it
 * restored.
 */
#include "framework/PhraseHarvest.h"
#include "framework/TComBaseForm.h"
#include "framework/TDesignForm.h"
#include "framework/TMainBaseForm.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "widgets/ComponentTag.h"
#include "widgets/InterfaceLocale.h"
#include "widgets/QMVComFunctions.h"
#include "widgets/QMVSourcesClient.h"
#include "widgets/TQMVSources.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LanguageProvider.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/UserLanguageStore.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace framework;

namespace {

// The fixture gives this language a single phrase, so a window shown in it demonstrates what
// happens to texts without a translation.
constexpr int kGerman = 7;

using textbank::qs;

// A control of the package whose caption is the quick-search text of the window's text source.
class SearchCaption : public QLabel, public widgets::QMVSourcesClient {
public:
    // QLabel is the first base and is therefore already constructed when QMVSourcesClient receives
    // this object.
    explicit SearchCaption(QWidget* parent) : QLabel(parent), QMVSourcesClient(this) {}
    bool textsFromSourcesOnly() const override { return true; }

protected:
    // The caption comes from the text source, not from a designed text. Text 136 reads back as
    // "Search" in English, "Поиск" in Russian and "?Поиск" in German.
    void UpdateSource(widgets::TQMVSources* sources) override {
        setText(widgets::GetTextOfID(sources, 136));
    }
};

// A window with every kind of text the form pass handles.
class ClientsForm : public TComBaseForm {
public:
    // Child widgets are parented to the window or to its group box and are deleted with them; the
    // raw pointers kept below are only for the tests to read. The texts are chosen so that each
    // meets a different rule of the translation.
    explicit ClientsForm(QWidget* parent = nullptr) : TComBaseForm(parent) {
        setWindowTitle("Клиенты");
        auto* layout = new QVBoxLayout(this);
        menuBar = new QMenuBar(this);
        layout->setMenuBar(menuBar);
        fileMenu = menuBar->addMenu("&Файл");
        exitAction = fileMenu->addAction("В&ыход");
        exitAction->setToolTip("Закрыть окно");

        group = new QGroupBox("Параметры", this);
        layout->addWidget(group);
        auto* groupLayout = new QVBoxLayout(group);
        // The first part has an English phrase and the second one's phrase equals its source, so
        // this label is expected to become "Client !Карта".
        parts = new QLabel("Клиент | Карта", group);
        comment = new QLabel("//Код", group);
        // Left out of the phrase book on purpose: a text with no translation is shown with a
        // leading question mark.
        unknown = new QLabel("Неизвестно", group);
        // The phrase book maps this word to itself, which is shown with an exclamation mark to
        // tell it from a missing phrase.
        same = new QLabel("Карта", group);
        title = new QLabel("Заголовок", group);
        saveButton = new QPushButton("&Сохранить", group);
        saveButton->setToolTip("Сохранить изменения");
        notes = new QPlainTextEdit("Клиент\nКарта", group);
        search = new SearchCaption(group);
        // The element type must be spelled out, because the pointers have different classes and a
        // bare braced list could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{parts, comment, unknown, same, title,
                                                          saveButton, notes, search})
            groupLayout->addWidget(w);

        tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        tabs->addTab(new QWidget, "Общие");
        tabs->addTab(new QWidget, "Дополнительно");

        // The column headings live in the model, not in the view, so the translation has to reach
        // them through the grid's model.
        model = new QStandardItemModel(0, 2, this);
        model->setHorizontalHeaderLabels({"Номер", "Имя"});
        grid = new QTableView(this);
        grid->setModel(model);
        layout->addWidget(grid);

        dateEdit = new QDateTimeEdit(this);
        // Both editors are of the same class and differ here only in the designed format. The date
        // and time one is expected to take the locale's short date and time format, the other the
        // short time format.
        dateEdit->setDisplayFormat("dd.MM.yyyy HH:mm");
        timeEdit = new QDateTimeEdit(this);
        timeEdit->setDisplayFormat("HH:mm");
        layout->addWidget(dateEdit);
        layout->addWidget(timeEdit);
    }

    int afterTranslate = 0;
    QMenuBar* menuBar;
    QMenu* fileMenu;
    QAction* exitAction;
    QGroupBox* group;
    QLabel *parts, *comment, *unknown, *same, *title;
    QPushButton* saveButton;
    QPlainTextEdit* notes;
    SearchCaption* search;
    QTabWidget* tabs;
    QStandardItemModel* model;
    QTableView* grid;
    QDateTimeEdit *dateEdit, *timeEdit;

protected:
    // The base runs first and the title is overwritten after it, so the named text is the one that
    // remains.
    void SetTexts() override {
        TComBaseForm::SetTexts();
        // Set from a named text, so the pass must leave it alone.
        title->setText(qs(textbank::rstrPrinter));
        // The title already holds a text in the window's language, or a marked one such as
        // "?Принтер" in German. A further lookup could mark or replace it. The exclusion lasts for
        // one pass only.
        ExcludeFromTranslation(title);
    }
    // Counts the passes, so that a test can prove that showing a window again does not translate
    // it again.
    void AfterTranslate() override { ++afterTranslate; }
};

class FormTranslation : public ::testing::Test {
protected:
    // Runs before each test and makes English both the application and the report language.
    void SetUp() override {
        auto phrases = std::make_shared<textbank::PhraseBook>();
        // The keys carry no hot key mark: "Выход" has to serve the designed "В&ыход", and the mark
        // is put back into the result.
        const std::pair<const char*, const char*> english[] = {
            {"Клиенты", "Clients"},     {"Файл", "File"},       {"Выход", "Exit"},
            {"Закрыть окно", "Close the window"}, {"Параметры", "Options"},
            {"Клиент", "Client"},       {"Карта", "Карта"},     {"Заголовок", "Heading"},
            {"Сохранить", "Save"},      {"Сохранить изменения", "Save the changes"},
            {"Общие", "General"},       {"Дополнительно", "More"}, {"Номер", "Number"},
            {"Имя", "Name"}};
        for (const auto& [ru, en] : english)
            phrases->addPhrase(textbank::kLangEnglish, textbank::TextKind::Application, ru, en);
        // The only German phrase. The other designed texts have none and must appear marked.
        phrases->addPhrase(kGerman, textbank::TextKind::Application, "Клиенты", "Kunden");
        textbank::CreateComLanguages(
            std::make_unique<textbank::MemoryUserLanguageStore>(textbank::kLangEnglish,
                                                                textbank::kLangEnglish),
            {phrases});
    }
    // Clearing the glyph library drops a loader that refers to a local variable of the test that
    // set it. Freeing the languages must also work when a test has already freed them itself.
    void TearDown() override {
        textbank::FreeComLanguages();
        TComBaseForm::setGlyphLibrary({});
    }
    // Changes the application and the report language together. It needs an installed languages
    // module, since the pointer is used unchecked, and it affects windows shown later, not those
    // already open.
    static void setLanguage(int language) {
        textbank::GetComLanguages()->SET_USER_APL_LANG(language, 0);
        textbank::GetComLanguages()->SET_USER_REP_LANG(language, 0);
    }
};

// A data window of the service kind, made without the launcher.
class ClientsWindow : public TMainBaseForm {
public:
    // The texts are added to the layout that the base class provides, as a service window would
    // do.
    explicit ClientsWindow(const FormArgs& a) : TMainBaseForm(a) {
        heading = new QLabel(QStringLiteral("Клиенты"), this);
        clientLayout()->addWidget(heading);
        search = new SearchCaption(this);
        clientLayout()->addWidget(search);
    }
    QLabel* heading;
    SearchCaption* search;
    int closings = 0;

protected:
    // Serves as a probe of the close handling: it is called once per closing, so a doubled chain
    // would show as an extra count. Nothing is saved, as the base version is not called.
    void SaveFormSettings() override { ++closings; }
};

}  // namespace

// The caption is set after creation to a text that does have an English phrase. Its staying
// Russian therefore proves that it was skipped, not that no translation was found.
TEST_F(FormTranslation, DataWindowsGetTheFormPassAndTheDefaultTexts) {
    std::unique_ptr<ClientsWindow> form(TComBaseForm::create<ClientsWindow>(FormArgs{}));
    form->setWindowTitle(QStringLiteral("Клиенты"));
    form->show();
    EXPECT_EQ(form->heading->text(), "Clients");
    EXPECT_EQ(form->windowTitle(), "Клиенты") << "the service's own caption is kept";
    EXPECT_EQ(form->findChild<QPushButton*>("OkBtn")->text(), "Close");
    EXPECT_EQ(form->search->text(), "Search");

    // One closing runs the close handler chain once, whichever way it is asked for.
    form->close();
    EXPECT_EQ(form->closings, 1);
    form->show();
    form->reject();
    // Closing by reject after a second show adds exactly one, so the count goes from 1 to 2 and
    // not to 3.
    EXPECT_EQ(form->closings, 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTranslation, TranslatesAWindowIntoEnglishOnceByTheRulesOfItsControls) {
    std::unique_ptr<ClientsForm> form(TComBaseForm::create<ClientsForm>());
    form->show();

    EXPECT_EQ(form->windowTitle(), "Clients");
    EXPECT_EQ(form->fileMenu->title(), "&File");
    // The mark stands at index 1 in "В&ыход" and is put at index 1 of "Exit", whatever letter is
    // there.
    EXPECT_EQ(form->exitAction->text(), "E&xit") << "hot key at the same position";
    EXPECT_EQ(form->exitAction->toolTip(), "Close the window");
    EXPECT_EQ(form->group->title(), "Options");
    EXPECT_EQ(form->parts->text(), "Client !Карта") << "a label translates its parts one by one";
    EXPECT_EQ(form->comment->text(), "Код") << "a comment is shown without its mark, untranslated";
    EXPECT_EQ(form->unknown->text(), "?Неизвестно");
    EXPECT_EQ(form->same->text(), "!Карта");
    EXPECT_EQ(form->title->text(), "Printer") << "excluded: keeps the text SetTexts gave it";
    EXPECT_EQ(form->saveButton->text(), "&Save");
    EXPECT_EQ(form->saveButton->toolTip(), "Save the changes");
    // A multi-line text is looked up line by line: the first line has a translation, the second
    // equals its source and gets the exclamation mark.
    EXPECT_EQ(form->notes->toPlainText(), "Client\n!Карта");
    EXPECT_EQ(form->search->text(), "Search") << "controls take the window's default texts";
    EXPECT_EQ(form->tabs->tabText(0), "General");
    EXPECT_EQ(form->tabs->tabText(1), "More");
    EXPECT_EQ(form->model->headerData(0, Qt::Horizontal).toString(), "Number");
    EXPECT_EQ(form->model->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(form->afterTranslate, 1);

    // Closing, hiding and showing again must not start another pass. A second one would take
    // "?Неизвестно" as a source text and could mark it once more.
    form->close();
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(form->afterTranslate, 1) << "one pass per window";
    EXPECT_EQ(form->unknown->text(), "?Неизвестно") << "never marked twice";
    EXPECT_FALSE(form->TakeExcluded(form->title)) << "the exclusions are gone after the pass";
}

// Opens three windows in turn and changes the language between them. The English window stays open
// throughout, to show that the switch does not reach back to it.
TEST_F(FormTranslation, ANewWindowFollowsTheLanguageChosenAtRunTime) {
    std::unique_ptr<ClientsForm> english(TComBaseForm::create<ClientsForm>());
    english->show();
    ASSERT_EQ(english->windowTitle(), "Clients");

    setLanguage(textbank::kLangRussian);
    std::unique_ptr<ClientsForm> russian(TComBaseForm::create<ClientsForm>());
    russian->show();
    // The designed texts are Russian, so this language needs no translation, and no marks appear
    // even on texts the phrase book lacks.
    EXPECT_FALSE(russian->IsAplTranslation());
    EXPECT_EQ(russian->windowTitle(), "Клиенты");
    EXPECT_EQ(russian->exitAction->text(), "В&ыход");
    EXPECT_EQ(russian->parts->text(), "Клиент | Карта") << "designed texts stand as they are";
    EXPECT_EQ(russian->title->text(), "Принтер");
    EXPECT_EQ(russian->search->text(), "Поиск");
    EXPECT_EQ(russian->model->headerData(0, Qt::Horizontal).toString(), "Номер");
    EXPECT_EQ(english->windowTitle(), "Clients") << "an open window keeps its language";

    setLanguage(kGerman);
    std::unique_ptr<ClientsForm> german(TComBaseForm::create<ClientsForm>());
    german->show();
    EXPECT_EQ(german->windowTitle(), "Kunden");
    EXPECT_EQ(german->group->title(), "?Параметры") << "a text no language knows shows its mark";
    EXPECT_EQ(german->title->text(), "?Принтер");
    EXPECT_EQ(german->search->text(), "?Поиск");
    // The position is counted in the finished text, mark included. "В&ыход" has its hot key at
    // index 1, the untranslated text becomes "?Выход", and inserting at index 1 gives "?&Выход".
    EXPECT_EQ(german->exitAction->text(), "?&Выход") << "the hot key keeps its position";
}

TEST_F(FormTranslation, TranslatedStringsAndOwnCaption) {
    ClientsForm form;
    EXPECT_EQ(form.AplStr("Клиенты"), "Clients");
    // A text that is already a translation comes back unchanged and is not marked as unknown.
    EXPECT_EQ(form.AplStr("Clients"), "Clients");
    // This phrase is not in the fixture's book, so its translation must come from another source
    // of the languages module.
    EXPECT_EQ(form.RepStr("Итого"), "Total");
    EXPECT_EQ(form.RepStr("Нет перевода"), "?Нет перевода");

    // Must be called before the window is shown, because the pass runs then. Only the caption is
    // exempt; the group title below is still translated.
    form.KeepOwnCaption();
    form.setWindowTitle("Отчеты по клиентам (от запускающей программы)");
    form.show();
    EXPECT_EQ(form.windowTitle(), "Отчеты по клиентам (от запускающей программы)");
    EXPECT_EQ(form.group->title(), "Options");

    // The first window is still alive here and is destroyed after the languages module, so its
    // destruction must not depend on that module.
    textbank::FreeComLanguages();
    ClientsForm untranslated;
    untranslated.show();
    EXPECT_EQ(untranslated.windowTitle(), "Клиенты") << "no languages module: nothing translated";
    EXPECT_EQ(untranslated.AplStr("Клиенты"), "Клиенты");
}

TEST_F(FormTranslation, DefaultTextsAndDatePickerFormats) {
    std::unique_ptr<ClientsForm> form(TComBaseForm::create<ClientsForm>());
    widgets::TQMVDefSources* sources = form->DefSources();
    ASSERT_NE(sources, nullptr);
    // Source values are strings even where they stand for numbers; GetColorOfID turns such a value
    // into a colour.
    EXPECT_EQ(sources->GetSource(98), "16711680");
    EXPECT_EQ(widgets::GetColorOfID(sources, 99), QColor(Qt::blue));
    EXPECT_EQ(sources->GetSource(145), "Quarter");
    EXPECT_EQ(sources->GetSource(107), "The value must lie between %s and %s");
    EXPECT_EQ(sources->GetSource(120), "") << "120 keeps the package's own default";
    // The control must refer to the window's own source, which is how it gets the window's default
    // texts.
    EXPECT_EQ(form->search->SourceReference(), form->QMVSourcesReference());

    // The expected formats are taken from the same locale instead of being written out, so the
    // test holds whatever that locale's formats are.
    const QLocale shown = widgets::interfaceLocale();
    EXPECT_EQ(form->dateEdit->displayFormat(), shown.dateTimeFormat(QLocale::ShortFormat));
    EXPECT_EQ(form->timeEdit->displayFormat(), shown.timeFormat(QLocale::ShortFormat));

    form.reset();  // the reference and the source go with the window, the reference first
}

TEST_F(FormTranslation, DesignDialogButtonsTakeTheirCaptionsFromTheGlyphLibrary) {
    // Shown before a glyph library is set: the captions stay Russian although the language is
    // English.
    std::unique_ptr<TDesignForm> plain(TComBaseForm::create<TDesignForm>());
    plain->show();
    EXPECT_EQ(plain->OkBtn()->text(), "Применить") << "no glyph library: designed captions stay";
    EXPECT_EQ(plain->CancelBtn()->text(), "Отменить");

    int loaded = 0;
    // Only counts its calls and returns an empty icon. The captions are expected to change even
    // so, which shows that setting a library matters here and not the picture it yields.
    TComBaseForm::setGlyphLibrary([&loaded](int) {
        ++loaded;
        return QIcon();
    });
    // A new dialog is needed, because the first one was already shown without the library.
    std::unique_ptr<TDesignForm> dialog(TComBaseForm::create<TDesignForm>());
    dialog->show();
    // One call for each of the two buttons.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(dialog->OkBtn()->text(), "Apply");
    EXPECT_EQ(dialog->CancelBtn()->text(), "Cancel");
    EXPECT_EQ(dialog->OkBtn()->size(), QSize(100, 30));
    dialog->OkBtn()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

namespace {

// Keeps only the latest harvest. An empty list means that no phrases have arrived yet.
class RecordingSink : public PhraseHarvestSink {
public:
    void saveRussianPhrases(const QString& windowClassName, const QStringList& phrases) override {
        window = windowClassName;
        saved = phrases;
    }
    QString window;
    QStringList saved;
};

}  // namespace

// Triggers the harvest action in three situations: without the debug library, with it in an
// English session, and with it in a Russian one. Only the last may deliver phrases to the sink.
TEST_F(FormTranslation, TranslatorsHarvestTheRussianTextsOfAWindow) {
    QTemporaryDir dir;
    const QString library = dir.filePath("Debugaid.so");
    auto sink = std::make_shared<RecordingSink>();
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    // Reads the recorder's list anew at each call, so clearing that list restarts the count.
    auto messages = [&] {
        QStringList texts;
        for (const auto& box : boxes->messages) texts << QString::fromStdString(box.text);
        return texts;
    };
    PhraseHarvest::setSink(sink);
    PhraseHarvest::setDebugLibraryPath(library);

    std::unique_ptr<ClientsForm> form(TComBaseForm::create<ClientsForm>());
    // The surrounding blanks are deliberate: the harvest is expected to deliver the phrase
    // trimmed.
    form->ExtraPhrases() << "  Отчет по клиентам " << "Clients";
    form->acDBGExist()->trigger();
    EXPECT_TRUE(messages().isEmpty()) << "without the debug library nothing happens";

    // An empty file is enough, since the action only needs to find something at this path. The
    // temporary QFile closes it at the end of the statement.
    QFile(library).open(QIODevice::WriteOnly);
    form->acDBGExist()->trigger();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], "Run the Russian version!") << "told in the user's language";
    EXPECT_TRUE(sink->saved.isEmpty());

    boxes->messages.clear();
    setLanguage(textbank::kLangRussian);
    std::unique_ptr<ClientsForm> russian(TComBaseForm::create<ClientsForm>());
    russian->ExtraPhrases() << "  Отчет по клиентам ";
    russian->acDBGExist()->trigger();
    EXPECT_EQ(sink->window, "ClientsForm");
    // Phrases are expected as designed: the label whole with its bar, the comment with its mark.
    // The lone "Клиент" matches the first line of the notes.
    for (const char* phrase : {"Клиенты", "Параметры", "Клиент | Карта", "//Код", "Сохранить изменения",
                               "Номер", "Отчет по клиентам", "Клиент"})
        EXPECT_TRUE(sink->saved.contains(QString::fromUtf8(phrase))) << phrase;
    EXPECT_FALSE(sink->saved.contains("Поиск")) << "texts of a text source are not the window's";
    // Sorting and removing duplicates must change nothing. "Карта", for example, is designed both
    // as a label and as a line of the notes, but may be saved only once.
    QStringList sorted = sink->saved;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(sink->saved, sorted);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].startsWith("Библиотека \"")) << messages()[0].toStdString();
    EXPECT_EQ(messages()[1], "Слова скопированы");

    // The fixture does not reset these three, so the test puts them back itself.
    PhraseHarvest::setSink(nullptr);
    core::MessageService::install(nullptr);
    PhraseHarvest::setDebugLibraryPath({});
}
