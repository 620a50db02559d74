#pragma once

#include "dialogkit/TGIFFrm.h"

#include <functional>
#include <thread>

namespace dialogkit {

// The modal animated window that stays up while a worker converts the report templates. The
// worker never touches a widget: its end reaches the window as a queued call, which closes
// the window with the worker's result. The user cannot close the window while the worker runs.
class TfrmGifProgressConv : public TfrmGifProgress {
public:
    // `conversion` runs on the worker; an exception counts as false.
    explicit TfrmGifProgressConv(std::function<bool()> conversion);
    ~TfrmGifProgressConv() override;

    bool busy() const { return busy_; }
    bool result() const { return result_; }
    // Shows the window modally until the worker ends; its result.
    bool run();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool()> conversion_;
    std::thread worker_;
    bool busy_ = false;
    bool result_ = false;
};

// The templates' conversion by the outside library Officeconv.so (ConversionMSTemplate(1)),
// bound by name; false when the library or its entry is missing or the conversion fails.
bool convertTemplates();

}  // namespace dialogkit
