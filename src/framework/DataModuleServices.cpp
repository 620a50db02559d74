#include "framework/DataModuleServices.h"

namespace framework {
namespace {

class SilentProgress : public ProgressWindow {
public:
    bool setText(const QString&) override { return true; }
    bool advance(const QString&) override { return true; }
    bool reset(const QString&, int) override { return true; }
};

DataModuleServices::ProgressFactory& progressFactory() {
    static DataModuleServices::ProgressFactory factory;
    return factory;
}

}  // namespace

ProgressWindow::~ProgressWindow() = default;

void DataModuleServices::setProgressFactory(ProgressFactory factory) {
    progressFactory() = std::move(factory);
}

std::unique_ptr<ProgressWindow> DataModuleServices::createProgress(const QString& caption,
                                                                   const QString& text, int max,
                                                                   int step) {
    if (progressFactory())
        if (auto window = progressFactory()(caption, text, max, step)) return window;
    return std::make_unique<SilentProgress>();
}

}  // namespace framework
