// docxbuild <out.docx> <document.xml>: a Word document from its WordprocessingML text source, as
// the build makes the modules' document templates.
#include "docx/DocxTemplate.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: docxbuild OUT.docx DOCUMENT.xml\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "docxbuild: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        docx::writePackage(argv[1], text.str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "docxbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
