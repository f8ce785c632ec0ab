// The twin scheme under a killed process: a writer (this program started
// again in writer mode) rewrites one coded file in a loop and is killed at
// random moments; every read afterwards must give one complete value.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/DataController.h"
#include "data/DataFixture.h"
#include "engine/FileUtils.h"

extern char** environ;

namespace {

const char* const kDirVariable = "HOLDLINE_CODED_WRITER_DIR";
const char* const kReadyVariable = "HOLDLINE_CODED_WRITER_READY_FD";
const char* const kFileName = "userdata_weapon";

std::string repeated(const std::string& piece, size_t size) {
    std::string out;
    while (out.size() < size) out += piece;
    out.resize(size);
    return out;
}

// Two values of different lengths and contents, so a mix of them shows.
const std::string& valueA() {
    static const std::string value = repeated("101:3:1;", 48000);
    return value;
}
const std::string& valueB() {
    static const std::string value = repeated("7:2;", 20000);
    return value;
}

// Writer mode: started with the two variables set, it never reaches the
// tests. After one complete write it says so on the pipe, then alternates.
struct WriterMode {
    WriterMode() {
        const char* dir = std::getenv(kDirVariable);
        const char* ready = std::getenv(kReadyVariable);
        if (!dir || !ready) return;
        if (!engine::FileUtils::getInstance()->setWritablePath(dir)) _exit(2);
        if (!DataController::writeCodedDataToFile(kFileName, valueA())) _exit(3);
        const int fd = std::atoi(ready);
        if (write(fd, "r", 1) != 1) _exit(4);
        close(fd);
        for (;;) {
            DataController::writeCodedDataToFile(kFileName, valueB());
            DataController::writeCodedDataToFile(kFileName, valueA());
        }
    }
};
const WriterMode g_writerMode;

class CodedKill : public DataFixture {};

TEST_F(CodedKill, EveryReadAfterAKillIsOneCompleteValue) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int mainBroken = 0;
    for (int round = 0; round < 120; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // Everything the child needs is made before the fork.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kDirVariable) + "=" + data.string());
        env.push_back(std::string(kReadyVariable) + "=" + std::to_string(pipeFds[1]));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        char program[] = "/proc/self/exe";
        char* argv[] = {program, nullptr};

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            execve(program, argv, envp.data());
            _exit(127);
        }
        close(pipeFds[1]);
        char ready = 0;
        const ssize_t got = read(pipeFds[0], &ready, 1);
        close(pipeFds[0]);
        if (got != 1) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << "the writer did not start (round " << round << ")";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself (round " << round << ")";

        std::string once;
        if (!DataController::readDataFromCodedFileOnce(kFileName, once)) ++mainBroken;
        std::string text;
        ASSERT_TRUE(DataController::readDataFromCodedFile(kFileName, text)) << "round " << round;
        ASSERT_TRUE(text == valueA() || text == valueB())
            << "round " << round << ": a value of " << text.size() << " bytes that was never written";
    }
    RecordProperty("kills_with_the_main_file_cut", mainBroken);
}

}  // namespace
