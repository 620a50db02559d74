/*
 * Fills a window's text source by number from a fixed table that pairs ids with catalogue texts.
 * Two colour entries are written first, then each table row is turned into a string and stored
 * under its id. The strings are made at the time of the call, so a later change of language does
 * not reach a source already filled.
 */
#include "widgets/CatalogueSources.h"
#include "textbank/QtText.h"

#include "widgets/TQMVSources.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QString>

namespace widgets {
namespace {

// The named texts behind the ids of the default text table; 98 and 99 are colours.
struct DefaultText {
    int id;
    // A pointer to the catalogue entry, not its wording, so the table itself holds nothing that
    // depends on the language.
    const textbank::NamedText* text;
};
// Ids run from 101 to 145 with 120 left out. Other code asks for texts by these numbers
// (OpenFolder uses 101 to 106), so an id cannot be changed here alone, and texts formatted with
// arguments must keep their "%s" places.
const DefaultText kDefaultTexts[] = {
    {101, &textbank::rstr_fmtmsg_ErrorText},
    {102, &textbank::rstrFldrNotExsts},
    {103, &textbank::rstr_fmtcnf_CreteFldr},
    {104, &textbank::rstr_fmtmsg_FldrNotExsts},
    {105, &textbank::rstr_fmtmsg_FldrNotCrtd},
    {106, &textbank::rstr_msg_CheckNameIsCorrect},
    {107, &textbank::rstr_fmtmsg_EnableValueRange},
    {108, &textbank::rstrAutoPrint},
    {109, &textbank::rstrInCopies},
    {110, &textbank::rstrPrinter},
    {111, &textbank::rstrUseCurrentRecord},
    {112, &textbank::rstrFormUnderNewName},
    {113, &textbank::rstrSaveUnderNewName},
    {114, &textbank::rstrFldrSaveReport},
    {115, &textbank::rstrFldrSendReport},
    {116, &textbank::rstr_cnf_FldrSendToChange},
    {117, &textbank::rstr_act_FldrSendChange},
    {118, &textbank::rstrAtFixedAddr},
    {119, &textbank::rstrAddresseeSubFldr},
    {121, &textbank::rstrIncorrectSymbols},
    {122, &textbank::rstrIncorrectSymbolsInTitle},
    {123, &textbank::rstr_to_Open},
    {124, &textbank::rstr_to_Create},
    {125, &textbank::rstr_to_Minimize},
    {126, &textbank::rstr_to_Maximaze},
    {127, &textbank::rstr_to_View},
    {128, &textbank::rstr_act_SavingInFile},
    {129, &textbank::rstrSendingEMail},
    {130, &textbank::rstr_to_FldrOpenCrtd},
    {131, &textbank::rstr_to_Clear},
    {132, &textbank::rstr_to_Choice},
    {133, &textbank::rstr_act_SelectOfFldr},
    {134, &textbank::rstr_to_SelectFldr},
    {135, &textbank::rstr_to_DeSelectFldr},
    {136, &textbank::rstrSearch},
    {137, &textbank::rstr_fmtmsg_ImpossibleDatasForFinding},
    {138, &textbank::rstr_msg_SearchFieldIsNotSelected},
    {139, &textbank::rstrDay},
    {140, &textbank::rstrMonth},
    {141, &textbank::rstrYar},
    {142, &textbank::rstr_subdir_sending_report},
    {143, &textbank::rstr_addresse_subdir},
    {144, &textbank::rstr_subdir_save_report},
    {145, &textbank::rstrQuarter},
};
// The number of pure blue as the colour entries store it (blue in the high byte).
const QString kBlue = QStringLiteral("16711680");


}  // namespace

void FillSourcesFromCatalogue(TQMVSources& sources) {
    // Colours travel as decimal text like the other entries: 16711680 is 255 * 65536.
    sources.SetSource(98, kBlue);
    sources.SetSource(99, kBlue);
    for (const auto& entry : kDefaultTexts) sources.SetSource(entry.id, textbank::qs(*entry.text));
}

}  // namespace widgets
