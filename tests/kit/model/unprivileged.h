// Runs a check as a user other than root: in a child that becomes nobody
// when the tests run as root (root may write anything, so it cannot show
// what a refusal looks like).
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace kit_model_test {

constexpr uid_t kNobody = 65534;

// Answers what check answers (empty when it passed).
inline std::string asUnprivileged(const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string outcome = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? check() : "cannot become nobody";
        const bool written = write(pipeEnds[1], outcome.data(), outcome.size()) == ssize_t(outcome.size());
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "the child failed";
}

}  // namespace kit_model_test
