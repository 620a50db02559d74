// The create and preview runs of the VAT invoice window. A created invoice is its own unit of
// work: its number is taken (and committed apart) before it is built, its sales-book item,
// stored document and file are committed together, and a failure undoes that invoice alone and
// gives its number back while nobody has taken a later one. A preview runs in a scope of its
// own that is rolled back at its end, so every table and counter stays as it was and no other
// work pending on the session is touched.

#include "BuyerFilters.h"
#include "InvoiceDataModule.h"
#include "RunState.h"
#include "TFacturaCFGForm.h"
#include "VatinvoiceTexts.h"

#include "framework/DialogkitInt.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/UiAction.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "settings/LocalSettings.h"

#include "data/DataSet.h"

#include "db/Package.h"
#include "db/RoutineRegistry.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/CommonFunctions.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

#include <array>
#include <filesystem>
#include <optional>
#include <tuple>

namespace vatinvoice {

namespace {

using V = core::Variant;

// Runs `read` in a unit of its own: on PostgreSQL a cursor opens a transaction, and one left
// open would make the next invoice a part of it instead of its own unit of work.
template <class Read>
auto apart(db::Session& session, Read&& read) {
    // The result is held by value and handed back after the commit, so it no longer depends on the
    // open unit. If `read` throws, the commit is skipped and the exception goes to the caller.
    // Inside the preview's scope the commit closes only this inner unit, and the preview's
    // rollback still covers it.
    db::Transaction t(session);
    auto result = read();
    t.commit();
    return result;
}

// A missing column and a null value both give an empty string, so FillBuyerList can read lists
// with different columns in one loop. Where the difference matters, the caller has to ask
// findField itself.
std::string textField(data::DataSet& rows, std::string_view name) {
    data::Field* f = rows.findField(name);
    return f && !f->value().isNull() ? f->value().toString() : std::string();
}

}  // namespace

// Clears the term dates first, because CreateFacturaDM prefers them to the selected period and a
// create run leaves those of its last term behind. The window stays disabled during the run, so
// the button cannot start a second one.
void TFacturaCFGForm::FactBtnClick() {
    run_->termBegin = run_->termEnd = V();
    setEnabled(false);
    // The destructor makes the window usable again on an early return and also when CreateInvoices
    // throws, as it does when a user break is passed on.
    struct Enable {
        TFacturaCFGForm& form;
        ~Enable() {
            form.setEnabled(true);
            form.raise();
            form.activateWindow();
        }
    } enable{*this};
    CreateInvoices();
}

// Turns the user's marks into buyers in one of two ways: for client groups by a query over the
// groups' members, otherwise from the marked rows of the current list. An empty result is not an
// error here; the run methods report it.
std::vector<Buyer> TFacturaCFGForm::FillBuyerList() {
    std::unique_ptr<data::DataSet> rows;
    if (source_ == Source::ClientGroups) {
        // The members of the marked groups in one list, in the clients' order: a client of two
        // marked groups is one buyer. The ids are the list's own integers, bound one by one.
        std::unique_ptr<data::DataSet> groups = clientGroupsList().markedRows();
        std::vector<Buyer> members;
        // W goes in first, so the list size is already 1 when the first group arrives. Two marked
        // groups therefore get the names G1 and G2, and the IN list reads ":G1, :G2".
        db::Binds binds{{"W", V(std::int64_t(groupsWho_))}};
        std::string marked;
        for (groups->first(); !groups->eof(); groups->next()) {
            const std::string name = "G" + std::to_string(binds.size());
            marked += (marked.empty() ? ":" : ", :") + name;
            binds.emplace_back(name, groups->fieldByName("ID").value());
        }
        // With no group marked the IN list would be empty, which is not valid SQL, so the query is
        // skipped and no members are returned.
        if (!marked.empty()) {
            // EXISTS tests membership without joining, so a client's row is not repeated for each
            // group that holds it. Only the schema name and the generated bind names are joined
            // into the text; the group ids travel as binds.
            const db::RowSet clients = GetSession()->fetch(
                "SELECT C.ID, C.WHO, C.NAME, '[' || CAST(C.ID AS VARCHAR(20)) || '] ' || C.NAME "
                "AS CAPTION, C.INN, C.ADRESS, C.DOGOVOR, C.OKPO, C.KPP FROM " +
                    GetShema() + ".V_BGLCLIENT C WHERE C.WHO = :W AND EXISTS (SELECT 1 FROM " +
                    GetShema() +
                    ".V_GRPCLIENT G WHERE G.ID = C.ID AND G.WHO = C.WHO AND G.ID_GROUP IN (" +
                    marked + ")) ORDER BY C.ID",
                binds);
            for (std::size_t i = 0; i < clients.size(); ++i) {
                auto text = [&](std::string_view f) {
                    const V& v = clients.value(i, f);
                    return v.isNull() ? std::string() : v.toString();
                };
                Buyer b;
                // A group member is its own firm, so both ids come from the one ID column.
                b.id = b.firmId = clients.value(i, "ID");
                b.who = clients.value(i, "WHO");
                b.name = text("NAME");
                b.caption = text("CAPTION");
                b.inn = text("INN");
                b.address = text("ADRESS");
                b.contract = text("DOGOVOR");
                b.okpo = text("OKPO");
                b.kpp = text("KPP");
                members.push_back(std::move(b));
            }
        }
        return members;
    }
    rows = currentList().markedRows();
    std::vector<Buyer> buyers;
    for (rows->first(); !rows->eof(); rows->next()) {
        Buyer b;
        b.id = rows->fieldByName("ID").value();
        // A list without an ID_FIRM column has rows that stand for themselves, so the firm id
        // falls back to the row's own id. A column that is present but null stays null, and
        // CreateClientInvoice tests for that.
        data::Field* firm = rows->findField("ID_FIRM");
        b.firmId = firm ? firm->value() : b.id;
        if (data::Field* who = rows->findField("WHO")) b.who = who->value();
        b.name = textField(*rows, "NAME");
        b.caption = textField(*rows, "CAPTION");
        b.inn = textField(*rows, "INN");
        b.address = textField(*rows, "ADRESS");
        b.contract = textField(*rows, "DOGOVOR");
        b.okpo = textField(*rows, "OKPO");
        b.kpp = textField(*rows, "KPP");
        // Records whether the column exists, not whether it has a value: with the column present,
        // the sales book gets FIRM_NAME even when it is empty, and without it NAME.
        b.hasFirmName = rows->findField("FIRM_NAME") != nullptr;
        b.firmName = textField(*rows, "FIRM_NAME");
        buyers.push_back(std::move(b));
    }
    return buyers;
}

// Checks the input, prepares the package values and then makes one or two passes, each through
// SplitReportExecute when creating or ComReportExecute when previewing. The checks and the
// question come before any database work, so a refusal there leaves nothing to undo.
void TFacturaCFGForm::CreateInvoices() {
    db::Session& s = *GetSession();
    const core::DateTime begin = scrdtPeriod_->BeginDate();
    const core::DateTime end = scrdtPeriod_->EndDate();
    // Equal bounds are accepted; only an end before the beginning is refused.
    if (end < begin) {
        ErrorMsg(
            textbank::text(texts::rstrIncorrectPeriod) + ":\n" +
            textbank::format(texts::rstr_fmt_Period, {dateTimeText(begin), dateTimeText(end)}));
        return;
    }
    const bool create = IsCreateMode();
    // A blank group list counts as an error only when the split by groups will be used. A
    // prepayment run ignores the groups, as GetPOSGroupList shows, so it is let through.
    if (chkPOSGroup_->isChecked() && !chkPrepayment_->isChecked() &&
        core::trim(edPosGroups_->text().toStdString()).empty()) {
        ErrorMsg(textbank::text(texts::rstrNotSetGroupList));
        return;
    }
    if (create && !AskYesNo(textbank::text(texts::rstr_CreateInvoice),
                            textbank::text(texts::rstr_CreateInvoices)))
        return;

    // The preview's scope: whatever the run writes is undone at its end.
    std::optional<db::Transaction> preview;
    if (!create) preview.emplace(s);
    // Sets one package value in a unit of its own, so that it is not left pending when an invoice
    // opens its own transaction.
    auto initVal = [&](const char* name, const std::string& value) {
        db::Transaction t(s);
        bglPack_->execProc("INIT_VAL", {V(name), V(value)});
        t.commit();
    };
    // The configured value is read before the run sets a value of the same name, since it decides
    // below between one pass and two.
    const db::RowSet config = apart(s, [&] { return paramPack_->execCursor("GET_CONFIG"); });
    const V separate = config.empty() ? V() : config.value(0, "SEPARATE_INVOICE");
    initVal("SEPARATE_INVOICE", "2");
    initVal("CLIENT_ID", "-1");
    initVal("PAY_NOW", "0");
    // The counters and lists are reset here and not in the passes, because a two-pass run adds up
    // both passes and reports them once.
    if (create) run_->created = run_->processed = 0;
    run_->aborted = false;
    run_->noData.clear();
    run_->errors.clear();
    {
        db::Transaction t(s);
        paramTempPack_->execProc("CLEAR_X$TEMP_CLIENT_NAME", {V("FACT")});
        t.commit();
    }
    // `last` allows the closing messages, so that a two-pass run does not show them twice.
    // `second` makes the pass keep the first pass's file lists, build with canceledVat set and
    // mark its file names.
    auto pass = [&](bool last, bool second) {
        run_->lastPass = last;
        run_->secondPass = second;
        if (create) {
            SplitReportExecute();
        } else {
            run_->singleItem = false;
            ComReportExecute();
        }
    };
    // A prepayment run, a missing setting or a setting other than 1 gives a single pass, which
    // keeps the value "2" set above. Only a setting of 1 leads to the pair of passes with "0" and
    // then "1".
    if (chkPrepayment_->isChecked() || separate.isNull() || separate.toInt64() != 1) {
        pass(true, false);
    } else {
        initVal("SEPARATE_INVOICE", "0");
        pass(false, false);
        // A run stopped in the first pass must not go on with the second. The stop has been
        // reported by then, because afterRun shows its abort message without looking at lastPass.
        if (!run_->aborted) {
            initVal("SEPARATE_INVOICE", "1");
            pass(true, true);
        }
    }
    if (preview) preview->rollback();
}

// An empty result means that there is no split by group. SplitReportExecute turns it into one
// invoice without a group, while ComReportExecute hands the whole list to a single document.
std::vector<int> TFacturaCFGForm::GetPOSGroupList() const {
    if (!chkPOSGroup_->isChecked() || chkPrepayment_->isChecked()) return {};
    return posGroupIds(edPosGroups_->text().toStdString());
}

// Builds one document from the form's settings and the run state and gives it to the caller, who
// must Free it. A failure while building is shown here and returned as null; a user break is
// passed on. The two checks before the try block throw to the caller instead, with no module
// created yet.
TFacturaDM* TFacturaCFGForm::CreateFacturaDM(const std::vector<Buyer>& buyers,
                                             const std::vector<int>& groups, bool singleItem,
                                             int factNum, int invoiceNum) {
    if (buyers.empty())
        throw core::Error(core::ErrorCategory::Input, textbank::text(texts::rstr_NotSelectClients));
    const bool create = IsCreateMode();
    // A create run sets the term dates for each contract term, and these narrow the document. For
    // a term of 10 to 20 March in a run over the whole of March, SetPeriod gets the 10th and the
    // 20th, while periodBeginFull and periodEndFull still carry the month.
    const core::DateTime begin =
        run_->termBegin.isNull() ? scrdtPeriod_->BeginDate() : run_->termBegin.toDateTime();
    const core::DateTime end =
        run_->termEnd.isNull() ? scrdtPeriod_->EndDate() : run_->termEnd.toDateTime();
    const std::string prefix = GetPrefix(), suffix = GetSuffix();
    const std::string number = create ? std::to_string(factNum) : "0";
    // The dividers are not counted in this limit. A prefix of 8, a number of 5 and a suffix of 8
    // make 21 and are refused. When creating, the exception reaches CreateClientInvoice, which
    // gives the taken numbers back.
    if ((prefix + number + suffix).size() > 20)
        throw core::Error(core::ErrorCategory::Input,
                          "\"" + prefix + number + suffix + "\":\n" +
                              core::lowerCase(textbank::text(texts::rstr_LengthMaxFields)));
    TFacturaDM* dm = nullptr;
    try {
        dm = framework::TBaseDM::CreateWithSession<TFacturaDM>(this, GetSession(),
                                                               textbank::qs(GetShema()));
        dm->FPrepayment = chkPrepayment_->isChecked();
        dm->FCrSaldoIntoAcc = chkCrSaldoIntoAcc_->isChecked() ? 1 : 0;
        dm->FHideGoodsSellerResolver = chkHideGoodsSellerResolver_->isChecked();
        dm->FContractCounter = contractCounter_;
        dm->FContractText = buyers.front().contract;
        // The later assignments override the default. Client groups have no kind of their own:
        // their members are read as firms when groupsWho_ is 1 and as persons otherwise.
        int kind = kFirms;
        if (source_ == Source::Persons) kind = kPersons;
        if (source_ == Source::Issuers) kind = kIssuers;
        if (source_ == Source::IssuerGroups) kind = kIssuerGroups;
        if (source_ == Source::ClientGroups) kind = groupsWho_ == 1 ? kFirms : kPersons;
        // The contract query reads the terms after P_LAST_DT_END: a term's own start is
        // handed over as the moment just before it, so the term keeps its first instant.
        V lastDtEnd = run_->contractDate;
        // One day has 86400000 milliseconds, so this steps back by one: a term starting on 10
        // March at 00:00:00.000 is passed as 9 March 23:59:59.999. Null and kLargestDate, the mark
        // for work outside contracts, go through unchanged.
        if (!lastDtEnd.isNull() && lastDtEnd.toDateTime() != kLargestDate)
            lastDtEnd = V(lastDtEnd.toDateTime().addDays(-1.0 / 86400000.0));
        dm->SetRunParams({.kind = kind,
                          .clients = &buyers,
                          .priceGroup = chkPriceGroup_->isChecked(),
                          .lastDtEnd = lastDtEnd,
                          .lastStepContract = 1,
                          .periodBeginFull = scrdtPeriod_->BeginDate(),
                          .periodEndFull = scrdtPeriod_->EndDate(),
                          .canceledVat = run_->secondPass,
                          .srvOrGoods = run_->srvOrGoods,
                          .groupIds = groups});
        dm->FReviewMode = !create;
        dm->FSrvOrGoodsChosen = create || singleItem;
        dm->FFactDate = dtpFactDate_->Date();
        dm->FGroupToFirm = chkPOSGroupFirm_->isChecked();
        dm->SetPeriod(begin, end);
        dm->FAgentRepNum =
            core::MakeDocNumber(prefix, GetPrefDivider(), number, suffix, GetSuffDivider());
        dm->FAutoPrint = chkAutoPrint_->isChecked();
        // Numbers belong to a document for one buyer. The waybill number differs from the invoice
        // number only when waybills are numbered separately; otherwise both fields get the same
        // number and the same typed text.
        if (buyers.size() == 1) {
            dm->FFactNum = factNum;
            dm->FFactNumText = typedFactNum_;
            dm->FInvoiceNum = separateWaybills_ ? invoiceNum : factNum;
            dm->FInvoiceNumText = separateWaybills_ ? typedInvoiceNum_ : typedFactNum_;
        }
        // Comes after the block above so that a preview shows 0 even for a single buyer, as no
        // number has been taken for it.
        if (!create) {
            dm->FFactNum = dm->FInvoiceNum = 0;
            dm->FFactNumText = dm->FInvoiceNumText = "0";
        }
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        if (local.GetAskUseRemark() == 1) dm->FRemark = local.GetFieldVal();
        dm->FPrefix = prefix;
        dm->FPrefDivider = GetPrefDivider();
        dm->FSuffix = suffix;
        dm->FSuffDivider = GetSuffDivider();
        dm->BuildDocument();
        // The module got the counter before the build and may have moved it on, so it is read back
        // here. If the build throws, this line is not reached and the form keeps its old value.
        contractCounter_ = dm->FContractCounter;
        return dm;
    } catch (const core::UserBreak&) {
        if (dm) dm->Free();
        throw;
    } catch (const std::exception& e) {
        ShowMsgKind(framework::userMessageOf(e), core::MessageKind::Confirmation);
        if (dm) dm->Free();
        return nullptr;
    }
}

// Makes one pass of a create run: from buyers to contract terms, from terms to goods and services
// passes, and from those to groups, with one call of CreateClientInvoice at the bottom. A missing
// right ends it before the closing guard exists, so no summary follows.
void TFacturaCFGForm::SplitReportExecute() {
    if (!rights_[0]) {
        ErrorMsg(textbank::text(texts::rstr_YouNotHaveRightsToCreateInvoce));
        return;
    }
    // The second pass adds to the lists of the first, so that the summary at the end covers both.
    if (!run_->secondPass) {
        run_->invoices.clear();
        for (auto& files : run_->documents) files.clear();
    }
    // Runs afterRun on every way out from here, including an empty buyer list and an exception. It
    // is declared before the progress window and so destroyed after it: the progress window is
    // gone when the summary appears.
    struct AfterRun {
        TFacturaCFGForm& form;
        ~AfterRun() { form.afterRun(); }
    } afterRun{*this};
    // The progress window closes with its last reference, however the run ends; Esc in it
    // stops the run after the invoice being made.
    framework::InterfacePtr<framework::IProgress_001> progress =
        framework::GetIProgressEx(textbank::text(textbank::rstr_act_DataLoading),
                                  textbank::text(texts::rstrFormingClientList1), 0, 1);
    run_->buyers = FillBuyerList();
    // Once set, the stop flag is not cleared by later calls; CreateInvoices resets it when a new
    // run starts.
    auto going = [&](bool notCancelled) {
        if (!notCancelled) run_->aborted = true;
        return !run_->aborted;
    };
    if (progress)
        going(progress->ResetProgress(textbank::text(textbank::rstr_msg_DataProcessing).c_str(),
                                      int(run_->buyers.size())));
    if (run_->buyers.empty()) {
        if (run_->lastPass)
            ShowMsgKind(textbank::text(texts::rstr_NotSelectRecord),
                        core::MessageKind::Information);
        return;
    }
    const db::RowSet config =
        apart(*GetSession(), [&] { return paramPack_->execCursor("GET_CONFIG"); });
    // A missing configuration row and a null value both read as 0, so the checks below treat them
    // as switched off.
    auto configured = [&](const char* name) {
        const V v = config.empty() ? V() : config.value(0, name);
        return v.isNull() ? 0 : v.toInt64();
    };
    const bool prepayment = chkPrepayment_->isChecked();
    const bool issuers = source_ == Source::Issuers || source_ == Source::IssuerGroups;
    const core::DateTime begin = scrdtPeriod_->BeginDate();
    const core::DateTime end = scrdtPeriod_->EndDate();

    // The goods and services passes of one term: each makes one invoice.
    auto passes = [&](const Buyer& item, const V& guid, const std::string& text,
                      core::DateTime start, core::DateTime finish) {
        // -1 means one invoice with no split between goods and services. With the split configured
        // the values 0 and 1 are run in turn; a prepayment is not split.
        std::vector<int> kinds{-1};
        if (configured("SEPARATE_GOODS_SRV") == 1 && !prepayment) kinds = {0, 1};
        // Every invoice of the term registers the term's contract key under one number, so
        // that the key's acts come with the first of them only.
        const int termCounter = contractCounter_;
        for (int pass : kinds) {
            if (progress && !going(progress->SetProgressName(item.caption.c_str()))) return;
            run_->termBegin = V(start);
            run_->termEnd = V(finish);
            // A null, empty or "-2" key marks work outside contracts. Such a term gets
            // kLargestDate as its contract date, and its key is passed on as null so that no
            // contract link is written.
            const bool outside =
                guid.isNull() || guid.toString().empty() || guid.toString() == "-2";
            run_->contractDate = outside ? V(kLargestDate) : V(start);
            run_->srvOrGoods = pass;
            // One invoice without the group split, else one per group.
            const std::vector<int> groups = GetPOSGroupList();
            // -1 stands for no group. With groups 3 and 7 and the goods and services split on, one
            // term leads to four calls: 3 and 7 for kind 0, then 3 and 7 for kind 1.
            for (int group : groups.empty() ? std::vector<int>{-1} : groups) {
                {
                    // Set again before each invoice, so that a value left by the previous one does
                    // not carry over.
                    db::Transaction t(*GetSession());
                    bglPack_->execProc("INIT_VAL", {V("PAY_NOW"), V("0")});
                    t.commit();
                }
                // Building an invoice may move the counter on. If the term began at 4 and the
                // build left 5, the next group starts at 4 again; the value left by the term's
                // last invoice is what the next term begins with.
                contractCounter_ = termCounter;
                // `processed` also counts invoices without data and failed ones, so the gap
                // between the two numbers shows how many were not made.
                if (CreateClientInvoice(item, group, outside ? V() : guid, text)) ++run_->created;
                ++run_->processed;
            }
        }
    };
    for (const Buyer& item : run_->buyers) {
        if (run_->aborted) break;
        // Issuers and prepayments are not divided by contract terms; they get one pass over the
        // whole period in the else branch.
        if (!issuers && !prepayment) {
            const db::Params terms = apart(*GetSession(), [&] {
                return bglPack_->execProc(
                    "GET_TERMS_CONTRACTS",
                    {item.id, V(std::int64_t(source_ == Source::Persons ? 0 : 1)), begin, end, V(),
                     V(std::int64_t(1)), V()});
            });
            // This refers into `terms`, which therefore has to stay alive until the last use of
            // `rows` below.
            const db::RowSet& rows = *terms.byName("RESULT").cursor;
            for (std::size_t i = 0; i < rows.size() && !run_->aborted; ++i) {
                passes(item, rows.value(i, "CONTRACT_GUID"),
                       rows.value(i, "CONTRACT_FULL_STR").toString(),
                       rows.value(i, "DT_START").toDateTime(),
                       rows.value(i, "DT_FINISH").toDateTime());
                if (progress) going(progress->AdvanceProgress(item.caption.c_str()));
            }
            if (run_->aborted) break;
            // Adds a pass over the whole period for work outside contracts, unless the terms
            // already end with such a row, which would bill the same work twice. Only the last row
            // is tested, so this relies on the "-2" row coming last.
            if (configured("INCLUDE_NOT_BY_CONTRACT") == 1 && !rows.empty() &&
                rows.value(rows.size() - 1, "CONTRACT_GUID").toString() != "-2")
                passes(item, V(), std::string(), begin, end);
            // A client without any term gets no invoice. It is noted as such and counted as
            // processed, unless the configuration says to pass over these clients.
            if (rows.empty() && configured("IGNORE_EMPTY_HIS_CONTRACTS") == 0) {
                run_->noData.push_back(item.caption + " (клиент не имеет истории договоров)");
                ++run_->processed;
            }
        } else {
            passes(item, V(), std::string(), begin, end);
        }
    }
}

// Makes one invoice and returns true only once its work is committed. The numbers are committed
// before `work` begins, so rolling `work` back does not return them, and the failure paths have to
// release them separately.
bool TFacturaCFGForm::CreateClientInvoice(const Buyer& item, int group, const V& contractGuid,
                                          const std::string& contractText) {
    db::Session& s = *GetSession();
    // The numbers are taken at once, apart from the invoice's work, so that two desks never
    // take the same one.
    auto take = [&](const char* counter) {
        return int(apart(s, [&] { return bglPack_->execFunc(counter); }).toInt64());
    };
    const int factNum = take("TAKE_FACTNUM");
    // Without separate waybill numbers both documents share one number, so only one counter is
    // moved and only one is given back.
    const int invoiceNum = separateWaybills_ ? take("TAKE_INVOICENUM") : factNum;
    // Call this only after `work` has been rolled back. While `work` is open, the release would be
    // nested in it and be lost with the rollback.
    auto releaseNumbers = [&] {
        apart(s,
              [&] { return bglPack_->execFunc("GIVE_BACK_FACTNUM", {V(std::int64_t(factNum))}); });
        if (separateWaybills_)
            apart(s, [&] {
                return bglPack_->execFunc("GIVE_BACK_INVOICENUM", {V(std::int64_t(invoiceNum))});
            });
    };
    auto noDataLine = [&](const core::DateTime& start, const core::DateTime& finish) {
        std::string line = item.caption;
        if (group >= 0)
            line += " " + textbank::text(texts::rstr_OnPOSGroupNum) + std::to_string(group);
        line += " за период с " + dateTimeText(start) + " по " + dateTimeText(finish);
        // Issuers have no contract terms, so the contract wording is left out of their line.
        if (source_ != Source::Issuers && source_ != Source::IssuerGroups)
            line += contractText.empty() ? " вне договоров" : " по договору " + contractText;
        if (run_->secondPass) line += " (" + textbank::text(texts::rstr_CanceledVaT) + ")";
        return line;
    };

    // The files this invoice wrote go with its work when it is undone: the invoice's own file
    // and the additional documents listed since it began.
    std::string invoiceFile;
    // Sized from run_->documents itself, so it follows when a document kind is added. If a list
    // held 3 files and this invoice adds 2, undoing removes the files at positions 3 and 4 and
    // cuts the list back to 3; files of earlier invoices stay.
    std::array<std::size_t, std::tuple_size_v<decltype(run_->documents)>> listedBefore{};
    for (std::size_t i = 0; i < listedBefore.size(); ++i)
        listedBefore[i] = run_->documents[i].size();
    auto undoFiles = [&] {
        // The error code form keeps remove from throwing on a failed deletion, as this runs inside
        // the exception handlers and the number release still has to follow.
        std::error_code ignored;
        if (!invoiceFile.empty()) std::filesystem::remove(invoiceFile, ignored);
        for (std::size_t i = 0; i < listedBefore.size(); ++i) {
            std::vector<std::string>& listed = run_->documents[i];
            for (std::size_t k = listedBefore[i]; k < listed.size(); ++k)
                std::filesystem::remove(listed[k], ignored);
            listed.resize(listedBefore[i]);
        }
    };

    db::Transaction work(s);
    TFacturaDM* dm = nullptr;
    // Holds a reference to the pointer, because the module is assigned only later inside the try
    // block. Being declared after `work`, it frees the module before the transaction object is
    // destroyed.
    struct Free {
        TFacturaDM*& dm;
        ~Free() {
            if (dm) dm->Free();
        }
    } freeDm{dm};
    try {
        dm = CreateFacturaDM({item}, group >= 0 ? std::vector<int>{group} : std::vector<int>{},
                             true, factNum, invoiceNum);
        // A null module means that the build failed and CreateFacturaDM has shown why, so nothing
        // is listed. An empty one is listed as having no data, with the module's own dates. No
        // file has been written at this point, so there are none to undo.
        if (!dm || dm->IsEmpty()) {
            const core::DateTime start = dm ? dm->DateBegin() : scrdtPeriod_->BeginDate();
            const core::DateTime finish = dm ? dm->DateEnd() : scrdtPeriod_->EndDate();
            work.rollback();
            releaseNumbers();
            if (dm) run_->noData.push_back(noDataLine(start, finish));
            return false;
        }
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        // The name is built up in parts: with dates on, a term ending 31 March 2024, contract text
        // "N 5" and group name "Bar", it becomes "2024-03-31_N 5_Bar". Without a term's contract
        // text, the buyer's own contract is used.
        std::string base;
        if (local.GetUseData())
            base = core::FormatDateTime("yyyy-mm-dd", dm->DateEnd(), core::FormatSettings::ruRU()) +
                   "_";
        base += local.GetAmntRepName() != 0 ? dm->FLastClientCaption
                : !contractText.empty()     ? contractText
                                            : item.contract;
        if (group >= 0) base += "_" + dm->FGroupName;
        int type = 0;
        if (source_ == Source::Issuers) type = 1;
        if (source_ == Source::IssuerGroups) type = 2;
        // Lists without a WHO column leave this null, and 1 is then used for the lookups and the
        // sales book alike.
        const V who = item.who.isNull() ? V(std::int64_t(1)) : item.who;
        const V kpp = bglPack_->execFunc("GET_FIRM_ATRIBUT", {item.firmId, who, V("KPP")});
        const std::string numberText =
            typedFactNum_.empty() ? std::to_string(factNum) : typedFactNum_;
        const V attribute =
            local.GetUseOtherClientForBuyer() && !item.firmId.isNull()
                ? [&] {
                      const db::RowSet r = paramPack_->execCursor(
                          "INF_OF_CLIENT", {item.firmId, who, V(std::int64_t(1)), V()});
                      return r.empty() ? V() : r.value(0, "ANOTHER_CLIENT_ID");
                  }()
                : V();
        // Arguments go by position, so their order must match the routine's. Note that the suffix
        // divider comes before the prefix divider at the end, while the prefix precedes the suffix
        // further up. The call has to follow the build, which supplies the dates and sums.
        const V itemId = bglPack_->execFunc(
            "SALEBOOKITEM_CREATE", {V(std::int64_t(factNum)),
                                    V(numberText),
                                    V(std::int64_t(separateWaybills_ ? invoiceNum : factNum)),
                                    V(GetPrefix()),
                                    V(GetSuffix()),
                                    item.id,
                                    V(std::int64_t(type)),
                                    item.firmId,
                                    who,
                                    V(item.hasFirmName ? item.firmName : item.name),
                                    V(item.inn),
                                    kpp,
                                    dtpFactDate_->Date(),
                                    dm->DateBegin(),
                                    dm->DateEnd(),
                                    V(dm->FS4),
                                    V(dm->FS5a),
                                    V(dm->FS5b),
                                    attribute,
                                    V(std::int64_t(chkPrepayment_->isChecked() ? 1 : 0)),
                                    V(std::int64_t(local.GetcnfPaymentOnlyToEnd() ? 1 : 0)),
                                    V(GetSuffDivider()),
                                    V(GetPrefDivider())});
        if (itemId.isNull()) {
            // The sales book has the number already: the number stays used.
            work.rollback();
            run_->errors.push_back(
                "Для клиента " + item.caption + " невозможно сформировать счет-фактуру с номером " +
                std::to_string(factNum) + ", т.к. существует другая счет-фактура с таким номером");
            return false;
        }
        const QString folder = widgets::DocumentFolder(local, textbank::qs(dm->FLastClientCaption),
                                                       local.GetDivideClient() != 0, 0);
        std::string fileName = core::ValidateFileName(core::CleanName(base));
        // Both passes can make an invoice for the same term with the same base name; this mark
        // tells their files apart.
        if (run_->secondPass) fileName += textbank::text(texts::rstr_CnclVAT);
        fileName = widgets::ChangeExcelExt(local, textbank::qs(fileName + ".xls")).toStdString();
        if (chkAutoPrint_->isChecked()) dm->Print(local.GetNumCopies(0));
        // Needs the new sales-book item's id, so it follows its creation. Work outside contracts
        // arrives with a null key and gets no link.
        if (!contractGuid.isNull())
            bglPack_->execProc("SET_LINK_CONTRACT_INVOICE", {contractGuid, itemId});
        const std::string target = framework::GetFileName(
            folder.toStdString() + textbank::text(texts::rstr_abr_Invoice) + "_" + fileName);
        // A prepayment run saves the advance-payment invoice in place of the VAT invoice.
        const bool prepayment = chkPrepayment_->isChecked();
        std::string saved;
        if (!prepayment && !dm->Save(target, saved))
            throw core::Error(core::ErrorCategory::External, "Не удалось сохранить " + target);
        // Noted as soon as the file exists, so that a failure in any later step can remove it. The
        // path reported by Save wins over the requested one when it is not empty.
        if (!prepayment) invoiceFile = saved.empty() ? target : saved;
        TInvoicekitStream container;
        dm->ExportToStream(container);
        bglPack_->execProc("SET_REPORT", {itemId, V(core::Bytes(container))});
        // These run before the commit, so a failure in one of them still undoes the sales-book
        // item and the files.
        SaveAdditionalDocuments(*dm, fileName);
        SaveDecoding(*dm, item.id, who, fileName);
        SaveCheckAct(*dm, item.id, who, fileName);
        work.commit();
        // Listed only after the commit, so the summary does not name a file whose invoice was
        // undone.
        if (!prepayment) run_->invoices.push_back(invoiceFile);
        // A typed number names the next invoice only.
        typedFactNum_.clear();
        typedInvoiceNum_.clear();
        return true;
    } catch (const core::UserBreak&) {
        work.rollback();
        undoFiles();
        releaseNumbers();
        throw;
    } catch (const std::exception& e) {
        const std::string message = framework::userMessageOf(e);
        ShowMsgKind(message, core::MessageKind::Error);
        work.rollback();
        undoFiles();
        releaseNumbers();
        run_->errors.push_back(item.caption + ": " + message);
        return false;
    }
}

// Previews the marked buyers together in one document, with no numbers taken. It writes into the
// same run state as a create run, and CreateInvoices rolls back the database work afterwards.
void TFacturaCFGForm::ComReportExecute() {
    if (chkPOSGroup_->isChecked() && !chkPrepayment_->isChecked() &&
        core::trim(edPosGroups_->text().toStdString()).empty()) {
        ErrorMsg(textbank::text(texts::rstrNotSetGroupList));
        return;
    }
    run_->buyers = FillBuyerList();
    // CreateFacturaDM reads these fields, and an earlier create run leaves them at its last term
    // and kind. Without the reset, the preview would be narrowed to that term.
    run_->srvOrGoods = -1;
    run_->singleItem = false;
    run_->contractDate = V();
    run_->termBegin = run_->termEnd = V();
    if (run_->buyers.empty()) {
        if (run_->lastPass)
            ShowMsgKind(textbank::text(texts::rstr_NotSelectRecord),
                        core::MessageKind::Information);
        return;
    }
    TFacturaDM* dm = CreateFacturaDM(run_->buyers, GetPOSGroupList(), false, 0, 0);
    struct Free {
        TFacturaDM* dm;
        ~Free() {
            if (dm) dm->Free();
        }
    } freeDm{dm};
    // The cause has been shown by CreateFacturaDM; this only adds that the run was broken off, and
    // only in the last pass.
    if (!dm) {
        if (run_->lastPass)
            ShowMsg(textbank::text(textbank::rstr_msg_ExecutionIsAbort),
                    textbank::text(texts::rstr_FormingData), core::MessageKind::Confirmation);
        return;
    }
    // The lines gather over both passes, since noData is cleared only in CreateInvoices, and are
    // shown once at the end of the last pass.
    for (const std::string& line : dm->FMessages) run_->noData.push_back(line);
    if (!dm->IsEmpty()) {
        dm->SetTitle(textbank::text(texts::rstr_ReviewInvoice));
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        if (chkAutoPrint_->isChecked()) dm->Print(local.GetNumCopies(0));
        if (chkPrepayment_->isChecked()) {
            ShowPrepaymentInvoice(*dm);
        } else {
            // Counted once and given to both the main document and the additional ones, so that
            // they work with the same total.
            const int count = PreviewDocumentCount();
            dm->ExecuteEx(1, count);
            ShowAdditionalDocuments(*dm, count);
            ShowSideReports(*dm);
        }
    }
    if (run_->lastPass && !run_->noData.empty()) {
        std::string text;
        for (const std::string& line : run_->noData) text += line + "\n";
        ShowMsg(text, textbank::text(texts::rstr_NotDataByClient) + ":",
                core::MessageKind::Information);
    }
}

// Called by the guard at the end of each create pass. It reads the numbers and the sales book
// again because the pass has changed them, and drops the typed number in favour of the fresh one.
// The commit comes before the messages, so this unit is not held open while a window waits for the
// user.
void TFacturaCFGForm::afterRun() {
    {
        db::Transaction t(*GetSession());
        factNum_ = GetFactNum();
        typedFactNum_.clear();
        if (separateWaybills_) invoiceNum_ = GetInvoiceNum();
        showNumbers();
        reopenSaleBookItems();
        t.commit();
    }
    if (run_->aborted) {
        ShowMsg(textbank::format(texts::rstr_fmtSaveInBase,
                                 {std::to_string(run_->created), std::to_string(run_->processed)}),
                textbank::text(textbank::rstr_msg_ExecutionIsAbort),
                core::MessageKind::Confirmation);
    } else {
        ShowCreationSummary();
    }
}

// Puts the results gathered in run_ into one text list. In a two-pass run the first call shows
// nothing, and its results appear with those of the second.
void TFacturaCFGForm::ShowCreationSummary() {
    QStringList list;
    list << textbank::qs(
                textbank::format(texts::rstr_fmtSaveInBase,
                                 {std::to_string(run_->created), std::to_string(run_->processed)}))
         << QString();
    // A prepayment run adds nothing to this list, so the section is left out for it.
    if (!run_->invoices.empty()) {
        list << textbank::qs(textbank::text(texts::rstr_SavingInvoiceOnHDD)) << QString();
        for (const std::string& file : run_->invoices) list << textbank::qs(file);
        list << QString();
    }
    // The index links each file list to its heading, so run_->documents and runDocuments() must
    // keep the same order.
    for (std::size_t i = 0; i < run_->documents.size(); ++i) {
        if (run_->documents[i].empty()) continue;
        list << textbank::qs(textbank::text(*runDocuments()[i].heading)) << QString();
        for (const std::string& file : run_->documents[i]) list << textbank::qs(file);
        list << QString();
    }
    list << textbank::qs(textbank::text(texts::rstr_NotDataByClient) + ":");
    for (const std::string& line : run_->noData) list << textbank::qs(line);
    list << QString() << QStringLiteral("Ошибки при сохранении:") << QString();
    for (const std::string& line : run_->errors) list << textbank::qs(line);
    if (!run_->lastPass) return;
    framework::ShowFileList1(&list, textbank::text(texts::rstr_CreateInvoices));
    // Errors are already part of the summary; when there are some, they are shown again in a list
    // of their own.
    if (!run_->errors.empty()) {
        QStringList errors;
        for (const std::string& line : run_->errors) errors << textbank::qs(line);
        framework::ShowErrorList(&errors, "Ошибки при создании счет-фактур");
    }
}

}  // namespace vatinvoice
