// Builds a report template workbook from its sheet sources:
//   templatebuild <output.xlsx> <sheet source>...
#include "TemplateSource.h"

#include "core/Error.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: templatebuild <output.xlsx> <sheet source>...\n";
        return 2;
    }
    try {
        templates::buildTemplateWorkbook(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const core::Error& e) {
        std::cerr << "templatebuild: " << e.userMessage() << "\n";
        return 1;
    }
    return 0;
}
