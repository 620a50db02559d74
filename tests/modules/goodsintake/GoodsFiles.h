#pragma once

// Goods-check files written for tests and benchmarks: a check list's elements one by one, and
// the whole file around them with its manifest, in Windows-1251 bytes as the cash-register
// system writes them (the texts are given in UTF-8).

#include "core/TextCodec.h"

#include <string>

namespace goodsfiles {

inline std::string element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

inline std::string head(const std::string& id, const std::string& date = "05.03.2024",
                        const std::string& time = "10:00:00", const std::string& objCode = "7") {
    return "<checkHead>" + element("ID", id) + element("objType", "AZS") +
           element("objCode", objCode) + element("date", date) + element("time", time) +
           element("checkNum", "15") + element("deskNum", "2") + "</checkHead>\n";
}

inline std::string body(const std::string& id, const std::string& code, const std::string& price,
                        const std::string& qnty = "1", const std::string& name = "Товар") {
    return "<checkBody>" + element("ID", id) + element("bcode", "4600000000001") +
           element("gdsCode", code) + element("artic", "A-1") + element("prodType", "1") +
           element("prodCode", "P1") + element("gdsName", name) + element("price", price) +
           element("qnty", qnty) + "</checkBody>\n";
}

inline std::string pays(const std::string& code, const std::string& card,
                        const std::string& totSum = "241", const std::string& totBase = "241",
                        const std::string& totRubl = "241", const std::string& currAbbr = "RUB") {
    return "<checkPays>" + element("payCode", code) + element("payCard", card) +
           element("totSum", totSum) + element("totBase", totBase) + element("totRubl", totRubl) +
           element("currCode", "810") + element("payName", "Топливная карта") +
           element("currAbbr", currAbbr) + element("cashRate", "1") + "</checkPays>\n";
}

// The document: the manifest of a goods-check file, a second element nobody reads, the list.
inline std::string checkFile(const std::string& list) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<export>\n<header><manifest><document>"
        "<name>check</name></document></manifest></header>\n<info>Касса 2</info>\n<checks>\n" +
        list + "</checks>\n</export>\n";
    return core::TextCodec::fromUtf8(text, core::Codepage::Windows1251);
}

}  // namespace goodsfiles
