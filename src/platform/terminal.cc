#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "platform/curses_calls.h"
#include "platform/failure.h"

namespace sw {

namespace {

constexpr int kDefaultEscapeDelayMs = 25;
constexpr char kCtrlZ = 26;
constexpr const char* kTooSmallMessage =
    "STACKWISE needs a terminal of at least 80 x 25 - please enlarge this window";

// Cursor styles (DECSCUSR, through terminfo's Ss): underline for the thin
// cursor, block for the tall ones; 0 is the terminal's own.
constexpr int kUnderlineStyle = 4;
constexpr int kBlockStyle = 2;
constexpr int kOwnStyle = 0;

// xterm: ALT as an Esc prefix (metaSendsEscape) instead of the eighth bit,
// the terminal's own setting saved first and given back at the end.
constexpr const char* kAltAsEscape = "\033[?1036s\033[?1036h";
constexpr const char* kAltAsBefore = "\033[?1036r";

// The signal handlers only note the signal and wake the poll.
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gHangup = 0;
volatile sig_atomic_t gStop = 0;       // the stop signal to take: SIGTSTP, SIGTTIN or SIGTTOU
volatile sig_atomic_t gContinued = 0;  // SIGCONT came: the screen is drawn again
volatile sig_atomic_t gWakeFd = -1;

void NoteSignal(int signal) {
  int savedErrno = errno;
  if (signal == SIGWINCH) gResized = 1;
  else if (signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU) gStop = signal;
  else if (signal == SIGCONT) gContinued = 1;
  // A write past the size limit or into a closed pipe fails by itself and
  // is reported as such (a printer command that stopped reading is a
  // printer failure); neither signal ends the program.
  else if (signal != SIGXFSZ && signal != SIGPIPE) gHangup = 1;
  if (gWakeFd >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t ignored = ::write(gWakeFd, &byte, 1);
  }
  errno = savedErrno;
}

// Every signal whose default ends the program ends it like a hangup: the
// open file saved, the terminal given back (SIGPIPE and SIGXFSZ only make
// their write fail). SIGINT is ignored: in raw mode Ctrl+C is a key, and a
// shelled-out command's Ctrl+C must not end us.
// The stop signals (SIGTSTP, SIGTTIN, SIGTTOU) stop it with the terminal
// given back, and SIGCONT draws the screen again.
constexpr int kCaughtSignals[] = {SIGWINCH, SIGHUP,    SIGTERM, SIGTSTP, SIGINT,  SIGQUIT,
                                  SIGUSR1,  SIGUSR2,   SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
                                  SIGVTALRM, SIGPROF,  SIGIO,   SIGTTIN, SIGTTOU, SIGCONT,
#ifdef SIGPWR
                                  SIGPWR,
#endif
#ifdef SIGSTKFLT
                                  SIGSTKFLT,
#endif
};
struct sigaction gPreviousActions[NSIG];

// The caught signals, the real-time ones (which end a program by default
// too) included.
template <typename Each>
void ForEachCaughtSignal(Each each) {
  for (int signal : kCaughtSignals) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}
bool gActive = false;  // one terminal backend at a time owns the signals

// The stop signals at their default while the program stops itself or
// changes the terminal's modes: a program that is in the background then
// stops until it is brought to the foreground. Caught, SIGTTOU would make
// each change of the modes fail and be tried again at once.
class DefaultStopSignals {
 public:
  DefaultStopSignals() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &standard, &saved_[i]);
  }
  ~DefaultStopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  DefaultStopSignals(const DefaultStopSignals&) = delete;
  DefaultStopSignals& operator=(const DefaultStopSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
  struct sigaction saved_[std::size(kSignals)];
};

// A crash gives the terminal back before the program dies. Everything the
// handler writes is prepared beforehand; it calls only tcsetattr, write,
// sigaction and raise, which are async-signal-safe.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS};
struct sigaction gPreviousCrashActions[std::size(kCrashSignals)];
termios gOriginalTermios{};
bool gHaveTermios = false;
char gCrashReset[256];
size_t gCrashResetLength = 0;
char gCursorReset[64];  // the terminal's own cursor style back (Se)
size_t gCursorResetLength = 0;
volatile sig_atomic_t gCursorShapeChanged = 0;

void WriteAllSafely(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Installed with SA_RESETHAND: the signal raised again takes its default
// action (a core dump, the shell's "Segmentation fault").
void RestoreTerminalAndDie(int signal) {
  if (gHaveTermios) ::tcsetattr(STDIN_FILENO, TCSANOW, &gOriginalTermios);
  if (gCursorShapeChanged) WriteAllSafely(gCursorReset, gCursorResetLength);
  WriteAllSafely(gCrashReset, gCrashResetLength);
  ::raise(signal);
}

// A terminfo string without its padding ("$<5>"), which only tputs reads.
std::string WithoutPadding(const char* capability) {
  std::string text;
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return text;
  for (const char* c = capability; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        c = end;
        continue;
      }
    }
    text += *c;
  }
  return text;
}

