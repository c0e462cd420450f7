/*
 * Splits a print job into pages of text lines and sets those lines as a PDF held in memory. The
 * job text becomes pages first, without cairo; drawing then matches a font, measures it once for
 * the paper and places each line by that one layout. The column width goes through the same font
 * match and the same measuring, so its figure agrees with the pages drawn. Each entry that needs
 * cairo or fontconfig gets its function table from CairoLibrary and reports a null table the same
 * way as a font that is not found.
 */
#include "platform/pdf_pages.h"

#include <paper.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/cairo_calls.h"
#include "text/cp437.h"

namespace sw {

namespace {

constexpr double kPointsPerInch = 72;
// A point is 1/72 inch and an inch 25.4 mm: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 =
// 841.89. Letter comes to 612 x 792.
constexpr double kA4Width = 595.276, kA4Height = 841.89;  // 210 x 297 mm
constexpr double kLetterWidth = 8.5 * kPointsPerInch, kLetterHeight = 11 * kPointsPerInch;
// A line printer cannot print at the very edge of the paper.
constexpr double kMargin = 0.5 * kPointsPerInch;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

// "a4" or "letter" in any case; nothing else names a paper here.
bool PaperNamed(const char* name, Paper& paper) {
  // getenv gives null for a variable that is not set. On false `paper` keeps the value it had.
  if (name == nullptr) return false;
  if (::strcasecmp(name, "a4") == 0) paper = Paper::kA4;
  else if (::strcasecmp(name, "letter") == 0) paper = Paper::kLetter;
  else return false;
  return true;
}

using FontPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// The monospaced font fontconfig finds for the family; null when none.
FontPattern MatchPrintFont(const CairoCalls& cairo) {
  FontPattern none(nullptr, cairo.FcPatternDestroy);
  if (!cairo.FcInit()) return none;
  FontPattern wanted(cairo.FcPatternCreate(), cairo.FcPatternDestroy);
  cairo.FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  cairo.FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  // Both substitutions must come before the match: fontconfig applies its configuration's rules
  // first, then fills in what the pattern still leaves open.
  cairo.FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  cairo.FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  FontPattern found(cairo.FcFontMatch(nullptr, wanted.get(), &result), cairo.FcPatternDestroy);
  if (result != FcResultMatch) return none;
  return found;
}

// The PDF's bytes gather in memory; the file door writes them whole.
cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length) {
  // Cairo hands the stream over in pieces, in order, so each is added at the end.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Where and how large the text stands: 66 lines fill the page between the
// margins, the font is as large as that allows, 80 columns are centred.
struct Layout {
  double left = 0, top = 0, lineHeight = 0, column = 0, ascent = 0;
};

// Measures the font at size 1 and scales from there. It also leaves the chosen size and options
// set on `cr`, which DrawLine relies on, so it must run after the font face is set and before the
// first line is drawn.
Layout PageLayout(const CairoCalls& cairo, cairo_t* cr, double width, double height) {
  // Unhinted metrics: the advances are the font's own, on any surface.
  cairo_font_options_t* options = cairo.cairo_font_options_create();
  cairo.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo.cairo_set_font_options(cr, options);
  cairo.cairo_font_options_destroy(options);
  cairo.cairo_set_font_size(cr, 1);
  cairo_font_extents_t font;
  cairo.cairo_font_extents(cr, &font);
  cairo_text_extents_t cell;
  cairo.cairo_text_extents(cr, "M", &cell);
  Layout layout;
  layout.lineHeight = (height - 2 * kMargin) / kPdfPageLines;
  // The smaller of two limits, so that neither the rows nor the columns overflow. On A4 a row may
  // be (841.89 - 72) / 66 = 11.665 points high and a column (595.276 - 72) / 80 = 6.541 wide; each
  // is divided by what the font takes at size 1.
  double size = std::min(layout.lineHeight / font.height,
                         (width - 2 * kMargin) / kPdfPageColumns / cell.x_advance);
  cairo.cairo_set_font_size(cr, size);
  layout.column = cell.x_advance * size;
  layout.ascent = font.ascent * size;
  layout.left = (width - kPdfPageColumns * layout.column) / 2;
  layout.top = kMargin;
  return layout;
}

// One line at its row, every character in its own column.
void DrawLine(const CairoCalls& cairo, cairo_t* cr, const Layout& layout, int row,
              const std::string& line) {
  std::string utf8 = Cp437TextToUtf8(line);
  // Cairo places glyphs by their baseline, so the ascent is added to the top of the row.
  double x = layout.left, y = layout.top + row * layout.lineHeight + layout.ascent;
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  cairo_text_cluster_flags_t flags{};
  cairo_scaled_font_t* font = cairo.cairo_get_scaled_font(cr);
  if (cairo.cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), static_cast<int>(utf8.size()),
                                             &glyphs, &glyphCount, &clusters, &clusterCount,
                                             &flags) != CAIRO_STATUS_SUCCESS)
    return;
  // One glyph for each byte of the line means glyph i belongs in column i, and it is put there
  // whatever advance the font gave it. With any other count the positions cairo worked out stay.
  if (glyphCount == static_cast<int>(line.size()))
    for (int i = 0; i < glyphCount; ++i) glyphs[i].x = x + i * layout.column;
  // The clusters tie the glyphs to their UTF-8 text, which lets a PDF reader search and copy it.
  cairo.cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyphCount,
                               clusters, clusterCount, flags);
  cairo.cairo_glyph_free(glyphs);
  cairo.cairo_text_cluster_free(clusters);
}

struct PaperSize {
  double width, height;
};

PaperSize SizeOf(Paper paper) {
  return paper == Paper::kLetter ? PaperSize{kLetterWidth, kLetterHeight}
                                 : PaperSize{kA4Width, kA4Height};
}

}  // namespace

