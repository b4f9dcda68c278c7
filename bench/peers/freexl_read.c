/* Reads an xls file with libfreexl.
 *   peer_freexl {read-all|info} FILE
 * read-all visits every cell of every sheet; info reads the sheet names only. */
#include <freexl.h>
#include <string.h>

#include "workload_c.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: peer_freexl {read-all|info} FILE\n");
        return 2;
    }
    /* Any mode other than info reads every cell, not only read-all. */
    const int info = strcmp(argv[1], "info") == 0;
    const char* path = argv[2];
    const double start = now_seconds();
    const void* handle = NULL;
    if ((info ? freexl_open_info(path, &handle) : freexl_open(path, &handle)) != FREEXL_OK) {
        fprintf(stderr, "freexl could not open %s\n", path);
        return 1;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    long cells = 0, characters = 0;
    double sum = 0;
    for (unsigned int s = 0; s < sheets; ++s) {
        const char* name = NULL;
        /* In info mode only the names are fetched. They are never printed, so the fetch itself is
           what gets timed. */
        freexl_get_worksheet_name(handle, (unsigned short)s, &name);
        if (info) continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        /* The dimensions bound the walk below, and every cell in that rectangle is asked for. */
        if (freexl_select_active_worksheet(handle, (unsigned short)s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            return 1;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) return 1;
                /* Empty cells continue past the ++cells below, so cells counts only those with a
                   value. */
                switch (v.type) {
                    case FREEXL_CELL_NULL:
                        continue;
                    case FREEXL_CELL_INT:
                        sum += v.value.int_value;
                        break;
                    case FREEXL_CELL_DOUBLE:
                        sum += v.value.double_value;
                        break;
                    default: /* texts; dates come back as text too */
                        characters += (long)strlen(v.value.text_value);
                        break;
                }
                ++cells;
            }
        }
    }
    freexl_close(handle);
    /* sum is printed with 17 significant digits so that runs can be compared exactly; peak_kb is
       the peak resident size of this process. */
    printf("engine=freexl seconds=%.4f peak_kb=%ld bytes=%ld cells=%ld sheets=%u sum=%.17g chars=%ld\n",
           now_seconds() - start, peak_kb(), file_size(path), cells, sheets, sum, characters);
    return 0;
}
