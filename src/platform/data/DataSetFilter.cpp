/*
 * Decides which rows a filtered dataset shows, from a text expression and an optional callback.
 * bindFilter flattens the parsed tree into a vector of instructions whose constants are already
 * converted, and filterAccepts runs them through Evaluator for one slot before asking the
 * callback. The setters store their input and refresh the view only while filtering is switched
 * on. matches instead walks the tree against the dataset's current field values, and shares
 * constantResult and constantKey with the compiled path.
 */
#include "data/DataSet.h"

#include "data/DataSetImpl.h"
#include "data/FilterExpression.h"
#include "data/TextUtil.h"

#include "core/Error.h"

namespace data {

namespace filter {
core::Variant constantValue(const Operand& o);
bool compareResult(Op op, int c);
Op mirror(Op op);
}  // namespace filter

using detail::FilterProgram;
using filter::Node;
using filter::Op;
using filter::Operand;

namespace {

[[noreturn]] void badConstant(const Operand& o, const Field& f, const std::string& text,
                              const std::exception& e) {
    throw core::Error(core::ErrorCategory::Input,
                      "Malformed filter expression at position " + std::to_string(o.position) +
                          ": the value does not suit field '" + f.name() + "' (" + e.what() + ")",
                      text);
}

[[noreturn]] void unknownField(const Operand& o, const std::string& text) {
    throw core::Error(core::ErrorCategory::Input,
                      "Malformed filter expression at position " + std::to_string(o.position) +
                          ": field '" + o.text + "' not found",
                      text);
}

// Both sides constant (or NULL): decided once.
bool constantResult(Op op, const Operand& a, const Operand& b) {
    const bool an = a.kind == Operand::Null, bn = b.kind == Operand::Null;
    // Two nulls are equal, a null and a value differ, and an ordering test with a null fails: NULL
    // = NULL and NULL <> 5 are true, NULL < 5 is false.
    if (an || bn) {
        if (op == Op::Eq) return an && bn;
        if (op == Op::Ne) return an != bn;
        return false;
    }
    return filter::compareResult(
        op, detail::compareVariants(filter::constantValue(a), filter::constantValue(b), false));
}

detail::Key constantKey(const Operand& b, const Field& f, const core::FormatSettings& fs,
                        Op op, const FilterOptions& options, const std::string& text) {
    detail::Key key;
    try {
        // A trailing star asks for a prefix match, but only for = and <> on a string field: 'ab*'
        // becomes the key 'ab' with partial set, while under < the star stays an ordinary
        // character. noPartialCompare turns this off.
        if (f.isString() && b.kind == Operand::Text && !options.noPartialCompare &&
            (op == Op::Eq || op == Op::Ne) && !b.text.empty() && b.text.back() == '*') {
            key = detail::makeKey(core::Variant(b.text.substr(0, b.text.size() - 1)), f.def(), fs);
            key.partial = true;
        } else {
            key = detail::makeKey(filter::constantValue(b), f.def(), fs);
        }
    } catch (const core::Error& e) {
        // badConstant does not return, so the key below is always a converted one. It adds the
        // operand's position and the field name to the conversion error.
        badConstant(b, f, text, e);
    }
    return key;
}

}  // namespace

// Compiles the expression against the fields: every constant is converted once to the form of
// the field it is compared with, so evaluation compares unboxed cells.
void DataSet::Impl::bindFilter() {
    program = FilterProgram();
    // Set even when there is no expression; root then stays -1, which filterAccepts takes as no
    // restriction.
    programBound = true;
    const Node* root = expression.root();
    if (!root) return;
    const std::string& text = expression.text();
    std::function<int(const Node&)> compile = [&](const Node& n) -> int {
        FilterProgram::Instr in;
        in.op = n.op;
        if (!filter::isComparison(n.op)) {
            in.kind = FilterProgram::Instr::Logic;
            // Children are compiled before their parent is pushed, and the instruction is built in
            // a local because the recursion can reallocate the vector. For A = 1 and B = 2 the
            // comparisons get indexes 0 and 1, and the Logic entry gets index 2 with left 0 and
            // right 1.
            in.left = compile(*n.left);
            // Not has no right child, so right keeps its -1.
            if (n.right) in.right = compile(*n.right);
            program.code.push_back(std::move(in));
            return int(program.code.size()) - 1;
        }
        // Copies, because the swap below must not alter the tree: the same expression is bound
        // again when the options change or a failed setFilter rolls back.
        Operand a = n.a, b = n.b;
        Op op = n.op;
        // Puts the field on the left so that later code handles one layout; 5 < F is compiled as F
        // > 5.
        if (a.kind != Operand::Field && b.kind == Operand::Field) {
            std::swap(a, b);
            op = filter::mirror(op);
        }
        in.op = op;
        in.caseInsensitive = filterOptions.caseInsensitive;
        // After the swap, a left side that is not a field means neither side is one.
        if (a.kind != Operand::Field) {
            in.kind = FilterProgram::Instr::Constant;
            in.constant = constantResult(op, a, b);
        } else {
            const Field* f = find(a.text);
            if (!f) unknownField(a, text);
            in.field = f->index();
            in.column = f->column_;
            if (f->isCalculated()) program.usesCalculated = true;
            // A null test needs no key. An ordering operator against NULL becomes a constant
            // false.
            if (b.kind == Operand::Null) {
                if (op == Op::Eq) in.kind = FilterProgram::Instr::IsNull;
                else if (op == Op::Ne) in.kind = FilterProgram::Instr::NotNull;
                else in.kind = FilterProgram::Instr::Constant, in.constant = false;
            } else if (b.kind == Operand::Field) {
                const Field* g = find(b.text);
                if (!g) unknownField(b, text);
                in.kind = FilterProgram::Instr::FieldField;
                in.field2 = g->index();
                in.column2 = g->column_;
                if (g->isCalculated()) program.usesCalculated = true;
            } else {
                // A stored cell can be compared in place by the row store, but a calculated value
                // has to be computed for the slot first.
                in.kind = f->isCalculated() ? FilterProgram::Instr::CalcKey
                                            : FilterProgram::Instr::FieldKey;
                // Converting here makes an unsuitable constant fail at binding instead of once per
                // row.
                in.key = constantKey(b, *f, *fs, op, filterOptions, text);
            }
        }
        program.code.push_back(std::move(in));
        return int(program.code.size()) - 1;
    };
    program.root = compile(*root);
}

namespace {

struct Evaluator {
    DataSet::Impl& d;
    const FilterProgram& p;
    std::uint32_t slot;

