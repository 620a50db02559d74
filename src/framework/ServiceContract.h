/* The service contract: the C entry points by which a service module tells the launcher what it
 * offers and creates its windows. This header compiles as C; module code uses the C++ layer in
 * ModuleContext.h (TESS_SERVICE_MODULE) and the launcher the one in ServiceModule.h.
 *
 * Every text is zero-terminated UTF-8 owned by the module and valid while the module is loaded;
 * a reader copies what it keeps. A service is identified by its GUID text
 * ("8F6B2C1E-...", or braced in a few modules); texts are matched without regard to the case of
 * ASCII letters, and a braced text never matches an unbraced one.
 *
 * No C++ exception crosses these entries: a failure of InitServiceForm comes back as a null
 * result with the error record filled. */
#ifndef TESS_FRAMEWORK_SERVICECONTRACT_H
#define TESS_FRAMEWORK_SERVICECONTRACT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESS_CONTRACT_EXPORT __attribute__((visibility("default")))

/* A service's name, description and icon. Icon points to PNG bytes of the module (IconSize of
 * them), so the launcher can show the icon without opening the service; null when none. */
typedef struct TDLLAttribute {
    const char* Name;
    const char* Description;
    const unsigned char* Icon;
    uint32_t IconSize;
    const char* IconName;
} TDLLAttribute;

typedef struct TDLLAttribute2 {
    const char* Name;
    const char* Description;
    const unsigned char* Icon;
    uint32_t IconSize;
    const char* IconName;
    uint8_t TranslateName;
    uint8_t TranslateDescription;
} TDLLAttribute2;

/* One right of a service; IDs count from 1 in table order. A table ends with the entry
 * {-1, NULL, NULL}: readers stop at the first ID of 0 or less. At most 254 rights. */
typedef struct TAccessRec {
    int32_t ID;
    const char* GUID;
    const char* Caption;
} TAccessRec;

typedef struct TAccessRec2 {
    int32_t ID;
    const char* GUID;
    const char* Caption;
    int32_t IsLang;
} TAccessRec2;

/* One report of a service; a table ends with an entry whose RGuid is NULL. */
typedef struct TReportRec {
    const char* RGuid;
    const char* RName;
    const char* RDesc;
} TReportRec;

/* Commands of the launcher callback. Modules send only TESS_CMD_WINDOW_GONE. */
enum {
    TESS_CMD_REFRESH = 0,
    TESS_CMD_WINDOW_GONE = 1,
    TESS_CMD_CLOSE_OTHERS = 2
};

/* The launcher's callback, given to InitServiceForm and kept by the window; the launcher keeps
 * it alive while the window lives. ExecServiceCmd answers 0 when all went well. */
typedef struct TICallback {
    void* Context;
    int32_t (*ExecServiceCmd)(void* context, const char* guid, const char* srvGuid, uint8_t cmd);
} TICallback;

/* The failure of a window's creation, filled by the module. Category is core::ErrorCategory's
 * number; Message the user's message, cut at a character boundary. */
typedef struct TServiceError {
    int32_t Category;
    char Message[4096];
} TServiceError;

/* A service window: in C++ the framework::ITessaron of the window. */
typedef struct TServiceForm TServiceForm;

typedef const char* const* (*TGetServiceList)(void);
typedef void (*TGetServiceAttribute)(TDLLAttribute* attr, const char* guid);
typedef void (*TGetServiceAttribute2)(TDLLAttribute2* attr, const char* guid);
typedef const TAccessRec* (*TGetAccessList)(const char* guid);
typedef const TAccessRec2* (*TGetAccessList2)(const char* guid);
typedef const TReportRec* (*TGetReportList)(const char* guid);
typedef TServiceForm* (*TInitServiceForm)(const char* guid, const char* accessMode,
                                          const TICallback* callback, TServiceError* error);

#define TESS_ENTRY_GETSERVICELIST "GetServiceList"
#define TESS_ENTRY_GETSERVICEATTRIBUTE "GetServiceAttribute"
#define TESS_ENTRY_GETSERVICEATTRIBUTE2 "GetServiceAttribute2"
#define TESS_ENTRY_GETACCESSLIST "GetAccessList"
#define TESS_ENTRY_GETACCESSLIST2 "GetAccessList2"
#define TESS_ENTRY_GETREPORTLIST "GetReportList"
#define TESS_ENTRY_INITSERVICEFORM "InitServiceForm"

#ifdef __cplusplus
}
#endif

#endif
