// The exchange packet reader on any bytes: a packet it reads must be written and read back to
// the same packet; anything else may only end in core::Error. Its findings are kept in
// regressions/ and replayed by the tests.

#include "ExchangePacket.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    txnloader::Packet packet;
    try {
        packet = txnloader::readPacket(in, 1 << 20);
    } catch (const core::Error&) {
        return 0;
    }
    std::ostringstream out;
    txnloader::writePacket(out, packet);
    std::istringstream again(out.str());
    const txnloader::Packet back = txnloader::readPacket(again, 1 << 20);
    std::ostringstream twice;
    txnloader::writePacket(twice, back);
    if (twice.str() != out.str()) std::abort();
    return 0;
}
