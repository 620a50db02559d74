/*
 * Builds the query that lists a volume scale's intervals, composes the scale's caption text, has
 * the database look for gaps between intervals, and links picked services to the scale. The
 * functions keep no state between calls: each works on the form, datasets and ids it is handed. In
 * both the interval query and the gap check a missing service counts as -1, so the two address the
 * same set of intervals.
 */
#include "ScaleActions.h"

#include "RebateplansTexts.h"
#include "TariffWords.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TBaseForm.h"

#include "textbank/ComLanguages.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

namespace rebateplans {

// The query is returned with its handlers attached but without being opened here; the caller
// supplies P_ID_DTARIF_PARAM and P_SERVICE_ID.
framework::QueryDataSet* scaleValuesQuery(framework::TBaseForm& form, const data::DataSet& param,
                                          const ScaleFormats& formats) {
    // Copied out of `formats` because the handlers below run after this function has returned,
    // when the caller's struct may be gone.
    const int digits = formats.digits;
    const std::string amount = formats.amount, cost = formats.cost;
    framework::QueryDataSet* values =
        form.CreateQuery("oqREBATEPLANS_PARAM_VAL",
                         "SELECT * FROM &shema.V_REBATEPLANS_PARAM_VAL DPL\n"
                         "WHERE\n"
                         "DPL.ID_DTARIF_PARAM     = :P_ID_DTARIF_PARAM\n"
                         "AND COALESCE(DPL.SERVICE_ID, -1)  = COALESCE(:P_SERVICE_ID, -1)\n"
                         "&ORDER &FIELD");
    framework::setOrder(*values, "MIN_VAL, MAX_VAL");
    values->addFieldDef(
        {"MAX_VAL_STR", data::FieldType::String, 50, false, data::FieldKind::Calculated});
    values->events().onCalcFields = [digits](data::DataSet& ds) {
        ds.fieldByName("MAX_VAL_STR")
            .setValue(maxValText(ds.fieldByName("MAX_VAL").value(), digits));
    };
    // `param` is captured by reference, so it must outlive this query. Its current row is read at
    // each opening, so moving to another scale changes the CLIENT_VAL format only once the query
    // is opened again.
    values->events().afterOpen = [&param, amount, cost](data::DataSet& ds) {
        ds.fieldByName("MIN_VAL").setDisplayFormat(amount);
        if (!param.active() || param.isEmpty()) return;
        const core::Variant bySum = param.fieldByName("ESTIMATE_SUMPRICE").value();
        // 1 selects the cost format and 0 the amount format; with null or another number
        // CLIENT_VAL keeps the format it had.
        if (!bySum.isNull() && (bySum.toInt64() == 0 || bySum.toInt64() == 1))
            ds.fieldByName("CLIENT_VAL").setDisplayFormat(bySum.toInt64() == 1 ? cost : amount);
    };
    return values;
}

std::string scaleText(const data::DataSet& param) {
    TranslateTarifWords();
    auto f = [&](const char* name) { return param.fieldByName(name).asString(); };
    // Only 1 gives the by-cost wording; every other number reads as by count.
    const int bySum = param.fieldByName("ESTIMATE_SUMPRICE").asInteger();
    return f("NAME") + "\n" + f("DESCRIPTION") + "\n" + textbank::text(texts::rstrPeriodLength) +
           " " +
           periodLengthText(f("PERIOD_MEASUREMENT"), param.fieldByName("PERIOD_LENGTH").value()) +
           "\n" + textbank::text(texts::rstrPeriodFinish) + " " +
           periodFinishCaption(f("PERIOD_FINISH")) + "\n" +
           textbank::text(bySum == 1 ? texts::rrstrByCost : texts::rrstrByCount) + " :";
}

void showIntervalCheck(framework::TBaseForm& form, const core::Variant& param,
                       const core::Variant& service) {
    db::StoredProc check(form.GetSession(), nullptr, "spValidate");
    check.setProcName("XXX.REBATEPLANS_PACK.VALIDATE_REBATEPLANS_PARAM_VAL");
    db::setShemaComponent(check, form.GetShema());
    check.prepare();
    check.param("P_ID_DTARIF_PARAM").value = param;
    check.param("P_SERVICE_ID").value =
        service.isNull() ? core::Variant(std::int64_t(-1)) : service;
    check.execute();
    // `gaps` refers to the procedure's own cursor, so `check` has to stay alive until the window
    // below has been shown.
    const db::RowSet& gaps = check.cursor("DATASET");
    if (gaps.size() == 0) {
        form.ShowMsg(textbank::text(texts::rstr_IntervalCorrect) + ".",
                     textbank::text(texts::rstr_CheckingInterval),
                     framework::MessageKind::Information);
        return;
    }
    form.ShowDataSet(gaps, textbank::text(texts::rstr_IdleInterval),
                     {{"MIN_VAL", textbank::text(texts::rstrColFrom)},
                      {"MAX_VAL", textbank::text(texts::rstrColTo)}});
}

void linkServices(framework::TBaseForm& form, db::Package& pack, const core::Variant& param,
                  framework::QueryDataSet& services) {
    core::TDBItemList chosen;
    // A picker call that fails or yields an empty list ends here, before the database is touched.
    if (!framework::callPickerlib<framework::TPlGetList>("GetServiceList1", form.GetSession(),
                                                         form.GetShema().c_str(), &chosen) ||
        chosen.Count() == 0)
        return;
    for (const auto& item : chosen.items()) {
        const core::Variant service = std::int64_t(item->GetID());
        // A service linked already is passed over silently.
        if (!services.lookup("ID_SERVICE", {service}, "ID_SERVICE").isNull()) continue;
        // Each service is a step of its own: a refused one is undone alone and shown.
        std::string refusal;
        {
            // The inner block ends the transaction before the refusal is shown, so none stays open
            // while the user reads the message. Exceptions other than DatabaseError leave the
            // loop, with earlier services already committed.
            db::Transaction step(*form.GetSession());
            try {
                pack.execProc("INS_REBATEPLANS_SERVICE", {param, service});
                step.commit();
            } catch (const db::DatabaseError& e) {
                refusal = e.what();
            }
        }
        if (!refusal.empty())
            form.ShowMsgKind(
                textbank::format(texts::rstrServiceNotAdded, {item->GetCaption(), refusal}),
                framework::MessageKind::Error);
        // Rereading lets the lookup above see the row just added: if service 7 were picked twice,
        // the second pass would find it and skip the insert.
        services.refresh();
    }
}

}  // namespace rebateplans
