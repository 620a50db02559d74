#pragma once

// Helpers of the common dialog library's tests: answers to the modal windows that an entry
// opens, the recording message service, a small marked list and pictures for the
// documentation.

#include "WidgetTestSupport.h"

#include "core/MessageService.h"
#include "data/MemTable.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace dialogkit::test {

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `script` on the next modal window as soon as it is shown (a person at the keyboard).
// The script closes the window itself; a window still open after it is closed, so a failing
// test never hangs.
inline void whenModal(std::function<void(QWidget*)> script) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, script] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        script(modal);
        if (QApplication::activeModalWidget() == modal && modal->isVisible())
            QTimer::singleShot(0, modal, [modal] {
                if (modal->isVisible()) modal->close();
            });
    });
    timer->start();
}

using widgets::test::ScriptedMessages;

// A list of `rows` records: ID, NAME and the mark field RCHECK ("+" on the rows in `marked`).
inline std::unique_ptr<data::MemTable> markedList(int rows,
                                                  const std::function<bool(int)>& marked) {
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"ID", data::FieldType::Integer});
    t->addFieldDef({"NAME", data::FieldType::String, 40});
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->open();
    for (int i = 1; i <= rows; ++i)
        t->appendRecord({core::Variant(std::int64_t(i)),
                         core::Variant("Клиент " + std::to_string(i)),
                         core::Variant(std::string(marked(i) ? "+" : "-"))});
    t->first();
    return t;
}

// TESS_SCREENSHOTS=<folder> keeps a picture of `window` as <folder>/<name>.png.
inline void keepPicture(QWidget* window, const char* name) {
    const char* folder = std::getenv("TESS_SCREENSHOTS");
    if (!folder) return;
    QApplication::processEvents();
    window->grab().save(QDir(folder).filePath(QString(name) + ".png"));
}

}  // namespace dialogkit::test
