#include "framework/MessageBoxService.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {

namespace {

QString kindCaption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Confirmation:
        case MessageKind::Information:
            return QStringLiteral("Confirmation");
        case MessageKind::Error:
            return QStringLiteral("Error");
        case MessageKind::Notification:
            return QStringLiteral("Notification");
        case MessageKind::Plain:
            break;
    }
    return {};
}

class QtMessageBoxes : public MessageBoxService {
public:
    void show(QWidget* parent, const std::string& caption, const std::string& text,
              MessageKind kind) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (kind) {
            case MessageKind::Confirmation: icon = QMessageBox::Warning; break;
            case MessageKind::Error: icon = QMessageBox::Critical; break;
            case MessageKind::Notification:
            case MessageKind::Information: icon = QMessageBox::Information; break;
            case MessageKind::Plain: break;
        }
        QString title = caption.empty() ? kindCaption(kind) : QString::fromStdString(caption);
        QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok, parent);
        box.exec();
    }

    bool askYesNo(QWidget* parent, const std::string& caption, const std::string& text) override {
        return QMessageBox::question(parent, QString::fromStdString(caption),
                                     QString::fromStdString(text),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    void beep() override { QApplication::beep(); }
};

QtMessageBoxes defaultService;
MessageBoxService* installed = nullptr;

}  // namespace

MessageBoxService& MessageBoxService::current() {
    return installed ? *installed : static_cast<MessageBoxService&>(defaultService);
}

void MessageBoxService::install(MessageBoxService* service) { installed = service; }

}  // namespace framework
