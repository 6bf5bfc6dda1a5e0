#pragma once
// The COM layer: our own small declarations of the COM services that the automation object and
// its callers use. Namespace platform::com.
#include "com/activation.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/interfaces.h"
#include "com/registrar.h"
#include "com/server.h"
#include "com/typelib.h"
#include "com/variant.h"
