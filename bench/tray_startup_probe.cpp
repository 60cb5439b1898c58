// Start-up to the tray icon, and memory once idle, as a timed command. The probe is a small
// XEmbed tray host: it owns the tray selection of the display it runs on, launches the given
// program again and again (each run with fresh configuration, data and runtime folders) and
// times each launch until the program asks the tray to dock its icon; with --baseline, each
// round also launches that program (the bare Qt tray program), so both share the machine's
// conditions. With --idle-ms it then waits that long and reads the program's memory from
// /proc/<pid>/smaps_rollup before ending it. Run it on a private X server and D-Bus session
// (one command line):
//   tests/support/run_with_xvfb.sh dbus-run-session -- build/bench/tray_startup_probe
//       --runs 9 --idle-ms 4000 --baseline build/bench/bare_tray_app -- build/src/velarix
// --seen-onboarding writes a settings file that marks the first-run tour as seen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <poll.h>
#include <time.h>

namespace {

constexpr long kDockRequest = 0;  // SYSTEM_TRAY_REQUEST_DOCK

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Memory {
    double rssMB = 0;
    double privateMB = 0;
    double privateDirtyMB = 0;
};

// Rss, Private_Clean + Private_Dirty and Private_Dirty alone of a process, in MB (1024 × 1024
// bytes). Private_Clean counts the pages of shared libraries that no other process maps at
// the time, so it depends on what else runs; Private_Dirty is the process's own memory.
Memory readMemory(pid_t pid)
{
    Memory memory;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        double kB = 0;
        fields >> key >> kB;
        if (key == "Rss:")
            memory.rssMB = kB / 1024;
        else if (key == "Private_Clean:")
            memory.privateMB += kB / 1024;
        else if (key == "Private_Dirty:") {
            memory.privateMB += kB / 1024;
            memory.privateDirtyMB = kB / 1024;
        }
    }
    return memory;
}

std::string makeFolder(const std::string &base, const char *name)
{
    const std::string path = base + "/" + name;
    mkdir(path.c_str(), 0700);
    return path;
}

class TrayHost {
public:
    bool claim()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        const int screen = DefaultScreen(m_display);
        const Window root = RootWindow(m_display, screen);
        const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
        m_selection = XInternAtom(m_display, selectionName.c_str(), False);
        m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
        m_window = XCreateSimpleWindow(m_display, root, -1, -1, 1, 1, 0, 0, 0);
        const Atom orientation = XInternAtom(m_display, "_NET_SYSTEM_TRAY_ORIENTATION", False);
        const long horizontal = 0;
        XChangeProperty(m_display, m_window, orientation, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&horizontal), 1);
        XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
        if (XGetSelectionOwner(m_display, m_selection) != m_window)
            return false;
        XClientMessageEvent manager{};
        manager.type = ClientMessage;
        manager.window = root;
        manager.message_type = XInternAtom(m_display, "MANAGER", False);
        manager.format = 32;
        manager.data.l[0] = CurrentTime;
        manager.data.l[1] = long(m_selection);
        manager.data.l[2] = long(m_window);
        XSendEvent(m_display, root, False, StructureNotifyMask, reinterpret_cast<XEvent *>(&manager));
        XFlush(m_display);
        return true;
    }

    // Waits until a client asks to dock an icon; the time it arrived, or a negative value
    // when none came within `timeoutMs` or the child ended.
    double awaitDockRequest(double timeoutMs, pid_t child)
    {
        const double deadline = nowMs() + timeoutMs;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        while (nowMs() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == m_opcode
                    && event.xclient.data.l[1] == kDockRequest)
                    return nowMs();
            }
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return -2;
            poll(&fd, 1, 20);
        }
        return -1;
    }

    // Drops the events of an ended run.
    void drain()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    Display *m_display = nullptr;
    Window m_window = 0;
    Atom m_selection = 0;
    Atom m_opcode = 0;
};

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// One program under test: its command line and what its runs measured.
struct Program {
    std::string baselinePath;  // set for the comparison program (run without arguments)
    char **argv = nullptr;
    std::vector<double> startups;
    std::vector<double> rss;
    std::vector<double> privates;
    std::vector<double> privateDirty;

