/*
 * Drives a fuzz run from outside the process under test: it starts this same program as a worker,
 * reads the worker's event lines through a pipe and turns a crash, a hang, a fatal report or a
 * wrong result into a counted finding. A thread inside WorkerProcess queues the lines; run_fuzz
 * takes them with a time-out and keeps the state of the input in progress. A worker lost on an
 * input is replaced by one that starts at the next index. The workers share one temporary folder,
 * which run_fuzz owns and which outlives each of them.
 */
#include "Runner.h"

#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "Worker.h"
#include "os/Path.h"
#include "support/TempFolder.h"

namespace {

// A worker process and the lines it writes, read by a thread of its own so
// that the runner can wait for the next one with a time-out.
class WorkerProcess {
public:
    // When a pipe or the process can't be made, the object stays without process and thread, so
    // the caller must ask started() before it uses anything else.
    WorkerProcess(const FuzzTarget& target, const WorkOrder& order) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out_write = nullptr;
        HANDLE in_read = nullptr;
        if (!CreatePipe(&out_read_, &out_write, &inherit, 0) || !CreatePipe(&in_read, &in_write_, &inherit, 0)) return;
        // Both pipes were made with inheritable handles. The runner's own ends are taken out
        // again, so that the worker gets only the far ends.
        SetHandleInformation(out_read_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(in_write_, HANDLE_FLAG_INHERIT, 0);
        HANDLE error = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &error, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);

