#include "framework/ListWindow.h"

#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "settings/FormSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace framework {

ListWindow::ListWindow(const FormArgs& args, QSize designedSize, ListSpec spec)
    : TMainBaseForm(args) {
    resize(designedSize);
    list_ = std::make_unique<MarkedList>(*this, *OraQuery1(), std::move(spec));
    buttonRow_ = new QHBoxLayout;
    clientLayout()->addLayout(buttonRow_);
    clientLayout()->addWidget(list_->grid(), 1);
    clientLayout()->addWidget(list_->countLabel());
    buttonRow_->addStretch(1);
}

ListWindow::~ListWindow() {
    SaveSettingsBeforeDestruction();
}

QPushButton* ListWindow::addButton(const char* name, const textbank::NamedText& caption,
                                   std::function<void()> handler, int right) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    buttonRow_->insertWidget(buttonRow_->count() - 1, b);
    buttons_.push_back({b, &caption, right});
    connect(b, &QPushButton::clicked, this, [this, b, handler = std::move(handler)] {
        runAction((objectName() + "." + b->objectName()).toStdString(), handler);
    });
    return b;
}

void ListWindow::addMarkingButtons() {
    addButton("MarkAllBtn", textbank::rstrMarkAll, [this] { CheckAllInGrid(grid()); });
    addButton("UnmarkAllBtn", textbank::rstrUnmarkAll, [this] { UnCheckAllInGrid(grid()); });
    addButton("InvertBtn", textbank::rstrInvertMarks, [this] { InvertChecksInGrid(grid()); });
}

QPushButton* ListWindow::addReportButton(const char* name, const textbank::NamedText& caption,
                                         const std::string& reportGuid) {
    return addButton(name, caption, [this, reportGuid] { RunReport(reportGuid); });
}

int ListWindow::rightCount() const {
    if (module())
        if (const ServiceDefinition* service = module()->service(serviceGuid()))
            return int(service->rights.size());
    int most = 0;
    for (const Button& b : buttons_) most = std::max(most, b.right);
    return most;
}

void ListWindow::FillFuncAccessList() {
    for (int right = 1; right <= rightCount(); ++right) {
        AddAccessProc([this, right](bool on) {
            for (const Button& b : buttons_)
                if (b.right == right) b.widget->setEnabled(on);
        });
    }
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
        if (size.width() > 0 && size.height() > 0) resize(size);
    }
    list_->open();
}

void ListWindow::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    const std::string shema = GetShemaQuietly();
    if (shema.empty()) return;
    formSettings().SetSetting(shema, objectName().toStdString(), "Width", {}, width());
    formSettings().SetSetting(shema, objectName().toStdString(), "Height", {}, height());
}

void ListWindow::SetTexts() {
    TMainBaseForm::SetTexts();
    ExcludeFromTranslation(list_->grid());
    list_->applyTitles();
    for (const Button& b : buttons_) {
        b.widget->setText(QString::fromStdString(textbank::text(*b.caption)));
        ExcludeFromTranslation(b.widget);
    }
}

}  // namespace framework
