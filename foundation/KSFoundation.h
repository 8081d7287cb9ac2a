// The KS object family: reference-counted objects, the autorelease pool and
// the value classes.
#pragma once

#include "foundation/KSTrace.h"
#include "foundation/KSObject.h"
#include "foundation/KSGarbager.h"
#include "foundation/KSString.h"
#include "foundation/KSNumber.h"
#include "foundation/KSArray.h"
#include "foundation/KSDictionary.h"
#include "foundation/KSRectF.h"
