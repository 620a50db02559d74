// The menu configuration window's access groups and registered services.
#include "hostshell/AdminContext.h"
#include "hostshell/ConsoleText.h"
#include "hostshell/DatasetListing.h"
#include "hostshell/TMenuConfig.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <QTabWidget>
#include <QTreeWidget>

namespace hostshell {

// --- access groups ---------------------------------------------------------------------------

void TMenuConfig::InsAccess() {
    // A prompt that gives no value ends here. The name is asked before operation() starts, so its
    // transaction is not held open while the user types.
    const auto name = askName(tableText(context_.texts, table::AddAccess), "", 100);
    if (!name) return;
    operation(
        "TMenuConfig.acInsAccess",
        [&] {
            // INS_ACCESS hands back the id of the new group in PID, and the reloaded list is
            // positioned on it. BuildTree has to come after OpenAccess because the tree shows the
            // menus of whichever group is then current.
            const auto id = menupack()
                                .execProc("INS_ACCESS", {std::int64_t(0), *name})
                                .byName("PID")
                                .value.toInt64();
            OpenAccess(id);
            BuildTree();
        },
        false);
}

// The lambda works with the copied id rather than with row, since OpenAccess reloads the list the
// row came from. When the prompt gives no name the update is left out, but the list is still read
// again and put back on the same group.
void TMenuConfig::UpdAccess() {
    const AccessRow* row = currentAccess();
    if (!row) return;
    const std::int64_t id = row->id;
    const auto name = askName(tableText(context_.texts, table::EditAccess), row->name, 100);
    operation(
        "TMenuConfig.acUpdAccess",
        [&] {
            if (name) menupack().execProc("UPD_ACCESS", {id, *name});
            OpenAccess(id);
        },
        false);
}

// Asks first, then deletes by the id copied beforehand. The reload names no position because the
// deleted group cannot be selected again, and BuildTree follows so that the tree stops showing its
// menus.
void TMenuConfig::DelAccess() {
    const AccessRow* row = currentAccess();
    if (!row) return;
    const std::int64_t id = row->id;
    if (!context_.prompts.askYesNo(textbank::format(textbank::rstr_fmtcnf_DelRecord, {row->name}),
                                   textbank::text(textbank::rstrConfirmation)))
        return;
    // A refusal shows the database's own reason (users still assigned, or any other).
    operation(
        "TMenuConfig.acDelAccess",
        [&] {
            menupack().execProc("DEL_ACCESS_RECURCIVE", {id});
            OpenAccess();
            BuildTree();
        },
        false);
}

void TMenuConfig::CreateLike() {
    const AccessRow* row = currentAccess();
    if (!row) return;
    const std::int64_t id = row->id;
    const std::string caption =
        textbank::text(textbank::rstrAccess) + " (" +
        formatText(tableText(context_.texts, table::CreateAsQ), {row->name}) + ")";
    const auto name = askName(caption, "", 100);
    if (!name) return;
    // Kept apart from a cancelled prompt: here a name was confirmed but is empty, so the user is
    // told which field lacks a value. The operation has not started yet, so there is nothing to
    // undo.
    if (name->empty()) {
        context_.prompts.showMessage({textbank::format(textbank::rstr_fmtmsg_EmptyDataInField,
                                                       {textbank::text(textbank::rstrTitle)}),
                                      caption, core::MessageIcon::Information});
        return;
    }
    operation(
        "TMenuConfig.acCreateLike",
        [&] {
            // DUBLICATE_ACCESS takes the source group's id and the new name and returns the copy's
            // id in PID. The window then moves to the copy, not back to the source.
            const auto copy =
                menupack().execProc("DUBLICATE_ACCESS", {id, *name}).byName("PID").value.toInt64();
            OpenAccess(copy);
            BuildTree();
        },
        false);
}

// --- registered services ---------------------------------------------------------------------

void TMenuConfig::AddSrv() {
    const std::int64_t keep = currentService() ? currentService()->itemId : -1;
    if (RegisterNewServices(
            context_, [this](const std::string& guid) { return GUIDExists(guid); }, runLoader)) {
        // Set by hand because the registration took place outside operation(). The refresh passes
        // false, so even if the reload fails the flag still tells the caller to rebuild the menus.
        changed_ = true;
        operation(
            "TMenuConfig.acRefreshSrv", [&] { OpenServices(keep); }, false);
    }
}

void TMenuConfig::DelSrv() {
    const ServiceRow* row = currentService();
    if (!row) return;
    const std::int64_t itemId = row->itemId;
    const std::string name = row->trName;
    const std::string first = formatText(tableText(context_.texts, table::DeleteServiceQ), {name});
    if (!context_.prompts.askYesNo(first, textbank::text(textbank::rstrConfirmation))) return;
    operation("TMenuConfig.acDelSrv", [&] {
        // PITEMID tells whether menus still hold the service: null, 0 or a negative value counts
        // as unused and leads straight to DEL_SRVITEM. A value such as 57 brings a second
        // question, which repeats the first and adds the removal from all menus.
        const auto uses =
            menupack().execProc("SERVICEEXISTS", {itemId, std::int64_t(0)}).byName("PITEMID").value;
        if (!uses.isNull() && uses.toInt64() > 0) {
            const std::string both =
                "1)  " + first + "\r\n2)  " +
                formatText(tableText(context_.texts, table::DeleteFromAllMenusQ), {name});
            // Refusing leaves by exception, so neither delete runs. A plain return would count as
            // a completed operation and set the changed flag.
            if (!context_.prompts.askYesNo(both, textbank::text(textbank::rstrConfirmation)))
                throw core::UserBreak();
            // The menu entries go before the registration, in the same transaction: if DEL_SRVITEM
            // then fails, the entries come back too.
            menupack().execProc("DEL_SRV_FROM_ALL_MNU", {itemId});
        }
        menupack().execProc("DEL_SRVITEM", {itemId});
        OpenServices();
        BuildTree();
    });
}

void TMenuConfig::DelEntires(bool ask) {
    const ServiceRow* row = currentService();
    if (!row) return;
    const std::int64_t itemId = row->itemId;
    const std::string name = row->trName;
    operation("TMenuConfig.acDelEntires", [&] {
        const auto uses =
            menupack().execProc("SERVICEEXISTS", {itemId, std::int64_t(0)}).byName("PITEMID").value;
        // Without menu entries there is nothing to remove, and the exception keeps the operation
        // from completing, so the changed flag stays as it was.
        if (uses.isNull() || uses.toInt64() <= 0) throw core::UserBreak();
        if (ask && !context_.prompts.askYesNo(
                       formatText(tableText(context_.texts, table::DeleteFromAllMenusQ), {name}),
                       textbank::text(textbank::rstrConfirmation)))
            throw core::UserBreak();
        menupack().execProc("DEL_SRV_FROM_ALL_MNU", {itemId});
        // The service itself stays registered, so only the tree needs rebuilding.
        BuildTree();
    });
}

void TMenuConfig::ToggleButton() {
    const ServiceRow* row = currentService();
    if (!row) return;
    const std::int64_t itemId = row->itemId;
    const bool on = row->createBtn;
    operation("TMenuConfig.ToggleButton", [&] {
        // Sends the opposite of the state read beforehand: a service whose createBtn is true gets
        // 0, one whose createBtn is false gets 1.
        menupack().execProc("UPD_SRVITEMS", {itemId, std::int64_t(on ? 0 : 1)});
        OpenServices(itemId);
    });
}

void TMenuConfig::SetAllButtons(int how) {
    const std::int64_t keep = currentService() ? currentService()->itemId : -1;
    operation("TMenuConfig.acSellAll", [&] {
        for (const ServiceRow& s : services_) {
            // A how of 1 switches every button on, 2 inverts each one, and any other value
            // switches them all off. With how 2, a service whose createBtn is true gives on =
            // false and sends 0.
            const bool on = how == 2 ? !s.createBtn : how == 1;
            menupack().execProc("UPD_SRVITEMS", {s.itemId, std::int64_t(on ? 1 : 0)});
        }
        // The reload waits until the loop over services_ has ended. As all updates share one
        // operation, a failure at one service also undoes those before it.
        OpenServices(keep);
    });
}

void TMenuConfig::ListServices() {
    operation(
        "TMenuConfig.dbgServicesKeyDown",
        [this] {
            // Filled from the rows already held in services_, so the listing shows what was last
            // loaded without asking the database again.
            data::MemTable listing;
            const std::string service = textbank::text(textbank::rstrService),
                              file = textbank::text(textbank::rstrFile);
            listing.addFieldDef({"TR_SRVNAME", data::FieldType::String, 100, false,
                                 data::FieldKind::Data, service});
            listing.addFieldDef(
                {"SRVNAME", data::FieldType::String, 100, false, data::FieldKind::Data, "", false});
            listing.addFieldDef(
                {"DLLNAME", data::FieldType::String, 30, false, data::FieldKind::Data, file});
            listing.addFieldDef({"CREATEBTN", data::FieldType::Integer, 0, false,
                                 data::FieldKind::Data, tableText(context_.texts, table::Button)});
            listing.addFieldDef({"ITEMID", data::FieldType::Integer});
            listing.addFieldDef({"GUID", data::FieldType::String, 40});
            listing.open();
            // Values go in by position and have to follow the order of the field definitions
            // above. CREATEBTN is an integer field, so the flag is stored as 1 or 0.
            for (const ServiceRow& s : services_)
                listing.appendRecord({s.trName, s.srvName, s.dllName,
                                      std::int64_t(s.createBtn ? 1 : 0), s.itemId, s.guid});
            listing.first();
            ListDataSet(listing, tableText(context_.texts, table::ServiceList));
        },
        false);
}

}  // namespace hostshell
