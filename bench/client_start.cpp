// Start-up of the client against a Qt Widgets hello-world built by the same CMake: the time from
// starting the program to its first window being mapped on the X server, the CPU time the
// program spent by then, and its resident memory a moment after that window is up. The two
// programs run as interleaved pairs (hello, client, hello, client, ...) on a private Xvfb
// server when there is one, else on $DISPLAY; each pair gives a ratio, and the minimum and
// median of the ratios are printed with the goal.
//
// Usage: bench_client_start [pairs] (default 11; KELVIRA_BENCH_PAIRS too)
// KELVIRA_BENCH_SETTLE_MS: how long after the window is mapped the memory is read (default 300).
// The programs default to kelvira and bench_client_start_hello beside this one;
// KELVIRA_BENCH_CLIENT and KELVIRA_BENCH_HELLO name others.

#include "bench_env.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program. The X server is started with it
// unchanged, the measured programs with the edited copy from childEnvironment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double Goal = 1.3; // both measures: at most this many times the hello-world

// One start of one program, filled by Runner::run in the order of the fields. report selects a
// measure by pointer to member, so a new one has to be a double as well.
struct Sample
{
    double mapMs = 0; // start to first mapped window
    double cpuMs = 0; // CPU time of all the program's threads by then
    double rssMb = 0; // resident memory after the settle time
};

