#pragma once

// A goods-check file as the cash-register system writes it (Windows-1251 text, one element per
// line): every check valid, so a loader sends every line accepted.

#include "fastxml/FastXMLTokenizer.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace benchsupport {

// A check: its head, two goods lines and a payment; "Бензин" and the pay name in Windows-1251.
inline void writeGoodsChecks(const std::filesystem::path& file, int checks) {
    const std::string petrol = "\xc1\xe5\xed\xe7\xe8\xed";  // Бензин
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ZQK>\r\n"
        << "<head><manifest><document><name>check</name></document></manifest></head>\r\n"
        << "<info/>\r\n<checks>\r\n";
    for (int i = 0; i < checks; ++i) {
        const std::string id = "CHK" + std::to_string(1'000'000 + i);
        out << "<checkHead>\r\n<ID>" << id << "</ID>\r\n<objType>AZS</objType>\r\n<objCode>"
            << i % 500 << "</objCode>\r\n<date>05/04/2024</date>\r\n<time>12:" << i % 60
            << ":00</time>\r\n<checkNum>" << i << "</checkNum>\r\n<deskNum>" << i % 7
            << "</deskNum>\r\n</checkHead>\r\n";
        for (int line = 0; line < 2; ++line) {
            out << "<checkBody>\r\n<ID>" << id << "</ID>\r\n<gdsCode>" << 1000 + line
                << "</gdsCode>\r\n<gdsName>" << petrol << " &quot;" << 92 + line * 3
                << "&quot;</gdsName>\r\n<price>5" << line << ",30</price>\r\n<qnty>" << 10 + i % 40
                << "</qnty>\r\n</checkBody>\r\n";
        }
        out << "<checkPays>\r\n<payCode>CARD</payCode>\r\n<payCard>7826" << 100000000000 + i
            << "</payCard>\r\n<totSum>1234,50</totSum>\r\n<totBase>1234,50</"
               "totBase>\r\n<totRubl>1234,50"
            << "</totRubl>\r\n<currCode>810</currCode>\r\n<payName>" << petrol
            << "</payName>\r\n</checkPays>\r\n";
    }
    out << "</checks>\r\n</ZQK>\r\n";
}

// The tokenizer alone over a file: every token read, none kept.
inline bool tokenizeOnly(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    fastxml::TXMLTokenizer tokens(in);
    std::size_t bytes = 0;
    for (auto kind = tokens.TokenKind(); kind != fastxml::xtEnd; kind = tokens.NextToken())
        bytes += tokens.TokenString().size();
    return bytes > 0;
}

}  // namespace benchsupport
