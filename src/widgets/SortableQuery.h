#pragma once

#include "widgets/widgets_export.h"

namespace db {
class Query;
}

namespace widgets {

// A dataset whose rows come from a statement the grid may re-order: sorting reaches the
// statement through this (framework::QueryDataSet is one).
class WIDGETS_EXPORT SortableQuery {
public:
    virtual ~SortableQuery() = default;
    // The statement's text and its ordering macros; reopening the dataset runs it again.
    virtual db::Query& sortQuery() = 0;
};

}  // namespace widgets
