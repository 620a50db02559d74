/*
 * Checks where a dialog puts its OK and Cancel buttons, what ShowModal returns and which service a
 * dialog belongs to. Dialogs are made through CreateDlg, which hands its trailing arguments to the
 * dialog's constructor, and button positions are read only after show(). The expected positions
 * fit buttons 100 pixels wide: OK starts at (width - 200 - gap) / 2, and Cancel 100 + gap further
 * right.
 */
#include "framework/TDlgBaseForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SizedDlg : public framework::TDlgBaseForm {
public:
    // The base constructor runs before gap_ is set, and a virtual call made from it would not
    // reach the override below.
    SizedDlg(const framework::FormArgs& a, int width, int gap = 40)
        : TDlgBaseForm(a), gap_(gap) {
        resize(width, 150);
    }

protected:
    int GetButtonsGap() override { return gap_; }

private:
    int gap_;
};

TEST(TDlgBaseForm, ButtonsAreCentredAroundTheGap) {
    // With width 306 and gap 40 the pair takes 240, so OK starts at 66 / 2 = 33 and Cancel at 33 +
    // 140 = 173. With keep set, the designed 8 and 116 stay even though there is room.
    struct Case {
        int width, gap;
        bool keep;
        int okLeft, cancelLeft;
    } cases[] = {
        {306, 40, false, 33, 173},
        {306, 80, false, 13, 193},
        {240, 40, false, 8, 116},  // no room: the buttons stay where they were designed
        {306, 40, true, 8, 116},
    };
    for (const auto& c : cases) {
        auto* dlg = framework::TDlgBaseForm::CreateDlg<SizedDlg>(nullptr, nullptr, "S", c.keep, 0,
                                                                 c.width, c.gap);
        dlg->show();
        EXPECT_EQ(dlg->OkBtn()->x(), c.okLeft) << c.width << "/" << c.gap;
        EXPECT_EQ(dlg->CancelBtn()->x(), c.cancelLeft) << c.width << "/" << c.gap;
        delete dlg;
    }
}

TEST(TDlgBaseForm, ViewOnlyDialogHasOneClosingButton) {
    // At 200 the lone button is centred, (200 - 100) / 2 = 50; at 300 it ends 10 before the right
    // edge, 300 - 100 - 10 = 190, and keeps that distance when the dialog grows to 400.
    struct Case {
        int width, okLeft;
    } cases[] = {{200, 50}, {300, 190}};
    for (const auto& c : cases) {
        auto* dlg = framework::TDlgBaseForm::CreateDlg<SizedDlg>(nullptr, nullptr, "S", false, 1,
                                                                 c.width);
        dlg->show();
        EXPECT_FALSE(dlg->CancelBtn()->isVisible());
        EXPECT_EQ(dlg->OkBtn()->x(), c.okLeft) << c.width;
        if (c.width == 300) {
            dlg->resize(400, 150);
            dlg->show();
            QApplication::processEvents();
            EXPECT_EQ(dlg->OkBtn()->x(), 290);
        }
        delete dlg;
    }
}

TEST(TDlgBaseForm, ShowModalReturnsTheButtonsResult) {
    auto* dlg = framework::TDlgBaseForm::CreateDlg<SizedDlg>(nullptr, nullptr, "S", false, 0, 306);
    // ShowModal blocks, so the click is queued first and fires once the event loop runs.
    QTimer::singleShot(0, dlg->OkBtn(), &QPushButton::click);
    EXPECT_EQ(dlg->ShowModal(), framework::TDlgBaseForm::kResultOk);
    // The same dialog runs a second time, so closing it must neither delete it nor leave the first
    // result behind.
    QTimer::singleShot(0, dlg->CancelBtn(), &QPushButton::click);
    EXPECT_EQ(dlg->ShowModal(), framework::TDlgBaseForm::kResultCancel);
    delete dlg;
}

// A dialog keeps the marks of its lists under the service of the window it was opened from, as
// that window does; without such a window it has none.
class ServiceProbe : public framework::TDlgBaseForm {
public:
    explicit ServiceProbe(const framework::FormArgs& args) : TDlgBaseForm(args) {}
    using TDlgBaseForm::OwnServiceGUID;
};

TEST(TDlgBaseForm, ADialogTakesTheServiceOfTheWindowItIsOpenedFrom) {
    framework::FormArgs args;
    args.shema = "S";
    args.ownServiceGuid = "6A1B2C3D-0000-4000-8000-00000000000A";
    std::unique_ptr<ServiceProbe> window(framework::TBaseForm::create<ServiceProbe>(args));
    // A plain child widget: the service has to be found through the window that contains it.
    auto* inner = new QWidget(window.get());
    struct Case {
        QWidget* owner;
        const char* guid;
    } cases[] = {{window.get(), args.ownServiceGuid.c_str()},
                 {inner, args.ownServiceGuid.c_str()},
                 {nullptr, ""}};
    for (const auto& c : cases) {
        std::unique_ptr<ServiceProbe> dlg(
            framework::TDlgBaseForm::CreateDlg<ServiceProbe>(c.owner, nullptr, "S", false, 0));
        EXPECT_EQ(dlg->OwnServiceGUID(), c.guid);
    }
}

}  // namespace
