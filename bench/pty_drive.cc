// Runs a program on a pseudo-terminal of its own (80 x 25, TERM=xterm-256color)
// and drives it from a script (--script FILE, else standard input), one
// command a line:
//
//   send KEYS         keys as a terminal sends them: text and {DOWN} {UP}
//                     {ENTER} {ESC} {SPACE} {TAB} {PGDN} {PGUP} {HOME} {END}
//                     {F10} {ALT+Q} ...
//   expect TEXT       waits (at most 20 s) until the output since the last
//                     send holds TEXT (UTF-8); notes the time it came
//   settle MS         waits until the program has written nothing for MS ms
//   mark              starts counting the output afresh
//   bytes NAME        prints the bytes written since the mark
//   dump FILE         writes the output since the mark to FILE
//   winch             tells the program its window changed (a full repaint)
//   cpu NAME SECONDS  the program's CPU time (utime + stime) over SECONDS,
//                     next to that of an idle `sleep` over the same window
//   hwm NAME          the program's peak resident memory (VmHWM, kB)
//   cputime NAME      the program's CPU time so far (utime + stime, ms)
//   elapsed NAME      ms from the start to the last expected text
//   response NAME     ms from the last send to the last expected text
//   exit NAME         waits for the program to end: ms from the start
//   include FILE      the commands of another script (beside this one)
//
// Results go to standard output as "NAME VALUE" lines. Failures go to
// standard error and give exit status 2.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kExpectTimeoutMs = 20000;
constexpr int kSettleLimitMs = 20000;

double MsBetween(TimePoint from, TimePoint to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "pty_drive: %s\n", message.c_str());
  std::exit(2);
}

// The bytes an xterm sends for a key name.
std::string KeyBytes(const std::string& name) {
  static const std::map<std::string, std::string> kKeys = {
      {"DOWN", "\x1b[B"},  {"UP", "\x1b[A"},    {"RIGHT", "\x1b[C"}, {"LEFT", "\x1b[D"},
      {"ENTER", "\r"},     {"ESC", "\x1b"},     {"SPACE", " "},      {"TAB", "\t"},
      {"PGDN", "\x1b[6~"}, {"PGUP", "\x1b[5~"}, {"HOME", "\x1b[H"},  {"END", "\x1b[F"},
      {"INS", "\x1b[2~"},  {"DEL", "\x1b[3~"},  {"F10", "\x1b[21~"}, {"BS", "\x7f"}};
  if (name.rfind("ALT+", 0) == 0 && name.size() == 5) return std::string("\x1b") + name[4];
  auto found = kKeys.find(name);
  if (found == kKeys.end()) Fail("unknown key {" + name + "}");
  return found->second;
}

std::string ParseKeys(const std::string& script) {
  std::string bytes;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      bytes += script[i];
      continue;
    }
    size_t end = script.find('}', i);
    if (end == std::string::npos) Fail("unclosed { in: " + script);
    bytes += KeyBytes(script.substr(i + 1, end - i - 1));
    i = end;
  }
  return bytes;
}

// utime + stime of a process in ms, from /proc/<pid>/stat.
double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t close = text.rfind(')');
  if (close == std::string::npos) Fail("cannot read /proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields from the third on: state is field 3, utime 14, stime 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::atoll(field.c_str());
    if (n == 15) stime = std::atoll(field.c_str());
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  Fail("no " + key + " for process " + std::to_string(pid));
}

class Session {
 public:
  Session(const std::string& directory, char** argv) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    start_ = SteadyClock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) Fail(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
      if (!directory.empty() && ::chdir(directory.c_str()) != 0) _exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::execvp(argv[0], argv);
      _exit(127);
    }
    lastByte_ = lastSend_ = lastPoke_ = lastMatch_ = start_;
  }

  ~Session() {
    if (running_) {
      ::kill(pid_, SIGTERM);
      for (int i = 0; i < 30 && running_; ++i) Reap(100);
      if (running_) ::kill(pid_, SIGKILL);
      Reap(1000);
    }
    if (master_ >= 0) ::close(master_);
  }

  void Send(const std::string& keys) {
    std::string bytes = ParseKeys(keys);
    searchFrom_ = output_.size();
    lastSend_ = lastPoke_ = SteadyClock::now();
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      Fail("cannot write keys to the terminal");
  }

  void Expect(const std::string& text) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kExpectTimeoutMs);
    while (output_.find(text, searchFrom_) == std::string::npos) {
      if (SteadyClock::now() > deadline || !Pump(50)) {
        std::ofstream("/tmp/pty_drive_last_output.bin", std::ios::binary) << output_;
        Fail("\"" + text + "\" never appeared (output in /tmp/pty_drive_last_output.bin)");
      }
    }
    lastMatch_ = lastByte_;
    searchFrom_ = output_.find(text, searchFrom_) + text.size();
  }

  void Settle(int quietMs) {
    auto limit = SteadyClock::now() + std::chrono::milliseconds(kSettleLimitMs);
    while (SteadyClock::now() < limit) {
      double quiet = MsBetween(std::max(lastByte_, lastPoke_), SteadyClock::now());
      if (quiet >= quietMs) return;
      if (!Pump(static_cast<int>(quietMs - quiet) + 1)) return;
    }
    Fail("the program never stopped writing");
  }

  // Reads what the program wrote for up to wait_ms; false once it has gone.
  bool Pump(int wait_ms) {
    if (master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    int ready = ::poll(&fd, 1, wait_ms);
    if (ready <= 0) return ready == 0 || errno == EINTR;
    char buffer[65536];
    ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) {
      ::close(master_);
      master_ = -1;
      return false;
    }
    lastByte_ = SteadyClock::now();
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  void PumpFor(double seconds) {
    auto end = SteadyClock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (SteadyClock::now() < end) {
      int left = static_cast<int>(MsBetween(SteadyClock::now(), end)) + 1;
      if (!Pump(left)) Fail("the program ended");
    }
  }

  void Mark() {
    output_.clear();
    searchFrom_ = 0;
  }

  void Winch() {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    ::ioctl(master_, TIOCSWINSZ, &size);
    ::kill(pid_, SIGWINCH);
    lastPoke_ = SteadyClock::now();
  }

  double WaitExit() {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kExpectTimeoutMs);
    while (Pump(20)) {
      if (SteadyClock::now() > deadline) Fail("the program did not end");
    }
    while (running_ && SteadyClock::now() < deadline) Reap(20);
    if (running_) Fail("the program did not end");
    return MsBetween(start_, exited_);
  }

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  double Elapsed() const { return MsBetween(start_, lastMatch_); }
  double Response() const { return MsBetween(lastSend_, lastMatch_); }
  int status() const { return status_; }

 private:
  void Reap(int wait_ms) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = SteadyClock::now();
      running_ = false;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return;
    }
    ::usleep(static_cast<useconds_t>(wait_ms) * 1000);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool running_ = true;
  int status_ = -1;
  // lastPoke_: the last key sent or signal given; quiet is counted from it
  // or from the last byte, whichever came later.
  TimePoint start_, lastByte_, lastSend_, lastPoke_, lastMatch_, exited_;
  std::string output_;
  size_t searchFrom_ = 0;
};