// Resets the attributes, shows the cursor and leaves the alternate screen,
// in the terminal's own words where terminfo has them.
void PrepareCrashReset(const CursesCalls& curses, bool altAsEscape) {
  std::string reset = WithoutPadding(curses.tigetstr("sgr0"));
  if (reset.empty()) reset = "\033[0m";
  std::string cursor = WithoutPadding(curses.tigetstr("cnorm"));
  reset += cursor.empty() ? "\033[?25h" : cursor;
  reset += WithoutPadding(curses.tigetstr("rmcup"));
  if (altAsEscape) reset += kAltAsBefore;
  gCrashResetLength = std::min(reset.size(), sizeof gCrashReset);
  std::memcpy(gCrashReset, reset.data(), gCrashResetLength);
}

void InstallCrashHandlers() {
  struct sigaction action {};
  action.sa_handler = RestoreTerminalAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i)
    ::sigaction(kCrashSignals[i], &action, &gPreviousCrashActions[i]);
}

void RestoreCrashHandlers() {
  for (size_t i = 0; i < std::size(kCrashSignals); ++i)
    ::sigaction(kCrashSignals[i], &gPreviousCrashActions[i], nullptr);
}

bool IsXtermLike(const char* type) { return std::strncmp(type, "xterm", 5) == 0; }

// Ticks of the kernel's clock, a few milliseconds apart, read cheaply.
long long CoarseNowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long long NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int EscapeDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) return kDefaultEscapeDelayMs;
  return value > 5000 ? 5000 : static_cast<int>(value);
}

bool NoColorRequested() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && *noColor != '\0';
}

// curses numbers the colours red 1, blue 4; the PC attribute blue 1, red 4.
short CursesColour(int pcColour) {
  static constexpr short kCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(kCurses[pcColour & 7] + (pcColour & 8));
}

// putp writes through stdio, not through the buffer curses flushes itself.
void WriteControl(const CursesCalls& curses, const char* sequence) {
  curses.putp(sequence);
  std::fflush(stdout);
}

