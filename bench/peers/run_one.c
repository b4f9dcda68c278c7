/* Runs one command and reports its wall, user and system time, minor page
 * faults and peak memory.
 *   run_one COMMAND [ARGS...]
 * After the command ends, prints on stdout one line
 *   run_one wall=<s> user=<s> sys=<s> minflt=<faults> peak_kb=<kb> status=<exit status or 128+signal>
 * A child's peak memory counts what it held before exec too, so it is forked
 * from this small process rather than from the interpreter that drives it. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: run_one COMMAND [ARGS...]\n");
        return 2;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) return 1;
    clock_gettime(CLOCK_MONOTONIC, &end);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("run_one wall=%.6f user=%.6f sys=%.6f minflt=%ld peak_kb=%ld status=%d\n",
           (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9,
           usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6, usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6,
           usage.ru_minflt, usage.ru_maxrss, code);
    return 0;
}
