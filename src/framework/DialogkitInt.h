#pragma once

// What a caller and the common-dialog library Dialogkit.so share: the calling forms of its C
// entries, the progress interfaces, the mail records and TStringObject, and the framework's
// wrappers that bind each entry by name at its first use (through framework::Dialogkit()).
//
//   framework::ShowDataSet(&clients, "Клиенты");         // throws when Dialogkit.so is missing
//   auto progress = framework::GetIProgressEx("Загрузка", "Клиенты", n, 5);
//   for (...) if (!progress->AdvanceProgress(name)) throw core::UserBreak();
//
// Texts cross the entries as zero-terminated UTF-8; a var text is a caller-owned std::string
// that the library assigns. No exception crosses an entry: the library keeps the failure of its
// last call for the thread (_DialogkitLastError), and every wrapper here throws it again in the
// caller as core::Error.

#include "framework/EntryError.h"
#include "framework/framework_export.h"

#include <QStringList>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QIcon;
class QIODevice;
class QListWidget;
class QWidget;

namespace data {
class DataSet;
}

namespace framework {

class IDBGrid;

// The base of the reference-counted interfaces that cross the library boundary: the last
// Release frees the object.
class IDialogkitInterface {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // The interface with the given id, with a reference added; null when not implemented.
    virtual void* queryInterface(const char* iid) = 0;

protected:
    ~IDialogkitInterface() = default;
};

// A progress window with a gauge. Each call returning bool answers "not cancelled": false once
// the user pressed Esc in the window. Safe to call from a worker thread; the window follows
// through queued signals and repaints at most every 50 ms.
class IProgress_001 : public IDialogkitInterface {
public:
    static constexpr const char* IID = "{15853CE5-EB9D-4B40-B83D-FBDA50F31795}";
    virtual bool SetProgress(const char* text, int position) = 0;
    virtual bool SetProgressName(const char* text) = 0;
    virtual void SetProgressCaption(const char* caption) = 0;
    virtual bool ResetProgress(const char* text, int max) = 0;
    virtual bool ResetProgressEx(const char* caption, const char* text, int max) = 0;
    virtual bool AdvanceProgress(const char* text) = 0;
    // The gauge moves only in whole multiples of this percentage (1 or more).
    virtual void SetStep(int value) = 0;

protected:
    ~IProgress_001() = default;
};

// An animated progress window with a text and a time-left label.
class IGifProgress : public IDialogkitInterface {
public:
    static constexpr const char* IID = "{D386A6D2-F3FC-404B-8DB3-2FED828D6AF0}";
    // Processes pending window messages first.
    virtual bool Cancelled() = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetTimeLeft(int seconds) = 0;
    virtual void ClearTimeLeft() = 0;

protected:
    ~IGifProgress() = default;
};

// Holds one reference of an interface and releases it.
template <class T>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Adopts a reference the caller already holds.
    explicit InterfacePtr(T* adopted) : p_(adopted) {}
    InterfacePtr(InterfacePtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    InterfacePtr(const InterfacePtr&) = delete;
    InterfacePtr& operator=(const InterfacePtr&) = delete;
    ~InterfacePtr() { reset(); }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out parameter: releases what was held.
    T** put() {
        reset();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

// One text as the object of a string-list entry (the comma text of the files of one mail job).
class FRAMEWORK_EXPORT TStringObject {
public:
    explicit TStringObject(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The mail records passed to the mail entries by reference.
struct TSMTPConnectInfo {
    std::string host;
    std::int32_t port = 25;
    std::int32_t authentication = 0;  // Boolean
    std::string user;
    std::string password;
    std::string mailer;
};
struct TEMailMessageComInfo {
    std::string charset;
    std::string fromAddress;
    std::string fromName;
    std::string organization;
    bool encoded = false;
};
struct TEMailMessageToInfo {
    std::string to;
    std::string copyTo;
    std::string attachments;  // comma text of file names
    std::string subject;
    std::string text;
};

// The jobs of the background mail sender: an addressee and the comma text of its files.
using TMailTasks = std::vector<std::pair<std::string, TStringObject>>;

// The calling forms of the entries. Booleans are bytes (0 false, 1 true); dates are serials of
// core::DateTime; a "method pointer" is a function with its context.
extern "C" {
typedef bool (*TPeriodCheck)(void* context, double begin, double end);
typedef void (*TSelectWork)(void* context, data::DataSet* dataSet);

// The failure of the thread's last entry call (framework/EntryError.h).
typedef const TEntryError* (*TDkLastError)();

typedef void (*TDkShowDataSet)(data::DataSet*, const char* caption);
typedef void (*TDkShowDataSetRC)(data::DataSet*, const char* caption, std::int32_t height,
                                 std::int32_t width);
typedef void (*TDkShowDataSetDesc)(data::DataSet*, const char* caption, const char* description);
typedef void (*TDkShowDataSetDescRC)(data::DataSet*, const char* caption, const char* description,
                                     std::int32_t height, std::int32_t width);

typedef bool (*TDkGetDesc)(std::string* text, const char* caption, std::int32_t maxLength);
typedef bool (*TDkGetDescEx)(std::string* text, const char* caption, std::int32_t maxLength,
                             const char* groupCaption);
typedef bool (*TDkGetCurrency)(const char* caption, std::uint8_t captionAsLabel, double* amount);
typedef bool (*TDkGetCurrencyStr)(const char* caption, std::uint8_t captionAsLabel,
                                  std::string* amount);
typedef bool (*TDkInputQuery)(const char* caption, const char* prompt, const char* applyCaption,
                              const char* cancelCaption, std::string* value, std::int32_t reserved);
typedef bool (*TDkGetPeriod)(double* begin, double* end, const char* caption);
typedef bool (*TDkGetPeriodEx)(double* begin, double* end, TPeriodCheck check, void* context,
                               double minDate, double maxDate, std::uint8_t showUnlimited,
                               const char* caption);
typedef bool (*TDkSelectDir)(std::string* dir, const char* topText, const char* browseCaption);

typedef void (*TDkShowFileList)(const QStringList* list);
typedef void (*TDkShowFileList1)(const QStringList* list, const char* caption);
typedef void (*TDkShowErrorList)(const QStringList* list, const char* caption);
typedef bool (*TDkEditStringList)(QStringList* list, const char* caption);
typedef void (*TDkShowJPG)(QIODevice* stream, const char* caption);
typedef QWidget* (*TDkShowGIF)(const char* text);
typedef QWidget* (*TDkShowGIFEx)(const char* text, std::int32_t top, std::uint8_t processMessages);

typedef bool (*TDkGetIProgress)(IProgress_001** intf, const char* text, std::int32_t max);
typedef bool (*TDkGetIProgressEx)(IProgress_001** intf, const char* caption, const char* text,
                                  std::int32_t max, std::int32_t step);
typedef bool (*TDkGetIProgress_1)(IProgress_001** intf, std::int32_t reserved, const char* caption,
                                  const char* text, std::int32_t max, std::int32_t step);
typedef QWidget* (*TDkShowProgress)(const char* text, std::int32_t max);
typedef QWidget* (*TDkShowProgressEx)(const char* caption, const char* text, std::int32_t max,
                                      std::int32_t reserved);
typedef bool (*TDkAdvanceProgress)(QWidget* ind, const char* text);
typedef bool (*TDkSetProgressName)(QWidget* ind, const char* text);
typedef void (*TDkSetProgressCaption)(QWidget* ind, const char* caption);
typedef bool (*TDkResetProgress)(QWidget* ind, const char* text, std::int32_t max);
typedef bool (*TDkResetProgressEx)(QWidget* ind, const char* caption, const char* text,
                                   std::int32_t max, std::int32_t reserved);
typedef bool (*TDkSetProgress)(QWidget* ind, const char* text, std::int32_t position);
typedef bool (*TDkGetIGifProgress)(IGifProgress** intf, const char* text);

typedef void (*TDkShowMsg)(const char* text, const QIcon* icon, const char* caption,
                           const char* header);

typedef void (*TDkRepView)(const char* fileName, std::int32_t reserved);
typedef void (*TDkRepViewListBox)(QListWidget* list, std::int32_t reserved, std::int32_t total);
typedef void (*TDkRepPrint)(const char* fileName);
typedef void (*TDkGetFileName)(std::string* fileName, const char* base);
typedef bool (*TDkEditEmailList)(std::string* addresses, const char* caption,
                                 std::int32_t maxLength);

typedef void (*TDkRSelect)(data::DataSet*, std::uint8_t kind, const char* fieldName);
typedef void (*TDkRSelectEx)(data::DataSet*, std::uint8_t kind, const char* fieldName,
                             std::uint8_t showWait);
typedef void (*TDkRunSelectDS)(data::DataSet*, std::uint8_t kind, const char* fieldName,
                               std::uint8_t showCount);
typedef void (*TDkRunSelectGrid)(IDBGrid* grid, std::uint8_t kind, const char* fieldName,
                                 std::uint8_t showCount);
typedef void (*TDkRunMySelect)(data::DataSet*, std::uint8_t kind, TSelectWork work,
                               void* workContext, void* notify, const char* fieldName,
                               std::uint8_t showCount);

typedef void (*TDkDlgSendingFilesByEMail_A)(const char* source, std::uint8_t mode,
                                            TSMTPConnectInfo* smtp, TEMailMessageComInfo* com,
                                            TEMailMessageToInfo* to, std::uint8_t packFlag,
                                            std::uint8_t deleteFlag);
typedef void (*TDkSortDBGridB)(data::DataSet*, const char* caption);
typedef void (*TDkFindByDBGridExB)(data::DataSet*, const char* caption, std::int32_t* fieldIndex);
typedef void (*TDkFilterByDBGridC)(std::int32_t* mode, data::DataSet*, const char* caption);
typedef void (*TDkFilterByDBGridD)(std::int32_t* mode, IDBGrid* grid, const char* caption);
typedef void (*TDkGridReport)(data::DataSet* master, data::DataSet* detail,
                              const char* masterCaption, const char* detailCaption,
                              const char* windowCaption);
typedef void (*TDkRunMailSender)(const TMailTasks* tasks, TSMTPConnectInfo* smtp,
                                 TEMailMessageComInfo* com, TEMailMessageToInfo* to,
                                 const char* fileName);
typedef void (*TDkRunMailSenderEx)(const TMailTasks* tasks, TSMTPConnectInfo* smtp,
                                   TEMailMessageComInfo* com, TEMailMessageToInfo* to,
                                   const char* fileName, const TMailTasks* tempTasks);
}

// The framework's wrappers: each binds its entry by name at every call (the library is loaded
// once, at the first), calls it, and throws the library's failure again as core::Error. A
// missing library or entry throws core::Error naming it.
FRAMEWORK_EXPORT void ShowDataSet(data::DataSet* dataSet, const std::string& caption);
// A negative height or width keeps the designed one.
FRAMEWORK_EXPORT void ShowDataSetA(data::DataSet* dataSet, const std::string& caption,
                                   const std::string& description, int height, int width);
FRAMEWORK_EXPORT void ShowDataSetDesc(data::DataSet* dataSet, const std::string& caption,
                                      const std::string& description);
FRAMEWORK_EXPORT void ShowDataSetDescRC(data::DataSet* dataSet, const std::string& caption,
                                        const std::string& description, int height, int width);
// The animated waiting window; the caller deletes it.
FRAMEWORK_EXPORT QWidget* ShowGIF(const std::string& text);
FRAMEWORK_EXPORT QWidget* ShowGIFEx(const std::string& text, int top, bool processMessages);
// A progress window object for AdvanceProgress & co.; the caller deletes it.
FRAMEWORK_EXPORT QWidget* ShowProgressEx(const std::string& caption, const std::string& text,
                                         int max);
FRAMEWORK_EXPORT bool AdvanceProgress(QWidget* ind, const std::string& text);
FRAMEWORK_EXPORT bool SetProgressName(QWidget* ind, const std::string& text);
FRAMEWORK_EXPORT bool ResetProgress(QWidget* ind, const std::string& text, int max);
// A progress window as an interface, freed by its last release; empty when none was obtained.
FRAMEWORK_EXPORT InterfacePtr<IProgress_001> GetIProgressEx(const std::string& caption,
                                                            const std::string& text, int max,
                                                            int step);
FRAMEWORK_EXPORT InterfacePtr<IGifProgress> _GetIGifProgress(const std::string& text);
FRAMEWORK_EXPORT void RunSelectDS(data::DataSet* dataSet, int kind, const std::string& fieldName,
                                  bool showCount);
FRAMEWORK_EXPORT void RunSelectGrid(IDBGrid* grid, int kind, const std::string& fieldName,
                                    bool showCount);
FRAMEWORK_EXPORT void RunMySelect(data::DataSet* dataSet, int kind, TSelectWork work, void* context,
                                  const std::string& fieldName, bool showCount);
FRAMEWORK_EXPORT void RSelect(data::DataSet* dataSet, int kind, const std::string& fieldName);
FRAMEWORK_EXPORT void RSelectEx(data::DataSet* dataSet, int kind, const std::string& fieldName,
                                bool showWait);
// Previews the ticked files of the list in turn (page files in the preview, others by the
// desktop); `total` is shown in each preview's caption.
FRAMEWORK_EXPORT void RepViewListBox(QListWidget* list, int total);
// Previews a saved report file: a page file in the preview, another file by the desktop.
FRAMEWORK_EXPORT void RepView(const std::string& fileName);
FRAMEWORK_EXPORT void ShowFileList1(const QStringList* list, const std::string& caption);
// The modal list of errors.
FRAMEWORK_EXPORT void ShowErrorList(const QStringList* list, const std::string& caption);
FRAMEWORK_EXPORT void _DlgSendingFilesByEMail_A(const std::string& source, bool mode,
                                                TSMTPConnectInfo& smtp, TEMailMessageComInfo& com,
                                                TEMailMessageToInfo& to, bool packFlag,
                                                bool deleteFlag);
FRAMEWORK_EXPORT void _SortDBGridB(data::DataSet* dataSet, const std::string& caption);
FRAMEWORK_EXPORT void _FindByDBGridExB(data::DataSet* dataSet, const std::string& caption,
                                       int& fieldIndex);
FRAMEWORK_EXPORT void _FilterByDBGridC(int& mode, data::DataSet* dataSet,
                                       const std::string& caption);
FRAMEWORK_EXPORT void _FilterByDBGridD(int& mode, IDBGrid* grid, const std::string& caption);
// The first file name from `base` on that does not exist yet ("a.xls", "a0.xls", "a1.xls" ...).
FRAMEWORK_EXPORT std::string GetFileName(const std::string& base);
// The e-mail list editor on the comma-separated `addresses`, captioned `caption`, the joined
// list at most `maxLength` characters; true only when OK was pressed and the list changed,
// `addresses` then holding the new list.
FRAMEWORK_EXPORT bool EditEmailList(std::string& addresses, const std::string& caption,
                                    int maxLength);
// `windowCaption`, the caption of the grid's window, names the file the dialog proposes.
FRAMEWORK_EXPORT void GridReport(data::DataSet* master, data::DataSet* detail,
                                 const std::string& masterCaption, const std::string& detailCaption,
                                 const std::string& windowCaption = {});
FRAMEWORK_EXPORT void _RunMailSender(const TMailTasks& tasks, TSMTPConnectInfo& smtp,
                                     TEMailMessageComInfo& com, TEMailMessageToInfo& to,
                                     const std::string& fileName);
// The sender on temporary copies of the files (tempTasks: the same tasks naming the copies).
FRAMEWORK_EXPORT void _RunMailSenderEx(const TMailTasks& tasks, TSMTPConnectInfo& smtp,
                                       TEMailMessageComInfo& com, TEMailMessageToInfo& to,
                                       const std::string& fileName, const TMailTasks& tempTasks);

}  // namespace framework
