/*
 * Runs a child process and collects its exit code and output. The caller's variables are laid over
 * the inherited environment, the child writes both output streams to a file, and once it has ended
 * that file is read back into the result.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

ProgramOutcome RunProgram(const std::vector<std::string>& args, const std::string& outputPath,
                          const std::vector<std::string>& environment) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so that vector must not change before the
    // spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& own : environment)
            replaced = replaced || own.substr(0, own.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Made after descriptor 1 is opened, the copy shares its file offset, so neither stream
    // overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ProgramOutcome out;
    if (!argv.empty() && argv[0] &&
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    out.output = text.str();
    return out;
}

}  // namespace testing_support
