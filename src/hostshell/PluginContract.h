/* The plug-in contract: the C entries of a launcher plug-in, a library "<name>.plg" in the
 * folder "Plugins" beside the launcher. The launcher loads every plug-in of the folder after it
 * has built a user's menus, calls plgStart, and calls plgStop before it builds them again (a
 * menu refresh, a change of connection) and when it ends; plgConfig runs when the user chooses
 * the plug-in's menu entry. plgPause and plgResume may be exported but are never called. A
 * library that does not export both plgStart and plgStop is no plug-in and none of its code
 * runs. This header compiles as C. */
#ifndef TESS_HOSTSHELL_PLUGINCONTRACT_H
#define TESS_HOSTSHELL_PLUGINCONTRACT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a plug-in tells the launcher in plgStart; the plug-in sets every field. Caption is
 * zero-terminated UTF-8 owned by the plug-in; the launcher copies it when plgStart returns. */
typedef struct TPlgInfo {
    uint8_t HasMenu;    /* nonzero: the plug-in wants an entry in the plug-ins menu */
    uint8_t SysdbaOnly; /* nonzero: the entry is shown to administrators only */
    uint16_t Reserved;
    const char* Caption;
} TPlgInfo;

/* Session is the launcher's shared database session (a db::Session); the plug-in may use it
 * while it runs and never frees it. Scheme is the active schema's name. */
typedef void (*TPlgStart)(TPlgInfo* info, const char* scheme, void* session);
typedef void (*TPlgStop)(void);
typedef void (*TPlgConfig)(void);

#define TESS_PLG_START "plgStart"
#define TESS_PLG_STOP "plgStop"
#define TESS_PLG_CONFIG "plgConfig"
#define TESS_PLG_PAUSE "plgPause"
#define TESS_PLG_RESUME "plgResume"

#ifdef __cplusplus
}
#endif

#endif
