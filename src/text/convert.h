// The text and number conversions every screen and file relies on.
#pragma once

#include <cmath>

#include <string>
#include <string_view>

namespace sw {

// A number as text: a blank or a minus sign, then the digits; a real with
// no more digits than needed and no zero before the point (0.5 is " .5").
std::string NumberText(double value);
// A number as printed on the screen: NumberText and one trailing blank.
std::string BareNumber(double value);
// Reads leading blanks, an optional sign, digits and one decimal point up to
// the first other character; no number gives 0.
double TextNumber(std::string_view text);

// Formats with a picture such as "###", "#####.##" or "#.##": right-aligned
// with leading blanks, rounded to the decimals shown, at least one digit
// before the point. A number too wide is printed whole after a "%".
std::string Picture(double value, std::string_view picture);
// An amount as totals count it: a price that is not a finite number (the
// bytes of a damaged record) counts as 0, and pictures show it as 0.00.
inline double Countable(double amount) { return std::isfinite(amount) ? amount : 0.0; }
// The same text appended to `out`, for lines built of many pictures.
void AppendPicture(std::string& out, double value, std::string_view picture);
// A money amount in "#####.##"; one that needs six digits before the point
// (rounding included) shows as "-----.--".
std::string MoneyText(double amount);

// Fixed-width text fields: cut to the width or padded with blanks.
std::string FixedText(std::string_view text, size_t width);
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
// Capitals in code page 437: a to z, and the accented and Greek small
// letters that have a capital there (ñ to Ñ, é to É, σ to Σ ...); letters
// without one (á, ß, π ...) stay as they are. Every capitalising of the
// program (first letters of words, searches, keys) goes through these.
std::string UpperCase(std::string_view text);
char UpperCase(char c);
// Code by code; a text that begins another sorts before it.
int CompareText(std::string_view a, std::string_view b);

// Text from outside (a table's value, a file's name) as a message may show
// it on a terminal: control bytes as \e, \t, \x07 (the C1 controls of
// UTF-8 as \u009b), bytes that are no UTF-8 as \xff; the rest as it is.
std::string EscapedText(std::string_view text);
// The same in quotes, a long value cut after its first characters and
// followed by its length: 'Griffey', 'AAAAAAAA...' (10485760 bytes).
std::string QuotedValue(std::string_view text);

}  // namespace sw