// An idle `sleep`, started next to the program as the CPU reference.
pid_t StartIdleSleep(double seconds) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    std::string length = std::to_string(seconds);
    ::execlp("sleep", "sleep", length.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) Fail("fork failed");
  return pid;
}

void MeasureCpu(Session& session, const std::string& name, double seconds) {
  pid_t idle = StartIdleSleep(seconds + 1);
  ::usleep(20000);  // let sleep get past exec
  double programBefore = CpuMs(session.pid()), idleBefore = CpuMs(idle);
  auto start = SteadyClock::now();
  session.PumpFor(seconds);
  double programAfter = CpuMs(session.pid()), idleAfter = CpuMs(idle);
  double wall = MsBetween(start, SteadyClock::now());
  ::kill(idle, SIGTERM);
  ::waitpid(idle, nullptr, 0);
  std::printf("%s_ms %.1f\n%s_ref_ms %.1f\n%s_wall_ms %.1f\n", name.c_str(),
              programAfter - programBefore, name.c_str(), idleAfter - idleBefore, name.c_str(),
              wall);
}

void RunCommand(Session& session, const std::string& line) {
  std::istringstream words(line);
  std::string command, rest;
  words >> command;
  std::getline(words >> std::ws, rest);
  if (command.empty() || command[0] == '#') return;
  if (command == "send") return session.Send(rest);
  if (command == "expect") return session.Expect(rest);
  if (command == "settle") return session.Settle(std::atoi(rest.c_str()));
  if (command == "mark") return session.Mark();
  if (command == "winch") return session.Winch();
  if (command == "bytes") {
    std::printf("%s %zu\n", rest.c_str(), session.output().size());
    return;
  }
  if (command == "dump") {
    std::ofstream(rest, std::ios::binary) << session.output();
    return;
  }
  if (command == "cpu") {
    std::istringstream args(rest);
    std::string name;
    double seconds = 5;
    args >> name >> seconds;
    return MeasureCpu(session, name, seconds);
  }
  if (command == "cputime") {
    std::printf("%s %.1f\n", rest.c_str(), CpuMs(session.pid()));
    return;
  }
  if (command == "hwm") {
    std::printf("%s %ld\n", rest.c_str(), StatusKb(session.pid(), "VmHWM"));
    return;
  }
  if (command == "elapsed") {
    std::printf("%s %.3f\n", rest.c_str(), session.Elapsed());
    return;
  }
  if (command == "response") {
    std::printf("%s %.3f\n", rest.c_str(), session.Response());
    return;
  }
  if (command == "exit") {
    double ms = session.WaitExit();
    std::printf("%s %.3f\n%s_status %d\n", rest.c_str(), ms, rest.c_str(), session.status());
    return;
  }
  Fail("unknown command: " + line);
}

// The script's lines with every include put in its place.
void ReadScript(const std::string& path, std::istream& in, std::vector<std::string>& lines,
                int depth = 0) {
  if (depth > 8) Fail("includes nest too deep in " + path);
  std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("include ", 0) != 0) {
      lines.push_back(line);
      continue;
    }
    std::string included = folder + "/" + line.substr(8);
    std::ifstream file(included);
    if (!file) Fail("cannot read " + included);
    ReadScript(included, file, lines, depth + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string directory, scriptPath;
  int first = 1;
  for (; first < argc; ++first) {
    std::string arg = argv[first];
    if (arg == "--dir" && first + 1 < argc) {
      directory = argv[++first];
    } else if (arg == "--script" && first + 1 < argc) {
      scriptPath = argv[++first];
    } else if (arg == "--") {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: pty_drive [--dir DIR] [--script FILE] [--] program [args...]\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> script;
  if (scriptPath.empty()) {
    ReadScript("./-", std::cin, script);
  } else {
    std::ifstream file(scriptPath);
    if (!file) Fail("cannot read " + scriptPath);
    ReadScript(scriptPath, file, script);
  }
  Session session(directory, argv + first);
  for (const std::string& line : script) {
    RunCommand(session, line);
    std::fflush(stdout);
  }
  return 0;
}