// posix_spawn does not search PATH, so the full path is worked out here. An empty entry means the
// current folder: "/usr/bin::/bin" tries /usr/bin, then ".", then /bin.
std::string findInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string rest = path;
    size_t start = 0;
    // With <= rather than <, a trailing colon still yields its last, empty entry.
    while (start <= rest.size()) {
        const size_t end = rest.find(':', start);
        const std::string dir =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// A private X server; its display name, or nothing when none could be started.
struct Xserver
{
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        const std::string xvfb = findInPath("Xvfb");
        if (xvfb.empty())
            return false;
        // -displayfd makes Xvfb pick a free display itself and write the number and a newline to
        // this pipe. pipe() sets no close-on-exec flag, so the child keeps the write end under the
        // same descriptor number that fdText names.
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fdText = std::to_string(fds[1]);
        std::vector<std::string> args = {xvfb,           "-displayfd", fdText, "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp",  "-noreset"};
        // The pointers lead into the strings of args, which must stay unchanged until the spawn;
        // the null ends the list.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the write end closed, a server that dies early shows up as end
        // of file in the loop below instead of using up the whole ten seconds.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            // The value of pid is unspecified after a failed spawn. Back at -1, it tells stop()
            // and the heading printed by main that no server of ours runs.
            pid = -1;
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The number may arrive in pieces, so only the newline marks it as complete. The 200 ms
        // poll lets the deadline be checked while nothing comes: "99\n" becomes the display ":99".
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) <= 0)
                continue;
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            // The process was started but never named its display, so it has to be ended and
            // reaped here.
            stop();
            return false;
        }
        display = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    void stop()
    {
        // The guard matters: kill with -1 would signal every process this user may signal.
        // Resetting pid afterwards makes a second call harmless.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// CPU time of every thread of the process, from the scheduler's nanosecond counts.
double cpuMs(pid_t pid)
{
    // The kernel keeps one folder per thread here, named by thread id.
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return 0;
    double ns = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        // The first number in schedstat is the time spent on a CPU in nanoseconds. A thread that
        // ends between the listing and this read fails the extraction and adds nothing.
        std::ifstream in(dir + "/" + e->d_name + "/schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            ns += onCpu;
    }
    closedir(d);
    return ns / 1e6;
}

// The kernel gives VmRSS in kB, so 51200 becomes 50. The result is 0 when the process is gone or
// has no such line.
double rssMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// Copies this process's environment without the names set below, since a lookup would otherwise
// find the inherited entry first. WAYLAND_DISPLAY is removed and not set again, which leaves the
// programs only the X display being watched.
std::vector<std::string> childEnvironment(const std::string& display, const std::string& home,
                                          const std::string& runtime)
{
    std::vector<std::string> env;
    const auto replaced = [](const std::string& entry) {
        // The "=" belongs to the comparison: without it, HOME would also remove a variable such as
        // HOMEPAGE.
        for (const char* name : {"DISPLAY=", "HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                 "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="}) {
            if (entry.rfind(name, 0) == 0)
                return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e) {
        if (!replaced(*e))
            env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home);
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

// A session's runtime folder is in memory (/run/user/<uid>); /dev/shm stands in for it where
// there is one, so that what the programs keep there (the client's lock file) costs what it
// does in a session.
std::string runtimeFolder(const std::string& home)
{
    // Made once per process, so each start, and the clean-up at the end of main, gets the same
    // folder.
    static const std::string shm = [] {
        char tmpl[] = "/dev/shm/kelvira-client-start-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        return std::string(dir ? dir : "");
    }();
    if (shm.empty())
        return home + "/run";
    // The last part of home keeps the two programs apart: a home ending in /hello gets
    // <shm>/hello. main relies on this layout when it removes the parent.
    return shm + "/" + fs::path(home).filename().string();
}

// Starts one program at a time and watches the root window for its first window. The connection is
// borrowed: it must outlive the Runner, and main closes it.
class Runner
{
  public:
    Runner(xcb_connection_t* x, std::string display, int settleMs)
        : x_(x), display_(std::move(display)), settleMs_(settleMs)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        // On the root window this mask reports the mapping of top-level windows of any client, so
        // the measured programs need no hooks of their own. The flush sends the request now; left
        // in xcb's buffer, it could reach the server after the first window.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_);
    }

    // One start of the program; nothing when it did not map a window in time.
    std::optional<Sample> run(const std::string& program, const std::string& home)
    {
        // A map event left over from the previous program would end the next wait at once and give
        // a far too short time.
        drain();
        const std::string runtime = runtimeFolder(home);
        fs::create_directories(runtime);
        // The XDG rules ask for a runtime folder only its owner can enter, while
        // create_directories follows the umask.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(home + "/config");
        std::vector<std::string> env = childEnvironment(display_, home, runtime);
        // These point into env, which has to live unchanged until posix_spawn returns.
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string arg0 = program;
        char* argv[] = {arg0.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // Taken after the folders and the environment are ready, so only the spawn and the program
        // itself are timed.
        const auto start = Clock::now();
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(rc));
            return std::nullopt;
        }
        std::optional<Sample> sample;
        if (waitForMap(start + std::chrono::seconds(20))) {
            Sample s;
            // Time and CPU use are read first, because the program goes on working during the
            // settle time. Only the memory is meant to include that period.
            s.mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            s.cpuMs = cpuMs(pid);
            usleep(static_cast<useconds_t>(settleMs_) * 1000);
            s.rssMb = rssMb(pid);
            sample = s;
        }
        // Reached with or without a window. The process is reaped before returning, so the next
        // program never runs beside this one; after five seconds without an exit SIGKILL ends it.
        kill(pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            usleep(2000);
        }
        return sample;
    }

  private:
    void drain()
    {
        // xcb hands over events allocated with malloc, so the caller frees them.
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_))
            std::free(e);
    }

    // True at the first ordinary top-level window, false at the deadline or when the connection
    // breaks.
    bool waitForMap(Clock::time_point deadline)
    {
        pollfd p{xcb_get_file_descriptor(x_), POLLIN, 0};
        while (Clock::now() < deadline) {
            // The queue is emptied before each poll: an event xcb has already read no longer makes
            // the descriptor readable.
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
                // The mask strips the bit that marks events sent by another client.
                // Override-redirect windows, such as menus and tooltips, do not count as the
                // program's window.
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
                std::free(e);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(x_))
                return false;
            // An event wakes this at once; the 50 ms only bound how late the deadline is noticed.
            poll(&p, 1, 50);
        }
        return false;
    }

    xcb_connection_t* x_;
    std::string display_;
    int settleMs_;
};

// Sorts its own copy, so the caller's pair order survives. {3, 1, 2} gives 2 and {4, 1, 3, 2}
// gives 2.5. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Needs at least one value, which main ensures by not reporting without a complete pair.
double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
    return text;
}

