// libFuzzer target for the icon list's stream form: any input must give a list or a
// core::Error, never a crash, a hang or a leak.

#include "widgets/TIconList.h"

#include "core/Error.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_icon_list";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    widgets::TIconList list;
    try {
        list.LoadFromStream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)list.SaveToStream();
    } catch (const core::Error&) {
    }
    return 0;
}