// Greedy word wrap of the enlarge request for a narrow terminal.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TerminalBackend::TerminalBackend() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error(
        "standard input and output must be a terminal: this is a full-screen program");
  if (gActive) throw std::logic_error("the terminal is already in use");
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    throw std::runtime_error("TERM is not set, so the terminal type is unknown");
  // curses is loaded here, the first time a terminal is taken over; without
  // it nothing has been changed yet.
  std::string failure;
  curses_ = CursesLibrary(failure);
  if (curses_ == nullptr) throw std::runtime_error("cannot set up the terminal: " + failure);
  if (::pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot set up the keyboard: ") + std::strerror(errno));
  gHaveTermios = ::tcgetattr(STDIN_FILENO, &gOriginalTermios) == 0;
  // Our handlers go in first, so curses installs none of its own.
  InstallSignalHandlers();

  // The user's character set for the glyphs; numbers keep the C locale's
  // decimal point, which the files and number texts depend on.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  unicode_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  terminal_ = curses_->newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    RestoreSignalHandlers();
    ClosePipe();
    throw std::runtime_error(std::string("the terminal type \"") + type +
                             "\" is unknown (see TERM)");
  }
  curses_->set_term(terminal_);
  open_ = true;
  gActive = true;
  altAsEscape_ = IsXtermLike(type);
  PrepareCrashReset(*curses_, altAsEscape_);
  PrepareCursorStyles();
  InstallCrashHandlers();
  escapeDelayMs_ = EscapeDelayFromEnvironment();
  curses_->set_escdelay(escapeDelayMs_);
  quietSinceMs_ = NowMs();

  curses_->raw();
  curses_->noecho();
  curses_->nonl();
  curses_->keypad(*curses_->stdscr, FALSE);
  curses_->meta(*curses_->stdscr, TRUE);
  curses_->intrflush(*curses_->stdscr, FALSE);
  curses_->scrollok(*curses_->stdscr, FALSE);
  curses_->leaveok(*curses_->stdscr, TRUE);
  curses_->typeahead(-1);  // we read the keys ourselves; a waiting key must not cut a redraw short
  SetCursorVisibility(0);
  SetUpColours();
  SendAltAsEscape();
}

void TerminalBackend::SendAltAsEscape() {
  if (altAsEscape_) WriteControl(*curses_, kAltAsEscape);
}

void TerminalBackend::RestoreAltSetting() {
  if (altAsEscape_) WriteControl(*curses_, kAltAsBefore);
}

TerminalBackend::~TerminalBackend() { Close(); }

void TerminalBackend::SetUpColours() {
  monochrome_ = NoColorRequested() || !curses_->has_colors();
  palette_ = Palette::kNone;
  if (monochrome_ || curses_->start_color() == ERR) return;
  if (*curses_->COLORS >= 16 && *curses_->COLOR_PAIRS >= 128) palette_ = Palette::kSixteen;
  else if (*curses_->COLORS >= 8 && *curses_->COLOR_PAIRS >= 64) palette_ = Palette::kEight;
  else return;
  int foregrounds = palette_ == Palette::kSixteen ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      short pair = PairFor(foreground, background);
      if (pair == 0)
        curses_->assume_default_colors(CursesColour(foreground), CursesColour(background));
      else
        curses_->init_pair(pair, CursesColour(foreground), CursesColour(background));
    }
  }
}

// Pair number = background * foregrounds + foreground, except that grey on
// black takes pair 0 (and black on black pair 7): what curses erases to and
// writes plain text in is then the screen's normal colour.
short TerminalBackend::PairFor(int foreground, int background) const {
  int foregrounds = palette_ == Palette::kSixteen ? 16 : 8;
  int pair = background * foregrounds + (foreground % foregrounds);
  if (pair == 0 || pair == 7) pair = 7 - pair;
  return static_cast<short>(pair);
}

void TerminalBackend::InstallSignalHandlers() {
  gResized = 0;
  gHangup = 0;
  gStop = 0;
  gContinued = 0;
  gWakeFd = wakePipe_[1];
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: poll returns with EINTR
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ForEachCaughtSignal([&](int signal) {
    ::sigaction(signal, signal == SIGINT ? &ignore : &action, &gPreviousActions[signal]);
  });
}

void TerminalBackend::RestoreSignalHandlers() {
  ForEachCaughtSignal([](int signal) { ::sigaction(signal, &gPreviousActions[signal], nullptr); });
  gWakeFd = -1;
}

void TerminalBackend::Close() {
  if (!open_) return;
  open_ = false;
  RestoreSignalHandlers();
  if (!suspended_) {
    RestoreCursorShape();
    RestoreAltSetting();
    curses_->curs_set(1);
    curses_->endwin();
  }
  RestoreCrashHandlers();
  curses_->delscreen(terminal_);
  terminal_ = nullptr;
  ClosePipe();
  gActive = false;
}

