// libFuzzer target for the reader of stored documents: any input must load into a document or
// fail with core::Error, never crash, hang or leak.

#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "framework/TQMVBaseDM.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// An engine document without a sheet: the reader is what is under test.
class FuzzDocument : public invoicekit::TBaseZIV_EXL_Rep {
public:
    explicit FuzzDocument(QObject* owner) : TBaseZIV_EXL_Rep(owner) {}
    int GetVersion() override { return 21; }
    std::string SetPriceCell() override { return "A1"; }
    void SetupBands(bool) override {}
};

// Boxes of a damaged input are expected; none is kept.
class QuietMessages : public core::MessageService {
public:
    void showMessage(const core::MessageBoxRequest&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto previous = core::MessageService::current();
    core::MessageService::install(std::make_shared<QuietMessages>());
    auto* document = framework::TQMVBaseDM::Create<FuzzDocument>(nullptr);
    document->AddRef();
    try {
        document->LoadFromStream(TInvoicekitStream(data, data + size));
    } catch (const core::Error&) {
    }
    document->Release();
    core::MessageService::install(previous);
    return 0;
}
