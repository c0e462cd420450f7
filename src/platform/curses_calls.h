// The calls and globals of ncursesw and its terminfo library that run the
// full-screen terminal, in one table loaded from libncursesw.so.6 and
// libtinfo.so.6 the first time the terminal is taken over. The program is
// built against the curses header but not linked to either library: a
// command of the command line (import, export, reprice, ...) never loads
// them.
//
// What it promises:
//  - Each slot bears the name of its call or global and its type in the
//    curses header (decltype): a call made through it is checked as a call
//    of the library itself, and a global's slot holds its address (read
//    `*calls.LINES`, never a copy: curses changes them as it runs).
//  - The header's macros over calls are not in it; their calls are
//    (mvadd_wch is wmove and then wadd_wch on stdscr).
//  - The table is loaded once and kept (platform/shared_library.h).
//  - A library that is not installed, or lacks one of the names: no table,
//    and the loader's reason. The terminal then cannot be taken over, and
//    says so as it does for an unknown terminal type, before it has
//    changed anything. Nothing is ever called through part of the table.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include <curses.h>

#include <string>

namespace sw {

inline constexpr const char* kNcurseswLibrary = "libncursesw.so.6";
inline constexpr const char* kTinfoLibrary = "libtinfo.so.6";

// Every name of the table, once, with the library that has it: CALL(name)
// for each call, DATA(name) for each global.
#define STACKWISE_NCURSESW_CALLS(CALL)                                                          \
  CALL(assume_default_colors) CALL(clearok) CALL(delscreen) CALL(endwin) CALL(erase)            \
  CALL(has_colors) CALL(init_pair) CALL(leaveok) CALL(newterm) CALL(noecho) CALL(nonl)          \
  CALL(refresh) CALL(resizeterm) CALL(scrollok) CALL(set_escdelay) CALL(set_term)               \
  CALL(setcchar) CALL(start_color) CALL(wadd_wch) CALL(waddnstr) CALL(wmove)
#define STACKWISE_NCURSESW_DATA(DATA) DATA(COLORS) DATA(COLOR_PAIRS)
#define STACKWISE_TINFO_CALLS(CALL)                                                             \
  CALL(curs_set) CALL(def_prog_mode) CALL(intrflush) CALL(keypad) CALL(meta) CALL(putp)         \
  CALL(raw) CALL(reset_prog_mode) CALL(tigetstr) CALL(tiparm) CALL(typeahead)
#define STACKWISE_TINFO_DATA(DATA) DATA(COLS) DATA(LINES) DATA(curscr) DATA(stdscr)

struct CursesCalls {
#define STACKWISE_CURSES_SLOT(name) decltype(&::name) name = nullptr;
  STACKWISE_NCURSESW_CALLS(STACKWISE_CURSES_SLOT)
  STACKWISE_NCURSESW_DATA(STACKWISE_CURSES_SLOT)
  STACKWISE_TINFO_CALLS(STACKWISE_CURSES_SLOT)
  STACKWISE_TINFO_DATA(STACKWISE_CURSES_SLOT)
#undef STACKWISE_CURSES_SLOT
};

// The table, loaded now or earlier; null, with the reason in `failure`,
// when either library cannot be loaded or lacks one of the names.
const CursesCalls* CursesLibrary(std::string& failure);

}  // namespace sw
