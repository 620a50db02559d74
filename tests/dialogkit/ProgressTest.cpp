// The progress windows: the gauge's rounding and steps, cancel by Esc, a worker thread that
// drives a window without touching it, and the progress entries as callers use them.

#include "DialogkitTestSupport.h"

#include "dialogkit/ProgressState.h"
#include "dialogkit/TManagerInd.h"
#include "dialogkit/TfrmGifProgressConv.h"

#include "framework/DataModuleServices.h"
#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"
#include "framework/TQMVBaseDM.h"

#include "core/Error.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using dialogkit::ProgressState;
using dialogkit::TManagerInd;

TEST(ProgressGauge, PercentRoundsHalvesToEven) {
    // The halves are the telling rows: 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5 and gives 2, 5
    // of 200 is 2.5 and gives 2, 1 of 8 is 12.5 and gives 12. A maximum of 0 must answer 0 instead
    // of dividing.
    struct Case {
        int position, max, percent;
    } cases[] = {{1, 200, 0}, {3, 200, 2},     {5, 200, 2}, {7, 200, 4}, {1, 3, 33},
                 {2, 3, 67},  {200, 200, 100}, {0, 200, 0}, {5, 0, 0},   {1, 8, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressState::percentOf(c.position, c.max), c.percent)
            << c.position << " of " << c.max;
}

// With a maximum of 200 and step 1, position 5 rounds to 2 percent, where the gauge already
// stands, so text "c" is dropped. With step 5, position 8 is 4 percent and leaves the gauge at 0,
// position 10 moves it to 5, and position 12 (6 percent) leaves it there.
TEST(ProgressGauge, LabelFollowsOnlyWhenTheGaugeMovesByAWholeStep) {
    struct Step {
        int position;
        const char* text;
        int gauge;
        const char* label;
    };
    struct Case {
        const char* name;
        int step;
        std::vector<Step> steps;
    } cases[] = {
        {"step 1", 1, {{1, "a", 0, "start"}, {3, "b", 2, "b"}, {5, "c", 2, "b"}, {6, "d", 3, "d"}}},
        {"step 5",
         5,
         {{2, "a", 0, "start"},
          {8, "b", 0, "start"},
          {10, "c", 5, "c"},
          {12, "d", 5, "c"},
          {20, "e", 10, "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressState state(200, c.step);
        // Position 0 does not move the gauge, yet this first text must be taken: it is the label
        // the early rows still expect.
        state.update("start", 0);
        for (const Step& s : c.steps) {
            state.update(s.text, s.position);
            const auto snapshot = state.snapshot();
            EXPECT_EQ(snapshot.gauge, s.gauge) << "position " << s.position;
            EXPECT_EQ(snapshot.label, s.label) << "position " << s.position;
        }
    }
}

TEST(ProgressGauge, WithoutMaximumTheGaugeStaysHiddenAndOnlyTheNameChangesTheLabel) {
    ProgressState state(0, 1);
    state.setName("Клиенты");
    // True means "go on", not "shown": the text is dropped because there is no gauge movement to
    // carry it.
    EXPECT_TRUE(state.advance("не видно"));
    auto s = state.snapshot();
    EXPECT_FALSE(s.gaugeVisible);
    EXPECT_EQ(s.gauge, 0);
    EXPECT_EQ(s.label, "Клиенты");
    state.reset("Карты", 10);
    s = state.snapshot();
    EXPECT_TRUE(s.gaugeVisible) << "the gauge appears once there is a maximum";
    EXPECT_EQ(s.label, "Карты");
}

TEST(ProgressWindow, EscCancelsAndAnyOtherKeyTakesItBack) {
    dialogkit::test::ScriptedMessages messages;
    // The window lives on the stack and passes false; the heap window that its last Release
    // deletes, further down, passes true.
    TManagerInd window(false, "Отчет", "Клиенты", 10);
    EXPECT_TRUE(window.windowTitle().startsWith("Отчет  ("));
    EXPECT_TRUE(window.Advance("1"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "Esc only asks";
    // The false answer is how the caller learns of the request; the window itself stays open.
    EXPECT_FALSE(window.Advance("2"));
    EXPECT_TRUE(window.windowTitle().startsWith("Отчет - ")) << window.windowTitle().toStdString();
    QTest::keyClick(&window, Qt::Key_A);
    // Cancelling is a state, not an event: the other key cleared it, so work may continue.
    EXPECT_TRUE(window.Advance("3"));
}

TEST(ProgressWindow, AWorkerDrivesTheWindowAndStopsWithinOneStepOfCancel) {
    // A percent every 200 000 steps: the gauge moves far more often than the window may repaint.
    TManagerInd window(false, "Отчет", "Начало", 20'000'000);
    // Stays -1 until a step is refused. It becomes 1 if the request was already visible before
    // that step began, and 0 if it arrived during the step.
    std::atomic<int> stepsAfterCancel{-1};
    std::atomic<bool> cancelSeen{false};
    std::thread worker([&] {
        // The bound lies far beyond the maximum of 20 000 000, so the worker keeps calling until
        // it is cancelled and still ends if the request is never seen.
        for (int i = 0; i < 1'000'000'000; ++i) {
            const bool cancelledBefore = window.state().cancelled();
            if (!window.AdvanceProgress("шаг")) {
                stepsAfterCancel = cancelledBefore ? 1 : 0;
                cancelSeen = true;
                return;
            }
        }
    });
    // The window follows while the worker runs: it repaints, but never more often than every
    // 50 ms.
    QElapsedTimer clock;
    clock.start();
    // Repaints made before the clock started must not count, hence the difference.
    const int before = window.refreshCount();
    while (clock.elapsed() < 600) QTest::qWait(5);
    const int refreshes = window.refreshCount() - before;
    EXPECT_GE(refreshes, 2) << "the window follows the worker";
    // The 2 allows for a partial interval at each end: 600 ms at 50 ms gives 12, so up to 14
    // repaints pass.
    EXPECT_LE(refreshes, clock.elapsed() / TManagerInd::kRepaintMs + 2);
    EXPECT_GT(window.gauge()->value(), 0);

    QTest::keyClick(&window, Qt::Key_Escape);
    // The worker holds references to the window and the atomics on this stack frame, so it must
    // have ended before they go out of scope.
    worker.join();
    EXPECT_TRUE(cancelSeen);
    EXPECT_LE(stepsAfterCancel.load(), 1) << "the next step after the request answers false";
}

// queryInterface hands out a reference of its own. The count goes 1, then 2 with AddRef, then 1
// after the first Release, and the second Release brings it to 0 and deletes the window. QPointer
// turns null by itself when that happens, so the test can look without touching freed memory.
TEST(ProgressWindow, AnInterfaceLivesUntilItsLastRelease) {
    QPointer<TManagerInd> window = new TManagerInd(true, "Отчет", "Клиенты", 5);
    auto* intf = static_cast<framework::IProgress_001*>(
        window->queryInterface(framework::IProgress_001::IID));
    ASSERT_NE(intf, nullptr);
    intf->AddRef();
    intf->Release();
    EXPECT_FALSE(window.isNull());
    intf->Release();
    EXPECT_TRUE(window.isNull());
}

class ProgressEntries : public ::testing::Test {
protected:
    // The folder has to be known before the first entry is looked up, so it is set once, ahead of
    // the suite's tests.
    static void SetUpTestSuite() { framework::Dialogkit().setFolder(TESS_BIN_DIR); }
    dialogkit::test::ScriptedMessages messages;
};

// A null object is tolerated and answers false, while a live widget that is no progress window is
// a caller's mistake and throws.
TEST_F(ProgressEntries, AnObjectOfAnotherClassIsRefusedAndNilAnswersFalse) {
    EXPECT_FALSE(framework::AdvanceProgress(nullptr, "шаг"));
    EXPECT_FALSE(framework::SetProgressName(nullptr, "шаг"));
    QWidget other;
    EXPECT_THROW(framework::AdvanceProgress(&other, "шаг"), core::Error);
}

namespace {

// The library's open window of that object name: the library keeps its own copy of the window
// classes, so tests reach its windows as a person would, by what they show.
QWidget* openWindow(const char* name) {
    // Hidden windows remain in Qt's list of top-level widgets, so visibility is what tells an open
    // window from a closed one; null therefore means "none is showing".
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

TEST_F(ProgressEntries, ObjectEntriesMoveTheGauge) {
    // With a maximum of 4 each advance is worth 25 percent. The caller owns the returned window.
    std::unique_ptr<QWidget> ind(framework::ShowProgressEx("Отчет", "Клиенты", 4));
    ASSERT_TRUE(ind);
    auto* gauge = ind->findChild<QProgressBar*>("Gauge1");
    auto* label = ind->findChild<QLabel*>("Label1");
    EXPECT_TRUE(framework::AdvanceProgress(ind.get(), "первый"));
    // The window repaints on its own clock: wait for it, however busy the machine is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->value() == 25; }, 10'000)) << gauge->value();
    EXPECT_EQ(label->text(), "первый");
    // Naming does not advance: after this call and one more advance the gauge is at 50, not 75.
    EXPECT_TRUE(framework::SetProgressName(ind.get(), "второй"));
    EXPECT_TRUE(framework::AdvanceProgress(ind.get(), "второй"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->value() == 50; }, 10'000)) << gauge->value();
    dialogkit::test::keepPicture(ind.get(), "dialogkit-progress");
    EXPECT_TRUE(framework::ResetProgress(ind.get(), "заново", 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->value() == 0; }, 10'000)) << gauge->value();
}

TEST_F(ProgressEntries, ReportDataModulesShowTheLibrarysWindowAndCanBeCancelled) {
    struct ReportDM : framework::TQMVBaseDM {
        explicit ReportDM(QObject* owner) : TQMVBaseDM(owner) {}
    };
    // Created without an owner, so the unique_ptr alone deletes it.
    std::unique_ptr<ReportDM> dm(framework::TQMVBaseDM::Create<ReportDM>(nullptr));
    dm->CreateProgress("Клиенты", 10);
    QWidget* shown = openWindow("TManagerInd");
    ASSERT_NE(shown, nullptr) << "the data module's progress is the library's window";
    EXPECT_TRUE(dm->ProgressAdvance("1"));
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_FALSE(dm->ProgressAdvance("2"));
    // Balances the single CreateProgress above; the window must be gone on return, as nothing
    // waits for it afterwards.
    dm->ReleaseProgress();
    EXPECT_EQ(openWindow("TManagerInd"), nullptr) << "the last release closes it";
}

TEST_F(ProgressEntries, AnimatedProgressTellsTimeLeftAndCancel) {
    auto progress = framework::_GetIGifProgress("Конвертация шаблонов");
    ASSERT_TRUE(progress);
    QWidget* window = openWindow("TfrmGifProgress");
    ASSERT_NE(window, nullptr);
    auto* label = window->findChild<QLabel*>("Label1");
    auto* timeLeft = window->findChild<QLabel*>("LabelTimeLeft");
    progress->SetText("Шаблон 1 из 3");
    // Only the beginning is compared, since the label adds a bracketed part on a second line.
    EXPECT_TRUE(label->text().startsWith("Шаблон 1 из 3\r\n(")) << label->text().toStdString();
    progress->SetTimeLeft(42);
    EXPECT_EQ(timeLeft->text(), "Осталось 42 сек.");
    EXPECT_FALSE(progress->Cancelled());
    dialogkit::test::keepPicture(window, "dialogkit-gif-progress");
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(progress->Cancelled());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(progress->Cancelled());
    progress->ClearTimeLeft();
    EXPECT_TRUE(timeLeft->text().isEmpty());
}

TEST(ConversionWindow, CannotBeClosedWhileTheWorkerRunsAndClosesWithItsResult) {
    // Both outcomes must end the same way: an exception on the worker does not leave run but turns
    // into false, and the window closes either way.
    for (bool converted : {true, false}) {
        SCOPED_TRACE(converted);
        // Holds the worker in its job until the timer has tried to close the window, so the
        // attempts fall in the busy period.
        std::atomic<bool> release{false};
        std::atomic<bool> onWorker{false};
        const auto main = std::this_thread::get_id();
        dialogkit::TfrmGifProgressConv window([&] {
            onWorker = std::this_thread::get_id() != main;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!converted) throw std::runtime_error("Officeconv failed");
            return true;
        });
        // Fires from the event loop that runs inside run(). It must set release at its end, or the
        // worker would spin forever and run would not return.
        QTimer::singleShot(30, &window, [&] {
            EXPECT_TRUE(window.busy());
            window.close();  // Alt+F4
            QTest::keyClick(&window, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible()) << "refused while converting";
            release = true;
        });
        EXPECT_EQ(window.run(), converted);
        EXPECT_TRUE(onWorker);
        EXPECT_FALSE(window.isVisible());
    }
}

// The entry is fetched by name and called through a plain function pointer, so the signature given
// here has to match the library's.
TEST_F(ProgressEntries, TemplateConversionWithoutItsLibraryAnswersFalse) {
    EXPECT_FALSE(framework::Dialogkit().entry<bool (*)()>("_ShowGifProgressConvModal")());
}
