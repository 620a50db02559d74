#pragma once

#include <string>
#include <typeinfo>

namespace framework {

// The C++ name of a type without its namespaces: "TDesignForm", "QTableView".
std::string typeName(const std::type_info& type);

}  // namespace framework
