#pragma once

#include "textbank/QtText.h"

namespace dialogkit {

using textbank::qs;

}  // namespace dialogkit
