// The component stream of the older stored values, read without trusting a single length.

#include "OlderParameters.h"

#include "core/Error.h"
#include "core/TextCodec.h"

#include <QString>

#include <cstring>
#include <string>
#include <string_view>

namespace prepaybill {
namespace {

// Property names in the stream on the left, variable names on the right. The comparison is exact,
// so the spellings on the left, "BancDesc" and "InvoceNumber" among them, must stay as they are
// stored.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"FirmName", "firm_name"},
    {"FirmAddress", "firm_address"},
    {"FirmInn", "firm_inn"},
    {"FirmKPP", "firm_kpp"},
    {"FirmOKONH", "firm_okonh"},
    {"FirmOKPO", "firm_okpo"},
    {"BancDesc", "bank_desc"},
    {"SenderName", "sender_name"},
    {"SenderAddress", "sender_address"},
    {"FirmContactPerson", "firm_contact_person"},
    {"DirectorJobTitle", "director_job_title"},
    {"AccountantGeneral", "accountant_general"},
    {"AccountantGeneralJobTitle", "accountant_general_job_title"},
    {"MainStoreKeeper", "main_storekeeper"},
    {"MainStoreKeeperJobTitle", "main_storekeeper_job_title"},
    {"StoreKeeper", "storekeeper"},
    {"StoreKeeperJobTitle", "storekeeper_job_title"},
    {"ClientName", "client_name"},
    {"ClientAddress", "client_address"},
    {"ClientINN", "client_inn"},
    {"ClientKPP", "client_kpp"},
    {"ClientOKPO", "client_okpo"},
    {"ClientContract", "client_contract"},
    {"ReceiverName", "receiver_name"},
    {"ReceiverAddress", "receiver_address"},
    {"ReceiverINN", "receiver_inn"},
    {"ReceiverOKPO", "receiver_okpo"},
    {"AmountInWords", "amount_in_words"},
    {"PayableNumber", "payable_number"},
    {"PayableDate", "payable_date"},
    {"PayableDateNext", "payable_date_next"},
    {"Currency", "currency"},
    {"PaymentOrder", "payment_order"},
    {"InvoceNumber", "invoice_number"},
    {"InvoceDate", "invoice_date"},
    {"ManagerByProxy", "ManagerByProxy"},
    {"ProxyMName", "ProxyMName"},
    {"AccountantByProxy", "AccountantByProxy"},
    {"ProxyAName", "ProxyAName"},
    {"Contract", "contract"}};

// A cursor over the bytes. Each read checks the remaining length before touching them, so `pos_`
// never passes the end. It holds a reference, so the vector must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint8_t byte() {
        need(1);
        return bytes_[pos_++];
    }
    // Lowest byte first: 34 12 in hexadecimal reads as 0x1234. `size` may be at most 4, the width
    // of the result.
    std::uint32_t number(std::size_t size) {
        need(size);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < size; ++i) v |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return v;
    }
    std::string chars(std::size_t size) {
        need(size);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return s;
    }
    // One length byte, then that many characters, so at most 255; a length of 0 gives the empty
    // name that ends a property list.
    std::string shortString() { return chars(byte()); }
    std::uint8_t peek() {
        need(1);
        return bytes_[pos_];
    }

private:
    void need(std::size_t size) const {
        // Subtracting keeps the test right for a huge `size`, where adding it to `pos_` could wrap
        // round; `pos_` is never above the vector's size, so the difference cannot wrap either.
        if (size > bytes_.size() - pos_)
            throw core::Error(core::ErrorCategory::Input, "The stored values are cut short");
    }
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

std::string ansi(const std::string& s) {
    return core::TextCodec::toUtf8(s, core::Codepage::Windows1251);
}

// A value as text: strings of each kind and whole numbers.
std::string value(Reader& in) {
    // The first byte names the kind and with it the layout. Each case has to consume exactly its
    // own value, because the next property's name starts right behind it.
    switch (in.byte()) {
        case 0:  // null
            return {};
        case 2:
            // The casts in the integer cases restore the sign: byte 0xFF becomes "-1", and the two
            // bytes FE FF become "-2".
            return std::to_string(std::int8_t(in.byte()));
        case 3:
            return std::to_string(std::int16_t(in.number(2)));
        case 4:
            return std::to_string(std::int32_t(in.number(4)));
        case 6:
        case 7:
            return ansi(in.shortString());
        case 0x0C:
            return ansi(in.chars(in.number(4)));
        case 0x14:
            // Returned as stored, with no conversion, unlike the Windows-1251 kinds above.
            return in.chars(in.number(4));
        case 0x12: {
            const std::uint32_t count = in.number(4);
            // The count is in two-byte units. Limiting it before it is doubled keeps the byte
            // length within range, and `chars` then checks that length against the real data
            // before `units` is allocated.
            if (count > (1u << 28))
                throw core::Error(core::ErrorCategory::Input, "The stored values are cut short");
            const std::string utf16le = in.chars(std::size_t(count) * 2);
            std::u16string units(count, u'\0');
            // Copied rather than reinterpreted, since a string's buffer need not be aligned for
            // char16_t.
            std::memcpy(units.data(), utf16le.data(), utf16le.size());
            return QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
        }
        default:
            // The length of an unlisted kind is not known here, so it cannot be stepped over to
            // reach the next property.
            throw core::Error(core::ErrorCategory::Input,
                              "The stored values hold a value that is no text");
    }
}

}  // namespace

// There are three ways to turn a value down: no "TPF0" at the start gives nullopt, another class
// name gives a result with `compatible` false and no rows, and data that ends early or holds an
// unexpected kind throws.
std::optional<OlderParameters> ReadOlderParameters(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "TPF0", 4) != 0) return std::nullopt;
    Reader in(bytes);
    in.chars(4);
    // Filer flags, with the child's position after them.
    if ((in.peek() & 0xF0) == 0xF0 && (in.byte() & 0x02)) value(in);
    OlderParameters out;
    out.compatible = in.shortString() == "TParametersOfDoc";
    in.shortString();  // the component's own name
    if (!out.compatible) return out;
    // An empty name, a single zero byte, ends the properties.
    for (std::string name = in.shortString(); !name.empty(); name = in.shortString()) {
        // The value is read before the name is judged, so that skipping "Name" or "Tag" still
        // leaves the reader at the next property.
        std::string text = value(in);
        if (name == "Name" || name == "Tag") continue;
        std::string mapped;
        for (const auto& [property, variable] : kNames)
            if (property == name) mapped = variable;
        // A property without a mapping is reported by name and still gets a row, with an empty
        // variable name, so its text is not lost.
        if (mapped.empty()) out.unknown.push_back(name);
        out.rows.emplace_back(std::move(mapped), std::move(text));
    }
    // The end of its (empty) list of children.
    if (in.byte() != 0)
        throw core::Error(core::ErrorCategory::Input, "The stored values hold a component");
    return out;
}

}  // namespace prepaybill
