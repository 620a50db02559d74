/*
 * Calls the C entries of Dialogkit.so for C++ callers. The wrappers turn strings into
 * zero-terminated pointers and flags into bytes, then go through call(), which binds the entry by
 * name, runs it and at once asks the library for the failure it kept. A result comes back as a
 * return value, through a local handed on after that check, or in an object the caller passed in.
 * The check has to come before another entry call on the same thread replaces the failure.
 */
#include "framework/DialogkitInt.h"

#include "framework/ISendFilesByEMail.h"
#include "framework/LibraryBinding.h"

#include "core/Error.h"

#include <type_traits>

namespace framework {
namespace {

// Throws the library's failure of the call just made in the caller.
void rethrowLastError() {
    // Must run on the thread that made the call, because the library keeps its failure per thread.
    // A null record means success and returns without throwing.
    rethrowEntryError(Dialogkit().entry<TDkLastError>("_DialogkitLastError")());
}

// Binds `name`, calls it with `args` and rethrows the library's failure.
template <class Fn, class... Args>
auto call(const char* name, Args&&... args) {
    // Fn must match the entry's real signature: a lookup by name cannot check it, and the compiler
    // sees only the type given here. A missing library or entry throws at this point, before the
    // entry has run.
    auto fn = Dialogkit().entry<Fn>(name);
    // A void result cannot be stored in a variable, so the two kinds of entry need separate
    // branches; the decltype only inspects the call and does not run it.
    if constexpr (std::is_void_v<decltype(fn(std::forward<Args>(args)...))>) {
        fn(std::forward<Args>(args)...);
        rethrowLastError();
    } else {
        auto result = fn(std::forward<Args>(args)...);
        // The result is held while the failure is fetched and dropped if that throws, so a false
        // or null from a failed entry does not reach the caller as an answer.
        rethrowLastError();
        return result;
    }
}

std::uint8_t byte(bool value) {
    return value ? 1 : 0;
}

}  // namespace

std::string GetFileName(const std::string& base) {
    std::string name;
    call<TDkGetFileName>("GetFileName", &name, base.c_str());
    return name;
}

bool EditEmailList(std::string& addresses, const std::string& caption, int maxLength) {
    // The library writes into the caller's own string, so a failure thrown afterwards does not
    // undo a change already made.
    return call<TDkEditEmailList>("EditEmailList", &addresses, caption.c_str(), maxLength);
}

void ShowDataSet(data::DataSet* dataSet, const std::string& caption) {
    call<TDkShowDataSet>("ShowDataSet", dataSet, caption.c_str());
}

void ShowDataSetA(data::DataSet* dataSet, const std::string& caption,
                  const std::string& description, int height, int width) {
    // Uses the calling form of ShowDataSetDescRC, as both entries take the same arguments; height
    // comes before width.
    call<TDkShowDataSetDescRC>("ShowDataSetA", dataSet, caption.c_str(), description.c_str(),
                               height, width);
}

void ShowDataSetDesc(data::DataSet* dataSet, const std::string& caption,
                     const std::string& description) {
    call<TDkShowDataSetDesc>("ShowDataSetDesc", dataSet, caption.c_str(), description.c_str());
}

void ShowDataSetDescRC(data::DataSet* dataSet, const std::string& caption,
                       const std::string& description, int height, int width) {
    call<TDkShowDataSetDescRC>("ShowDataSetDescRC", dataSet, caption.c_str(), description.c_str(),
                               height, width);
}

QWidget* ShowGIF(const std::string& text) {
    return call<TDkShowGIF>("ShowGIF", text.c_str());
}

QWidget* ShowGIFEx(const std::string& text, int top, bool processMessages) {
    return call<TDkShowGIFEx>("ShowGIFEx", text.c_str(), top, byte(processMessages));
}

QWidget* ShowProgressEx(const std::string& caption, const std::string& text, int max) {
    return call<TDkShowProgressEx>("ShowProgressEx", caption.c_str(), text.c_str(), max, 0);
}

bool AdvanceProgress(QWidget* ind, const std::string& text) {
    return call<TDkAdvanceProgress>("AdvanceProgress", ind, text.c_str());
}

bool SetProgressName(QWidget* ind, const std::string& text) {
    return call<TDkSetProgressName>("SetProgressName", ind, text.c_str());
}

bool ResetProgress(QWidget* ind, const std::string& text, int max) {
    return call<TDkResetProgress>("ResetProgress", ind, text.c_str(), max);
}

InterfacePtr<IProgress_001> GetIProgressEx(const std::string& caption, const std::string& text,
                                           int max, int step) {
    InterfacePtr<IProgress_001> progress;
    // put() gives the entry the address of the empty pointer, and a reference stored there belongs
    // to the pointer from then on. The entry's bool is ignored: getting no interface shows as an
    // empty result, and if call() throws, the destructor releases whatever was stored.
    call<TDkGetIProgressEx>("GetIProgressEx", progress.put(), caption.c_str(), text.c_str(), max,
                            step);
    return progress;
}

InterfacePtr<IGifProgress> _GetIGifProgress(const std::string& text) {
    InterfacePtr<IGifProgress> progress;
    call<TDkGetIGifProgress>("_GetIGifProgress", progress.put(), text.c_str());
    return progress;
}

void RunSelectDS(data::DataSet* dataSet, int kind, const std::string& fieldName, bool showCount) {
    // The cast keeps the low byte of kind, so only 0 to 255 arrive unchanged; 256 would arrive as
    // 0.
    call<TDkRunSelectDS>("RunSelectDS", dataSet, std::uint8_t(kind), fieldName.c_str(),
                         byte(showCount));
}

void RunSelectGrid(IDBGrid* grid, int kind, const std::string& fieldName, bool showCount) {
    call<TDkRunSelectGrid>("RunSelectGrid", grid, std::uint8_t(kind), fieldName.c_str(),
                           byte(showCount));
}

void RunMySelect(data::DataSet* dataSet, int kind, TSelectWork work, void* context,
                 const std::string& fieldName, bool showCount) {
    // work takes context as its first argument, so the two belong together; the null fills the
    // entry's notify parameter, which this wrapper does not offer.
    call<TDkRunMySelect>("RunMySelect", dataSet, std::uint8_t(kind), work, context, nullptr,
                         fieldName.c_str(), byte(showCount));
}

void RSelect(data::DataSet* dataSet, int kind, const std::string& fieldName) {
    call<TDkRSelect>("RSelect", dataSet, std::uint8_t(kind), fieldName.c_str());
}

void RSelectEx(data::DataSet* dataSet, int kind, const std::string& fieldName, bool showWait) {
    call<TDkRSelectEx>("RSelectEx", dataSet, std::uint8_t(kind), fieldName.c_str(), byte(showWait));
}

void RepView(const std::string& fileName) {
    call<TDkRepView>("RepView", fileName.c_str(), 1);
}

void RepViewListBox(QListWidget* list, int total) {
    call<TDkRepViewListBox>("RepViewListBox", list, 1, total);
}

void ShowFileList1(const QStringList* list, const std::string& caption) {
    call<TDkShowFileList1>("ShowFileList1", list, caption.c_str());
}

void ShowErrorList(const QStringList* list, const std::string& caption) {
    call<TDkShowErrorList>("ShowErrorList", list, caption.c_str());
}

void _SortDBGridB(data::DataSet* dataSet, const std::string& caption) {
    call<TDkSortDBGridB>("_SortDBGridB", dataSet, caption.c_str());
}

void _FindByDBGridExB(data::DataSet* dataSet, const std::string& caption, int& fieldIndex) {
    // The entry takes the address of a 32-bit integer, so the index travels through a local of
    // exactly that type. It is copied back only after call() returns, so a thrown failure leaves
    // fieldIndex as it was.
    std::int32_t index = fieldIndex;
    call<TDkFindByDBGridExB>("_FindByDBGridExB", dataSet, caption.c_str(), &index);
    fieldIndex = index;
}

void _FilterByDBGridC(int& mode, data::DataSet* dataSet, const std::string& caption) {
    // The same round trip as in _FindByDBGridExB: mode keeps its old value when the call throws.
    std::int32_t value = mode;
    call<TDkFilterByDBGridC>("_FilterByDBGridC", &value, dataSet, caption.c_str());
    mode = value;
}

void _FilterByDBGridD(int& mode, IDBGrid* grid, const std::string& caption) {
    std::int32_t value = mode;
    call<TDkFilterByDBGridD>("_FilterByDBGridD", &value, grid, caption.c_str());
    mode = value;
}

void GridReport(data::DataSet* master, data::DataSet* detail, const std::string& masterCaption,
                const std::string& detailCaption, const std::string& windowCaption) {
    call<TDkGridReport>("GridReport", master, detail, masterCaption.c_str(), detailCaption.c_str(),
                        windowCaption.c_str());
}

void _DlgSendingFilesByEMail_A(const std::string& source, bool mode, TSMTPConnectInfo& smtp,
                               TEMailMessageComInfo& com, TEMailMessageToInfo& to, bool packFlag,
                               bool deleteFlag) {
    call<TDkDlgSendingFilesByEMail_A>("_DlgSendingFilesByEMail_A", source.c_str(), byte(mode),
                                      &smtp, &com, &to, byte(packFlag), byte(deleteFlag));
}

void _RunMailSender(const TMailTasks& tasks, TSMTPConnectInfo& smtp, TEMailMessageComInfo& com,
                    TEMailMessageToInfo& to, const std::string& fileName) {
    // The task vector and the mail records cross as addresses of C++ objects, not as plain C data,
    // so a changed field means rebuilding the library together with its callers.
    call<TDkRunMailSender>("_RunMailSender", &tasks, &smtp, &com, &to, fileName.c_str());
}

InterfacePtr<ISendFilesByEMail_001> _GetIntSendFilesByEMail_A(TSMTPConnectInfo& smtp,
                                                              TEMailMessageComInfo& com,
                                                              TEMailMessageToInfo& to,
                                                              bool packFlag, bool deleteFlag) {
    InterfacePtr<ISendFilesByEMail_001> sending;
    call<TDkGetIntSendFilesByEMail_A>("_GetIntSendFilesByEMail_A", sending.put(), &smtp, &com, &to,
                                      byte(packFlag), byte(deleteFlag));
    return sending;
}

void _RunMailSenderEx(const TMailTasks& tasks, TSMTPConnectInfo& smtp, TEMailMessageComInfo& com,
                      TEMailMessageToInfo& to, const std::string& fileName,
                      const TMailTasks& tempTasks) {
    call<TDkRunMailSenderEx>("_RunMailSenderEx", &tasks, &smtp, &com, &to, fileName.c_str(),
                             &tempTasks);
}

}  // namespace framework
