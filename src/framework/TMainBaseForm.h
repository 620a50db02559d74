#pragma once

#include "framework/ITessaron.h"
#include "framework/ModuleContext.h"
#include "framework/TBaseForm.h"

#include "core/Error.h"

class QMenu;
class QPushButton;
class QVBoxLayout;

namespace host {
class ModuleConsole;
}

namespace data {
class DataSet;
}

namespace framework {

class ListPage;

// The main window of a service: made by the module's InitServiceForm from the launcher's
// arguments after the handshake, driven by the launcher through ITessaron, freed when closed,
// and telling the launcher through its callback when it is gone.
//
//   ServiceDefinition{..., .create = [](const ServiceArgs& a) {
//       return TMainBaseForm::CreateService<CardsForm>(a); }}
class FRAMEWORK_EXPORT TMainBaseForm : public TBaseForm, public ITessaron {
public:
    // The handshake and version check, then the window. Throws core::Error when no launcher
    // answered or the launcher is too old; nothing is created then.
    template <class Form>
    static Form* CreateService(const ServiceArgs& args) {
        if (!args.module) throw core::InternalError("TMainBaseForm.CreateService", "no module");
        CheckConsole(args.module->console());
        Form* form = TBaseForm::create<Form>(serviceFormArgs(args));
        form->initService(args);
        return form;
    }

    // True, or throws the error that tells why the module may not run under this launcher.
    static bool CheckConsole(host::ModuleConsole& console);

    ~TMainBaseForm() override;

    const std::string& serviceGuid() const { return serviceGuid_; }
    bool isService() const { return isService_; }
    // The module the window belongs to; null for a window made outside a module.
    ModuleContext* module() const { return module_; }

    // Builds the report `reportGuid` that the service declares, by the code tied to it, from
    // this window; an empty `fileName` shows the report. Returns the file written. Throws
    // core::Error when the service declares no such report or no code builds it.
    std::string runDeclaredReport(const std::string& reportGuid, const std::string& fileName = {});
    // The service's declared report of that GUID that code builds; null when none.
    const ServiceReport* declaredReport(const std::string& reportGuid) const;
    // The rows a declared report of this window is about, in a table the caller owns: the
    // marked rows of the window's list (in a report window's run, the rows of the run). The
    // base has none.
    virtual std::unique_ptr<data::DataSet> reportRows();
    // The period a declared report of this window covers (ReportRequest::period); the base
    // has none.
    virtual std::optional<Period> reportPeriod() const { return std::nullopt; }
    // One action per report the service can build, named by the report's GUID, each running
    // it as one operation; the report action offers them.
    QMenu* reportMenu() const { return reportMenu_; }
    // Sends a command of the launcher's callback (TESS_CMD_..., ServiceContract.h) for this
    // service; the launcher's answer (0 when all went well), 1 without a launcher.
    int SendServiceCmd(int cmd);

    // The schema's number settings (PARAM_PACK.DIGITS_AFTER_POINT_AMOUNT / _COST); 2 when they
    // cannot be read.
    int GetDigitsAfterPointAmount();
    int GetDigitsAfterPointCost();
    // "#,##0." and the digits as zeros ("#,##0.00"; a single "0" for none).
    std::string GetAmountFormat();
    std::string GetCostFormat();

    // ITessaron
    void* queryInterface(const char* iid) override;
    int addRef() override { return -1; }
    int release() override { return -1; }
    void SetSession(db::Session* session) override { TBaseForm::SetSession(session); }
    void SetShema(const std::string& shema) override { TBaseForm::SetShema(shema); }
    void Find() override { FindInGrid(); }
    void Sort() override { SortByGrid(); }
    void Report() override { ReportByGrid(); }
    void Filter() override { FilterByGrid(); }
    void RefreshData() override;
    QWidget* serviceWidget() override { return this; }

protected:
    explicit TMainBaseForm(const FormArgs& args);

    // Where descendants put their widgets, above the closing button's bar.
    QVBoxLayout* clientLayout() const { return clientLayout_; }
    QPushButton* OkBtn() const { return okBtn_; }
    QWidget* Panel1() const { return panel1_; }

    // Saves the settings, frees a service window and commits the window's session.
    void FormClose() override;
    // The closing button's caption; the window keeps the caption the service's name gave it.
    void SetTexts() override;
    // Runs the service's report, or offers the choice when it has several.
    void ReportByGrid() override;
    // The per-form setting "ShowFiltered" (whether the main list was left filtered), under the
    // schema and the window's name: false when never stored or without a schema.
    bool LoadShowFiltered();
    void SaveShowFiltered(bool filtered);
    // One access procedure per right of the service (or, outside a module, per right a button
    // of the page names), switching the page's buttons of that right.
    void addRightsOf(ListPage& page);

private:
    static FormArgs serviceFormArgs(const ServiceArgs& args);
    void initService(const ServiceArgs& args);

    QPushButton* okBtn_ = nullptr;
    QWidget* panel1_ = nullptr;
    std::string serviceGuid_;
    const TICallback* callback_ = nullptr;
    bool isService_ = false;
    QVBoxLayout* clientLayout_ = nullptr;
    ModuleContext* module_ = nullptr;
    QMenu* reportMenu_ = nullptr;
};

}  // namespace framework
