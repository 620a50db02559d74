#include "schema/seed/ImportFiles.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextCodec.h"
#include "db/Session.h"

#include <fstream>
#include <stdexcept>

namespace schema {
namespace {

namespace fs = std::filesystem;

std::string tag(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

// One check: its head, one goods line, one payment; `price` as the file writes it.
std::string check(const std::string& id, const core::DateTime& when, const std::string& card,
                  const std::string& sum, const std::string& price) {
    const auto at = [&](const char* format) {
        return core::FormatDateTime(format, when, core::FormatSettings::ruRU());
    };
    return "<checkHead>" + tag("ID", id) + tag("objType", "AZS") + tag("objCode", "1") +
           tag("date", at("dd.mm.yyyy")) + tag("time", at("hh:nn:ss")) + tag("checkNum", "15") +
           tag("deskNum", "2") + "</checkHead>\n<checkBody>" + tag("ID", id) +
           tag("bcode", "4600000000001") + tag("gdsCode", "101") + tag("artic", "A-1") +
           tag("prodType", "1") + tag("prodCode", "P1") + tag("gdsName", "Кофе") +
           tag("price", price) + tag("qnty", "1") + "</checkBody>\n<checkPays>" +
           tag("payCode", "1") + tag("payCard", card) + tag("totSum", sum) + tag("totBase", sum) +
           tag("totRubl", sum) + tag("currCode", "810") + tag("payName", "Топливная карта") +
           tag("currAbbr", "RUB") + tag("cashRate", "1") + "</checkPays>\n";
}

// The goods-check document around the checks, in Windows-1251 as the cash registers write it.
std::string checkDocument(const std::string& checks) {
    return core::TextCodec::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<export>\n<header><manifest><document>"
        "<name>check</name></document></manifest></header>\n<info>Касса 2</info>\n<checks>\n" +
            checks + "</checks>\n</export>\n",
        core::Codepage::Windows1251);
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void writeImportFiles(db::Session& session, const fs::path& folder) {
    fs::create_directories(folder);
    // The first sales of the network, their services taking part in the goods-check import.
    const db::RowSet sales = session.fetch(
        "SELECT C.GRAFNUM, T.DATEOF, T.ID_SERVICE FROM TRN T JOIN CARD C ON C.ID = T.ID_KARTY "
        "WHERE T.ID_OPERATION = 1 ORDER BY T.ID LIMIT 3");
    if (sales.size() < 3) throw std::runtime_error("the demo data has fewer than three sales");
    for (std::size_t r = 0; r < sales.size(); ++r)
        session.execute("UPDATE SERVICE SET ZQK = 1 WHERE ID = :S",
                        {{"S", sales.value(r, "ID_SERVICE")}});
    session.commit();
    const auto sale = [&](std::size_t r, const std::string& id, const std::string& price) {
        return check(id, sales.value(r, "DATEOF").toDateTime(),
                     sales.value(r, "GRAFNUM").toString(), "241", price);
    };
    const core::DateTime someDay = sales.value(0, "DATEOF").toDateTime();
    write(folder / "checks.XML",
          checkDocument(sale(0, "DEMO-OK-1", "241") + sale(1, "DEMO-PRICE", "24l,00") +
                        check("DEMO-NOCARD", someDay, "999999", "100", "100")));
    write(folder / "damaged.XML", checkDocument(sale(2, "DEMO-DAMAGED", "241")).substr(0, 200));
    write(folder / "batch-1.XML", checkDocument(sale(2, "DEMO-BATCH-1", "241")));
    write(folder / "batch-2.XML", "<?xml version=\"1.0\"?>\n<export><header>");
    write(folder / "goods.xml",
          core::TextCodec::fromUtf8(
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<export><header><manifest>"
              "<document><name>good</name></document></manifest></header>\n<goods>\n"
              "<good><referenceNo>101</referenceNo><name>Кофе</name><units>шт</units>"
              "<VAT>20</VAT><type>т</type><country>Россия</country></good>\n"
              "<good><referenceNo>102</referenceNo><name>Мойка</name><units>усл</units>"
              "<VAT>20</VAT><type>у</type><country>Россия</country></good>\n</goods></export>\n",
              core::Codepage::Windows1251));
    // An exchange packet from the processing centre to this installation.
    const db::RowSet own = session.fetch("SELECT EMITENT, FILIAL FROM INSTALLATION");
    const auto number = [&](const char* column) { return own.value(0, column).toInt64(); };
    const std::string card = sales.value(0, "GRAFNUM").toString();
    write(folder / core::Format("%.4d%.2d_000001.dat", {number("EMITENT"), number("FILIAL")},
                                core::FormatSettings::ruRU()),
          "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO " + std::to_string(number("EMITENT")) + " " +
              std::to_string(number("FILIAL")) + "\nSERVER 1\nSENT " +
              core::FormatDateTime("dd.mm.yyyy hh:nn:ss", someDay, core::FormatSettings::ruRU()) +
              "\nTITLE Сервер обмена №1\nITEM TRN 2\n" + card + ";" +
              core::FormatDateTime("dd.mm.yyyy hh:nn:ss", someDay, core::FormatSettings::ruRU()) +
              ";241\n999999;01.01.2024 10:00:00;50\nITEM CARDS 1\n" + card + "\nEND\n");
}

}  // namespace schema
