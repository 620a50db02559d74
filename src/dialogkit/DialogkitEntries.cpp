// The C entries of Dialogkit.so. Each runs on the caller's user-interface thread through
// `guarded`, so no exception crosses the boundary (the framework's wrappers throw the kept
// failure again in the caller). Texts are zero-terminated UTF-8; var texts are caller-owned
// std::strings.

#include "dialogkit/EntryBoundary.h"
#include "dialogkit/InputDialogs.h"
#include "dialogkit/ReportFiles.h"
#include "dialogkit/TFFileList.h"
#include "dialogkit/TFFindForm.h"
#include "dialogkit/TFReportForm.h"
#include "dialogkit/TFilterForm.h"
#include "dialogkit/TFrmEmailList.h"
#include "dialogkit/TFrmIndSelected.h"
#include "dialogkit/TFrmMessage.h"
#include "dialogkit/TGIFFrm.h"
#include "dialogkit/TManagerInd.h"
#include "dialogkit/TShowDataSet.h"
#include "dialogkit/TSortForm.h"
#include "dialogkit/Texts.h"
#include "dialogkit/TfrmGifProgressConv.h"

#include "framework/IDBGrid.h"

#include "core/Error.h"
#include "data/DataSet.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

using namespace dialogkit;
using framework::IGifProgress;
using framework::IProgress_001;

namespace {

// Asks the window for the interface by its IID and hands the result out through intf. The cast
// makes no run-time check, so queryInterface must give the pointer that belongs to exactly this
// Interface. The template takes no ownership: after a refusal the window still exists and is the
// caller's to deal with.
template <class Interface, class Window>
bool obtain(Interface** intf, Window* window) {
    *intf = static_cast<Interface*>(window->queryInterface(Interface::IID));
    // A refusal leaves null in *intf as well as giving false, so a caller may test either one.
    return *intf != nullptr;
}

// Common body of the three GetIProgress entries. It may throw, so it has to be called inside
// guarded. hooked is true for GetIProgressEx and GetIProgress and false for GetIProgress_1; the
// other arguments go to the window's constructor unchanged, apart from the two texts, which pass
// through qtext.
bool makeProgress(IProgress_001** intf, bool hooked, const char* caption, const char* text,
                  std::int32_t max, std::int32_t step) {
    // Tested before the window is built, so a bad call creates nothing. The error carries the name
    // GetIProgressEx whichever of the three entries was called. Clearing *intf next means that a
    // constructor that throws leaves null there, not the caller's old pointer.
    if (!intf) throw core::InternalError("GetIProgressEx", "Intf = nil");
    *intf = nullptr;
    // Created on the heap because the window must outlive this call: after success the caller
    // works with it through the interface alone.
    auto* window = new TManagerInd(hooked, qtext(caption), qtext(text), max, step);
    return obtain(intf, window);
}

}  // namespace

// --- data set viewers ---

DIALOGKIT_ENTRY void ShowDataSet(data::DataSet* ds, const char* caption) {
    // Fills in the arguments this short form lacks: an empty description, -1 for both height and
    // width, and false for the flag that only ShowDataSetA sets.
    guarded([&] { dialogkit::ShowDataSetDescRC(ds, qtext(caption), {}, -1, -1, false); });
}
DIALOGKIT_ENTRY void ShowDataSetRC(data::DataSet* ds, const char* caption, std::int32_t height,
                                   std::int32_t width) {
    // Height comes before width, here and in the library function. Both are plain integers, so
    // swapping them would compile without complaint.
    guarded([&] { dialogkit::ShowDataSetDescRC(ds, qtext(caption), {}, height, width, false); });
}
DIALOGKIT_ENTRY void ShowDataSetDesc(data::DataSet* ds, const char* caption,
                                     const char* description) {
    guarded([&] {
        dialogkit::ShowDataSetDescRC(ds, qtext(caption), qtext(description), -1, -1, false);
    });
}
DIALOGKIT_ENTRY void ShowDataSetDescRC(data::DataSet* ds, const char* caption,
                                       const char* description, std::int32_t height,
                                       std::int32_t width) {
    // The dialogkit:: qualifier names the six-argument library function; the entry being defined
    // has the same name at global scope but takes five arguments.
    guarded([&] {
        dialogkit::ShowDataSetDescRC(ds, qtext(caption), qtext(description), height, width, false);
    });
}
DIALOGKIT_ENTRY void ShowDataSetA(data::DataSet* ds, const char* caption, const char* description,
                                  std::int32_t height, std::int32_t width) {
    // Differs from ShowDataSetDescRC only in the last argument, which is true here and false in
    // the other four viewer entries.
    guarded([&] {
        dialogkit::ShowDataSetDescRC(ds, qtext(caption), qtext(description), height, width, true);
    });
}

