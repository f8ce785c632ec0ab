#pragma once
// Kill rounds on the coded twin files, shared by the test and the
// benchmark program: the program starts itself again as a writer, which
// rewrites one coded file in a loop and is killed with SIGKILL at a random
// moment; after each kill the file must read as one complete value that
// was written, never as nothing and never as a mix.
//
// After each kill the temporaries it left are removed, as the next launch
// does; their count shows how many kills cut a write short.
//
// A program that runs rounds must call CodedKillRun::writerModeIfAsked()
// before anything else (a static CodedKillWriterMode does): in the writer
// that call never returns.
//
// The writer says it is ready before its first write, so kills also land
// in the very first write after a restart, when an earlier kill may have
// left a copy cut short.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"

extern char** environ;

namespace holdline_test {

class CodedKillRun {
public:
    struct Result {
        int kills = 0;
        int valuesLost = 0;     // reads that failed or gave a value never written
        int mainCopyCut = 0;    // kills after which the main copy alone did not read
        int midWrite = 0;       // kills that left a temporary file: they cut a write short
        std::string firstLoss;  // what the first loss looked like
        int readNothing = 0;    // kills after which no copy read (runFirstWrites only)
    };

    static constexpr const char* kFileName = "userdata_weapon";

    // Two values of different lengths and contents, so a mix of them shows.
    static const std::string& valueA() {
        static const std::string value = repeated("101:3:1;", 12000);
        return value;
    }
    static const std::string& valueB() {
        static const std::string value = repeated("7:2;", 5000);
        return value;
    }

    static void writerModeIfAsked() {
        const char* dir = std::getenv(kDirVariable);
        const char* ready = std::getenv(kReadyVariable);
        const char* first = std::getenv(kFirstVariable);
        if (!dir || !ready || !first) return;
        if (!engine::FileUtils::getInstance()->setWritablePath(dir)) _exit(2);
        const int fd = std::atoi(ready);
        if (write(fd, "r", 1) != 1) _exit(4);
        close(fd);
        bool a = first[0] == 'A';
        for (;;) {
            DataController::writeCodedDataToFile(kFileName, a ? valueA() : valueB());
            a = !a;
        }
    }

    // Runs `rounds` kills with the writable directory already set to dir.
    // The file starts as one whole value; the kill moments spread over about
    // three whole writes, as this machine times them.
    static Result run(const std::string& dir, int rounds, unsigned seed) {
        Result result;
        std::chrono::microseconds oneWrite{};
        if (!timedWholeWrite(&result, &oneWrite)) return result;
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> delayMicros(0, 3 * oneWrite.count() + 200);
        for (int round = 0; round < rounds; ++round) {
            if (!killOnce(dir, round % 2 == 0 ? 'B' : 'A', delayMicros(random), &result)) return result;
            ++result.kills;
            // What the next launch would find and remove.
            if (DataController::removeLeftoverTemporaries() > 0) ++result.midWrite;
            std::string once;
            if (!DataController::readDataFromCodedFileOnce(kFileName, once)) ++result.mainCopyCut;
            std::string text;
            const bool read = DataController::readDataFromCodedFile(kFileName, text);
            if (!read || (text != valueA() && text != valueB()))
                lost(result, "kill " + std::to_string(round + 1) + ": " +
                                 (read ? "a value of " + std::to_string(text.size()) + " bytes never written"
                                       : std::string("no copy reads")));
        }
        return result;
    }

    // Runs `rounds` kills, each in the first write of a file that does not
    // exist yet (both copies are removed before each writer starts). After
    // the kill the file reads as a whole value, or not at all (a launch then
    // starts from its defaults); a value cut short is a loss, and so is a
    // write after the next launch's clean-up that does not read back.
    static Result runFirstWrites(const std::string& dir, int rounds, unsigned seed) {
        Result result;
        std::chrono::microseconds oneWrite{};
        if (!timedWholeWrite(&result, &oneWrite)) return result;
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> delayMicros(0, oneWrite.count() + 200);
        const std::string path = dir + "/" + kFileName;
        for (int round = 0; round < rounds; ++round) {
            std::remove(path.c_str());
            std::remove((path + ".backup").c_str());
            if (!killOnce(dir, round % 2 == 0 ? 'B' : 'A', delayMicros(random), &result)) return result;
            ++result.kills;
            if (DataController::removeLeftoverTemporaries() > 0) ++result.midWrite;
            std::string text;
            const std::string where = "kill " + std::to_string(round + 1) + ": ";
            if (!DataController::readDataFromCodedFile(kFileName, text)) {
                ++result.readNothing;
            } else if (text != valueA() && text != valueB()) {
                lost(result, where + "a value of " + std::to_string(text.size()) + " bytes never written");
            }
            if (!DataController::writeCodedDataToFile(kFileName, valueA()) ||
                !DataController::readDataFromCodedFile(kFileName, text) || text != valueA())
                lost(result, where + "the next launch's write does not read back");
        }
        return result;
    }

private:
    static constexpr const char* kDirVariable = "HOLDLINE_CODED_WRITER_DIR";
    static constexpr const char* kReadyVariable = "HOLDLINE_CODED_WRITER_READY_FD";
    static constexpr const char* kFirstVariable = "HOLDLINE_CODED_WRITER_FIRST";

    static std::string repeated(const std::string& piece, size_t size) {
        std::string out;
        while (out.size() < size) out += piece;
        out.resize(size);
        return out;
    }

    // One writer started, let run for delay microseconds after it is ready,
    // and killed. False (with firstLoss saying why) when that went wrong.
    static bool killOnce(const std::string& dir, char first, long delay, Result* result) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return stop(result, "no pipe");
        // Everything the child needs is made before the fork.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kDirVariable) + "=" + dir);
        env.push_back(std::string(kReadyVariable) + "=" + std::to_string(pipeFds[1]));
        env.push_back(std::string(kFirstVariable) + "=" + first);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        char program[] = "/proc/self/exe";
        char* argv[] = {program, nullptr};

        const pid_t child = fork();
        if (child < 0) return stop(result, "no fork");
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
            return stop(result, "the writer did not start");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill(child, SIGKILL);
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
            return stop(result, "the writer ended by itself");
        return true;
    }

    // Writes value A as one whole value and says how long that took; false
    // (a loss) when the write fails.
    static bool timedWholeWrite(Result* result, std::chrono::microseconds* took) {
        const auto start = std::chrono::steady_clock::now();
        if (!DataController::writeCodedDataToFile(kFileName, valueA()))
            return stop(result, "the first whole write failed");
        *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        return true;
    }

    // Counts a loss; the first one is kept for the message.
    static void lost(Result& result, const std::string& what) {
        if (result.valuesLost++ == 0) result.firstLoss = what;
    }

    static bool stop(Result* result, const std::string& why) {
        lost(*result, why);
        return false;
    }
};

// Made once, as a static of a program that runs rounds: in the writer its
// construction never ends.
struct CodedKillWriterMode {
    CodedKillWriterMode() { CodedKillRun::writerModeIfAsked(); }
};

}  // namespace holdline_test
