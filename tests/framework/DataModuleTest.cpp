/*
 * Drives data modules through their life: creation with InitDataModule, progress indication,
 * cancelling by the user, messages and release. The fixture installs a progress factory in
 * DataModuleServices, which then supplies ScriptedProgress windows that cancel after a set number
 * of steps. Recorded counts those windows, and RecordingMessages holds the message boxes that the
 * tests inspect. ClientsDM and ReportDM are small modules derived from the two base classes under
 * test.
 */
#include "RecordingMessages.h"

#include "framework/DataModuleServices.h"
#include "framework/TBaseDM.h"
#include "framework/TQMVBaseDM.h"
#include "framework/TScrollComponentList.h"

#include "core/Error.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace framework;

namespace {

// A progress window whose user presses Cancel after `cancelAt` steps.
class ScriptedProgress : public ProgressWindow {
public:
    explicit ScriptedProgress(int cancelAt) : cancelAt_(cancelAt) {}
    bool setText(const QString&) override { return steps_ < cancelAt_; }
    // Counts first and compares afterwards, so the step numbered cancelAt is already refused: with
    // 3, the calls return true, true, false. Neither setText nor reset moves the counter, so a
    // reset does not revive a cancelled window.
    bool advance(const QString&) override { return ++steps_ < cancelAt_; }
    bool reset(const QString&, int) override { return steps_ < cancelAt_; }

private:
    int cancelAt_;
    int steps_ = 0;
};

struct Recorded {
    std::vector<QString> captions;
    int windows = 0;
};

class DataModules : public ::testing::Test {
protected:
    // The factory lambda captures this fixture and is stored outside it, so it has to be removed
    // before the fixture is destroyed.
    void TearDown() override { DataModuleServices::setProgressFactory({}); }
    void cancelAfter(int steps) {
        DataModuleServices::setProgressFactory([this, steps](const QString& caption, const QString&, int, int) {
            ++recorded.windows;
            recorded.captions.push_back(caption);
            // A new window starts at zero steps, so the limit applies to one operation and not to
            // the whole test.
            return std::make_unique<ScriptedProgress>(steps);
        });
    }
    Recorded recorded;
    RecordingMessages messages;
};

class ClientsDM : public TBaseDM {
public:
    // The timer is created in the constructor to show that InitDataModule runs later and already
    // finds it.
    explicit ClientsDM(QObject* owner, bool* done) : TBaseDM(owner), done_(done) {
        timer = new QTimer(this);
    }
    // A long operation over `count` clients.
    int load(int count) {
        CreateInd("Клиенты", count);
        int loaded = 0;
        for (int i = 0; i < count; ++i) {
            // A refused step throws, so a cancelled load skips both FreeInd and the return value.
            if (!AdvanceInd(QString::number(i))) RaiseUserBreak();
            ++loaded;
        }
        FreeInd();
        return loaded;
    }
    QTimer* timer;
    int initialised = 0;
    int componentsAtInit = 0;

protected:
    void InitDataModule() override {
        ++initialised;
        // Registers an empty event for QTimer just to read how many components of that class the
        // registry found.
        componentsAtInit = Registry()->AddEvent(ComponentClass::of<QTimer>(), {})->Count();
    }
    // The flag belongs to the test and is written through a raw pointer, so it must be declared
    // before the module and outlive it.
    void DoneDataModule() override { *done_ = true; }

private:
    bool* done_;
};

// What the action wrapper of a window does with a failure: a user break is no error.
void runAction(const std::function<void()>& action) {
    // Failures other than a user break become a message box, which is why an empty box list proves
    // that cancelling stayed silent.
    try {
        action();
    } catch (const std::exception& e) {
        if (!core::isUserBreak(e))
            core::showMessage(e.what(), {}, MessageKind::Error);
    }
}

}  // namespace

TEST_F(DataModules, ABaseDataModuleReceivesSessionSchemaAndPeriod) {
    bool done = false;
    auto* session = reinterpret_cast<db::Session*>(0x1000);  // held, never used here
    ClientsDM* dm = TBaseDM::CreateWithSession<ClientsDM>(nullptr, session, "TESSARON5", &done);
    EXPECT_EQ(dm->Session(), session);
    EXPECT_EQ(dm->Shema(), "TESSARON5");
    EXPECT_EQ(dm->initialised, 1);
    EXPECT_EQ(dm->componentsAtInit, 1) << "InitDataModule sees the module's own components";
    EXPECT_TRUE(dm->ShowProgress());
    EXPECT_FALSE(dm->Quiet());

    const auto later = core::DateTime::fromDate(2024, 3, 31);
    const auto earlier = core::DateTime::fromDate(2024, 3, 1);
    // The dates are passed in reverse on purpose: the module neither swaps nor rejects them.
    dm->SetPeriod(later, earlier);
    EXPECT_EQ(dm->DateBegin(), later) << "stored as received";
    EXPECT_EQ(dm->DateEnd(), earlier);
    // The module has no owner, so it is released explicitly; the flag then shows that
    // DoneDataModule ran.
    dm->Free();
    EXPECT_TRUE(done);
}

