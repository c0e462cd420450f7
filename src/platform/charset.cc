/*
 * Converts code page 437 text for other programs and puts bytes in temporary files for them.
 * FromCp437 copies printable ASCII and the kept controls unchanged; other codes go through
 * Cp437ToUtf8 and, when the set is not UTF-8, on through iconv in Convert. TemporaryCopy owns the
 * path of its file and discards it on destruction.
 */
#include "platform/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "text/cp437.h"
#include "platform/file_door.h"

namespace sw {

namespace {

bool KeptControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One glyph's UTF-8 in the converter's set; false when it has no form there.
bool Convert(iconv_t converter, const std::string& glyph, std::string& out) {
  char buffer[16];
  char* in = const_cast<char*>(glyph.data());
  size_t inLeft = glyph.size();
  char* to = buffer;
  size_t toLeft = sizeof buffer;
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (::iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
  out.append(buffer, static_cast<size_t>(to - buffer));
  return true;
}

}  // namespace

std::string LocaleCharset() {
  // A program starts in the "C" locale, whose set nl_langinfo would otherwise report. The change
  // holds for the whole process.
  std::setlocale(LC_CTYPE, "");
  const char* charset = ::nl_langinfo(CODESET);
  return charset != nullptr ? charset : "";
}

bool IsUtf8Charset(std::string_view charset) {
  std::string folded;
  for (char c : charset)
    if (c != '-' && c != '_') folded += Lower(c);
  return folded == "utf8";
}

std::string FromCp437(std::string_view text, const std::string& charset) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  if (IsUtf8Charset(charset)) {
    for (unsigned char c : text) {
      if (KeptControl(c) || (c >= 32 && c < 127))
        out += static_cast<char>(c);
      else
        out += Cp437ToUtf8(c);
    }
    return out;
  }
  iconv_t converter = ::iconv_open(charset.c_str(), "UTF-8");
  for (unsigned char c : text) {
    if (KeptControl(c) || (c >= 32 && c < 127)) {
      out += static_cast<char>(c);
    } else if (converter == reinterpret_cast<iconv_t>(-1) || !Convert(converter, Cp437ToUtf8(c), out)) {
      out += Cp437ToAscii(c);
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) ::iconv_close(converter);
  return out;
}

std::optional<TemporaryCopy> TemporaryCopy::Make(const std::string& label, std::string_view bytes) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/stackwise-XXXXXX-" + label;
  std::string made;
  // The suffix length counts the dash: the label "a.txt" gives 6.
  if (!CreateFresh(path, static_cast<int>(label.size() + 1), bytes, made).Ok()) return std::nullopt;
  return TemporaryCopy(made);
}

TemporaryCopy::~TemporaryCopy() {
  // A moved-from copy has an empty path, so only the last holder discards the file.
  if (!path_.empty()) DiscardPath(path_);
}

}  // namespace sw
