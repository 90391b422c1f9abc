// From launch to the mapped window, in a real X display: the app beside a bare Qt widgets window, the
// same window in a program that links Qt WebEngine, bare Tk and IDLE. Each program is started, timed
// until the X server maps its first top-level window, and ended; the rounds take turns, and the
// median of each is printed.
//
//   startup_bench [ROUNDS [OTHER_TIDEWELL]]   (default 9 rounds; needs DISPLAY, for example under Xvfb)
//
// OTHER_TIDEWELL, the executable of another build, is timed beside this one (before and after a change).
#include "BareWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBareWindowArgument = "--bare-window";

// A program to time: its arguments and the environment entries it gets beside ours.
struct Peer {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::optional<std::string> unavailable; // why it cannot run here
    std::vector<double> millis;
};

class XServer {
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~XServer() { xcb_disconnect(m_connection); }

    bool ok() const { return m_ok; }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for the next top-level window (not a menu or tooltip) to be mapped; false after `timeout`.
    bool waitForMappedWindow(std::chrono::milliseconds timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        while (Clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                    && !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (mapped)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&descriptor, 1, int(std::max<long long>(1, left.count())));
        }
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    bool m_ok = false;
};

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Starts the program in a process group of its own.
pid_t start(Peer& peer)
{
    std::vector<std::string> environment = peer.environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry); // the first entry of a name wins
    std::vector<char*> argv = pointers(peer.arguments);
    std::vector<char*> envp = pointers(environment);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

void end(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // what it started
            return;
        }
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One launch: milliseconds until the window is mapped, or -1.
double timeLaunch(XServer& display, Peer& peer)
{
    display.drain();
    const Clock::time_point started = Clock::now();
    const pid_t pid = start(peer);
    if (pid < 0)
        return -1;
    const bool mapped = display.waitForMappedWindow(std::chrono::seconds(30));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    end(pid);
    usleep(300000); // let the server and the page cache settle
    return mapped ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<std::string> missing(const std::string& program)
{
    if (QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty()
        && !QFile::exists(QString::fromStdString(program)))
        return program + " not installed";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kBareWindowArgument) == 0)
        return showBareWindow(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("startup: skipped: no X display (set DISPLAY, for example under Xvfb)");
        return 0;
    }
    XServer display;
    if (!display.ok()) {
        std::puts("startup: skipped: the X display does not answer");
        return 0;
    }

    // The app in a home of its own that an earlier launch has prepared, as on any launch but the first.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    {
        QFile defaults(home.filePath(QStringLiteral("UserDefaults.json")));
        // Launched before: no wait for the tutorial service.
        if (defaults.open(QIODevice::WriteOnly))
            defaults.write("{\"isFristOpenApp\": \"isFristOpenApp\"}\n");
    }
    const std::string app = TIDEWELL_BUNDLE_DIR "/Tidewell";
    const std::string webEngineWindow = WEBENGINE_WINDOW;

    std::vector<Peer> peers{
        {"Tidewell", {app}, {"TIDEWELL_HOME=" + home.path().toStdString(), "QT_QPA_PLATFORM=xcb"}, missing(app), {}},
        {"bare Qt widgets window", {argv[0], kBareWindowArgument}, {"QT_QPA_PLATFORM=xcb"}, std::nullopt, {}},
        {"the same, Qt WebEngine linked", {webEngineWindow}, {"QT_QPA_PLATFORM=xcb"}, missing(webEngineWindow), {}},
        {"bare Tk", {"python3.11", "-c", "import tkinter; tkinter.Tk().mainloop()"}, {}, missing("python3.11"), {}},
        {"IDLE", {"idle-python3.11"}, {}, missing("idle-python3.11"), {}},
    };
    if (!peers[3].unavailable && std::system("python3.11 -c 'import tkinter' 2>/dev/null") != 0)
        peers[3].unavailable = "tkinter not installed";
    if (argc > 2) {
        const std::string other = argv[2];
        peers.insert(peers.begin() + 1, Peer{"Tidewell, the other build", {other},
                                             {"TIDEWELL_HOME=" + home.path().toStdString(), "QT_QPA_PLATFORM=xcb"},
                                             missing(other), {}});
    }

    // One launch each to warm the page cache (and to prepare the app's documents folder).
    for (Peer& peer : peers) {
        if (!peer.unavailable && timeLaunch(display, peer) < 0)
            peer.unavailable = "its window never showed";
    }
    for (int round = 0; round < rounds; ++round) {
        for (Peer& peer : peers) {
            if (peer.unavailable)
                continue;
            const double ms = timeLaunch(display, peer);
            if (ms >= 0)
                peer.millis.push_back(ms);
        }
    }

    std::printf("Launch to the mapped window, median of %d rounds (min to max), X display %s:\n", rounds,
                qgetenv("DISPLAY").constData());
    for (const Peer& peer : peers) {
        if (peer.unavailable) {
            std::printf("  %-32s skipped: %s\n", peer.name.c_str(), peer.unavailable->c_str());
            continue;
        }
        if (peer.millis.empty()) {
            std::printf("  %-32s no window in any round\n", peer.name.c_str());
            continue;
        }
        std::printf("  %-32s %7.1f ms  (%.1f to %.1f)\n", peer.name.c_str(), median(peer.millis),
                    *std::min_element(peer.millis.begin(), peer.millis.end()),
                    *std::max_element(peer.millis.begin(), peer.millis.end()));
    }
    return 0;
}