TEST_F(DataModules, ALongOperationIsCancelledByTheUserWithoutAnErrorMessage) {
    bool done = false;
    std::unique_ptr<ClientsDM> dm(TBaseDM::CreateWithSession<ClientsDM>(nullptr, nullptr, "S", &done));
    cancelAfter(3);
    int loaded = -1;
    // Clients 0 and 1 are loaded, and the third AdvanceInd returns false. The exception passes
    // over the assignment, so loaded keeps its -1.
    runAction([&] { loaded = dm->load(10); });
    EXPECT_EQ(loaded, -1) << "the operation stopped";
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(recorded.windows, 1);
    EXPECT_EQ(recorded.captions.front(), "Загрузка данных");
    // Called without the wrapper, the same cancellation reaches the caller as an exception.
    EXPECT_THROW(dm->load(10), core::UserBreak);

    cancelAfter(100);
    runAction([&] { loaded = dm->load(10); });
    EXPECT_EQ(loaded, 10);

    dm->SetShowProgress(false);
    // Earlier loads have already opened windows, so the check compares with this snapshot and not
    // with zero.
    const int windows = recorded.windows;
    EXPECT_EQ(dm->load(10), 10);
    EXPECT_EQ(recorded.windows, windows) << "progress off: no window";
    // With progress off, a step answers true even without an indicator; otherwise load would take
    // the answer for a cancellation.
    EXPECT_TRUE(dm->AdvanceInd("x"));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(DataModules, AdvancingWithoutAWindowWarnsUnlessQuiet) {
    bool done = false;
    std::unique_ptr<ClientsDM> dm(TBaseDM::CreateWithSession<ClientsDM>(nullptr, nullptr, "S", &done));
    EXPECT_FALSE(dm->AdvanceInd("x"));
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "TBaseDM.AdvanceInd: Indicator is not defined (FInd = nil)");
    EXPECT_FALSE(dm->SetIndName("x"));
    dm->SetQuiet(true);
    EXPECT_FALSE(dm->AdvanceInd("x"));
    dm->ShowMsgKind("Сообщение", MessageKind::Information);
    // The single box is the one from the first AdvanceInd, so neither SetIndName nor the two calls
    // made while quiet added another.
    EXPECT_EQ(messages.boxes.size(), 1u) << "a quiet module shows nothing";
}

namespace {

class ReportDM : public TQMVBaseDM {
public:
    explicit ReportDM(QObject* owner) : TQMVBaseDM(owner) {}
    int initialised = 0;

protected:
    void InitDataModule() override { ++initialised; }
};

// Returns the message of an InternalError, or a fixed text if nothing was thrown. Exceptions of
// other types pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::InternalError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST_F(DataModules, ReportDataModuleProgress) {
    std::unique_ptr<ReportDM> dm(TQMVBaseDM::Create<ReportDM>(nullptr));
    EXPECT_EQ(dm->initialised, 1);
    // The texts are compared letter for letter, and ProgressAdvance spells the name differently
    // from the other two methods.
    EXPECT_EQ(errorOf([&] { dm->ProgressAdvance("x"); }), "TQMVBaseDM: FIProgresss is not created");
    EXPECT_EQ(errorOf([&] { dm->ProgressReset("x", 5); }), "TQMVBaseDM: FIProgress is not created");
    EXPECT_EQ(errorOf([&] { dm->ProgressText("x"); }), "TQMVBaseDM: FIProgress is not created");

    // With a limit of 2 the first advance gives 1 < 2 and goes on, while the second gives 2 < 2
    // and reports the cancel.
    cancelAfter(2);
    dm->CreateProgress("Отчет", 10);
    EXPECT_EQ(recorded.captions.back(), "Загрузка");
    EXPECT_TRUE(dm->ProgressAdvance("1"));
    EXPECT_FALSE(dm->ProgressAdvance("2")) << "the user cancelled";
    EXPECT_THROW(dm->RaiseUserBreak(), core::UserBreak);
    dm->ReleaseProgress();

    dm->SetShowProgress(false);
    EXPECT_TRUE(dm->ProgressAdvance("x"));
    EXPECT_TRUE(dm->ProgressReset("x", 1));
    // Unlike the two calls above, ProgressText answers false when progress is off, so its result
    // alone does not mean that the user cancelled.
    EXPECT_FALSE(dm->ProgressText("x"));

    const auto d1 = core::DateTime::fromDate(2024, 1, 1);
    dm->SetPeriod(d1, d1.addDays(30));
    EXPECT_EQ(dm->DT1(), d1);
    EXPECT_EQ(dm->DT2(), d1.addDays(30));
    dm->SetSilent(true);
    dm->ShowMsg("x", "y", MessageKind::Plain);
    EXPECT_TRUE(messages.boxes.empty());
}
