/*
 * Keeps a label in step with the record counts of one active dataset or of a master and child
 * pair. TChkState observes its dataset, and a child once SetChildDS names one, and reports their
 * events through ItemChanged. The list ignores items that don't affect the active one; otherwise
 * UpdateState calls onChange_, picks the datasets to show and fills in the label. The finder
 * supplies the hint for each dataset shown.
 */
#include "data/TChkStateList.h"

#include "core/Error.h"

#include <algorithm>

namespace data {
namespace {

// Replaces the first "%s" (the translated texts carry one).
std::string withArgument(const std::string& format, const std::string& argument) {
    const auto at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + argument + format.substr(at + 2);
}

// Fills the "%d" placeholders in order.
std::string withCounts(const std::string& format, std::initializer_list<int> counts) {
    // Placeholders beyond the given counts are copied unchanged: " Read %d (%d)" with {120, 7}
    // gives " Read 120 (7)", with {120} alone " Read 120 (%d)".
    std::string out;
    auto it = counts.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' &&
            it != counts.end()) {
            out += std::to_string(*it++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

TChkState::TChkState(DataSet* dataSet, TChkStateList* list) : dataSet_(dataSet), list_(list) {
    dataSet_->addObserver(this);
}

TChkState::~TChkState() {
    if (dataSet_) dataSet_->removeObserver(this);
    if (child_) child_->removeObserver(this);
}

void TChkState::dataSetEvent(DataSet& ds, DataEvent event) {
    if (event == DataEvent::Destroyed) {
        // One dataset may fill both roles, so both pointers are tested. Clearing them keeps the
        // destructor from calling removeObserver on a destroyed dataset.
        if (child_ == &ds) child_ = nullptr;
        if (dataSet_ == &ds) dataSet_ = nullptr;
        return;
    }
    if (event == DataEvent::Opened || event == DataEvent::Scrolled ||
        event == DataEvent::DataChanged) {
        count_ = 0;
        list_->ItemChanged(this);
    }
}

TChkStateList::TChkStateList(GridFinder finder, const std::string& readRecordsText)
    : finder_(std::move(finder)) {
    if (!finder_) throw core::InternalError("TChkStateList.Create", "pEvent=nil");
    // The "%s" of the text becomes the count placeholders that withCounts fills on each update.
    singleFormat_ = " " + withArgument(readRecordsText, "%d");
    doubleFormat_ = " " + withArgument(readRecordsText, "%d (%d)");
}

TChkStateList::~TChkStateList() = default;

TChkState& TChkStateList::AddDataSet(DataSet* dataSet) {
    if (!dataSet) throw core::InternalError("TChkStateList.AddDataSet", "DataSet=nil");
    // Items are held by pointer so their addresses survive growth of the vector; active_, the
    // observer registrations and the returned reference rely on that.
    items_.push_back(std::unique_ptr<TChkState>(new TChkState(dataSet, this)));
    TChkState& item = *items_.back();
    // UpdateState throws when there are items but no active one, so the first item is activated at
    // once.
    if (items_.size() == 1) SetActiveDataSet(dataSet);
    return item;
}

int TChkStateList::IndexOfDataSet(const DataSet* dataSet) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->dataSet() == dataSet) return int(i);
    return -1;
}

TChkState* TChkStateList::FindByDataSet(const DataSet* dataSet) const {
    const int i = IndexOfDataSet(dataSet);
    return i < 0 ? nullptr : items_[std::size_t(i)].get();
}

TChkState& TChkStateList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw core::InternalError("TChkStateList.GetItem", "index " + std::to_string(index));
    return *items_[std::size_t(index)];
}

void TChkStateList::SetActiveDataSet(DataSet* dataSet) {
    TChkState* item = FindByDataSet(dataSet);
    // An unlisted dataset leaves the active item as it was, whereas SetChildDS throws for one.
    if (!item) return;
    active_ = item;
    UpdateState();
}

void TChkStateList::SetChildDS(DataSet* master, DataSet* child) {
    TChkState* item = FindByDataSet(master);
    if (!item)
        throw core::InternalError("TChkStateList.SetChildDS",
                                  "\rMasterDS.Name=" + (master ? master->name() : std::string()) +
                                      " - not found");
    // A child that is the item's own dataset stays registered, because the item still needs its
    // events.
    if (item->child_ && item->child_ != item->dataSet_) item->child_->removeObserver(item);
    item->child_ = child;
    if (child) child->addObserver(item);  // the child's moves change the pair's text as well
    UpdateState();
}

void TChkStateList::SetLabel(ChkStateLabel* label) {
    if (!label) throw core::InternalError("TChkStateList.SetLabel", "Value=nil");
    label_ = label;
    label_->setHintsOn();
    UpdateState();
}

void TChkStateList::UpdateState() {
    if (items_.empty()) return;
    if (!active_) throw core::InternalError("TChkStateList.UpdateState", "FActiveItem=nil");
    if (onChange_) onChange_(active_->dataSet(), active_->count());
    if (!label_) return;
    DataSet* first = active_->dataSet();
    DataSet* second = nullptr;
    // An explicit child wins. Otherwise an active detail is shown after its master: 120 master and
    // 7 detail records give "120 (7)".
    if (active_->childDataSet()) {
        second = active_->childDataSet();
    } else if (first && first->masterSource()) {
        second = first;
        first = first->masterSource();
    }
    if (!first) throw core::InternalError("TChkStateList.UpdateState", "ds1=nil");
    const auto hint = finder_(first);
    // Without a hint for the first dataset the label keeps its previous text, though onChange_ has
    // already run.
    if (!hint) return;
    if (second) {
        const auto secondHint = finder_(second);
        label_->showCounts(withCounts(doubleFormat_, {first->recordCount(), second->recordCount()}),
                           *hint + " (" + (secondHint ? *secondHint : std::string("''")) + ")");
    } else {
        label_->showCounts(withCounts(singleFormat_, {first->recordCount()}), *hint);
    }
}

void TChkStateList::ItemChanged(TChkState* item) {
    if (!active_) return;
    if (item == active_ || item->dataSet() == active_->childDataSet()) UpdateState();
}

}  // namespace data
