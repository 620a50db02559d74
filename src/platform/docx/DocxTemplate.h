#pragma once

// Word documents (.docx) filled from a template: every placeholder of the main document part is
// replaced by its value, also when Word split the placeholder across runs of one paragraph (the
// value takes the format of the run where the placeholder starts). The other parts of the
// package are copied as they are; the result is written to a temporary name and renamed into
// place.
//
//   docx::fillTemplate("contract_client.docx", "/out/contract.docx",
//                      {{"###num#", "Ч-901"}, {"###fio#", "Иванов И.И."}});
//   docx::paragraphs("/out/contract.docx");   // the text of each paragraph

#include "docx/docx_export.h"

#include "core/Error.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace docx {

// A template that cannot be read (missing, no zip, no main document part, broken XML) or a
// document that cannot be written.
class DOCX_EXPORT DocxError : public core::Error {
public:
    explicit DocxError(std::string text);
    ~DocxError() override;
};

using Replacements = std::vector<std::pair<std::string, std::string>>;

// Writes `output` as `templateFile` with the placeholders replaced, in the order given; returns
// how many were replaced in all. Throws DocxError.
DOCX_EXPORT int fillTemplate(const std::filesystem::path& templateFile,
                             const std::filesystem::path& output, const Replacements& replacements);

// The text of each paragraph of the main document part, in order. Throws DocxError.
DOCX_EXPORT std::vector<std::string> paragraphs(const std::filesystem::path& document);

// Writes a package of the one main document part `documentXml` (content types and relations
// made here). Throws DocxError.
DOCX_EXPORT void writePackage(const std::filesystem::path& output, const std::string& documentXml);

}  // namespace docx
