// Everything a component includes from the external-component library.
#pragma once
#include "chrconv.h"
#include "datestamptype.h"
#include "ecodescriptors.h"
#include "ecomessages.h"
#include "ecooperations.h"
#include "extcompinfo.h"
#include "extfldval.h"
#include "extqlist.h"
#include "exttypes.h"
#include "objinst.h"
#include "strxxx.h"