void TerminalBackend::ClosePipe() {
  for (int& end : wakePipe_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

// ---- keyboard -------------------------------------------------------------

std::string TerminalBackend::ReadKey(int timeout_ms) {
  if (!WaitForKey(timeout_ms)) return "";
  return decoder_.TakeKey();
}

bool TerminalBackend::KeyWaiting(int timeout_ms) { return WaitForKey(timeout_ms); }

// Blocks in poll until a key is decoded or the time is up. Bytes that may
// begin a longer sequence wait the escape delay for the rest.
bool TerminalBackend::WaitForKey(int timeout_ms) {
  if (timeout_ms == 0 && QuietLook()) return false;
  long long now = NowMs();
  const long long deadline = timeout_ms < 0 ? -1 : now + timeout_ms;
  bool polled = false;
  if (open_ && !suspended_ && TooSmall() && !tooSmallShown_) Draw();
  for (;;) {
    HandleSignals();
    if (polled) now = NowMs();
    decoder_.Settle(now, escapeDelayMs_);
    DropKeysNotForTheProgram();
    if (decoder_.HasKey()) return true;
    if (polled && deadline >= 0 && now >= deadline) return false;
    long long wait = deadline < 0 ? -1 : std::max(0LL, deadline - now);
    if (decoder_.Pending()) {
      long long rest = std::max(0LL, decoder_.SettlesAtMs(escapeDelayMs_) - now);
      wait = wait < 0 ? rest : std::min(wait, rest);
    }
    if (wait == 0 && !decoder_.Pending()) throttle_.FoundNothing(CoarseNowMs());  // unless read
    PollInput(static_cast<int>(wait));
    polled = true;
  }
}

// A look that must not wait, right after one that found nothing, gets the
// same answer unasked (a report looks before every card it reads). The
// coarse clock is enough for that and costs less than the terminal's.
bool TerminalBackend::QuietLook() {
  if (gHangup || gStop || gContinued || gResized || hangup_) return false;
  if (decoder_.HasKey() || decoder_.Pending() || (open_ && TooSmall())) return false;
  return !throttle_.MustAsk(CoarseNowMs());
}

void TerminalBackend::HandleSignals() {
  if (gHangup) hangup_ = true;
  if (hangup_) throw HangupRequested();
  if (gStop) StopLikeCtrlZ();
  if (gContinued) DrawAgainAfterStop();
  if (gResized && open_ && !suspended_) {
    TakeNewSize();
    Draw();
  }
}

// Ctrl+Z stops the program here; keys typed blind on a terminal too small
// to show the screen are dropped.
void TerminalBackend::DropKeysNotForTheProgram() {
  while (decoder_.HasKey()) {
    if (decoder_.PeekKey() == std::string(1, kCtrlZ)) {
      decoder_.TakeKey();
      StopLikeCtrlZ();
    } else if (open_ && TooSmall()) {
      decoder_.TakeKey();
    } else {
      return;
    }
  }
}

void TerminalBackend::PollInput(int wait_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  int ready = ::poll(fds, 2, wait_ms);
  if (ready < 0) {
    if (errno != EINTR) hangup_ = true;
    return;
  }
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
    }
  }
  // A look that waited was woken by the bytes; one that did not wait finds
  // what came while the program was busy, since the last look found none.
  long long now = NowMs();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
    ReadInput(wait_ms == 0 ? quietSinceMs_ : now, now);
  else
    quietSinceMs_ = now;
}

void TerminalBackend::ReadInput(long long arrivedMs, long long nowMs) {
  char bytes[256];
  ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    throttle_.FoundInput();
    decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)), arrivedMs);
    if (static_cast<size_t>(count) < sizeof bytes) quietSinceMs_ = nowMs;  // all were read
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    hangup_ = true;  // the terminal is gone
  }
}