// --- input dialogs ---

DIALOGKIT_ENTRY bool GetDescEx(std::string* text, const char* caption, std::int32_t maxLength,
                               const char* groupCaption) {
    // The first argument of guarded is the result given when the body throws, so a caller of the
    // bare entry sees false both for a failure and for a dialog that returned false. The dialog
    // works on the caller's string by reference, so text must point to a live std::string.
    return guarded(false, [&] {
        return dialogkit::GetDescEx(*text, qtext(caption), maxLength, qtext(groupCaption), false);
    });
}
DIALOGKIT_ENTRY bool GetDesc(std::string* text, const char* caption, std::int32_t maxLength) {
    // The group caption is looked up on each call, inside guarded, so it follows the current
    // language and a failing lookup stays within the boundary too.
    return guarded(false, [&] {
        return dialogkit::GetDescEx(*text, qtext(caption), maxLength, qs(textbank::rstrReasonDescr),
                                    false);
    });
}
DIALOGKIT_ENTRY bool GetDescNotEmptyEx(std::string* text, const char* caption,
                                       std::int32_t maxLength, const char* groupCaption) {
    // The final true is the whole difference from GetDescEx: it asks the same library dialog for
    // the variant that does not take an empty text.
    return guarded(false, [&] {
        return dialogkit::GetDescEx(*text, qtext(caption), maxLength, qtext(groupCaption), true);
    });
}
DIALOGKIT_ENTRY bool GetDescNotEmpty(std::string* text, const char* caption,
                                     std::int32_t maxLength) {
    return guarded(false, [&] {
        return dialogkit::GetDescEx(*text, qtext(caption), maxLength, qs(textbank::rstrReasonDescr),
                                    true);
    });
}
DIALOGKIT_ENTRY bool GetCurrency(const char* caption, std::uint8_t captionAsLabel, double* amount) {
    // Flags cross the C boundary as bytes and are compared with 0, so 1 and 255 both count as
    // true. The amount is passed by reference, so the pointer must not be null.
    return guarded(false, [&] {
        return dialogkit::GetCurrency(qtext(caption), captionAsLabel != 0, *amount);
    });
}
DIALOGKIT_ENTRY bool GetCurrencyStr(const char* caption, std::uint8_t captionAsLabel,
                                    std::string* amount) {
    return guarded(false, [&] {
        return dialogkit::GetCurrencyStr(qtext(caption), captionAsLabel != 0, *amount);
    });
}
DIALOGKIT_ENTRY bool qmvInputQuery(const char* caption, const char* prompt,
                                   const char* applyCaption, const char* cancelCaption,
                                   std::string* value, std::int32_t) {
    // The entry's last integer has no name and is not read; it only keeps its place in the
    // argument list.
    return guarded(false, [&] {
        return dialogkit::qmvInputQuery(qtext(caption), qtext(prompt), qtext(applyCaption),
                                        qtext(cancelCaption), *value);
    });
}
DIALOGKIT_ENTRY bool _GetPeriodEx(double* begin, double* end, framework::TPeriodCheck check,
                                  void* context, double minDate, double maxDate,
                                  std::uint8_t showUnlimited, const char* caption) {
    // Adapts the C form of the period dialog, with dates as doubles and a callback with a context
    // pointer, to the C++ form with DateTime values and a callable. begin and end are both input
    // and output and must be valid pointers.
    return guarded(false, [&] {
        // The dialog edits these copies, so the caller's two dates change together after
        // acceptance, or not at all when the dialog gives false or throws.
        core::DateTime b(*begin), e(*end);
        TFrmGetPeriod::Check callerCheck;
        // Without a callback the callable stays empty. Wrapping a null pointer in the lambda would
        // instead make it look present and crash when called.
        if (check)
            callerCheck = [check, context](core::DateTime from, core::DateTime to) {
                // The caller's function gets its context back untouched, and the dates as serial
                // numbers, the same form in which begin and end came in.
                return check(context, from.serial(), to.serial());
            };
        if (!GetPeriodEx(b, e, callerCheck, core::DateTime(minDate), core::DateTime(maxDate),
                         showUnlimited != 0, qtext(caption)))
            return false;
        *begin = b.serial();
        *end = e.serial();
        return true;
    });
}
DIALOGKIT_ENTRY bool _GetPeriod(double* begin, double* end, const char* caption) {
    // Needs no guarded of its own, since _GetPeriodEx has one. It passes no check and no context,
    // 0 for both date limits, and showUnlimited off.
    return _GetPeriodEx(begin, end, nullptr, nullptr, 0, 0, 0, caption);
}
DIALOGKIT_ENTRY bool _SelectDir(std::string* dir, const char* topText, const char* browseCaption) {
    return guarded(
        false, [&] { return dialogkit::SelectDir(*dir, qtext(topText), qtext(browseCaption)); });
}
DIALOGKIT_ENTRY void ShowJPG(QIODevice* stream, const char* caption) {
    guarded([&] { dialogkit::ShowJPG(stream, qtext(caption)); });
}

