/*
 * Checks that the texts shown to users exist in Russian and in English. The first test walks the
 * static catalogue and needs no report. The second builds every report of its table through
 * factories of one common signature, lets it fill its dictionary and scans the entries whose names
 * start with "res". The report language is state outside the reports, so it has to be set before a
 * report fills its captions, and a guard object puts it back to Russian when the test ends.
 */
#include "OutletTestSupport.h"

#include "ActRevise.h"
#include "AgentReports.h"
#include "CardTurnover.h"
#include "ClientKinds.h"
#include "ClientTurnover.h"
#include "DailySales.h"
#include "ListingReports.h"
#include "OperationReports.h"
#include "OutletCatalogue.h"
#include "OutletListReports.h"
#include "POSReports.h"
#include "SchemeTurnover.h"
#include "ShiftTurnover.h"

#include "textbank/ComLanguages.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/TextCatalogue.h"

#include "reportengine/TEXLReportDictionary.h"

#include <functional>

namespace {

using namespace outlettest;

// The report language for the texts the reports caption their cells with.
void reportLanguage(int language) {
    // The languages module may not exist, in which case GetComLanguages gives null and the startup
    // language is set instead. Both branches have to stay for the switch to work either way.
    if (textbank::TLanguagesDM* languages = textbank::GetComLanguages())
        languages->SET_USER_REP_LANG(language, 0);
    else
        textbank::SetStartupLanguage(language);
}

// Scope guard: its destructor also runs when the test leaves early or by an exception. It sets
// Russian outright and doesn't remember which language was set before.
struct LanguageReset {
    ~LanguageReset() { reportLanguage(textbank::kLangRussian); }
};

// Every row of the catalogue has its name and its description in both languages.
TEST(OutletCatalogue, EveryRowHasItsCaptionsInBothLanguages) {
    for (std::size_t row = 0; row < outletbook::kCatalogue.size(); ++row) {
        const outletbook::CatalogueRow& r = outletbook::kCatalogue[row];
        // EXPECT_ rather than ASSERT_ keeps the loop going, so one run lists every empty caption.
        // The messages count rows from 1, while the index starts at 0.
        EXPECT_STRNE(r.name.russian.c_str(), "") << "row " << row + 1;
        EXPECT_STRNE(r.name.english.c_str(), "") << "row " << row + 1;
        EXPECT_STRNE(r.description.russian.c_str(), "") << "row " << row + 1;
        EXPECT_STRNE(r.description.english.c_str(), "") << "row " << row + 1;
        // Only the names have to differ between the languages; equal descriptions pass.
        EXPECT_NE(r.name.russian, r.name.english) << "row " << row + 1 << " is not translated";
    }
}

// Adds nothing to OutletTest, whose session_ the reports are created with; it gives the test a
// suite name of its own.
class OutletCaptions : public OutletTest {};

using Maker = std::function<outletbook::TEXLBasePOSOCRepDM*(db::Session*)>;

template <typename T>
Maker maker() {
    // Nothing is created until the maker is called. The result converts to the base report
    // pointer, so T must derive from TEXLBasePOSOCRepDM, and the caller becomes its owner.
    return [](db::Session* s) {
        return framework::TQMVBaseDM::Create<T>(nullptr, s, schematest::kSchema, nullptr,
                                                std::string());
    };
}

// A report made by one class of a table of shapes, by the class's name.
template <typename T>
Maker shapeMaker(const char* cls) {
    // Captures the pointer, not the characters, so the name must outlive the maker. The string
    // literals passed in the table below do.
    return [cls](db::Session* s) {
        return framework::TQMVBaseDM::Create<T>(nullptr, s, schematest::kSchema, nullptr,
                                                std::string(), cls);
    };
}

Maker clientMaker(const char* cls) {
    return shapeMaker<outletbook::TEXLClientTurnover>(cls);
}

// Each report's caption variables ("res...") of its groups and the defaults are all filled, in
// Russian and in English: an empty caption leaves an empty heading in the workbook.
TEST_F(OutletCaptions, EveryCaptionOfEveryReportIsFilledInBothLanguages) {
    const std::pair<const char*, Maker> reports[] = {
        {"TEXLServiceDM", maker<outletbook::TEXLServiceDM>()},
        {"TEXLPrice", maker<outletbook::TEXLPrice>()},
        {"TEXLClnt", clientMaker("TEXLClnt")},
        {"TEXLCLNTFE", clientMaker("TEXLCLNTFE")},
        {"TEXLClntTRN", clientMaker("TEXLClntTRN")},
        {"TEXLCLNTTrnFE", clientMaker("TEXLCLNTTrnFE")},
        {"TEXLClnt2", clientMaker("TEXLClnt2")},
        {"TEXLClnt2FE", clientMaker("TEXLClnt2FE")},
        {"TEXLClnt2TRN", clientMaker("TEXLClnt2TRN")},
        {"TEXLClnt2TRNFE", clientMaker("TEXLClnt2TRNFE")},
        {"TdmEXLPOSLockedEmitents",
         [](db::Session* s) {
             // Creation of this class ends with a bool argument, which maker() doesn't pass, so it
             // needs its own lambda.
             return framework::TQMVBaseDM::Create<outletbook::TdmEXLPOSLockedEmitents>(
                 nullptr, s, schematest::kSchema, nullptr, std::string(), false);
         }},
        {"TdmEXLPOSTariffHistory", maker<outletbook::TdmEXLPOSTariffHistory>()},
        {"TEXLGroupPosGroupClientDM", maker<outletbook::TEXLGroupPosGroupClientDM>()},
        {"TEXLCln2Rep", maker<outletbook::TEXLCln2Rep>()},
        {"TEXLServiceEmitentPOSRep", maker<outletbook::TEXLServiceEmitentPOSRep>()},
        {"TEXLPOSEmtBalance", maker<outletbook::TEXLPOSEmtBalance>()},
        {"TEXLServiceGood", maker<outletbook::TEXLServiceGood>()},
        {"TdmQuantitySalesAtPos", maker<outletbook::TdmQuantitySalesAtPos>()},
        {"TEXLCardTurnover", maker<outletbook::TEXLCardTurnover>()},
        {"TdmPOSActRevise", maker<outletbook::TdmPOSActRevise>()},
        {"TAgentEXL_Rep_2", maker<outletbook::TAgentEXL_Rep_2>()},
        {"TdmAgent4", maker<outletbook::TdmAgent4>()},
        {"TdmAgent5", maker<outletbook::TdmAgent5>()},
        {"TdmAgent6", maker<outletbook::TdmAgent6>()},
        {"TfrmAgent_EXL_ACT_Service", maker<outletbook::TfrmAgent_EXL_ACT_Service>()},
        {"TEXLServTerm", shapeMaker<outletbook::TEXLShiftTurnover>("TEXLServTerm")},
        {"TEXLPriceTerm", shapeMaker<outletbook::TEXLShiftTurnover>("TEXLPriceTerm")},
        {"TEXLTariffOfTerminal", shapeMaker<outletbook::TEXLListingDM>("TEXLTariffOfTerminal")},
        {"TEXLPosService", shapeMaker<outletbook::TEXLListingDM>("TEXLPosService")},
        {"TEXLPOSPostponedAdd", shapeMaker<outletbook::TEXLListingDM>("TEXLPOSPostponedAdd")},
        {"TEXLCreditPOS", shapeMaker<outletbook::TEXLListingDM>("TEXLCreditPOS")},
        {"TEXLPOSClntSrvWorkline", shapeMaker<outletbook::TEXLListingDM>("TEXLPOSClntSrvWorkline")},
        {"TEXLOperCardReport", shapeMaker<outletbook::TEXLListingDM>("TEXLOperCardReport")},
        {"TEXLServTermPrice", shapeMaker<outletbook::TEXLShiftTurnover>("TEXLServTermPrice")},
        {"TEXLPriceTermPrice", shapeMaker<outletbook::TEXLShiftTurnover>("TEXLPriceTermPrice")},
        {"TEXLPosServiceTrn", maker<outletbook::TEXLPosServiceTrn>()},
        {"TEXLPOSEmitService", maker<outletbook::TEXLPOSEmitService>()},
        {"TEXLCrediting", maker<outletbook::TEXLCrediting>()},
        {"TEXLPOSClntTrn", maker<outletbook::TEXLPOSClntTrn>()},
        {"TEXLClnt3", maker<outletbook::TEXLClnt3>()},
        {"TEXLClntKind", maker<outletbook::TEXLClntKind>()},
        {"TdmPOSServiceTurnoverInSchemesCut",
         maker<outletbook::TdmPOSServiceTurnoverInSchemesCut>()},
        {"TEXLPOSTrnCardDM", maker<outletbook::TEXLPOSTrnCardDM>()},
    };
    // Declared outside the loops, so Russian comes back only after the last report is destroyed.
    LanguageReset reset;
    for (int language : {textbank::kLangRussian, textbank::kLangEnglish}) {
        reportLanguage(language);
        for (const auto& [name, make] : reports) {
            // A fresh report for each language, destroyed at the end of the pass, so no caption of
            // the Russian pass can satisfy the English one.
            std::unique_ptr<outletbook::TEXLBasePOSOCRepDM> dm(make(&session_));
            dm->InitResFields();
            reportengine::TEXLReportDictionary& dict = dm->EXLRptMain().Dictionary();
            int captions = 0;
            for (int i = 0; i < dict.Count(); ++i) {
                const reportengine::TEXLReportField& f = dict.GetItem(i);
                // rfind from position 0 can match only at the start: "resTotal" gives 0 and is
                // kept, while "Address" has "res" inside, gives npos and is skipped.
                if (f.FieldName.rfind("res", 0) != 0) continue;
                ++captions;
                EXPECT_FALSE(f.ValueAsString.empty())
                    << name << " " << f.FieldName << " in language " << language;
            }
            // Without this floor a report with no "res" entries would pass, because the loop above
            // would have checked nothing. At least 51 are required.
            EXPECT_GT(captions, 50) << name << ": its caption groups are set";
        }
    }
}

}  // namespace