        const std::wstring program = os::get_module_file_name();
        std::wstringstream command;
        command << L"\"" << program << L"\" --worker " << target.name << L" --seed " << order.seed << L" --first "
                << order.first << L" --end " << order.end << L" --folder \"" << order.folder << L"\" --findings \""
                << order.findings << L"\"";
        // CreateProcessW may write into the command line it is given, so it needs a buffer that
        // can be changed.
        std::wstring line = command.str();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        // Nothing is ever written to its input: a reader that waits on it
        // waits for ever, as on a device.
        startup.hStdInput = in_read;
        startup.hStdOutput = out_write;
        startup.hStdError = error;
        started_ = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                  &process_) != FALSE;
        // The worker has its own copies by now. While the runner still held out_write open,
        // ReadFile in read_lines would never see the end of the pipe, and a crashed worker would
        // look like a hanging one.
        CloseHandle(out_write);
        CloseHandle(in_read);
        if (error) CloseHandle(error);
        // Started in the body of the constructor, when mutex_, ready_, lines_ and closed_, which
        // the thread uses and which are declared after reader_, exist already.
        if (started_) reader_ = std::thread([this] { read_lines(); });
    }
    ~WorkerProcess() {
        if (started_) {
            // The order matters: the reader leaves its loop when the worker's end of the pipe
            // closes, so joining it while the worker still runs could block for ever.
            end();
            reader_.join();
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        if (out_read_) CloseHandle(out_read_);
        if (in_write_) CloseHandle(in_write_);
    }
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }

    // The next line; none when the worker closed its output or the time ran out (timed_out tells which).
    std::optional<std::string> next_line(DWORD timeout_ms, bool& timed_out) {
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for returns the value of the condition, so false means that neither a line nor the
        // end came in time. Lines still queued when the pipe closes are handed out first: after
        // "begin 7 x" and a crash, the caller gets that line and only the next call returns none.
        timed_out = !ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                     [this] { return !lines_.empty() || closed_; });
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    void end() {
        // The wait of 0 ms only asks whether the process still runs; one that ended by itself
        // keeps its own exit code. TerminateProcess doesn't wait for the process to be gone, hence
        // the second wait.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
    // Waits for the end; the exit code.
    DWORD exit_code(DWORD timeout_ms) {
        // The pipe can close shortly before the process has ended, so it gets some time to finish
        // with its real exit code before it is ended with 99.
        if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) end();
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    // The caption and text of the worker's message box once it shows; empty
    // when none shows within the time.
    std::string box_text(DWORD timeout_ms) const {
        const DWORD start = GetTickCount();
        // The worker writes its "fatal" line before the box shows, so the windows are searched
        // about every 20 ms until the box is found, the worker ends or the time is up. The
        // unsigned difference of the tick counts stays right when the counter wraps.
        do {
            Search search{id(), nullptr};
            EnumWindows(&find_box, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                wchar_t caption[512] = {}, text[512] = {};
                GetWindowTextW(search.found, caption, 512);
                GetWindowTextW(GetDlgItem(search.found, 0xFFFF), text, 512);
                return utf8(caption) + ": " + utf8(text);
            }
        } while (WaitForSingleObject(process_.hProcess, 20) == WAIT_TIMEOUT && GetTickCount() - start < timeout_ms);
        return std::string();
    }

private:
    void read_lines() {
        std::string pending;
        char buffer[4096];
        DWORD got = 0;
        // A read can bring several lines or part of one, so the unfinished rest waits in pending.
        // The chunks "begin 3 a\nen" and "d 3 50\n" give "begin 3 a" and "end 3 50". A last piece
        // without a line break is dropped.
        while (ReadFile(out_read_, buffer, sizeof buffer, &got, nullptr) && got) {
            pending.append(buffer, got);
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                ready_.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        ready_.notify_all();
    }

    struct Search {
        DWORD process_id;
        HWND found;
    };
    static BOOL CALLBACK find_box(HWND window, LPARAM param) {
        Search* search = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        // #32770 is the window class of Windows dialogs, message boxes included. TRUE goes on to
        // the next window, FALSE stops the search with the window found.
        if (owner != search->process_id || std::wstring(kind) != L"#32770") return TRUE;
        search->found = window;
        return FALSE;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HANDLE out_read_ = nullptr;
    // Held open for the worker's whole life: once closed, a read of the worker's input would
    // return at once instead of waiting.
    HANDLE in_write_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> lines_;
    bool closed_ = false;
};

// Setting up a worker (its seeds, its files) and making one input take far
// less than this.
const DWORD setup_limit_ms = 120000;

// The start value of -1 lets an input of 0 microseconds count as the slowest, and tells the
// summary when no input came to its end.
struct Slowest {
    unsigned index = 0;
    std::string origin;
    long long microseconds = -1;
};

}

int run_fuzz(const FuzzTarget& target, const RunOptions& options) {
    const unsigned end = options.first + options.count;
    TempFolder folder;
    WorkOrder order{options.seed, options.first, end, folder.path(), os::path_expand(options.findings)};
    unsigned findings = 0;
    unsigned inputs = 0;
    unsigned workers = 0;
    Slowest slowest;
    const DWORD started_at = GetTickCount();

    // Counts and prints one finding. With save, the worker has died or is ended and the runner
    // copies the current input out of the shared folder; without it, report_fault in the worker
    // has saved the file already and only its name is printed.
    auto found = [&](unsigned index, const std::string& origin, const std::string& what, bool save) {
        ++findings;
        std::string kept;
        if (save) {
            CreateDirectoryW(order.findings.c_str(), nullptr);
            std::wstring path = finding_path(order.findings, target, options.seed, index);
            if (CopyFileW((folder.path() + L"\\" + current_input_name).c_str(), path.c_str(), FALSE))
                kept = "; kept as " + utf8(path);
        } else {
            kept = "; kept as " + utf8(finding_path(order.findings, target, options.seed, index));
        }
        std::printf("fuzz %s: %s at input %u (%s)%s\n", target.name, what.c_str(), index, origin.c_str(), kept.c_str());
        std::fflush(stdout);
    };

    while (order.first < end && findings < options.max_findings) {
        WorkerProcess worker(target, order);
        ++workers;
        if (!worker.started()) {
            std::printf("fuzz %s: no worker process could start\n", target.name);
            return -1;
        }
        // True between "begin" and "end". It picks the time limit, and decides whether a silent or
        // ended worker is a finding on the current input or a failure of the set-up that stops the
        // run with -1.
        bool working = false;
        unsigned current = order.first;
        std::string origin;
        bool done = false;
        for (;;) {
            bool timed_out = false;
            std::optional<std::string> line =
                worker.next_line(working ? options.timeout_ms : setup_limit_ms, timed_out);
            if (!line) {
                if (timed_out && working) {
                    worker.end();
                    found(current, origin, "HANG (no end within " + std::to_string(options.timeout_ms) + " ms)", true);
                } else if (timed_out) {
                    std::printf("fuzz %s: the worker did not get ready\n", target.name);
                    return -1;
                } else {
                    DWORD code = worker.exit_code(10000);
                    // An end between inputs is expected only after "done"; otherwise a new worker
                    // would probably stop at the same place again.
                    if (!working && !done) {
                        std::printf("fuzz %s: the worker ended outside an input (in its setup?), exit code 0x%lX\n",
                                    target.name, code);
                        return -1;
                    }
                    if (working) {
                        char text[64];
                        std::snprintf(text, sizeof text, "CRASH (exit code 0x%lX)", code);
                        found(current, origin, text, true);
                    }
                }
                break;
            }
            // "begin 7 good skin" gives the event "begin", the index 7 and the rest "good skin".
            // "ready" and "done" carry no number, so the index stays 0 and the rest empty; "ready"
            // matches no case below and merely starts a new wait.
            std::istringstream words(*line);
            std::string event;
            unsigned index = 0;
            words >> event >> index;
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (event == "begin") {
                working = true;
                current = index;
                origin = rest;
            } else if (event == "end") {
                working = false;
                // Only inputs that reach "end" are counted, so the summary shows fewer than asked
                // for after a crash, a hang or a fatal report.
                ++inputs;
                long long microseconds = std::atoll(rest.c_str());
                if (microseconds > slowest.microseconds) slowest = {index, origin, microseconds};
            } else if (event == "fault") {
                found(index, origin, "WRONG RESULT: " + rest, false);
            } else if (event == "fatal") {
                // The text has to be read before the worker is ended, since its box goes with it.
                std::string box = worker.box_text(5000);
                worker.end();
                found(current, origin, "FATAL REPORT" + (box.empty() ? std::string() : " (" + box + ")"), true);
                break;
            } else if (event == "done") {
                done = true;
            }
        }
        // The input that stopped the worker is skipped, or the next one would stop there too: with
        // inputs 40 to 99 and a crash at 57, the next worker gets 58 to 99. After "done" the loop
        // ends.
        order.first = done ? end : current + 1;
    }

    if (findings >= options.max_findings) std::printf("fuzz %s: stopped after %u findings\n", target.name, findings);
    std::printf("fuzz %s: %u of %u inputs of %s read to their end from seed %llu in %.1f s (%u worker%s), %u finding%s",
                target.name, inputs, options.count, target.what, static_cast<unsigned long long>(options.seed),
                (GetTickCount() - started_at) / 1000.0, workers, workers == 1 ? "" : "s", findings,
                findings == 1 ? "" : "s");
    if (slowest.microseconds >= 0)
        std::printf("; slowest input %u (%s): %.1f ms", slowest.index, slowest.origin.c_str(),
                    slowest.microseconds / 1000.0);
    std::printf("\n");
    std::fflush(stdout);
    return static_cast<int>(findings);
}
