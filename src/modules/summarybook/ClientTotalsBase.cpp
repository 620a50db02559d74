/*
 * Holds what the two client-totals reports share: the options, the service lookup and the leading
 * fields of the card-remainder rows. InitDataModule must run before options are applied or
 * captions asked for, since it resets the former and creates the object behind the latter.
 */
#include "ClientTotalsBase.h"

#include "reportengine/TEXLBaseAmountRep.h"

#include "core/FormatSettings.h"

namespace summarybook {

TEXLClientTotalsBaseDM::TEXLClientTotalsBaseDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)) {
    dsPlusSelect_.setName("DSPlusSelect");
    dsPlusSelect_.setFormatSettings(core::FormatSettings::ruRU());
}

TEXLClientTotalsBaseDM::~TEXLClientTotalsBaseDM() = default;

void TEXLClientTotalsBaseDM::InitDataModule() {
    serviceInfo_ = std::make_unique<reportengine::TClientItogDM>(this);
    serviceInfo_->SetSession(Session());
    serviceInfo_->SetShema(QString::fromStdString(Schema()));
    TEXLBaseComReportDM::InitDataModule();
    RegisterDataSet("DSPlusSelect", &dsPlusSelect_);
    // Options set earlier are lost here, plusSelectRemainder included, so the setters and
    // ApplyOptions come after this.
    options_ = {};
}

void TEXLClientTotalsBaseDM::ApplyOptions(const std::vector<std::string>& lines) {
    options_.apply(lines, GetTitle());
}

void TEXLClientTotalsBaseDM::addPlusSelectHead(bool withOkpo) {
    addFields(dsPlusSelect_, {number("ID_Usl"), text("Usl_Name", 50), id(), text("Name", 100),
                              number("ID_GROUP"), text("GROUP_NAME", 100)});
    // OKPO sits between the group and the figures and moves each later field by one place; rows
    // appended by position must match.
    if (withOkpo) addFields(dsPlusSelect_, {text("OKPO", 20)});
    addFields(dsPlusSelect_,
              {number("Saldo1"), number("Saldo2"), number("Incom"), number("Obsl"), number("Spis"),
               number("OP"), number("COMP"), text("DOGOVOR", 40), number("Saldo12"),
               number("AddOnCard"), number("DelFromCard"), number("Saldo22")});
}

}  // namespace summarybook
