// The library's small modal windows driven as a person would: the message window, the input
// dialogs, marking runs, and the language text files and field tags that its grid dialogs read.

#include "DialogkitTestSupport.h"

#include "dialogkit/DialogLanguage.h"
#include "dialogkit/TFrmIndSelected.h"
#include "dialogkit/TFrmMessage.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TextCodec.h"
#include "data/MemTable.h"
#include "textbank/DisplayFormats.h"
#include "widgets/FileDialogService.h"
#include "widgets/TDateTimeSelector.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace dialogkit::test;

namespace {

// Calls the dialog library's entries by name, as a client program would, and checks what each
// returns, shows or records. An entry that opens a modal window does not return until that window
// closes, so whenModal has to be set up before the call; its script then runs inside the entry's
// own event loop, and results are compared once the entry is back. Refusals and failures are read
// from the message recorder of the fixture or from the library's last error. Some tests build the
// window classes directly, and the two suites at the end call plain functions without the fixture.
class Dialogs : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the library's folder is known before an
    // entry is looked up.
    static void SetUpTestSuite() { framework::Dialogkit().setFolder(TESS_BIN_DIR); }
    template <class Fn>
    static Fn entry(const char* name) {
        // The function type comes from the caller and the name is just a string: nothing in this
        // call ties the two together, so a wrong pair would still compile.
        return framework::Dialogkit().entry<Fn>(name);
    }
    // Googletest builds a new fixture object for each test, so the counts of messages and beeps
    // belong to one test alone.
    ScriptedMessages messages;
};

// Searches nested children too and gives null when no button has that name; the callers use the
// result unchecked.
QPushButton* buttonOf(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

}  // namespace

// --- message window ---

TEST_F(Dialogs, MessageWindowTakesItsCaptionFromTheCallerTheActiveFormOrTheApplication) {
    QApplication::setApplicationDisplayName("Tessaron");
    // With no caption given, the active form's title is expected, or the main window's when no
    // form is active, and the application's name when there is neither. The first row has an
    // active form as well, which shows that a given caption outranks it.
    struct Case {
        const char* name;
        const char* caption;
        bool activeForm;
        QString expected;
        bool mainWindow = false;  // the program has a main window
    } cases[] = {{"given", "Внимание", true, "Внимание"},
                 {"active form", nullptr, true, "Клиенты"},
                 {"application", nullptr, false, "Tessaron"},
                 {"main window", nullptr, false, "Отчеты", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the condition so that the main window still exists when the entry is
        // called. It is not shown, so its mere existence has to be enough for its title to be
        // found.
        std::unique_ptr<QMainWindow> main;
        if (c.mainWindow) {
            main = std::make_unique<QMainWindow>();
            main->setWindowTitle("Отчеты");
        }
        QWidget form;
        form.setWindowTitle("Клиенты");
        form.resize(400, 300);
        if (c.activeForm) {
            form.show();
            // Showing a window does not make it active at once; this call makes the form the
            // active one before the entry looks for it.
            QApplication::setActiveWindow(&form);
        }
        QString caption;
        whenModal([&](QWidget* w) {
            // Copied out inside the script, because the Return key on the next line closes the
            // window.
            caption = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Return);
        });
        entry<framework::TDkShowMsg>("_ShowMsg")("Запись не найдена", nullptr, c.caption, "Поиск");
        EXPECT_EQ(caption, c.expected);
    }
}

