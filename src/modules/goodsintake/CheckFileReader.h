#pragma once

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace goodsintake {

// What a goods-check file turned out to be by its manifest.
enum class FileKind { Checks, Goods, Foreign };

struct CheckLoadSettings {
    // Numbers and dates of the files are read as this profile writes them.
    const core::FormatSettings* formats = &core::FormatSettings::ruRU();
    // Set while "Код платежа" is ticked: a payment with another non-empty code is passed over.
    std::optional<std::string> payCodeFilter;
};

// Where the lines of a goods-check file go: ZQK_LOAD_PACK's four inserts, by name, with their
// values by position (the refused forms end with the reasons).
class CheckSink {
public:
    virtual ~CheckSink() = default;
    // The values of a line's refused form, made only when the line is refused.
    using RefusedValues = std::function<std::vector<core::Variant>()>;
    // An accepted line; false when it could not be taken and went to `refused` instead, with
    // `refusedValues()` and the failure's text as its reasons.
    virtual bool accept(const char* routine, const std::vector<core::Variant>& values,
                        const char* refused, const RefusedValues& refusedValues) = 0;
    // A refused line (its last value the reasons).
    virtual void refuse(const char* routine, const std::vector<core::Variant>& values) = 0;
};

// The deepest nesting of elements a goods-check or goods file may have. The formats' values
// stand at most five levels deep (the manifest's document names); sixteen leave room for what
// the sections nobody reads may hold, and bound what a file can make the reader keep open.
constexpr int kMaxXmlDepth = 16;

// The refusal of a whole file: the format's message, the file's name and what is wrong in the
// user's words; `detail` (the log's) may be the reader's own English.
core::Error wrongFormatError(const std::string& fileName, const std::string& reason,
                             const std::string& detail);
// The same for a failure of the XML reader: a malformed document says its fault and line, a file
// that could not be read says so (a File error), anything else that the document is not built as
// the format requires.
core::Error wrongFormatError(const std::string& fileName, const core::Error& cause);

// Reads one goods-check file as a stream of tags and hands its check lines to the sink as the
// check list is walked, keeping one element of the list in memory at a time: each check's head
// values, each goods line and each payment, accepted or refused with its reasons. A goods file
// or a foreign file (by the manifest) sends nothing and gets `warning` (the file's name, CR LF
// and why). Throws fastxml::EParserError for a line too long for the standard tokenizer (read
// again with `largeLines`; the sink must forget what it got), core::Error (Format) for a file
// that is no goods-check file, (File) for one that could not be read.
class CheckFileReader {
public:
    CheckFileReader(const CheckLoadSettings& settings, CheckSink& sink);

    std::function<void(const std::string& text)> onWarning;
    // Called every 1,000 elements of the check list with the number read so far.
    std::function<void(std::int64_t elements)> onProgress;

    FileKind read(std::istream& stream, const std::string& fileName, bool largeLines);

private:
    const CheckLoadSettings& settings_;
    CheckSink& sink_;
};

}  // namespace goodsintake
