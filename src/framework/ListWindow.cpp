/*
 * Wraps one ListPage in a form and ties it to the form's life cycle. The constructor builds and
 * lays out the page over OraQuery1; AfterCreateForm() restores the size and ticks and then opens
 * the list, and SaveFormSettings() stores the same values under the same keys.
 */
#include "framework/ListWindow.h"

#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "settings/FormSettings.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace framework {

ListWindow::ListWindow(const FormArgs& args, QSize designedSize, ListSpec spec)
    : TMainBaseForm(args) {
    resize(designedSize);
    page_ = std::make_unique<ListPage>(*this, *OraQuery1(), std::move(spec));
    page_->layInto(clientLayout());
}

ListWindow::~ListWindow() {
    // Called here, while page_ is alive and virtual calls still reach this class's overrides; in
    // the base destructor neither would hold.
    SaveSettingsBeforeDestruction();
}

QPushButton* ListWindow::addButton(const char* name, const textbank::NamedText& caption,
                                   std::function<void()> handler, int right) {
    return page_->addButton({name, &caption, std::move(handler), {}, right});
}

void ListWindow::addMarkingButtons() {
    page_->addMarkingButtons();
}

QPushButton* ListWindow::addReportButton(const char* name, const textbank::NamedText& caption,
                                         const std::string& reportGuid) {
    // The handler is left empty because ListPage::addButton() supplies one that runs the report
    // for a non-empty guid.
    return page_->addButton({name, &caption, {}, reportGuid});
}

std::unique_ptr<data::DataSet> ListWindow::reportRows() {
    return list().markedRows();
}

void ListWindow::FillFuncAccessList() {
    addRightsOf(*page_);
}

void ListWindow::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    const std::string shema = GetShemaQuietly();
    if (!shema.empty()) {
        auto remembered = [&](const char* key, int designed) {
            return int(formSettings()
                           .GetSetting(shema, objectName().toStdString(), key, {},
                                       settings::SettingKind::Integer, designed)
                           .toInt64());
        };
        const QSize size(remembered("Width", width()), remembered("Height", height()));
        // Both sides must be positive: a width of 0 with a height of 400 leaves the current size
        // alone.
        if (size.width() > 0 && size.height() > 0) resize(size);
    }
    // The ticks go back before the list opens, so the first query is already narrowed by them.
    page_->restoreTicks(formSettings(), shema);
    page_->open();
}

void ListWindow::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    const std::string shema = GetShemaQuietly();
    if (shema.empty()) return;
    formSettings().SetSetting(shema, objectName().toStdString(), "Width", {}, width());
    formSettings().SetSetting(shema, objectName().toStdString(), "Height", {}, height());
    page_->rememberTicks(formSettings(), shema);
}

void ListWindow::SetTexts() {
    TMainBaseForm::SetTexts();
    page_->applyTexts();
}

}  // namespace framework
