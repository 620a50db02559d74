/*
 * Checks how a TLang run collects the components of a window, cuts their texts into pieces, hands
 * the pieces to OnTranslateText and puts the results back. Two handlers stand in for a translator:
 * one brackets its piece to show the cuts, the other looks it up in a small dictionary. Single
 * texts go through a helper that needs no window. Whole windows are collected with AddComponents
 * and then changed by Translate, so collecting has to come first.
 */
#include "widgets/ComponentTag.h"
#include "widgets/TLang.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

using namespace widgets;

namespace {

// Brackets every piece it is given, so that a test sees how a text was cut.
void bracket(TLang&, TLangItem&, QString& s) { s = "[" + s + "]"; }

// Returns the one static map by reference, so that lookUp may compare an iterator from one call
// with end() from another. The words carry no & because a hot key is taken out before its piece is
// looked up.
const std::map<QString, QString>& dictionary() {
    static const std::map<QString, QString> words{
        {"Сохранить", "Save"}, {"Файл", "File"},   {"Клиенты", "Clients"}, {"Подсказка", "Hint"},
        {"Закрыть", "Close"},  {"Один", "One"},    {"Два", "Two"},         {"Номер", "Number"},
        {"Имя", "Name"},       {"Общие", "General"}, {"Скрытая", "Hidden"}, {"Окно", "Window"},
        {"Группа", "Group"},   {"Правка", "Edit"},  {"Выход", "Exit"}};
    return words;
}

// An unknown piece comes back with a question mark in front, which shows exactly what the handler
// was given.
void lookUp(TLang&, TLangItem&, QString& s) {
    auto it = dictionary().find(s);
    s = it == dictionary().end() ? "?" + s : it->second;
}

// The text need not be the component's own, as TranslateItem takes it as an argument; the
// component settles how it is cut. Without an item the check fails and an empty string is
// returned, so no null pointer is followed.
QString translated(QObject* component, const QString& text, TLang::TranslateTextHandler handler) {
    TLang run;
    run.OnTranslateText = std::move(handler);
    TLangItem* item = run.AddComponent(component);
    EXPECT_NE(item, nullptr);
    return item ? run.TranslateItem(*item, text) : QString();
}

}  // namespace