// Entry i of both lists must come from the same pair, as the ratio is formed per pair before
// minimum and median are taken. With hello at 100 and 120 and the client at 130 and 150, the
// ratios are 1.30 and 1.25, so the median is 1.275.
void report(const char* what, const char* unit, const std::vector<Sample>& ref,
            const std::vector<Sample>& ours, double Sample::*field, bool goal)
{
    std::vector<double> r, o, ratio;
    for (size_t i = 0; i < ref.size(); ++i) {
        r.push_back(ref[i].*field);
        o.push_back(ours[i].*field);
        ratio.push_back(ours[i].*field / ref[i].*field);
    }
    const double rmin = minimum(ratio), rmed = median(ratio);
    std::printf("%-28s hello %7.1f / %7.1f %s   kelvira %7.1f / %7.1f %s   ratio min %.2fx median %.2fx",
                what, minimum(r), median(r), unit, minimum(o), median(o), unit, rmin, rmed);
    // The median decides. A median of 1.4 with a minimum of 1.2 prints "min only"; with both above
    // the goal it prints "missed".
    if (goal)
        std::printf("   goal <= %.1fx: %s", Goal,
                    rmed <= Goal ? "met" : (rmin <= Goal ? "min only" : "missed"));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs =
        argc > 1 ? std::max(1, std::atoi(argv[1])) : benchenv::setting("KELVIRA_BENCH_PAIRS", 11);
    const int settleMs = benchenv::setting("KELVIRA_BENCH_SETTLE_MS", 300);
    // Resolved from the running executable, so the sibling programs are found from any working
    // folder.
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const char* clientEnv = std::getenv("KELVIRA_BENCH_CLIENT");
    const char* helloEnv = std::getenv("KELVIRA_BENCH_HELLO");
    const std::string client = clientEnv ? clientEnv : (here / "kelvira").string();
    const std::string hello = helloEnv ? helloEnv : (here / "bench_client_start_hello").string();
    for (const std::string& p : {client, hello}) {
        if (access(p.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "no program %s\n", p.c_str());
            return 1;
        }
    }

    signal(SIGPIPE, SIG_IGN);
    Xserver xvfb;
    std::string display;
    if (xvfb.start()) {
        display = xvfb.display;
    } else if (const char* d = std::getenv("DISPLAY")) {
        display = d;
    } else {
        // Exits with 0: a machine without a display counts as nothing to measure, not as a
        // failure.
        std::printf("bench_client_start: no Xvfb and no DISPLAY, nothing measured\n");
        return 0;
    }
    xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot open display %s\n", display.c_str());
        xvfb.stop();
        return 1;
    }

    // mkdtemp writes the final name into tmpl, and root points into that array.
    char tmpl[] = "/tmp/kelvira-client-start-XXXXXX";
    const char* root = mkdtemp(tmpl);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    // Both homes are kept for all pairs, so whatever a program stores on its first start is there
    // for the measured ones.
    const std::string helloHome = std::string(root) + "/hello";
    const std::string clientHome = std::string(root) + "/client";

    std::printf("client start on %s%s, %d pairs, memory %d ms after the window, load %s\n", display.c_str(),
                xvfb.pid > 0 ? " (Xvfb)" : "", pairs, settleMs, loadAverage().c_str());
    Runner runner(x, display, settleMs);
    // One unmeasured pair first: the files are then in the page cache for every pair.
    runner.run(hello, helloHome);
    runner.run(client, clientHome);
    std::vector<Sample> ref, ours;
    int failures = 0;
    // Only complete pairs count towards the total. Three failed pairs in all, not necessarily in a
    // row, end the run, and the pairs gathered so far are still reported.
    while (static_cast<int>(ref.size()) < pairs && failures < 3) {
        const std::optional<Sample> r = runner.run(hello, helloHome);
        const std::optional<Sample> o = runner.run(client, clientHome);
        if (!r || !o) {
            ++failures;
            std::fprintf(stderr, "a program mapped no window in time\n");
            continue;
        }
        ref.push_back(*r);
        ours.push_back(*o);
    }
    int rc = 0;
    // Only the lack of any complete pair makes the exit code 1; a missed goal does not.
    if (ref.empty()) {
        rc = 1;
    } else {
        report("time to first window", "ms", ref, ours, &Sample::mapMs, true);
        report("CPU time to first window", "ms", ref, ours, &Sample::cpuMs, true);
        report("resident memory", "MB", ref, ours, &Sample::rssMb, true);
        std::printf("(values: min / median; ratios per pair, kelvira over hello)  load %s\n",
                    loadAverage().c_str());
    }
    xcb_disconnect(x);
    xvfb.stop();
    fs::remove_all(root);
    // Removes the folder in /dev/shm that both programs shared. Where the runtime folder lay in
    // the home instead, the parent is already gone and this does nothing.
    fs::remove_all(fs::path(runtimeFolder(helloHome)).parent_path());
    return rc;
}
