/* The shared workload (see ../workload.h) for the C peers. */
#ifndef BENCH_PEERS_WORKLOAD_C_H
#define BENCH_PEERS_WORKLOAD_C_H
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

enum { ROWS = 100000, COLS = 10, NUMBER_COLS = 5, DATE_COL = 9, DISTINCT_TEXTS = 1000, XLS_SHEETS = 2 };
static const double FIRST_DAY = 43831; /* 2020-01-01 */

/* Row 2, column 3 gives 23.5. */
static inline double workload_number(int row, int col) {
    return row * 10.25 + col;
}
/* Row 300, column 2 gives (1200 + 2) % 1000 = 202. */
static inline int workload_text_index(int row, int col) {
    return (row * 4 + col) % DISTINCT_TEXTS;
}
static inline double workload_date(int row) {
    return FIRST_DAY + row % 3650;
}

/* texts[i] = "text <i * 7919 % 100000>" */
static inline char (*workload_texts(void))[16] {
    /* One static table, refilled on every call. An entry has at most five digits, so it takes at
       most 11 of its 16 bytes. */
    static char texts[DISTINCT_TEXTS][16];
    for (int i = 0; i < DISTINCT_TEXTS; ++i)
        snprintf(texts[i], sizeof texts[i], "text %d", i * 7919 % 100000);
    return texts;
}

/* "distinct <row * 10 + col>", formatted by hand as ../workload.h does. */
static inline const char* workload_distinct(int row, int col, char buf[32]) {
    static const char prefix[] = "distinct ";
    char digits[12];
    int count = 0, at = 0;
    /* Digits come out lowest first and are copied back reversed; the count == 0 test lets zero
       give "0". Row 3, column 4 gives 34, so the result is "distinct 34". */
    for (unsigned n = (unsigned)row * COLS + col; count == 0 || n > 0; n /= 10)
        digits[count++] = (char)('0' + n % 10);
    for (const char* p = prefix; *p; ++p) buf[at++] = *p;
    while (count > 0) buf[at++] = digits[--count];
    buf[at] = 0;
    return buf;
}

static inline int workload_rows(int argc, char** argv, int index) {
    int rows = argc > index ? atoi(argv[index]) : ROWS;
    /* atoi gives 0 for text that is not a number, and this check rejects that too. */
    if (rows <= 0 || rows > 1000000) {
        fprintf(stderr, "ROWS must be 1-1000000\n");
        exit(2);
    }
    return rows;
}

static inline double now_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static inline long peak_kb(void) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    /* ru_maxrss is in kilobytes on Linux. */
    return usage.ru_maxrss;
}

static inline long file_size(const char* path) {
    FILE* f = fopen(path, "rb");
    /* Returns -1 when the file cannot be opened. */
    if (!f) return -1;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}
#endif
