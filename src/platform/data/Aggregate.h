#pragma once

#include "data/data_export.h"

#include "core/Variant.h"

#include <string>
#include <string_view>

namespace data {

class DataSet;

enum class AggregateKind { Sum, Count, Min, Max, Avg };

// A maintained aggregate: KIND(field) over the rows of the view that share the current row's
// first groupingLevel fields of the index indexName. Level 0 covers every row of the view (no
// index needed). Field "*" with Count counts rows; otherwise nulls are left out.
//
//   data::AggregateDef{"CLIENT_TOTAL", data::AggregateKind::Sum, "AMOUNT", "BY_CLIENT", 1}
struct DATA_EXPORT AggregateDef {
    std::string name;
    AggregateKind kind = AggregateKind::Sum;
    std::string field;
    std::string indexName;
    int groupingLevel = 0;

    // "SUM(AMOUNT)", "count(*)", "Avg( price )" -> kind and field; throws core::Error (Input).
    static AggregateDef parse(std::string_view name, std::string_view expression,
                              std::string_view indexName = {}, int groupingLevel = 0);
};

// The value of one aggregate at the dataset's current row, kept up to date as rows are added,
// edited, deleted or filtered: it is recomputed on the first read after a change.
//
//   auto& total = ds.addAggregate({"TOTAL", data::AggregateKind::Sum, "AMOUNT"});
//   ds.appendRecord({1, 10.0});
//   total.value();            // 10.0
//   total.hasValue();         // false once every row is gone ("no value")
//
// No value (a null Variant): an empty group, a closed dataset, an inactive aggregate, an
// index that does not exist or has fewer fields than the level, or (SUM, MIN, MAX, AVG) a
// group whose values are all null. SUM and AVG give Float for Float fields, Currency for
// Currency fields and Float for integers (AVG) or Integer (SUM of integers); MIN and MAX give
// the field's own type; COUNT gives Integer.
class DATA_EXPORT Aggregate {
public:
    const AggregateDef& def() const { return def_; }
    const std::string& name() const { return def_.name; }
    bool active() const { return active_; }
    void setActive(bool active);
    core::Variant value() const;
    bool hasValue() const { return !value().isNull(); }

private:
    friend class DataSet;
    Aggregate(DataSet* dataSet, AggregateDef def) : dataSet_(dataSet), def_(std::move(def)) {}

    DataSet* dataSet_;
    AggregateDef def_;
    bool active_ = true;
};

}  // namespace data