    core::Variant value(int field) {
        const Field& f = *d.fields[field];
        if (f.isCalculated()) {
            // calcValues holds the values of one slot at a time, so it must be brought to this
            // slot before it is read.
            d.ensureCalc(slot, false);
            return d.calcValues[DataSet::Impl::columnOf(f)];
        }
        return d.store.get(DataSet::Impl::columnOf(f), slot);
    }

    bool isNull(int field, int column) {
        // For a calculated field the column is a position in calcValues, so the store must not be
        // asked about it.
        if (d.fields[field]->isCalculated()) return value(field).isNull();
        return d.store.isNull(column, slot);
    }

    bool eval(int i) {
        const auto& in = p.code[i];
        using I = FilterProgram::Instr;
        switch (in.kind) {
            case I::Logic:
                // Stops as soon as the left side settles the result, so calculated fields on the
                // right may not be computed.
                if (in.op == Op::And) return eval(in.left) && eval(in.right);
                if (in.op == Op::Or) return eval(in.left) || eval(in.right);
                return !eval(in.left);
            case I::FieldKey:
                // A null cell fails every comparison, <> included. Logic stays two-valued, so for
                // a null F the test F <> 5 rejects the row while not (F = 5) accepts it.
                if (d.store.isNull(in.column, slot)) return false;
                return filter::compareResult(
                    in.op, d.store.compareKey(in.column, slot, in.key, in.caseInsensitive));
            case I::CalcKey: {
                const core::Variant v = value(in.field);
                if (v.isNull()) return false;
                return filter::compareResult(in.op,
                                             detail::compareValueKey(v, in.key, in.caseInsensitive));
            }
            case I::FieldField: {
                const core::Variant a = value(in.field), b = value(in.field2);
                if (a.isNull() || b.isNull()) return false;
                return filter::compareResult(in.op,
                                             detail::compareVariants(a, b, in.caseInsensitive));
            }
            case I::IsNull: return isNull(in.field, in.column);
            case I::NotNull: return !isNull(in.field, in.column);
            case I::Constant: return in.constant;
        }
        return false;
    }
};

}  // namespace

bool DataSet::Impl::filterAccepts(std::uint32_t slot) {
    // The expression goes first, so the callback sees only rows that passed it.
    if (programBound && program.root >= 0 && !Evaluator{*this, program, slot}.eval(program.root))
        return false;
    if (predicate) {
        // The callback reads fields through the dataset itself. The Filter state with readOverride
        // points those reads at this slot instead of the cursor row, and both must be put back
        // even on an exception, or later reads would use the wrong row.
        const DataSetState savedState = state;
        const std::uint32_t savedOverride = readOverride;
        state = DataSetState::Filter;
        readOverride = slot;
        bool ok;
        try {
            ok = predicate(*self);
        } catch (...) {
            state = savedState;
            readOverride = savedOverride;
            throw;
        }
        state = savedState;
        readOverride = savedOverride;
        return ok;
    }
    return true;
}

void DataSet::setFilter(std::string_view text) {
    Impl& d = *d_;
    // Parsed before anything is changed, so a syntax error leaves the previous filter in force.
    FilterExpression parsed = FilterExpression::parse(text);
    if (active()) {
        FilterExpression old = std::move(d.expression);
        d.expression = std::move(parsed);
        try {
            d.bindFilter();
        } catch (...) {
            // bindFilter has already cleared the program when it throws, for example on an unknown
            // field, so the old expression has to be compiled again as well as restored.
            d.expression = std::move(old);
            d.bindFilter();
            throw;
        }
    } else {
        d.expression = std::move(parsed);
    }
    // Assigned only after binding succeeded, so filter() keeps reporting the old text after a
    // failure.
    d.filterText = std::string(text);
    if (d.filtered) d.viewChanged(true);
}

const std::string& DataSet::filter() const { return d_->filterText; }

void DataSet::setFiltered(bool filtered) {
    if (d_->filtered == filtered) return;
    d_->filtered = filtered;
    d_->viewChanged(true);
}

bool DataSet::filtered() const { return d_->filtered; }

void DataSet::setFilterOptions(FilterOptions options) {
    Impl& d = *d_;
    d.filterOptions = options;
    // Case handling and partial keys are fixed in the program at binding, so new options need a
    // new program even while filtering is off.
    if (active()) d.bindFilter();
    if (d.filtered) d.viewChanged(true);
}

FilterOptions DataSet::filterOptions() const { return d_->filterOptions; }

void DataSet::setOnFilterRecord(RowPredicate predicate) {
    d_->predicate = std::move(predicate);
    if (d_->filtered) d_->viewChanged(true);
}

// ---- FilterExpression::matches --------------------------------------------------------------

namespace {

// Looks up fields and converts constants on each call. An unknown field behind a short-circuited
// And or Or therefore goes unreported here, whereas bindFilter rejects it at once.
bool matchNode(const Node& n, const DataSet& ds, const FilterOptions& options,
               const std::string& text) {
    if (n.op == Op::And) return matchNode(*n.left, ds, options, text) && matchNode(*n.right, ds, options, text);
    if (n.op == Op::Or) return matchNode(*n.left, ds, options, text) || matchNode(*n.right, ds, options, text);
    if (n.op == Op::Not) return !matchNode(*n.left, ds, options, text);
    Operand a = n.a, b = n.b;
    Op op = n.op;
    if (a.kind != Operand::Field && b.kind == Operand::Field) {
        std::swap(a, b);
        op = filter::mirror(op);
    }
    if (a.kind != Operand::Field) return constantResult(op, a, b);
    const Field* f = ds.findField(a.text);
    if (!f) unknownField(a, text);
    const core::Variant v = f->value();
    if (b.kind == Operand::Null) {
        if (op == Op::Eq) return v.isNull();
        if (op == Op::Ne) return !v.isNull();
        return false;
    }
    // Checked after the NULL operand case, which is the only one where a null value can match.
    if (v.isNull()) return false;
    if (b.kind == Operand::Field) {
        const Field* g = ds.findField(b.text);
        if (!g) unknownField(b, text);
        const core::Variant w = g->value();
        if (w.isNull()) return false;
        return filter::compareResult(op, detail::compareVariants(v, w, options.caseInsensitive));
    }
    const detail::Key key = constantKey(b, *f, ds.formatSettings(), op, options, text);
    return filter::compareResult(op, detail::compareValueKey(v, key, options.caseInsensitive));
}

}  // namespace

bool FilterExpression::matches(const DataSet& dataSet, const FilterOptions& options) const {
    // An empty expression accepts every row.
    if (!root_) return true;
    return matchNode(*root_, dataSet, options, text_);
}

}  // namespace data
