// The character sets of the programs the reports and print jobs are handed
// to: the locale's for the viewer and a printer command, code page 437 (the
// files' own) or UTF-8 for a file or device printer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sw {

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), as the C library names it: "UTF-8", "ANSI_X3.4-1968" ...
std::string LocaleCharset();
// True for the names of UTF-8 ("UTF-8", "utf8", in any letter case).
bool IsUtf8Charset(std::string_view charset);

// Code-page-437 text (a report, a print job) in another character set. Line
// ends, tabs and form feeds stay what they are; every other code becomes
// its glyph (the control codes their PC symbols) in UTF-8, or in another
// set the glyph where it has one and a plain ASCII stand-in elsewhere.
std::string FromCp437(std::string_view text, const std::string& charset);

// A file of its own for another program to read: made under a fresh name
// in the temporary folder ($TMPDIR, else /tmp), created exclusively and
// readable only by the user, removed when this goes.
class TemporaryCopy {
 public:
  // The copy of `bytes`, its name ending in `label`; nullopt when it
  // cannot be written.
  static std::optional<TemporaryCopy> Make(const std::string& label, std::string_view bytes);
  TemporaryCopy(TemporaryCopy&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TemporaryCopy& operator=(TemporaryCopy&&) = delete;
  ~TemporaryCopy();
  const std::string& Path() const { return path_; }

 private:
  explicit TemporaryCopy(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace sw