Paper PaperFromEnvironment() {
  Paper paper = Paper::kA4;
  if (PaperNamed(std::getenv("STACKWISE_PAPER"), paper)) return paper;
  char* system = systempapername();
  bool named = PaperNamed(system, paper);
  // libpaper allocates the name, so it is freed here, once it has been compared.
  std::free(system);
  return named ? paper : Paper::kA4;
}

std::vector<PrintedPage> PrintedPages(std::string_view job) {
  std::vector<PrintedPage> pages(1);
  std::string line;
  bool afterFormFeed = false;
  auto endLine = [&] {
    if (static_cast<int>(pages.back().size()) == kPdfPageLines) pages.emplace_back();
    pages.back().push_back(std::move(line));
    // A moved-from string has no promised content, so it is cleared before the next line gathers.
    line.clear();
  };
  for (size_t i = 0; i < job.size(); ++i) {
    char c = job[i];
    // The CR of a CR LF is skipped without touching afterFormFeed, so a CR LF after a form feed is
    // still swallowed whole. A CR on its own stays in the line as a character.
    if (c == '\r' && i + 1 < job.size() && job[i + 1] == '\n') continue;
    if (c == '\n') {
      // For "A", form feed, CR LF, "B": the form feed ends line A and opens page 2, this LF adds
      // nothing, and B is the first line of page 2.
      if (!(afterFormFeed && line.empty())) endLine();
      afterFormFeed = false;
    } else if (c == '\f') {
      if (!line.empty()) endLine();
      pages.emplace_back();
      afterFormFeed = true;
    } else {
      line += c;
      afterFormFeed = false;
    }
  }
  // Text after the last line end still counts as a line.
  if (!line.empty()) endLine();
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

int RenderPdf(const std::vector<PrintedPage>& pages, Paper paper, std::string& bytes) {
  bytes.clear();
  std::string failure;
  const CairoCalls* loaded = CairoLibrary(failure);
  if (loaded == nullptr) return ENOENT;  // as for a font that is not there
  const CairoCalls& cairo = *loaded;
  FontPattern pattern = MatchPrintFont(cairo);
  if (!pattern) return ENOENT;
  const PaperSize size = SizeOf(paper);
  // The surface writes into `bytes` until it is finished, so the string must outlive it.
  cairo_surface_t* surface =
      cairo.cairo_pdf_surface_create_for_stream(AppendToBytes, &bytes, size.width, size.height);
  cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "STACKWISE");
  cairo_t* cr = cairo.cairo_create(surface);
  cairo_font_face_t* face = cairo.cairo_ft_font_face_create_for_pattern(pattern.get());
  cairo.cairo_set_font_face(cr, face);
  cairo.cairo_set_source_rgb(cr, 0, 0, 0);
  Layout layout = PageLayout(cairo, cr, size.width, size.height);
  for (const PrintedPage& page : pages) {
    for (size_t row = 0; row < page.size(); ++row)
      DrawLine(cairo, cr, layout, static_cast<int>(row), page[row]);
    cairo.cairo_show_page(cr);
  }
  // An error in a cairo context sticks and turns later calls into no-ops, so one look after all
  // pages is enough. It must come before the context is destroyed.
  cairo_status_t status = cairo.cairo_status(cr);
  cairo.cairo_destroy(cr);
  cairo.cairo_font_face_destroy(face);
  // Finishing writes out the rest of the PDF; `bytes` is complete only after this, and a failure
  // in it shows in the surface's status.
  cairo.cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo.cairo_surface_status(surface);
  cairo.cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : EIO;
}

double PdfColumnWidth(Paper paper) {
  std::string failure;
  const CairoCalls* loaded = CairoLibrary(failure);
  if (loaded == nullptr) return 0;
  const CairoCalls& cairo = *loaded;
  FontPattern pattern = MatchPrintFont(cairo);
  if (!pattern) return 0;
  const PaperSize size = SizeOf(paper);
  // Nothing is drawn here: the smallest surface will do to carry a context for measuring, and
  // unhinted metrics make the result hold for the PDF.
  cairo_surface_t* surface = cairo.cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo.cairo_create(surface);
  cairo_font_face_t* face = cairo.cairo_ft_font_face_create_for_pattern(pattern.get());
  cairo.cairo_set_font_face(cr, face);
  double column = PageLayout(cairo, cr, size.width, size.height).column;
  cairo.cairo_destroy(cr);
  cairo.cairo_font_face_destroy(face);
  cairo.cairo_surface_destroy(surface);
  return column;
}

std::vector<uint8_t> GlyphsMissingFromPdfFont() {
  std::vector<uint8_t> missing;
  std::string failure;
  const CairoCalls* cairo = CairoLibrary(failure);
  // A unique_ptr that holds null never calls its deleter, so a null deleter does here.
  FontPattern pattern = cairo != nullptr ? MatchPrintFont(*cairo) : FontPattern(nullptr, nullptr);
  // The set belongs to the pattern: it is not freed here and is good only while `pattern` lives.
  FcCharSet* glyphs = nullptr;
  if (pattern && cairo->FcPatternGetCharSet(pattern.get(), FC_CHARSET, 0, &glyphs) != FcResultMatch)
    glyphs = nullptr;
  for (int code = 1; code < 255; ++code) {
    auto glyph = static_cast<FcChar32>(Cp437Glyph(static_cast<uint8_t>(code)));
    if (glyphs == nullptr || !cairo->FcCharSetHasChar(glyphs, glyph))
      missing.push_back(static_cast<uint8_t>(code));
  }
  return missing;
}

}  // namespace sw