// --- lists and wait windows ---

DIALOGKIT_ENTRY void ShowFileList(const QStringList* list) {
    guarded([&] { dialogkit::ShowFileList(list); });
}
DIALOGKIT_ENTRY void ShowFileList1(const QStringList* list, const char* caption) {
    guarded([&] { dialogkit::ShowFileList1(list, qtext(caption), false); });
}
DIALOGKIT_ENTRY void ShowErrorList(const QStringList* list, const char* caption) {
    // Same window as ShowFileList1; only the last argument, true here, tells an error list from a
    // file list.
    guarded([&] { dialogkit::ShowFileList1(list, qtext(caption), true); });
}
DIALOGKIT_ENTRY bool EditStringList(QStringList* list, const char* caption) {
    return guarded(false, [&] {
        // The list is bound to a reference below, so null has to be stopped first. The throw is
        // caught by guarded, and the entry gives false.
        if (!list) throw core::InternalError("EditStringList", "List = nil");
        return dialogkit::EditStringList(*list, qtext(caption));
    });
}
DIALOGKIT_ENTRY QWidget* ShowGIFEx(const char* text, std::int32_t top,
                                   std::uint8_t processMessages) {
    // The result type is spelled out because nullptr alone would make the template deduce
    // std::nullptr_t instead of QWidget*. The other entries that return a window do the same.
    return guarded<QWidget*>(
        nullptr, [&] { return dialogkit::ShowWaitWindow(qtext(text), top, processMessages != 0); });
}
DIALOGKIT_ENTRY QWidget* ShowGIF(const char* text) {
    // Supplies -1 for top and turns message processing on. The exception guard is the one in
    // ShowGIFEx.
    return ShowGIFEx(text, -1, 1);
}

// --- progress ---

