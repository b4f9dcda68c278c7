/*
 * Maps each class id to a constructor and a typed copy function in one table. Creation, deletion
 * and copy all find the id there first. An id not in the table gives null, deletes nothing or
 * copies nothing. A new class needs a row here and a row in objectsTable.
 */
#include "ObjectFactory.h"

#include "CellObj.h"
#include "CopyObject.h"
#include "FileObj.h"
#include "FontObj.h"
#include "FormatObj.h"
#include "WorksheetObj.h"

using ZuvanTools::tThreadData;

namespace {

template <class T>
NVObjBase* construct(objinst* instance, tThreadData* td) {
    return new T(instance, td);
}

template <class T>
void copyInto(qlong classId, objCopyInfo* info, tThreadData* td) {
    ZuvanTools::copyNVObj<T>(classId, info, td);
}

struct ClassEntry {
    qlong id;
    const char* name;
    NVObjBase* (*make)(objinst*, tThreadData*);
    void (*copy)(qlong, objCopyInfo*, tThreadData*);
};

// Each id comes from the class's own objResourceId, so those ids must be the 1002 to 1006 that the
// entry table lists.
const ClassEntry kClasses[] = {
    {NVObjWorkbook::objResourceId, "NVObjWorkbook", construct<NVObjWorkbook>, copyInto<NVObjWorkbook>},
    {NVObjWorksheet::objResourceId, "NVObjWorksheet", construct<NVObjWorksheet>, copyInto<NVObjWorksheet>},
    {NVObjCell::objResourceId, "NVObjCell", construct<NVObjCell>, copyInto<NVObjCell>},
    {NVObjFont::objResourceId, "NVObjFont", construct<NVObjFont>, copyInto<NVObjFont>},
    {NVObjFormat::objResourceId, "NVObjFormat", construct<NVObjFormat>, copyInto<NVObjFormat>},
};

// The entry of a class id; null for an id the component does not know.
const ClassEntry* findClass(qlong classId) {
    for (const ClassEntry& entry : kClasses) {
        if (entry.id == classId) return &entry;
    }
    return nullptr;
}

}  // namespace

bool isComponentClass(qlong classId) {
    return findClass(classId) != nullptr;
}

NVObjBase* createObject(qlong classId, objinst* instance, tThreadData* td) {
    const ClassEntry* entry = findClass(classId);
    return entry ? entry->make(instance, td) : nullptr;
}

void removeObject(qlong classId, NVObjBase* object) {
    // A null object, or an id not in the table, is left alone.
    if (object && findClass(classId)) delete object;
}

void copyObject(qlong classId, objCopyInfo* info, tThreadData* td) {
    if (const ClassEntry* entry = findClass(classId)) entry->copy(classId, info, td);
}
