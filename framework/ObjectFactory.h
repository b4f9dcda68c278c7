// The factory keyed by class id, object deletion and instance copy.
#pragma once
#include "NVObjBase.h"
#include "ThreadData.h"
#include "ecomessages.h"
#include "exttypes.h"
#include "objinst.h"

// Class ids of the component's classes.
const qlong kClassWorkbook = 1002;
const qlong kClassWorksheet = 1003;
const qlong kClassCell = 1004;
const qlong kClassFont = 1005;
const qlong kClassFormat = 1006;

bool isComponentClass(qlong classId);
// A new object of the class, or null for an id outside 1002 to 1006.
NVObjBase* createObject(qlong classId, objinst* instance, ZuvanTools::tThreadData* td);
// Deletes the object for a known class id; otherwise does nothing.
void removeObject(qlong classId, NVObjBase* object);
// Copies the source instance's object into the destination's (see copyNVObj).
void copyObject(qlong classId, objCopyInfo* info, ZuvanTools::tThreadData* td);