DIALOGKIT_ENTRY bool GetIProgressEx(IProgress_001** intf, const char* caption, const char* text,
                                    std::int32_t max, std::int32_t step) {
    return guarded(false, [&] { return makeProgress(intf, true, caption, text, max, step); });
}
DIALOGKIT_ENTRY bool GetIProgress(IProgress_001** intf, const char* text, std::int32_t max) {
    return guarded(false, [&] {
        // The temporary UTF-8 bytes live until the end of this full expression, which covers the
        // whole makeProgress call. Keeping the constData() pointer in a variable first would leave
        // it dangling. The step is fixed at 1.
        return makeProgress(intf, true, qs(textbank::rstrLoading).toUtf8().constData(), text, max,
                            1);
    });
}
DIALOGKIT_ENTRY bool GetIProgress_1(IProgress_001** intf, std::int32_t, const char* caption,
                                    const char* text, std::int32_t max, std::int32_t step) {
    // The second parameter of this entry is not read. What sets it apart from GetIProgressEx is
    // hooked = false.
    return guarded(false, [&] { return makeProgress(intf, false, caption, text, max, step); });
}
DIALOGKIT_ENTRY QWidget* ShowProgressEx(const char* caption, const char* text, std::int32_t max,
                                        std::int32_t) {
    // The entry's last integer is not passed on, so the window gets its constructor's default
    // step. The returned pointer is the handle that the Advance, Set and Reset entries below take
    // as ind.
    return guarded<QWidget*>(
        nullptr, [&] { return new TManagerInd(true, qtext(caption), qtext(text), max); });
}
DIALOGKIT_ENTRY QWidget* ShowProgress(const char* text, std::int32_t max) {
    return guarded<QWidget*>(nullptr, [&] {
        return new TManagerInd(true, qs(textbank::rstrLoading), qtext(text), max);
    });
}
DIALOGKIT_ENTRY bool AdvanceProgress(QWidget* ind, const char* text) {
    return guarded(false, [&] {
        // The handle is a plain QWidget*, so it is first turned into the progress window. When
        // that gives null the && stops there and the entry returns false without touching the
        // widget. The entries below that take ind follow the same pattern.
        TManagerInd* w = progressWindowOf(ind);
        return w && w->Advance(text);
    });
}
DIALOGKIT_ENTRY bool SetProgressName(QWidget* ind, const char* text) {
    return guarded(false, [&] {
        TManagerInd* w = progressWindowOf(ind);
        return w && w->SetName(text);
    });
}
DIALOGKIT_ENTRY void SetProgressCaption(QWidget* ind, const char* caption) {
    guarded([&] {
        // With no result to report, a handle that is not a progress window is passed over silently
        // here.
        if (TManagerInd* w = progressWindowOf(ind)) w->SetCaption(qtext(caption));
    });
}
DIALOGKIT_ENTRY bool ResetProgress(QWidget* ind, const char* text, std::int32_t max) {
    return guarded(false, [&] {
        TManagerInd* w = progressWindowOf(ind);
        return w && w->Reset(text, max);
    });
}
DIALOGKIT_ENTRY bool ResetProgressEx(QWidget* ind, const char* caption, const char* text,
                                     std::int32_t max, std::int32_t) {
    return guarded(false, [&] {
        TManagerInd* w = progressWindowOf(ind);
        // The caption goes through qtext while text is handed over as it came, as in the
        // neighbouring entries. The entry's last integer is not read, so a new step cannot be set
        // this way.
        return w && w->ResetEx(qtext(caption), text, max);
    });
}
DIALOGKIT_ENTRY bool SetProgress(QWidget* ind, const char* text, std::int32_t position) {
    return guarded(false, [&] {
        TManagerInd* w = progressWindowOf(ind);
        return w && w->SetPosition(text, position);
    });
}
DIALOGKIT_ENTRY bool _GetIGifProgress(IGifProgress** intf, const char* text) {
    return guarded(false, [&] {
        if (!intf) throw core::InternalError("_GetIGifProgress", "Intf = nil");
        // The order below matters: the interface is obtained before the window gets its text,
        // starts its animation and is shown, so a refused interface never puts a window on the
        // screen.
        auto* window = new TfrmGifProgress(true);
        if (!obtain(intf, window)) {
            // Nobody else holds the window yet at this point, so it is destroyed here; *intf is
            // already null from obtain.
            delete window;
            return false;
        }
        // The qualified call runs the SetText of TGIFFrm itself, whatever TfrmGifProgress declares
        // or overrides under that name.
        window->TGIFFrm::SetText(qtext(text));
        window->startAnimation();
        window->show();
        return true;
    });
}

// --- message window ---

DIALOGKIT_ENTRY void _ShowMsg(const char* text, const QIcon* icon, const char* caption,
                              const char* header) {
    guarded([&] {
        // The icon is optional: a null pointer becomes an empty QIcon, otherwise the caller's icon
        // is copied or bound for the call.
        dialogkit::ShowMsgEx(qtext(text), icon ? *icon : QIcon(), qtext(caption), qtext(header));
    });
}

// --- report files and marks ---