TEST(TLang, CutsTextsByTheFlagsOfTheWidgetClass) {
    QLabel label;
    QPushButton button;
    QLineEdit edit;
    QPlainTextEdit memo;
    label.setObjectName("lblClient");
    struct Case {
        QObject* widget;
        const char* text;
        const char* expected;
    };
    // A label's text falls into pieces at the bar, a button's stays one piece and only loses the
    // bar, and a memo is also cut at line ends. Outer blanks stay outside the piece. A leading //
    // keeps a piece from the handler and is dropped, and a text equal to the object name is left
    // alone.
    const Case cases[] = {
        {&label, "Клиент | Карта", "[Клиент] [Карта]"},
        {&button, "Клиент | Карта", "[Клиент Карта]"},
        {&button, "  Клиент ", "  [Клиент] "},
        {&button, "//Не переводить", "Не переводить"},
        {&label, "Да | //Нет", "[Да] Нет"},
        {&button, "   ", "   "},
        {&label, "lblClient", "lblClient"},
        {&memo, "Один\nДва | Три\n", "[Один]\n[Два] [Три]\n"},
        {&edit, "&Текст", "[&Текст]"},
        {&edit, "Клиент | Карта", "[Клиент Карта]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translated(c.widget, QString::fromUtf8(c.text), bracket), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TLang, HotKeyKeepsItsPlace) {
    QPushButton button;
    struct Case {
        const char* text;
        const char* expected;
    };
    // The & goes back to the position it was taken from: 2 in the second row, giving Sa&ve. In the
    // third it stood at 8, but Save has 4 characters, so it goes to the end.
    const Case cases[] = {
        {"&Файл", "&File"},
        {"Со&хранить", "Sa&ve"},
        {"Сохранит&ь", "Save&"},       // past the end of the shorter translation
        {"Сохранить и&", "?Сохранить и&"},  // an "&" past the tenth character is text
    };
    for (const auto& c : cases)
        EXPECT_EQ(translated(&button, QString::fromUtf8(c.text), lookUp), QString::fromUtf8(c.expected))
            << c.text;
    QLabel label;
    EXPECT_EQ(translated(&label, "&Один | &Два", lookUp), "&One ?&Два")
        << "only the first piece of a text has a hot key";
}

TEST(TLang, TranslatesAWindowThroughEachWidgetsOwnSetters) {
    QWidget window;
    window.setWindowTitle("Окно");
    auto* layout = new QVBoxLayout(&window);
    auto* menuBar = new QMenuBar(&window);
    QMenu* file = menuBar->addMenu("&Файл");
    QAction* save = file->addAction("Со&хранить");
    save->setToolTip("Подсказка");
    QAction* exit = file->addAction("Выход");
    QMenu* edit = menuBar->addMenu("Правка");
    QAction* close = edit->addAction("Закрыть");

    auto* group = new QGroupBox("Группа", &window);
    layout->addWidget(group);
    auto* keep = new QLabel("Клиенты", group);
    setTag(keep, kNoTranslateTag);
    keep->setToolTip("Подсказка");
    auto* combo = new QComboBox(group);
    combo->addItems({"Один", "Два"});
    combo->setCurrentIndex(1);

    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    tabs->addTab(new QWidget, "Общие");
    tabs->addTab(new QWidget, "Скрытая");
    tabs->setTabVisible(1, false);

    auto* model = new QStandardItemModel(0, 2, &window);
    model->setHorizontalHeaderLabels({"Номер", "Имя"});
    auto* grid = new QTableView(&window);
    grid->setModel(model);
    layout->addWidget(grid);

    TLang run;
    run.OnTranslateText = lookUp;
    int translatedItems = 0;
    run.OnItemTranslated = [&](TLang&, TLangItem&) { ++translatedItems; };
    run.AddComponents(&window, {edit}, kCollectOwned | kCollectNotSelf);
    EXPECT_EQ(run.IndexOf(&window), -1) << "flag 4 leaves the window itself out";
    EXPECT_EQ(run.IndexOf(close), -1) << "an item of an excluded menu stays out";
    EXPECT_EQ(run.IndexOf(edit->menuAction()), -1);
    EXPECT_EQ(run.IndexOf(tabs->widget(1)), -1) << "a page whose tab is hidden is not collected";
    run.Translate();
    EXPECT_EQ(translatedItems, run.Count());

    // The texts that must stay, such as those of the window and the excluded menu, are in the
    // dictionary too, so a component collected by mistake would show its English word.
    EXPECT_EQ(window.windowTitle(), "Окно");
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(save->text(), "Sa&ve");
    EXPECT_EQ(save->toolTip(), "Hint");
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_EQ(exit->toolTip(), "Exit") << "an action's derived hint follows its text";
    EXPECT_EQ(edit->title(), "Правка");
    EXPECT_EQ(close->text(), "Закрыть");
    EXPECT_EQ(group->title(), "Group");
    EXPECT_EQ(keep->text(), "Клиенты") << "the tag keeps the caption";
    EXPECT_EQ(keep->toolTip(), "Hint") << "but not the hint";
    EXPECT_EQ(combo->itemText(0), "One");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "Two");
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), "Скрытая");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Number");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
}

TEST(TLang, CollectsEachComponentOnceAndFiltersThroughTheCallback) {
    QWidget window;
    auto* a = new QLabel("Один", &window);
    auto* b = new QPushButton("Два", &window);
    TLang run;
    run.OnFilterComponent = [&](QObject* c, bool& exclude, std::uint8_t&) { exclude = c == b; };
    run.AddComponents(&window, {}, kCollectOwned);
    // The second pass meets the same components and adds none while AllowDuplicates is off. With
    // it on, the label goes in again and the count rises from 2 to 3.
    run.AddComponents(&window, {}, kCollectOwned);
    EXPECT_EQ(run.Count(), 2) << "the label and the window, once each";
    EXPECT_GE(run.IndexOf(a), 0);
    EXPECT_EQ(run.IndexOf(b), -1);
    run.AllowDuplicates = true;
    run.AddComponent(a);
    EXPECT_EQ(run.Count(), 3);
}
