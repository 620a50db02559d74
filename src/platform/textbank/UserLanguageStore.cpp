/*
 * Defines the language store's virtual destructor outside the header.
 */
#include "textbank/UserLanguageStore.h"

namespace textbank {

UserLanguageStore::~UserLanguageStore() = default;

}  // namespace textbank
