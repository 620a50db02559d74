#pragma once

#include "hostshell/Translation.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include <QString>

#include <cstddef>
#include <filesystem>
#include <string>

namespace core {
class MessageService;
}
namespace db {
class Session;
}
namespace textbank {
class LauncherTexts;
}

namespace hostshell {

// What the administration windows work with: the launcher's shared session and schema, the
// message service, the launcher's table of texts (translated after the first login) and the
// translations of module and database texts.
struct AdminContext {
    db::Session& session;
    std::string schema;
    core::MessageService& prompts;
    const textbank::LauncherTexts& texts;
    Translation translation;
    std::filesystem::path moduleFolder;  // also where plug-ins and versions are looked for
};

using textbank::qs;

// An entry of the launcher's table of texts in the user's language: its translation, or its
// built-in English form when the user's language is not Russian and the database has none.
std::string tableText(const textbank::LauncherTexts& texts, std::size_t index);

// Positions of the launcher's table of texts (textbank/LauncherTexts.inc) that the
// administration windows show.
namespace table {
enum : std::size_t {
    LibraryNotLoaded = 0,
    IncorrectService = 2,
    AllLibraries = 4,
    ConfigurationServices = 5,
    ChooseMenuService = 14,
    SyncRights = 15,
    AccessRights = 16,
    NoServiceChosen = 17,
    NoNewServices = 18,
    LoadingServiceList = 19,
    ServiceRegistration = 20,
    DeleteServiceQ = 21,
    MenuSetup = 22,
    MenuConfiguration = 23,
    ServiceList = 24,
    CreateAs = 26,
    CreateAsQ = 27,
    AddAccess = 28,
    EditAccess = 29,
    RenameMenu = 30,
    DeleteMenu = 31,
    DeleteMenuQ = 32,
    AddMenu = 33,
    AddMenuItem = 34,
    DeleteMenuItem = 35,
    DeleteMenuItemQ = 36,
    DeleteFromAllMenus = 37,
    DeleteFromAllMenusQ = 38,
    Button = 39,
    UsersAssigned = 40,
    ConfigurationChanged = 45,
};
}  // namespace table

}  // namespace hostshell