DIALOGKIT_ENTRY void RepView(const char* fileName, std::int32_t) {
    guarded([&] { dialogkit::RepView(qtext(fileName)); });
}
DIALOGKIT_ENTRY void RepViewListBox(QListWidget* list, std::int32_t, std::int32_t total) {
    // Only the list and the total are used; the integer between them is not read.
    guarded([&] { dialogkit::RepViewListBox(list, total); });
}
DIALOGKIT_ENTRY void RepPrint(const char* fileName) {
    guarded([&] { dialogkit::RepPrint(qtext(fileName)); });
}
DIALOGKIT_ENTRY bool EditEmailList(std::string* addresses, const char* caption,
                                   std::int32_t maxLength) {
    return guarded(false, [&] {
        // The dialog edits a local copy, and the caller's string is replaced only after it returns
        // true. Reading through c_str() means that the text ends at the first zero byte.
        QString list = qtext(addresses->c_str());
        if (!dialogkit::EditEmailList(list, qtext(caption), maxLength)) return false;
        *addresses = utf8(list);
        return true;
    });
}
DIALOGKIT_ENTRY void GetFileName(std::string* fileName, const char* base) {
    // The name is worked out completely before the assignment, so a failure leaves the caller's
    // string as it was.
    guarded([&] { *fileName = utf8(dialogkit::GetFileName(qtext(base))); });
}
DIALOGKIT_ENTRY void GetSHFileName(std::string* fileName, const char* base) {
    guarded([&] { *fileName = utf8(dialogkit::GetSHFileName(qtext(base))); });
}
DIALOGKIT_ENTRY void RSelectEx(data::DataSet* ds, std::uint8_t kind, const char* fieldName,
                               std::uint8_t showWait) {
    guarded([&] { dialogkit::RSelectEx(ds, kind, qtext(fieldName), showWait != 0); });
}
DIALOGKIT_ENTRY void RSelect(data::DataSet* ds, std::uint8_t kind, const char* fieldName) {
    // Through the library's binding to itself, as every caller reaches RSelectEx.
    guarded([&] { framework::RSelectEx(ds, kind, fieldName ? fieldName : "", true); });
}
DIALOGKIT_ENTRY void RunSelectDS(data::DataSet* ds, std::uint8_t kind, const char* fieldName,
                                 std::uint8_t showCount) {
    guarded([&] {
        // The window takes the dataset by reference, so null must be refused before it is
        // constructed. The two setters come before run() so that they are in force during the
        // work, and the window on the stack is gone when the entry returns.
        if (!ds) throw core::InternalError("RunSelectDS", "DataSet = nil");
        TFrmIndSelected window(*ds, kind);
        window.SetShowCount(showCount != 0);
        window.SetFieldName(qtext(fieldName));
        window.run();
    });
}
DIALOGKIT_ENTRY void RunSelectGrid(framework::IDBGrid* grid, std::uint8_t kind,
                                   const char* fieldName, std::uint8_t showCount) {
    guarded([&] {
        // A null grid and a grid without a dataset end in the same error.
        data::DataSet* ds = grid ? grid->GetDataSet() : nullptr;
        if (!ds) throw core::InternalError("RunSelectGrid", "the grid has no dataset");
        TFrmIndSelected window(*ds, kind);
        window.SetShowCount(showCount != 0);
        window.SetFieldName(qtext(fieldName));
        window.run();
    });
}
DIALOGKIT_ENTRY void RunMySelect(data::DataSet* ds, std::uint8_t kind, framework::TSelectWork work,
                                 void* context, void*, const char* fieldName,
                                 std::uint8_t showCount) {
    guarded([&] {
        if (!ds) throw core::InternalError("RunMySelect", "DataSet = nil");
        // The dataset is tested first, so a null dataset is an error even when there is no work; a
        // null work with a valid dataset just returns and shows no window.
        if (!work) return;
        // Turns the window's DataSet& call into the C callback's form, context first and then a
        // pointer. Only the context pointer is captured, so what it points to must stay alive
        // until run() returns. The entry's unnamed pointer is not passed to the callback.
        TFrmIndSelected window(*ds, kind, [work, context](data::DataSet& d) { work(context, &d); });
        window.SetShowCount(showCount != 0);
        window.SetFieldName(qtext(fieldName));
        window.run();
    });
}

DIALOGKIT_ENTRY bool _ShowGifProgressConvModal() {
    return guarded(false, [] {
        // convertTemplates is handed over as the job for the window, and the result of run()
        // becomes the entry's result.
        TfrmGifProgressConv window(dialogkit::convertTemplates);
        return window.run();
    });
}

