// Printed pages as PDF, laid out as a line printer lays out its paper: 66
// lines of 80 columns a page, set in a monospaced font that has every
// code-page-437 glyph (DejaVu Sans Mono, found through fontconfig), drawn
// with cairo's PDF surface (platform/cairo_calls.h: loaded the first time a
// page is drawn).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

inline constexpr int kPdfPageLines = 66;
inline constexpr int kPdfPageColumns = 80;

enum class Paper { kA4, kLetter };

// STACKWISE_PAPER ("a4" or "letter", any case), else the system's paper
// (libpaper: PAPERSIZE, /etc/papersize), else A4.
Paper PaperFromEnvironment();

// One page: its lines in code page 437, without line ends.
using PrintedPage = std::vector<std::string>;

// The pages of a print job: a line ends at CR LF or LF, a form feed starts a
// new page (the line end that follows it belongs to it), a page of 66 lines
// flows on to the next. Empty pages at the end of the job are dropped.
std::vector<PrintedPage> PrintedPages(std::string_view job);

// The pages as the bytes of one PDF. Returns 0, or EIO when cairo fails,
// ENOENT when no font is found or cairo and fontconfig cannot be loaded.
int RenderPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& bytes);

// The width of one column on that paper, in points (what `pdftotext -fixed`
// wants to give the lines back column for column); 0 when no font is found
// (or cairo and fontconfig cannot be loaded).
double PdfColumnWidth(Paper paper);

// The codes from 1 to 254 whose glyph the font of the pages lacks; every
// code when no font is found (or cairo and fontconfig cannot be loaded).
std::vector<uint8_t> GlyphsMissingFromPdfFont();

}  // namespace sw
