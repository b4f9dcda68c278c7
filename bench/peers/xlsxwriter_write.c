/* Writes the shared workload with libxlsxwriter.
 *   peer_xlsxwriter {normal|constant} {xlsx|strings} OUT [ROWS]
 * constant: constant_memory mode (rows flushed as written, inline strings). */
#include <string.h>
#include <xlsxwriter.h>

#include "workload_c.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: peer_xlsxwriter {normal|constant} {xlsx|strings} OUT [ROWS]\n");
        return 2;
    }
    /* Any first argument other than "constant" selects normal mode, and any second argument other
       than "strings" selects the mixed workload. */
    const int constant = strcmp(argv[1], "constant") == 0;
    const int strings = strcmp(argv[2], "strings") == 0;
    const char* out = argv[3];
    const int rows = workload_rows(argc, argv, 4);
    const double start = now_seconds();

    /* The fields are positional: constant_memory comes from the mode, no temporary directory is
       given, and zip64 is off. */
    lxw_workbook_options options = {constant, NULL, LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(out, &options);
    if (!book) return 1;
    long cells = 0;
    if (strings) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Strings");
        char buf[32];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < COLS; ++c, ++cells)
                worksheet_write_string(sheet, r, c, workload_distinct(r, c, buf), NULL);
    } else {
        lxw_format* date = workbook_add_format(book);
        /* Built-in number format 14 shows the date serial as a short date. */
        format_set_num_format_index(date, 14);
        char(*texts)[16] = workload_texts();
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < NUMBER_COLS; ++c)
                worksheet_write_number(sheet, r, c, workload_number(r, c), NULL);
            for (int c = NUMBER_COLS; c < DATE_COL; ++c)
                worksheet_write_string(sheet, r, c, texts[workload_text_index(r, c)], NULL);
            worksheet_write_number(sheet, r, DATE_COL, workload_date(r), date);
            /* Counted once per row rather than per cell, since each row writes the full width. */
            cells += COLS;
        }
    }
    /* workbook_close writes the whole file, so the save is inside the timed span and its errors
       surface only here. */
    lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "workbook_close: %s\n", lxw_strerror(error));
        return 1;
    }
    /* The elapsed time runs from before the workbook was created to after the file was closed, so
       it covers both building and writing. */
    printf("engine=libxlsxwriter-%s seconds=%.4f peak_kb=%ld bytes=%ld cells=%ld\n", argv[1],
           now_seconds() - start, peak_kb(), file_size(out), cells);
    return 0;
}