// One application object serves every library of the process, so there is no handle to hand
// over; kept so that callers of the older contract still find the entry.
DIALOGKIT_ENTRY void _SetApplicationHandle(void*) {}

// --- find on a dataset: tag mode 0 offers every suitable field, 1 the fields tagged for find;
// the plain entries start on the first field and keep no choice ---

namespace {
// Every find entry ends here. The entries pass useIni as a byte, which turns into bool on the way
// in, so any nonzero value means true.
void findOn(data::DataSet* ds, const char* caption, std::int32_t* fieldIndex, int tagMode,
            bool useIni, std::int32_t langId, bool nonModal = false) {
    // Works on a local index so that the pointer given to the dialog is never null: a caller's 3
    // starts as 3, a null fieldIndex as 0. The local ends with this function, so its address is
    // good only for the duration of the call.
    int index = fieldIndex ? *fieldIndex : 0;
    FindByDBGridRun(ds, qtext(caption), &index, tagMode, useIni, langId, nonModal);
    // Skipped if FindByDBGridRun throws, so the caller then keeps the old index.
    if (fieldIndex && !nonModal) *fieldIndex = index;
}
}  // namespace

DIALOGKIT_ENTRY void FindByDBGrid(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                  std::int32_t langId) {
    guarded([&] { findOn(ds, caption, nullptr, 0, useIni, langId); });
}
DIALOGKIT_ENTRY void FindByDBGridEx(data::DataSet* ds, const char* caption,
                                    std::int32_t* fieldIndex, std::uint8_t useIni,
                                    std::int32_t langId) {
    guarded([&] { findOn(ds, caption, fieldIndex, 0, useIni, langId); });
}
DIALOGKIT_ENTRY void _FindByDBGridB(data::DataSet* ds, const char* caption) {
    // Language files are off here, and the texts in DialogLanguage.cpp read the language id only
    // when they are on, so the 0 selects nothing.
    guarded([&] { findOn(ds, caption, nullptr, 1, false, 0); });
}
DIALOGKIT_ENTRY void _FindByDBGridExB(data::DataSet* ds, const char* caption,
                                      std::int32_t* fieldIndex) {
    guarded([&] { findOn(ds, caption, fieldIndex, 1, false, 0); });
}
DIALOGKIT_ENTRY void _FindByDBGridBIni(data::DataSet* ds, const char* caption,
                                       std::uint8_t useIni, std::int32_t langId) {
    guarded([&] { findOn(ds, caption, nullptr, 1, useIni, langId); });
}
DIALOGKIT_ENTRY void _FindByDBGridExBIni(data::DataSet* ds, const char* caption,
                                         std::int32_t* fieldIndex, std::uint8_t useIni,
                                         std::int32_t langId) {
    guarded([&] { findOn(ds, caption, fieldIndex, 1, useIni, langId); });
}
DIALOGKIT_ENTRY void FindByDBGridIni(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                     std::int32_t langId) {
    // Passes the same arguments as _FindByDBGridBIni; the two names must stay equivalent, as must
    // FindByDBGridExIni and _FindByDBGridExBIni.
    guarded([&] { findOn(ds, caption, nullptr, 1, useIni, langId); });
}
DIALOGKIT_ENTRY void FindByDBGridExIni(data::DataSet* ds, const char* caption,
                                       std::int32_t* fieldIndex, std::uint8_t useIni,
                                       std::int32_t langId) {
    guarded([&] { findOn(ds, caption, fieldIndex, 1, useIni, langId); });
}
// The window stays open on top and frees itself; the caller's index is not written back, since
// the caller's variable may be gone by then.
DIALOGKIT_ENTRY void _FindByDBGridExC(data::DataSet* ds, const char* caption,
                                      std::int32_t* fieldIndex) {
    // The index is still read on entry to choose the starting field; only the write back is left
    // out.
    guarded([&] { findOn(ds, caption, fieldIndex, 1, false, 0, true); });
}

// --- sort: tag mode 0 offers the fields the dialog finds suitable, 1 the fields tagged for sort
// ---