// In raw mode Ctrl+Z is only a byte: give the terminal back, stop as the
// shell expects, and repaint everything when continued. A stop signal from
// outside stops the program the same way, under its own name.
void TerminalBackend::StopLikeCtrlZ() {
  const int signal = gStop != 0 ? static_cast<int>(gStop) : SIGTSTP;
  gStop = 0;
  {
    DefaultStopSignals standard;
    if (open_ && !suspended_) {
      RestoreCursorShape();
      RestoreAltSetting();
      curses_->def_prog_mode();
      curses_->endwin();
    }
    ::raise(signal);
    if (open_ && !suspended_) {
      curses_->reset_prog_mode();
      SendAltAsEscape();
      TakeNewSize();
      Draw();
    }
  }
  // What came while stopping was for this stop.
  gStop = 0;
  gContinued = 0;
  quietSinceMs_ = NowMs();
}

// Continued after a stop the program could not see (SIGSTOP): the terminal
// in the program's modes again and the screen drawn anew, whatever the
// shell did to them meanwhile.
void TerminalBackend::DrawAgainAfterStop() {
  gContinued = 0;
  if (!open_ || suspended_) return;
  DefaultStopSignals standard;
  curses_->reset_prog_mode();
  SendAltAsEscape();
  TakeNewSize();
  Draw();
  quietSinceMs_ = NowMs();
}

// ---- screen ---------------------------------------------------------------

bool TerminalBackend::TooSmall() const {
  return *curses_->LINES < kRows || *curses_->COLS < kColumns;
}

// Follows a change of the terminal's size; the next draw repaints it all.
void TerminalBackend::TakeNewSize() {
  gResized = 0;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    curses_->resizeterm(size.ws_row, size.ws_col);
  curses_->erase();
  curses_->clearok(*curses_->curscr, TRUE);
  shownValid_ = false;
  shownShape_ = -1;
  shownVisibility_ = -1;
}

void TerminalBackend::Present(const ScreenMemory& screen, const CursorState& cursor) {
  wanted_ = screen;
  wantedCursor_ = cursor;
  if (!open_ || suspended_) return;
  if (gResized) TakeNewSize();
  Draw();
}

void TerminalBackend::Draw() {
  if (!open_ || suspended_) return;
  if (TooSmall()) {
    ShowTooSmallMessage();
    return;
  }
  if (tooSmallShown_) {
    tooSmallShown_ = false;
    curses_->erase();
    shownValid_ = false;
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      int offset = row * kColumns * 2 + column * 2;
      if (shownValid_ && shown_[offset] == wanted_[offset] &&
          shown_[offset + 1] == wanted_[offset + 1])
        continue;
      DrawCell(row, column, wanted_[offset], wanted_[offset + 1]);
    }
  }
  shown_ = wanted_;
  shownValid_ = true;
  PlaceCursor(wantedCursor_);
  curses_->refresh();
}

void TerminalBackend::DrawCell(int row, int column, uint8_t character, uint8_t attribute) {
  int foreground = attribute & 15;
  int background = (attribute >> 4) & 7;
  attr_t attributes = (attribute & 128) ? A_BLINK : A_NORMAL;
  short pair = 0;
  if (palette_ != Palette::kNone) {
    pair = PairFor(foreground, background);
    if (palette_ == Palette::kEight && (foreground & 8)) attributes |= A_BOLD;
  } else {
    // Light on dark as it is, dark on light reversed, bright as bold.
    if (background != 0) attributes |= A_REVERSE;
    if (foreground & 8) attributes |= A_BOLD;
    if (foreground == 0 && background == 0) character = ' ';
  }
  wchar_t text[2] = {unicode_ ? Cp437Glyph(character)
                              : static_cast<wchar_t>(Cp437ToAscii(character)),
                     L'\0'};
  cchar_t cell;
  curses_->setcchar(&cell, text, attributes, pair, nullptr);
  // ERR in the bottom-right cell, though it is drawn
  WINDOW* screen = *curses_->stdscr;
  if (curses_->wmove(screen, row, column) != ERR) curses_->wadd_wch(screen, &cell);
}

