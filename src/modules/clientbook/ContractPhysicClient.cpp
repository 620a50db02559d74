/*
 * Collects the contract data of each queried client as placeholder and value pairs, then fills a
 * Word template with them. AfterQuery adds one entry to contracts_ and one record to the data set
 * per item; ShowReport and SaveReport work from contracts_, so the queries must have run before
 * either. Both go through fill and print and turn a docx::DocxError into a message and a false
 * answer, while other exceptions pass on to the caller.
 */
#include "ContractPhysicClient.h"

#include "ClientbookTexts.h"

#include "docx/DocxTemplate.h"

#include "host/DesktopService.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "db/RowSet.h"

#include "core/FileNames.h"
#include "core/MessageKind.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QString>

#include <filesystem>

namespace clientbook {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplate = "contract_client.docx";

}  // namespace

std::string contractDate(const core::DateTime& date) {
    if (date.serial() == 0) return {};
    const textbank::NamedText* months[] = {
        &texts::rrstrMonth01_gen, &texts::rrstrMonth02_gen, &texts::rrstrMonth03_gen,
        &texts::rrstrMonth04_gen, &texts::rrstrMonth05_gen, &texts::rrstrMonth06_gen,
        &texts::rrstrMonth07_gen, &texts::rrstrMonth08_gen, &texts::rrstrMonth09_gen,
        &texts::rrstrMonth10_gen, &texts::rrstrMonth11_gen, &texts::rrstrMonth12_gen};
    // The table starts at 0 and months at 1, so March (3) takes months[2]. A month outside 1 to 12
    // leaves the name empty and never reads past the table.
    const int month = date.month();
    const std::string name = month >= 1 && month <= 12 ? textbank::text(*months[month - 1]) : "";
    return "\"" + std::to_string(date.day()) + "\" " + name + " " + std::to_string(date.year()) +
           " год";
}

std::vector<std::pair<std::string, std::string>> contractValues(
    const std::string& number, const core::DateTime& date, const std::string& name,
    const std::string& passport, const std::string& address, const std::string& phone,
    const std::string& email) {
    return {{"###num#", number},        {"###date#", contractDate(date)}, {"###fio#", name},
            {"###passport#", passport}, {"###registr#", address},         {"###tel_list#", phone},
            {"###mail#", email}};
}

TContractPhysicClient::TContractPhysicClient(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseAmountRep(owner, session, std::move(schema), list),
      ospGetContractInfo(session, &Components(), "ospGetContractInfo"),
      moduleFolder_(std::move(moduleFolder)) {
    setObjectName("TContractPhysicClient");
    DS().addFieldDef({"ID", data::FieldType::Integer});
    exlrptMain.DataSet = &DS();
    ospGetContractInfo.setProcName("XXX.CARD_BALANCE_PACK.GET_CONTRACT_INFO");
    SetEXLReport(&exlrptMain);
}

void TContractPhysicClient::InitDataModule() {
    exlrptMain.DataSet = &DS();
    TEXLBaseAmountRep::InitDataModule();
    // Without this a second run would show the contracts of the first one again.
    contracts_.clear();
}

std::string TContractPhysicClient::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseAmountRep::GetTemplateFolder() : moduleFolder_;
}

// Only the first row of the cursor is used. With no rows the contract is still added with empty
// texts, so contracts_ and the data set grow together, one entry per item.
void TContractPhysicClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospGetContractInfo.cursor("RESULT");
    auto text = [&](const char* name) {
        return rows.empty() ? std::string() : rows.value(0, name).toString();
    };
    const core::Variant date = rows.empty() ? core::Variant() : rows.value(0, "CONTRACT_DATE");
    contracts_.push_back(contractValues(
        text("CONTRACT_NUM"), date.isNull() ? core::DateTime() : date.toDateTime(), text("FIO"),
        text("PASPORT"), text("ADRESS"), text("PHONE"), text("E_MAIL")));
    DS().appendRecord({core::Variant(item->key().at(0).toInt64())});
}

void TContractPhysicClient::fill(std::size_t contract, const std::string& file) {
    // The folder is asked for on each fill: the module's own when one was given, else the base's.
    const fs::path templ = fs::path(GetTemplateFolder()) / kTemplate;
    docx::fillTemplate(templ, file, contracts_.at(contract));
}

void TContractPhysicClient::print(const std::string& file) {
    // Callers need not test the print option: without it the call does nothing.
    if (!Print()) return;
    host::DesktopService::instance().printFile(file, PrinterName(), Copies());
}

bool TContractPhysicClient::ShowReport() {
    if (contracts_.empty()) {
        ShowNoDataMessage();
        return false;
    }
    try {
        // The index keeps the names apart within one run, and the object's address keeps apart two
        // reports that are alive at once. An error on the second contract leaves the first one's
        // file already made and opened.
        for (std::size_t i = 0; i < contracts_.size(); ++i) {
            // Each shown contract is a file of its own, left for the desktop's word processor.
            const std::string file =
                (fs::path(QDir::tempPath().toStdString()) /
                 ("contract_" + DS().fieldByName("ID").asString() + "_" + std::to_string(i) + "_" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".docx"))
                    .string();
            fill(i, file);
            print(file);
            host::DesktopService::instance().openFile(file);
        }
        return true;
    } catch (const docx::DocxError& e) {
        ShowMsgKind(QString::fromStdString(e.userMessage()), core::MessageKind::Error);
        return false;
    }
}

bool TContractPhysicClient::SaveReport() {
    const fs::path folder = fs::path(FileName()).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder and skips the check. With ec given, is_directory does
    // not throw: a path that cannot be examined counts as missing and the user gets the message.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        ShowMsgKind(QString::fromStdString(
                        textbank::format(textbank::rstr_fmtmsg_FldrNotExsts, {folder.string()})),
                    core::MessageKind::Notification);
        return false;
    }
    if (contracts_.empty()) {
        ShowNoDataMessage();
        return false;
    }
    // The extension is replaced before the length is tested, so ".docx" counts towards the limit:
    // "a.xlsx" and "a" both become "a.docx".
    std::string file = fs::path(FileName()).replace_extension(".docx").string();
    if (file.size() > 218) file = core::ShortenFilePath(file);
    try {
        // One client per run: the dispatcher makes the contract one report per record.
        for (std::size_t i = 0; i < contracts_.size(); ++i) {
            fill(i, file);
            print(file);
        }
    } catch (const docx::DocxError& e) {
        ShowMsgKind(QString::fromStdString(e.userMessage()), core::MessageKind::Error);
        // The saved name is emptied on failure, so that it does not point to a file that was not
        // finished. The two early exits above leave it untouched.
        SetSavedFileName({});
        return false;
    }
    SetSavedFileName(file);
    return true;
}

}  // namespace clientbook