DIALOGKIT_ENTRY void SortDBGrid(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                std::int32_t langId) {
    guarded([&] { SortDBGridRun(ds, qtext(caption), 0, useIni, langId); });
}
DIALOGKIT_ENTRY void _SortDBGridB(data::DataSet* ds, const char* caption) {
    // The tagged form without language files: tag mode 1, useIni false, and a language id that is
    // just a filler beside it.
    guarded([&] { SortDBGridRun(ds, qtext(caption), 1, false, textbank::kLangRussian); });
}
DIALOGKIT_ENTRY void _SortDBGridBIni(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                     std::int32_t langId) {
    guarded([&] { SortDBGridRun(ds, qtext(caption), 1, useIni, langId); });
}
DIALOGKIT_ENTRY void SortDBGridIni(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                   std::int32_t langId) {
    // Same call as _SortDBGridBIni, so a change to one belongs in the other too.
    guarded([&] { SortDBGridRun(ds, qtext(caption), 1, useIni, langId); });
}

// --- grid report; the fifth argument, the caption of the grid's window (null or empty: none),
// names the proposed file; the report's title is the dialog's own caption ---

DIALOGKIT_ENTRY void GridReport(data::DataSet* master, data::DataSet* detail,
                                const char* masterCaption, const char* detailCaption,
                                const char* windowCaption) {
    guarded([&] {
        GridReportRun(master, detail, qtext(masterCaption), qtext(detailCaption), false,
                      textbank::kLangRussian, qtext(windowCaption));
    });
}
DIALOGKIT_ENTRY void GridReportIni(data::DataSet* master, data::DataSet* detail,
                                   const char* masterCaption, const char* detailCaption,
                                   const char* windowCaption, std::uint8_t useIni,
                                   std::int32_t langId) {
    guarded([&] {
        // The argument order changes here: windowCaption comes before useIni and langId in the
        // entry but last in GridReportRun.
        GridReportRun(master, detail, qtext(masterCaption), qtext(detailCaption), useIni, langId,
                      qtext(windowCaption));
    });
}

// --- filter: the entries without a state need an open dataset; C and D may open a closed one ---

DIALOGKIT_ENTRY void FilterByDBGrid(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                    std::int32_t langId) {
    // The null third argument means no state is kept, and the final true is the demand for an open
    // dataset. The four entries without a state share both and differ in tag mode and language
    // settings.
    guarded([&] { FilterByDBGridRun(ds, qtext(caption), nullptr, 0, useIni, langId, true); });
}
DIALOGKIT_ENTRY void _FilterByDBGridB(data::DataSet* ds, const char* caption) {
    guarded([&] {
        FilterByDBGridRun(ds, qtext(caption), nullptr, 1, false, textbank::kLangRussian, true);
    });
}
DIALOGKIT_ENTRY void _FilterByDBGridBIni(data::DataSet* ds, const char* caption,
                                         std::uint8_t useIni, std::int32_t langId) {
    guarded([&] { FilterByDBGridRun(ds, qtext(caption), nullptr, 1, useIni, langId, true); });
}
DIALOGKIT_ENTRY void FilterByDBGridIni(data::DataSet* ds, const char* caption, std::uint8_t useIni,
                                       std::int32_t langId) {
    guarded([&] { FilterByDBGridRun(ds, qtext(caption), nullptr, 1, useIni, langId, true); });
}
DIALOGKIT_ENTRY void _FilterByDBGridC(std::int32_t* state, data::DataSet* ds, const char* caption) {
    guarded([&] {
        // The dialog always gets a valid state pointer: a caller's 1 goes in as 1, a null state as
        // 2. What the dialog leaves in value goes back only if there is somewhere to put it and
        // nothing was thrown.
        int value = state ? *state : 2;
        FilterByDBGridRun(ds, qtext(caption), &value, 1, false, textbank::kLangRussian, false);
        if (state) *state = value;
    });
}
DIALOGKIT_ENTRY void _FilterByDBGridD(std::int32_t* state, framework::IDBGrid* grid,
                                      const char* caption) {
    guarded([&] {
        // A null grid is quietly ignored and the state stays untouched, whereas RunSelectGrid
        // treats it as an error. Past this test the entry matches _FilterByDBGridC, with the
        // dataset taken from the grid and passed on without a null test here.
        if (!grid) return;
        int value = state ? *state : 2;
        FilterByDBGridRun(grid->GetDataSet(), qtext(caption), &value, 1, false,
                          textbank::kLangRussian, false);
        if (state) *state = value;
    });
}