void TerminalBackend::ShowTooSmallMessage() {
  tooSmallShown_ = true;
  shownValid_ = false;
  curses_->erase();
  SetCursorVisibility(0);
  curses_->leaveok(*curses_->stdscr, TRUE);
  const int columns = *curses_->COLS;
  const int rows = *curses_->LINES;
  std::string message = std::string(kTooSmallMessage) + " (it is now " + std::to_string(columns) +
                        " x " + std::to_string(rows) + ")";
  std::vector<std::string> lines = WrapWords(message, std::max(columns - 2, 1));
  int top = std::max((rows - static_cast<int>(lines.size())) / 2, 0);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    int left = std::max((columns - static_cast<int>(lines[i].size())) / 2, 0);
    WINDOW* screen = *curses_->stdscr;
    if (curses_->wmove(screen, top + static_cast<int>(i), left) != ERR)
      curses_->waddnstr(screen, lines[i].c_str(), columns - left);
  }
  curses_->refresh();
}

void TerminalBackend::PlaceCursor(const CursorState& cursor) {
  if (!cursor.visible) {
    SetCursorVisibility(0);
    curses_->leaveok(*curses_->stdscr, TRUE);
    return;
  }
  bool tall = cursor.stopLine - cursor.startLine >= 2;  // 3..7 tall, 6..7 thin
  SetCursorShape(tall);
  SetCursorVisibility(tall ? 2 : 1);
  curses_->leaveok(*curses_->stdscr, FALSE);
  curses_->wmove(*curses_->stdscr, std::clamp(cursor.row, 1, kRows) - 1,
                 std::clamp(cursor.column, 1, kColumns) - 1);
}

// Curses knows "very visible" (2) but not every terminal's very-visible
// sequence shows a hidden cursor: the normal one (1) always comes first.
void TerminalBackend::SetCursorVisibility(int visibility) {
  if (visibility == shownVisibility_) return;
  if (visibility == 0) {
    curses_->curs_set(0);
  } else {
    curses_->curs_set(1);
    if (visibility == 2) curses_->curs_set(2);  // ERR without such a cursor: the normal one stays
  }
  shownVisibility_ = visibility;
}

// The styles where terminfo knows them (Ss, and Se for the terminal's own
// back); a terminal without them keeps its one cursor and sizes it itself.
void TerminalBackend::PrepareCursorStyles() {
  const char* style = curses_->tigetstr("Ss");
  if (style == nullptr || style == reinterpret_cast<const char*>(-1)) return;
  thinCursor_ = WithoutPadding(curses_->tiparm(style, kUnderlineStyle));
  tallCursor_ = WithoutPadding(curses_->tiparm(style, kBlockStyle));
  cursorReset_ = WithoutPadding(curses_->tigetstr("Se"));
  if (cursorReset_.empty()) cursorReset_ = WithoutPadding(curses_->tiparm(style, kOwnStyle));
  gCursorResetLength = std::min(cursorReset_.size(), sizeof gCursorReset);
  std::memcpy(gCursorReset, cursorReset_.data(), gCursorResetLength);
}

void TerminalBackend::SetCursorShape(bool tall) {
  int shape = tall ? 1 : 0;
  const std::string& style = tall ? tallCursor_ : thinCursor_;
  if (style.empty() || shape == shownShape_) return;
  WriteControl(*curses_, style.c_str());
  shownShape_ = shape;
  shapeChanged_ = true;
  gCursorShapeChanged = 1;
}

void TerminalBackend::RestoreCursorShape() {
  if (shapeChanged_) WriteControl(*curses_, cursorReset_.c_str());
  shapeChanged_ = false;
  gCursorShapeChanged = 0;
  shownShape_ = -1;
}

void TerminalBackend::Suspend() {
  if (!open_ || suspended_) return;
  RestoreCursorShape();
  RestoreAltSetting();
  curses_->def_prog_mode();
  curses_->endwin();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!open_ || !suspended_) return;
  suspended_ = false;
  curses_->reset_prog_mode();
  SendAltAsEscape();
  gStop = 0;  // a Ctrl+Z meant for the shell
  gContinued = 0;
  quietSinceMs_ = NowMs();
  TakeNewSize();
}

}  // namespace sw
