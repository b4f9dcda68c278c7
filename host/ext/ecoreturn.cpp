// Answers built from a component's descriptor tables: one list row per record,
// names read from the component's string table.
#include <string>

#include "ecooperations.h"
#include "extqlist.h"

namespace {

// Loads through a str255, so a longer text is cut to its capacity; a missing string gives an empty
// result.
std::u32string resourceText(HINSTANCEstruct* inst, qlong id) {
    str255 text;
    RESloadString(inst, id, text);
    return std::u32string(text.chars(), text.chars() + text.length());
}

struct ColumnSpec {
    const char32_t* name;
    ffttype type;
};

// The call's result list: the one it already holds when that has the same
// columns, else a new one with these columns.
EXTqlist resultList(EXTCompInfo* eci, std::initializer_list<ColumnSpec> cols) {
    // Only the column count is compared, not the names or types. Any rows already in a reused list
    // stay in it.
    EXTParamInfo* result = ECOfindParamNum(eci, 0);
    if (result && result->mData.type == fftList && result->mData.list &&
        result->mData.list->cols.size() == cols.size()) {
        return EXTqlist(result->mData.list);
    }
    EXTqlist list;
    // Columns are numbered from 1 in the order given, which matches the column numbers passed to
    // setInt and setText below.
    for (const ColumnSpec& c : cols) list.addCol(c.type, 0, 0, std::u32string(c.name));
    EXTfldval value;
    value.setList(&list);
    // Number 0 makes this the call's result, replacing any earlier result.
    result = ECOaddParam(eci, &value, 0, 0, 0, 0, 0);
    // The record holds a copy; rows go into that copy.
    return EXTqlist(result->mData.list);
}

void setInt(EXTqlist& list, qlong row, qlong col, qlong v) {
    EXTfldval cell;
    // The cell refers to the list's row and column, so setting it writes into the list.
    list.getColValRef(row, col, cell, qtrue);
    cell.setLong(v);
}

void setText(EXTqlist& list, qlong row, qlong col, const std::u32string& v) {
    EXTfldval cell;
    list.getColValRef(row, col, cell, qtrue);
    cell.setChar(v);
}

}  // namespace

// Adds the resource text as the call's result. Answer is passed through unchanged, even when eci
// is null.
qlong ECOreturnCompInfo(HINSTANCEstruct* inst, EXTCompInfo* eci, qlong resId, qlong answer) {
    if (!eci) return answer;
    EXTfldval value;
    value.setChar(resourceText(inst, resId));
    ECOaddParam(eci, &value, 0, 0, 0, 0, 0);
    return answer;
}

qlong ECOreturnObjects(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOobject* table, qlong count) {
    if (!eci) return 0;
    EXTqlist list = resultList(
        eci,
        {{U"id", fftInteger}, {U"name", fftCharacter}, {U"flags", fftInteger}, {U"group", fftCharacter}});
    // A null table gives an empty list but still answers 1.
    for (qlong i = 0; table && i < count; ++i) {
        qlong row = list.insertRow();
        setInt(list, row, 1, table[i].objectId);
        setText(list, row, 2, resourceText(inst, table[i].nameResId));
        setInt(list, row, 3, table[i].flags);
        setText(list, row, 4, resourceText(inst, table[i].groupResId));
    }
    return 1;
}

qlong ECOreturnMethodEvents(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOmethodEvent* table,
                            qlong count) {
    if (!eci) return 0;
    EXTqlist list = resultList(eci, {{U"id", fftInteger},
                                     {U"name", fftCharacter},
                                     {U"returnType", fftInteger},
                                     {U"flags", fftInteger},
                                     {U"flags2", fftInteger},
                                     {U"params", fftList}});
    for (qlong i = 0; table && i < count; ++i) {
        const ECOmethodEvent& m = table[i];
        qlong row = list.insertRow();
        setInt(list, row, 1, m.id);
        setText(list, row, 2, resourceText(inst, m.nameResId));
        setInt(list, row, 3, m.returnType);
        setInt(list, row, 4, m.flags);
        setInt(list, row, 5, m.flags2);
        // Each method row gets its own four-column parameter list, stored in column 6.
        EXTqlist params;
        params.addCol(fftCharacter, 0, 0, std::u32string(U"name"));
        params.addCol(fftInteger, 0, 0, std::u32string(U"type"));
        params.addCol(fftInteger, 0, 0, std::u32string(U"flags"));
        params.addCol(fftInteger, 0, 0, std::u32string(U"flags2"));
        // A null params pointer gives an empty parameter list, whatever paramCount says.
        for (qlong p = 0; m.params && p < m.paramCount; ++p) {
            qlong prow = params.insertRow();
            setText(params, prow, 1, resourceText(inst, m.params[p].nameResId));
            setInt(params, prow, 2, m.params[p].type);
            setInt(params, prow, 3, m.params[p].flags);
            setInt(params, prow, 4, m.params[p].flags2);
        }
        EXTfldval cell;
        list.getColValRef(row, 6, cell, qtrue);
        cell.setList(&params);
    }
    return 1;
}

qlong ECOreturnProperties(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOproperty* table, qlong count) {
    if (!eci) return 0;
    EXTqlist list = resultList(eci, {{U"id", fftInteger},
                                     {U"name", fftCharacter},
                                     {U"type", fftInteger},
                                     {U"flags", fftInteger},
                                     {U"flags2", fftInteger},
                                     {U"enumFirst", fftInteger},
                                     {U"enumLast", fftInteger}});
    // One row per property, with columns in the same order as the ECOproperty fields.
    for (qlong i = 0; table && i < count; ++i) {
        const ECOproperty& p = table[i];
        qlong row = list.insertRow();
        setInt(list, row, 1, p.id);
        setText(list, row, 2, resourceText(inst, p.nameResId));
        setInt(list, row, 3, p.type);
        setInt(list, row, 4, p.flags);
        setInt(list, row, 5, p.flags2);
        setInt(list, row, 6, p.enumFirst);
        setInt(list, row, 7, p.enumLast);
    }
    return 1;
}

qlong ECOreturnConstants(HINSTANCEstruct* inst, EXTCompInfo* eci, qlong firstId, qlong lastId) {
    if (!eci) return 0;
    EXTqlist list = resultList(eci, {{U"id", fftInteger}, {U"text", fftCharacter}});
    // The range firstId..lastId is closed, and ids without text are skipped. With firstId 5 and
    // lastId 7 and text only for 6, the result is one row. A lastId below firstId gives an empty
    // list.
    for (qlong id = firstId; id <= lastId; ++id) {
        std::u32string text = resourceText(inst, id);
        if (text.empty()) continue;
        qlong row = list.insertRow();
        setInt(list, row, 1, id);
        setText(list, row, 2, text);
    }
    return 1;
}
