/*
 * Starts a program with its three standard streams tied to pipes and lets a test talk to it in
 * step. The constructor starts the child and keeps the parent's pipe ends; write and closeInput
 * feed it, the read methods block until a line or the end of the stream arrives, and wait or kill
 * collects the exit status once and stores it. A child that reads its input to the end needs
 * closeInput before readOutput or wait, or both sides wait for each other. The destructor kills a
 * child not yet waited for.
 */
#pragma once

// A second program for the file layer's tests, in plain C++ on POSIX and on Windows: started with
// UTF-8 arguments, fed through its standard input, read through its standard output and error.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Handed to posix_spawn so that the child gets the parent's environment.
extern char** environ;
#endif

#include "store/file_system.h"

namespace qm::test {

/// The program beside the running test program with the name `name` (".exe" added on Windows).
inline std::filesystem::path programBeside(const std::string& name)
{
#if defined(_WIN32)
    std::wstring self(32768, L'\0');
    // The call returns the number of characters written; resizing to it drops the zeros that would
    // otherwise become part of the path.
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / files::pathFromUtf8(name + ".exe");
#else
    // The link names the running executable whatever the current folder or argv[0] is.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
#endif
}

class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments)
    {
#if defined(_WIN32)
        SECURITY_ATTRIBUTES inherit = { sizeof inherit, nullptr, TRUE };
        HANDLE childIn = nullptr, childOut = nullptr, childErr = nullptr;
        if (!::CreatePipe(&childIn, &m_in, &inherit, 0) || !::CreatePipe(&m_out, &childOut, &inherit, 0)
            || !::CreatePipe(&m_err, &childErr, &inherit, 0))
            throw std::runtime_error("no pipe");
        // The pipes were created inheritable at both ends. If the child inherited the parent's end
        // of its own input, closeInput would not end that input.
        for (HANDLE own : { m_in, m_out, m_err })
            ::SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
        std::wstring line = quote(program.native());
        for (const std::string& argument : arguments)
            line += L' ' + quote(files::pathFromUtf8(argument).native());
        STARTUPINFOW start = {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = childIn;
        start.hStdOutput = childOut;
        start.hStdError = childErr;
        PROCESS_INFORMATION process = {};
        // Takes line.data() because CreateProcessW may modify the command line in place; the TRUE
        // lets the child inherit its three pipe ends.
        const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                              &start, &process);
        // The parent must drop its copies of the child's ends: while it held a writing end,
        // reading to the end of the output would never finish.
        for (HANDLE theirs : { childIn, childOut, childErr })
            ::CloseHandle(theirs);
        if (!started)
            throw std::runtime_error("cannot start " + files::displayPath(program));
        ::CloseHandle(process.hThread);
        m_process = process.hProcess;
#else
        int in[2], out[2], err[2];
        // O_CLOEXEC closes the original descriptors in the child when the program starts. The
        // copies that dup2 puts at 0, 1 and 2 do not carry the flag and stay open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        // By convention argv[0] is the program itself. The casts only satisfy the char* signature,
        // and the strings outlive the call.
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // Returns an error number, 0 for success, instead of setting errno.
        const int failed = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        for (int theirs : { in[0], out[1], err[1] })
            ::close(theirs);
        m_in = in[1];
        m_out = out[0];
        m_err = err[0];
        if (failed)
            throw std::runtime_error("cannot start " + program.native());
#endif
    }

    // Closes the input first, then kills a child that has not been waited for. Since kill also
    // waits, no zombie process is left on POSIX.
    ~ChildProcess()
    {
        closeInput();
        if (running())
            kill();
#if defined(_WIN32)
        for (HANDLE own : { m_out, m_err, m_process })
            ::CloseHandle(own);
#else
        ::close(m_out);
        ::close(m_err);
#endif
    }

    // Not copyable: two objects would close the same handles and wait for the same child.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Blocks while the pipe is full and the child is not reading. A write of fewer bytes than
    // asked counts as a failure.
    void write(std::string_view bytes)
    {
#if defined(_WIN32)
        DWORD written = 0;
        if (!::WriteFile(m_in, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
            || written != bytes.size())
            throw std::runtime_error("cannot write to the child");
#else
        if (::write(m_in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write to the child");
#endif
    }

    /// Ends the child's standard input: it reads the end of its input.
    void closeInput()
    {
#if defined(_WIN32)
        if (m_in)
            ::CloseHandle(m_in);
        m_in = nullptr;
#else
        if (m_in >= 0)
            ::close(m_in);
        // Marks the end as closed, so that the destructor does nothing more after an explicit
        // call.
        m_in = -1;
#endif
    }

    /// The child's output up to and with the next LF (all that is left when none comes).
    std::string readLine()
    {
        return readFrom(m_out, true);
    }
    /// The rest of the child's output, until it closes it.
    std::string readOutput()
    {
        return readFrom(m_out, false);
    }
    // Returns once the child's standard error is closed, normally when it ends.
    std::string readErrors()
    {
        return readFrom(m_err, false);
    }

    /// Ends the child at once, as a crash or a kill does: nothing of it runs any more.
    void kill()
    {
#if defined(_WIN32)
        ::TerminateProcess(m_process, 137);
#else
        ::kill(m_pid, SIGKILL);
#endif
        // Collects the status too. It is 137 on both systems: given outright on Windows, and 128 +
        // 9 for SIGKILL on POSIX.
        wait();
    }

    /// Waits for the child to end; its exit status.
    int wait()
    {
        // A second call gives the stored status, as the process can be collected by waitpid only
        // once.
        if (!running())
            return m_status;
#if defined(_WIN32)
        ::WaitForSingleObject(m_process, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(m_process, &code);
        m_status = static_cast<int>(code);
#else
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
        m_ended = true;
        return m_status;
    }

private:
    // True until wait has collected the status, even if the child has already ended by itself.
    bool running() const
    {
        return !m_ended;
    }

#if defined(_WIN32)
    static std::wstring quote(const std::wstring& argument)
    {
        // The rules the C library of the child splits its command line by.
        std::wstring quoted = L"\"";
        std::size_t backslashes = 0;
        for (wchar_t c : argument) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are special only before a quote: there they are doubled and one more
            // escapes the quote. One backslash and a quote thus become 2 * 1 + 1 = 3 backslashes
            // and the quote; before other characters the count is kept.
            quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            quoted += c;
        }
        quoted.append(2 * backslashes, L'\\');
        return quoted + L'"';
    }

    // Reads byte by byte so that nothing after the LF is taken from the pipe and lost to the next
    // call. A failed read, as when the child has closed its end, finishes the text.
    static std::string readFrom(HANDLE from, bool oneLine)
    {
        std::string bytes;
        char c = 0;
        DWORD n = 0;
        while (::ReadFile(from, &c, 1, &n, nullptr) && n == 1) {
            bytes += c;
            if (oneLine && c == '\n')
                break;
        }
        return bytes;
    }

    HANDLE m_in = nullptr, m_out = nullptr, m_err = nullptr, m_process = nullptr;
#else
    static std::string readFrom(int from, bool oneLine)
    {
        std::string bytes;
        char c = 0;
        // Both the end of the stream (0) and an error (-1) stop the loop, and what was read so far
        // is returned.
        while (::read(from, &c, 1) == 1) {
            bytes += c;
            if (oneLine && c == '\n')
                break;
        }
        return bytes;
    }

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1, m_err = -1;
#endif
    bool m_ended = false;
    int m_status = -1;
};

} // namespace qm::test