    std::string name() const { return baselinePath.empty() ? std::string(argv[0]) : baselinePath; }
};

double medianRatio(const std::vector<Program> &programs)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < programs[0].startups.size() && i < programs[1].startups.size(); ++i)
        ratios.push_back(programs[0].startups[i] / programs[1].startups[i]);
    return median(ratios);
}

// Launches the program once with fresh folders, times it until it docks its tray icon and,
// with `idleMs`, reads its memory once it has been idle that long; then ends it.
bool launchOnce(TrayHost &host, Program &p, int run, int idleMs, bool seenOnboarding)
{
    char base[] = "/tmp/tray-startup-XXXXXX";
    if (!mkdtemp(base)) {
        std::perror("mkdtemp");
        return false;
    }
    const std::string config = makeFolder(base, "config");
    const std::string data = makeFolder(base, "data");
    const std::string runtime = makeFolder(base, "runtime");
    if (seenOnboarding) {
        const std::string folder = makeFolder(config, "app.quorbel.velarix");
        std::ofstream(folder + "/settings.ini") << "vx.hasSeenOnboarding=true\n";
    }
    host.drain();
    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (p.argv)
            execv(p.argv[0], p.argv);
        else
            execl(p.baselinePath.c_str(), p.baselinePath.c_str(), static_cast<char *>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    const double docked = host.awaitDockRequest(10000, child);
    if (docked < 0) {
        std::fprintf(stderr, "%s, run %d: %s\n", p.name().c_str(), run + 1,
                     docked == -2 ? "the program ended" : "no dock request");
        endChild(child);
        return false;
    }
    p.startups.push_back(docked - started);
    std::printf("%s, run %d: tray icon after %.1f ms", p.name().c_str(), run + 1, docked - started);
    if (idleMs > 0) {
        usleep(useconds_t(idleMs) * 1000);
        const Memory memory = readMemory(child);
        p.rss.push_back(memory.rssMB);
        p.privates.push_back(memory.privateMB);
        p.privateDirty.push_back(memory.privateDirtyMB);
        std::printf(", idle RSS %.1f MB, private %.1f MB (dirty %.1f MB)", memory.rssMB, memory.privateMB,
                    memory.privateDirtyMB);
    }
    std::printf("\n");
    std::fflush(stdout);
    endChild(child);
    const std::string cleanup = std::string("rm -rf '") + base + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", base);
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: tray_startup_probe [--runs N] [--idle-ms MS] [--seen-onboarding] [--baseline PROGRAM] "
                         "-- program [args]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 7;
    int idleMs = 0;
    bool seenOnboarding = false;
    std::string baseline;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--idle-ms" && i + 1 < argc)
            idleMs = std::atoi(argv[++i]);
        else if (arg == "--baseline" && i + 1 < argc)
            baseline = argv[++i];
        else if (arg == "--seen-onboarding")
            seenOnboarding = true;
        else if (arg == "--") {
            ++i;
            break;
        } else
            return usage();
    }
    if (i >= argc || runs < 1)
        return usage();
    char **program = argv + i;

    TrayHost host;
    if (!host.claim()) {
        std::fprintf(stderr, "could not own the tray selection (is DISPLAY set and the tray free?)\n");
        return 1;
    }

    std::vector<Program> programs{{"", program, {}, {}, {}, {}}};
    if (!baseline.empty())
        programs.push_back({baseline, nullptr, {}, {}, {}, {}});
    for (int run = 0; run < runs; ++run) {
        for (Program &p : programs) {
            if (!launchOnce(host, p, run, idleMs, seenOnboarding))
                return 1;
        }
    }
    for (const Program &p : programs) {
        std::printf("%s: median of %d: tray icon after %.1f ms", p.name().c_str(), runs, median(p.startups));
        if (!p.rss.empty())
            std::printf(", idle RSS %.1f MB, private %.1f MB (dirty %.1f MB)", median(p.rss), median(p.privates),
                        median(p.privateDirty));
        std::printf("\n");
    }
    if (programs.size() == 2)
        std::printf("start-up ratio %.2f (median of the per-round ratios %.2f)\n",
                    median(programs[0].startups) / median(programs[1].startups), medianRatio(programs));
    return 0;
}