TEST_F(Dialogs, MessageWindowWrapsLongTextsAtHalfTheScreenAndKeepsTheCallersIcon) {
    const int half = QApplication::primaryScreen()->geometry().width() / 2;
    // The sentence has 36 characters, so 40 repeats give 1440, far more than one line of half the
    // screen can hold. The height check below, more than three font heights, therefore proves that
    // the text was wrapped.
    const QString longText = QString("Строка отчета не помещается в окно. ").repeated(40);
    dialogkit::TFrmMessage window;
    const QIcon icon = dialogkit::messageIconOfKind(1);
    window.setUp(longText + "\tконец", icon, "Отчет", "Заголовок сообщения", nullptr);
    // The label may be up to 40 pixels wider than half the screen.
    EXPECT_LE(window.message()->minimumWidth(), half + 40);
    EXPECT_GT(window.message()->minimumHeight(), 3 * window.fontMetrics().height());
    EXPECT_FALSE(window.message()->text().contains('\t')) << "tabs are expanded";
    EXPECT_FALSE(icon.isNull()) << "the caller's icon stays";
    dialogkit::TFrmMessage picture;
    picture.setUp("Клиент «Иванов» не найден в списке.\nИзмените условие поиска и повторите.",
                  dialogkit::messageIconOfKind(2), "Поиск", "Поиск по полю «Название»", nullptr);
    // This second window serves the documentation picture and has no checks of its own.
    picture.show();
    keepPicture(&picture, "dialogkit-message");

    // Kind 4 is the one without an icon; 7, which lies outside the run from 0 to 4, still gets
    // one.
    struct Kind {
        int kind;
        bool icon;
    } kinds[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {7, true}};
    for (const Kind& k : kinds)
        EXPECT_EQ(!dialogkit::messageIconOfKind(k.kind).isNull(), k.icon) << k.kind;
}

TEST_F(Dialogs, MessageWindowNearTheScreenEdgeIsCentredOnTheDesktop) {
    const QRect screen = QApplication::primaryScreen()->geometry();
    QWidget form;
    // The form's centre lies 70 pixels from the right edge (120 - 100 / 2), so a message window
    // wider than 140 pixels centred on it would reach past the screen. That is what makes the
    // window fall back to the middle of the desktop.
    form.setGeometry(screen.width() - 120, 100, 100, 100);
    dialogkit::TFrmMessage window;
    window.setUp("Текст", {}, "Отчет", "", &form);
    EXPECT_EQ(window.x(), (screen.width() - window.width()) / 2);
}

// --- description ---

TEST_F(Dialogs, DescriptionRequiredOrOptional) {
    auto getDesc = entry<framework::TDkGetDesc>("GetDesc");
    auto getDescNotEmpty = entry<framework::TDkGetDesc>("GetDescNotEmpty");

    // The old text shows that the box does not open with the caller's value: OK is clicked without
    // typing and the result is empty.
    std::string text = "старое";
    whenModal([&](QWidget* w) {
        EXPECT_TRUE(w->findChild<QGroupBox*>("GroupBox1")->title().endsWith("(не обязательно)"));
        keepPicture(w, "dialogkit-description");
        QTest::mouseClick(buttonOf(w, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(getDesc(&text, "Причина", 0));
    EXPECT_EQ(text, "") << "an optional text may be empty";

    whenModal([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QGroupBox*>("GroupBox1")->title(), "Описание причины");
        // The refusal goes to the message recorder instead of opening a second modal window, so
        // the click returns and the script can go on with the same dialog.
        QTest::mouseClick(buttonOf(w, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible()) << "an empty required text is refused";
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        memo->insertPlainText("Клиент");  // typed; QTest types ASCII only
        // Return inside the memo starts a new line and does not press OK; the line break comes
        // back to the caller as CR LF.
        QTest::keyClick(memo, Qt::Key_Return);
        memo->insertPlainText("просил");
        QTest::mouseClick(buttonOf(w, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(getDescNotEmpty(&text, "Причина", 0));
    EXPECT_EQ(text, "Клиент\r\nпросил");
    // One message for both dialogs: the refused click of the second. The optional dialog accepted
    // its empty text silently.
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Введите текст");
}

TEST_F(Dialogs, DescriptionStopsAtItsLengthAndCancelKeepsTheText) {
    auto getDescEx = entry<framework::TDkGetDescEx>("GetDescEx");
    std::string text = "старое";
    whenModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        // Thirteen characters are typed against the limit of 10 passed to the entry below, so A, B
        // and C are dropped. The text before them is not "старое", so this box opens empty too.
        QTest::keyClicks(memo, "0123456789ABC");
        EXPECT_EQ(memo->toPlainText(), "0123456789");
        QTest::keyClick(memo, Qt::Key_Escape);
    });
    EXPECT_FALSE(getDescEx(&text, "Причина", 10, "Комментарий"));
    EXPECT_EQ(text, "старое");
}

// --- amount ---

TEST_F(Dialogs, AmountIsTypedThroughTheFilterAndComesBackWithTwoDecimals) {
    auto getCurrencyStr = entry<framework::TDkGetCurrencyStr>("GetCurrencyStr");
    // The amount follows the interface's formats (Russian ones under a C locale).
    const std::string separator = textbank::displayFormats().decimalSeparator;
    std::string amount;
    whenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Оплата по счету");
        // The second argument of the entry decides where the caption goes: with 0 it is just the
        // window title and the label keeps its own word, with 1 (the next test) it becomes the
        // label.
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "Сумма") << "caption not as label";
        auto* edit = w->findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(edit->text().toStdString(), "0" + separator + "00");
        keepPicture(w, "dialogkit-amount");
        // Typing then replaces the opening zero amount; without the selection the keys would be
        // added to a text that already has its two decimals.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString("12" + separator + "5x7"));
        EXPECT_EQ(edit->text().toStdString(), "12" + separator + "57") << "x refused";
        QTest::keyClick(edit, Qt::Key_9);
        EXPECT_EQ(edit->text().toStdString(), "12" + separator + "57") << "a third decimal refused";
        // With a comma as separator the box goes from 12,57 to 12,5, and the amount returned is
        // padded to 12,50.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::mouseClick(buttonOf(w, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(getCurrencyStr("Оплата по счету", 0, &amount));
    EXPECT_EQ(amount, "12" + separator + "50");
    // The two refused keys, x and the third decimal, each account for a beep; more are tolerated.
    EXPECT_GE(messages.boxes->beeps, 2);
}

TEST_F(Dialogs, AmountWithAnEmptyBoxIsZeroInsteadOfAnError) {
    auto getCurrency = entry<framework::TDkGetCurrency>("GetCurrency");
    // A value other than zero, so that an entry leaving the variable untouched would be noticed.
    double amount = 7;
    whenModal([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "Взнос") << "caption as label";
        w->findChild<QLineEdit*>("Edit1")->clear();
        QTest::keyClick(w->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
    });
    EXPECT_TRUE(getCurrency("Взнос", 1, &amount));
    EXPECT_EQ(amount, 0.0);
}

// --- one line ---

TEST_F(Dialogs, InputQueryCannotApplyBlanksAndTrimsWhatItReturns) {
    auto query = entry<framework::TDkInputQuery>("qmvInputQuery");
    // Three blanks rather than an empty text: the apply button has to stay disabled because blanks
    // do not count as input.
    std::string value = "   ";
    whenModal([&](QWidget* w) {
        auto* apply = buttonOf(w, "btnOk");
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_EQ(apply->text(), "Создать");
        auto* edit = w->findChild<QLineEdit*>("edScheme");
        edit->insert("  СФ-2024/15 ");  // typed; QTest types ASCII only
        EXPECT_TRUE(apply->isEnabled());
        keepPicture(w, "dialogkit-input-query");
        QTest::mouseClick(apply, Qt::LeftButton);
    });
    EXPECT_TRUE(query("Новый счет", "Номер", "Создать", "Отмена", &value, -1));
    EXPECT_EQ(value, "СФ-2024/15");

    // Cancel must leave the caller's variable as it was, so the test needs a value it can
    // recognise.
    value = "старое";
    whenModal([&](QWidget* w) { QTest::mouseClick(buttonOf(w, "btnCancel"), Qt::LeftButton); });
    EXPECT_FALSE(query("Новый счет", "Номер", "Создать", "Отмена", &value, -1));
    EXPECT_EQ(value, "старое");
}

// --- picture ---

TEST_F(Dialogs, PictureIsShownFromTheStreamsStart) {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    // The buffer writes into this array without owning it, so the array is declared first and
    // outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    auto showJpg = entry<framework::TDkShowJPG>("ShowJPG");
    // The size is carried out of the script, since the label that holds the picture belongs to the
    // modal window.
    QSize shown;
    whenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Водитель");
        shown = w->findChild<QLabel*>("Image1")->pixmap().size();
        keepPicture(w, "dialogkit-picture");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    showJpg(&buffer, "Водитель");  // positioned at its end: the entry reads from the start
    EXPECT_EQ(shown, QSize(320, 200));

    // No script waits for this call: bytes that are no picture have to be refused before a modal
    // window opens, or the entry would not return. The failure is then read from the library's
    // last error.
    QBuffer notAPicture;
    notAPicture.setData("не картинка");
    notAPicture.open(QIODevice::ReadOnly);
    showJpg(&notAPicture, "");
    auto last = entry<framework::TDkLastError>("_DialogkitLastError");
    ASSERT_NE(last(), nullptr);
    EXPECT_NE(std::string(last()->message).find("JPEG"), std::string::npos);
}

// --- period ---

TEST_F(Dialogs, PeriodWithinLimitsAndUnlimitedEnds) {
    auto getPeriodEx = entry<framework::TDkGetPeriodEx>("_GetPeriodEx");
    double begin = core::DateTime::fromDate(2024, 1, 1).serial();
    // An end this far off opens as unlimited: the box is ticked and the end selector is disabled.
    double end = core::DateTime::fromDate(3001, 1, 1).serial();
    whenModal([&](QWidget* w) {
        auto* endBox = w->findChild<QCheckBox*>("CB_NotLimitEnd");
        EXPECT_TRUE(endBox->isVisible());
        EXPECT_TRUE(endBox->isChecked());
        auto selectors = w->findChildren<widgets::TDateTimeSelector*>();
        // A failed ASSERT leaves the script, not the test; whenModal then closes the window and
        // the entry can return. The selectors are used by their order among the children, the end
        // being the second.
        ASSERT_EQ(selectors.size(), 2);
        EXPECT_FALSE(selectors[1]->isEnabled());
        EXPECT_EQ(selectors[1]->DateTime().serial(), 401769);
        keepPicture(w, "dialogkit-period");
        // Clicked near the left edge, on the tick itself: the middle of a check box wider than its
        // label may lie outside the part that reacts to the mouse.
        QTest::mouseClick(endBox, Qt::LeftButton, {}, QPoint(5, endBox->height() / 2));
        EXPECT_TRUE(selectors[1]->isEnabled());
        EXPECT_EQ(selectors[1]->DateTime().serial(), 401769) << "the date remembered at show";
        QTest::mouseClick(buttonOf(w, "OkBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(getPeriodEx(&begin, &end, nullptr, nullptr, 0, 0, 1, "Период отчета"));
    EXPECT_EQ(begin, core::DateTime::fromDate(2024, 1, 1).serial());
    EXPECT_EQ(end, 401769);
}

TEST_F(Dialogs, PeriodRefusesAnEndBeforeTheBeginAndAsksTheCallersCheck) {
    auto getPeriodEx = entry<framework::TDkGetPeriodEx>("_GetPeriodEx");
    const double jan1 = core::DateTime::fromDate(2024, 1, 1).serial();
    const double feb1 = core::DateTime::fromDate(2024, 2, 1).serial();
    double begin = feb1, end = jan1;
    int checks = 0;
    // The entry takes a plain function and an untyped pointer, so the check may capture nothing
    // and reaches the counter through this context.
    struct Context {
        int* checks;
    } context{&checks};
    auto check = [](void* c, double from, double to) {
        ++*static_cast<Context*>(c)->checks;
        return to - from <= 31;
    };
    whenModal([&](QWidget* w) {
        QTest::mouseClick(buttonOf(w, "OkBtn"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible()) << "an end before the begin is refused";
        auto selectors = w->findChildren<widgets::TDateTimeSelector*>();
        // Moves the end up to the begin. The difference is then 0 days, which passes both the
        // order rule and the caller's limit of 31.
        selectors[1]->setDateTime(core::DateTime(feb1));
        QTest::mouseClick(buttonOf(w, "OkBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(getPeriodEx(&begin, &end, check, &context, 0, 0, 0, "Период"));
    EXPECT_EQ(begin, feb1);
    EXPECT_EQ(end, feb1) << "equal dates are accepted";
    // OK was clicked twice but the check ran once: dates in the wrong order are refused before the
    // caller is asked.
    EXPECT_EQ(checks, 1);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Дата начала должна быть не больше даты окончания");
}

TEST_F(Dialogs, PeriodWithABeginOfZeroStartsAtTheLowerLimit) {
    double begin = 0, end = core::DateTime::fromDate(2024, 1, 1).serial();
    whenModal([&](QWidget* w) {
        EXPECT_FALSE(w->findChild<QWidget*>("Pan_CtrlPerpetuity")->isVisible());
        QTest::mouseClick(buttonOf(w, "OkBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(entry<framework::TDkGetPeriod>("_GetPeriod")(&begin, &end, "Период"));
    // The begin of 0 lies below the lower limit and comes back raised to 1.
    EXPECT_EQ(begin, 1);
}

TEST_F(Dialogs, PeriodLimitsTheWrongWayRoundAreAnError) {
    double begin = 0, end = 0;
    // The limits 50000 and 40000 are refused before a window opens, which is why no script is set
    // up. The entry returns false and leaves the reason in the last error.
    EXPECT_FALSE(entry<framework::TDkGetPeriodEx>("_GetPeriodEx")(&begin, &end, nullptr, nullptr,
                                                                  50000, 40000, 0, "Период"));
    auto last = entry<framework::TDkLastError>("_DialogkitLastError");
    ASSERT_NE(last(), nullptr);
    EXPECT_NE(std::string(last()->message).find("uFrmGetPeriod.fGetPeriodEx: "), std::string::npos);
}

// --- folder ---

TEST_F(Dialogs, FolderIsChosenThroughTheFileDialogService) {
    QTemporaryDir dir;
    widgets::ScriptedFileDialogService files;
    // The answer is queued beforehand; the scripted service hands it out when the browse button is
    // clicked, so no real folder dialog appears.
    files.folders.push_back(dir.path());
    widgets::FileDialogService::setInstance(&files);
    std::string folder = "/nonexistent/отчеты";
    whenModal([&](QWidget* w) {
        auto* banner = w->findChild<QLabel*>("STextTop");
        // The banner text passed below has two line breaks, hence three lines: 3 * 17 = 51.
        EXPECT_EQ(banner->height(), 51) << "17 pixels a line";
        auto* edit = w->findChild<QLineEdit*>("Edit_SelectDir");
        EXPECT_EQ(edit->toolTip(), "Такого каталога не существует");
        keepPicture(w, "dialogkit-folder");
        QTest::mouseClick(buttonOf(w, "BitBtn_SelDir"), Qt::LeftButton);
        EXPECT_EQ(edit->toolTip(), dir.path());
        QTest::mouseClick(buttonOf(w, "OkBtn"), Qt::LeftButton);
    });
    EXPECT_TRUE(entry<framework::TDkSelectDir>("_SelectDir")(&folder, "Куда\nсохранить\nотчеты",
                                                             "Каталог отчетов"));
    // The service is a local object, so its pointer has to be withdrawn before the test ends;
    // later calls would otherwise reach a destroyed object.
    widgets::FileDialogService::setInstance(nullptr);
    EXPECT_EQ(QString::fromStdString(folder), dir.path());
    ASSERT_EQ(files.browses.size(), 1u);
    EXPECT_EQ(files.browses[0].caption, "Каталог отчетов");
}

// --- marking runs ---

TEST_F(Dialogs, MarkingFollowsTheFilterOnTheMarks) {
    auto runSelect = entry<framework::TDkRunSelectDS>("RunSelectDS");
    // Rows 1, 3 and 5 start marked. Kind 0 marks, 1 unmarks and 3 inverts, and only rows passing
    // the filter are touched. A changed row can drop out of the view during the run: unmarking
    // under RCHECK='+' ends with 0 rows in view, yet all three must have been reached.
    struct Case {
        const char* name;
        const char* filter;
        int kind;
        int markedAfter;  // over all 6 rows
        int inViewAfter;
    } cases[] = {
        {"mark all, unfiltered", "", 0, 6, 6},
        {"invert, unfiltered", "", 3, 3, 6},
        {"mark all on a marked view does nothing", "RCHECK='+'", 0, 3, 3},
        {"unmark a marked view empties it", "RCHECK='+'", 1, 0, 0},
        {"unmark with PREDCHECK", "(RCHECK='+') OR (PREDCHECK=1)", 1, 0, 6},
        {"mark all on an unmarked view", "RCHECK='-'", 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = markedList(6, [](int i) { return i % 2 == 1; });
        // The filter names a field that markedList does not create, so this case builds its own
        // table. PREDCHECK is 1 in each row, which keeps all six in view after they are unmarked.
        if (std::string(c.filter).find("PREDCHECK") != std::string::npos) {
            t = std::make_unique<data::MemTable>();
            t->addFieldDef({"ID", data::FieldType::Integer});
            t->addFieldDef({"RCHECK", data::FieldType::String, 1});
            t->addFieldDef({"PREDCHECK", data::FieldType::Integer});
            t->open();
            for (int i = 1; i <= 6; ++i)
                t->appendRecord({core::Variant(std::int64_t(i)),
                                 core::Variant(std::string(i % 2 ? "+" : "-")),
                                 core::Variant(std::int64_t(1))});
        }
        if (*c.filter) {
            t->setFilter(c.filter);
            t->setFiltered(true);
        }
        runSelect(t.get(), std::uint8_t(c.kind), "RCHECK", 1);
        // Counted while the filter is still on; it is switched off afterwards so that the marks of
        // all six rows can be counted.
        EXPECT_EQ(t->recordCount(), c.inViewAfter);
        t->setFiltered(false);
        int marked = 0;
        for (t->first(); !t->eof(); t->next()) marked += t->fieldByName("RCHECK").asString() == "+";
        EXPECT_EQ(marked, c.markedAfter);
    }
    EXPECT_TRUE(messages.boxes->messages.empty());
}

TEST_F(Dialogs, MarkingWindowShowsItselfFromHundredTwentyRecords) {
    // Both conditions are needed for the window to appear: at least 120 records and the count
    // switched on. 119 rows are too few, and 500 rows without the count stay hidden too.
    struct Case {
        int rows;
        bool showCount;
        bool shown;
    } cases[] = {{119, true, false}, {120, true, true}, {500, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        auto t = markedList(c.rows, [](int) { return false; });
        dialogkit::TFrmIndSelected window(*t, 0);
        window.SetShowCount(c.showCount);
        EXPECT_TRUE(window.run());
        EXPECT_EQ(dialogkit::TFrmIndSelected::lastRunShown(), c.shown);
        if (c.showCount) {
            EXPECT_EQ(window.processed(), c.rows);
        }
        if (c.shown) {
            EXPECT_TRUE(window.label()->text().contains(QString("Обработано: ")));
        }
    }
}

TEST_F(Dialogs, MarkingFailuresAreShownAndKeepWhatWasDone) {
    // The table has no field MARK, so the first run fails; the error must arrive as a recorded
    // message and not as an exception in the caller.
    auto t = markedList(3, [](int) { return false; });
    entry<framework::TDkRunSelectDS>("RunSelectDS")(t.get(), 0, "MARK", 0);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(messages.boxes->messages[0].text.rfind(
                  "StandartSelectMethod: TFrmIndSelected.OnStandartSelectMethod: ", 0),
              0u)
        << messages.boxes->messages[0].text;

    messages.boxes->messages.clear();
    auto work = [](void*, data::DataSet* ds) {
        ds->first();
        ds->edit();
        ds->fieldByName("RCHECK").setValue(core::Variant(std::string("+")));
        ds->post();
        // Thrown after one row has been posted: the library catches the error of the caller's
        // function, shows it with its own prefix and does not take the posted row back.
        throw core::Error(core::ErrorCategory::Input, "нет прав");
    };
    entry<framework::TDkRunMySelect>("RunMySelect")(t.get(), 0, work, nullptr, nullptr, "RCHECK",
                                                    1);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "_SelectMethod: нет прав");
    t->first();
    EXPECT_EQ(t->fieldByName("RCHECK").asString(), "+") << "posted rows stay marked";

    messages.boxes->messages.clear();
    entry<framework::TDkRSelectEx>("RSelectEx")(t.get(), 2, "RCHECK", 0);
    ASSERT_EQ(messages.boxes->messages.size(), 1u) << "an unknown kind is refused";
    // The messages are not cleared after the unknown kind, so this missing field brings the count
    // to two and its text is at index 1.
    entry<framework::TDkRSelectEx>("RSelectEx")(t.get(), 0, "MARK", 0);
    ASSERT_EQ(messages.boxes->messages.size(), 2u);
    EXPECT_EQ(messages.boxes->messages[1].text, "RSelect: не нашел поля \"MARK\"");
}

TEST_F(Dialogs, RSelectMarksEveryRowThroughTheLibrarysOwnBinding) {
    auto t = markedList(250, [](int i) { return i < 10; });
    // Kind 3 inverts: rows 1 to 9 start marked and lose their mark while the other 241 of 250 gain
    // one.
    entry<framework::TDkRSelect>("RSelect")(t.get(), 3, "RCHECK");
    int marked = 0;
    for (t->first(); !t->eof(); t->next()) marked += t->fieldByName("RCHECK").asString() == "+";
    EXPECT_EQ(marked, 241);
}

// A window that counts how often it is drawn.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Marking processes no events; every 100 rows the window it was asked from is drawn anew and
// the wait window shows, whoever owns the dataset.
TEST_F(Dialogs, RSelectExRedrawsTheAskingWindowAndShowsTheWaitEvery100Rows) {
    auto t = markedList(250, [](int) { return false; });
    PaintCounter owner;
    owner.resize(200, 100);
    owner.show();
    QApplication::setActiveWindow(&owner);
    // The first drawing of the window must be over before the baseline is taken, or it would be
    // counted as a redraw caused by the marking.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QCoreApplication::processEvents();
    const int before = owner.paints;
    auto visibleWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible();
        return n;
    };
    const int windowsBefore = visibleWindows();
    int posts = 0;
    std::vector<int> paintsSeen, windowsSeen;
    // The marking runs inside one call, so its state halfway can be sampled only from an event it
    // raises itself, here after each posted row.
    t->events().afterPost = [&](data::DataSet&) {
        // The left side counts each post before the right side compares it. By post 150 the window
        // has been redrawn once, after 100 rows, and by post 250 twice, after 100 and 200; the
        // samples avoid the turning points themselves.
        if (++posts == 150 || posts == 250) {
            paintsSeen.push_back(owner.paints - before);
            windowsSeen.push_back(visibleWindows() - windowsBefore);
        }
    };
    entry<framework::TDkRSelectEx>("RSelectEx")(t.get(), 0, "RCHECK", 1);
    EXPECT_TRUE(messages.boxes->messages.empty());
    EXPECT_EQ(posts, 250);
    EXPECT_EQ(paintsSeen, (std::vector<int>{1, 2}));
    EXPECT_EQ(windowsSeen, (std::vector<int>{1, 1})) << "the wait window";
}

// --- language text files and field tags ---

TEST(DialogLanguage, TheLastMatchingFileDecidesAndMissingKeysFallBack) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The language files are looked for in the current folder, so the test moves into its own
    // folder and returns to the old one at the end.
    QDir::setCurrent(dir.path());
    auto write = [&](const QString& name, const std::string& utf8, bool cp1251) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes =
            cp1251 ? core::TextCodec::fromUtf8(utf8, core::Codepage::Windows1251) : utf8;
        f.write(bytes.data(), qint64(bytes.size()));
    };
    const std::vector<dialogkit::DialogText> texts{{"rstrFind", "Найти"}, {"rstrClose", "Закрыть"}};
    auto textsFor = [&](bool useIni, int lang) {
        return dialogkit::dialogTexts(texts, useIni, lang);
    };

    EXPECT_EQ(textsFor(true, 25).at("rstrFind"), "Найти") << "no file: built-in Russian";
    write("Dialogkit_en.ini", "[TITLE]\nrstrLANGID=9\n[WORDS]\nrstrFind=Find\n", false);
    write("Dialogkit_ua.ini",
          "[TITLE]\nrstrLANGID=22\n[WORDS]\nrstrFind=Знайти\nrstrClose=Закрити\n", true);
    // Same language number but another name prefix: "Wrong" would turn up if any ini file were
    // accepted.
    write("Other_en.ini", "[TITLE]\nrstrLANGID=9\n[WORDS]\nrstrFind=Wrong\n", false);
    auto en = textsFor(true, 9);
    EXPECT_EQ(en.at("rstrFind"), "Find");
    EXPECT_EQ(en.at("rstrClose"), "Закрыть") << "a missing key gives the built-in text";
    auto ua = textsFor(true, 22);
    EXPECT_EQ(ua.at("rstrFind"), "Знайти") << "read in Windows-1251";
    EXPECT_EQ(ua.at("rstrClose"), "Закрити");
    EXPECT_EQ(textsFor(true, 25).at("rstrFind"), "Найти") << "no file for the language";

    // Two files for one language: the one the directory lists last wins.
    write("Dialogkit_en2.ini", "[TITLE]\nrstrLANGID=9\n[WORDS]\nrstrFind=Search\n", false);
    // An unsorted listing follows the file system, so which English file comes last is not fixed.
    // The test reads the same listing and derives the expected word from it.
    const QStringList listed =
        QDir(dir.path()).entryList({"Dialogkit_*.ini"}, QDir::Files, QDir::Unsorted);
    const QString lastEnglish =
        listed.lastIndexOf("Dialogkit_en2.ini") > listed.lastIndexOf("Dialogkit_en.ini") ? "Search"
                                                                                         : "Find";
    EXPECT_EQ(textsFor(true, 9).at("rstrFind"), lastEnglish);
    EXPECT_EQ(textsFor(false, 9).at("rstrFind"), "Найти")
        << "without UseIni the files are not read";
    // Later tests rely on the old folder, and some systems cannot remove a temporary folder that
    // is still the current one.
    QDir::setCurrent(before);
}

TEST(DialogFieldTag, DialogsOfferTheFieldsTheirTagsAllow) {
    // The expected answers follow the lowest byte of the tag: less 248, it holds 1 for filter, 2
    // for sort and 4 for find. So 253 gives 5, filter and find; 0x1FC has the low byte 252, which
    // gives 4, find alone. A tag of 0 allows nothing.
    struct Case {
        int tag;
        bool filter, sort, find;
    } cases[] = {{0, false, false, false},    {249, true, false, false},
                 {250, false, true, false},   {251, true, true, false},
                 {252, false, false, true},   {253, true, false, true},
                 {254, false, true, true},    {255, true, true, true},
                 {0x1FC, false, false, true}, {0x10000 | 255, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(dialogkit::FieldTagAllows(c.tag, 1), c.filter);
        EXPECT_EQ(dialogkit::FieldTagAllows(c.tag, 2), c.sort);
        EXPECT_EQ(dialogkit::FieldTagAllows(c.tag, 3), c.find);
        // A use other than 1, 2 or 3 is refused whatever the tag, even by 255, which allows the
        // three known ones.
        EXPECT_FALSE(dialogkit::FieldTagAllows(c.tag, 4));
    }
}
