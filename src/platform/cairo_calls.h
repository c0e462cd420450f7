// The calls of cairo and fontconfig that draw the PDF pages and the value
// charts, in one table loaded from libcairo.so.2 and libfontconfig.so.1 the
// first time a page or a chart is drawn. The program is built against
// their headers but not linked to them: a command that draws nothing never
// loads them, nor the X11, FreeType, PNG and other libraries they bring.
//
// What it promises:
//  - Each slot bears the name of its call and the type of that call in
//    cairo's and fontconfig's own headers (decltype), so the compiler checks
//    every call made through it as it would a call of the library itself.
//  - The table is loaded once and kept (platform/shared_library.h); asking
//    for it again costs a lock.
//  - A library that is not installed, or lacks one of the calls: no table,
//    and the loader's reason. Whoever draws then fails the way it fails
//    when it cannot draw: the PDF pages as when no font is found (the
//    printer is unavailable), a chart as a chart that cannot be drawn, the
//    reason in its message. Nothing is ever drawn with part of the table.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace sw {

inline constexpr const char* kCairoLibrary = "libcairo.so.2";
inline constexpr const char* kFontconfigLibrary = "libfontconfig.so.1";

// Every call of the table, once: CALL(name) for each.
#define STACKWISE_CAIRO_CALLS(CALL)                                                                \
  CALL(cairo_arc) CALL(cairo_close_path) CALL(cairo_create) CALL(cairo_destroy) CALL(cairo_fill)   \
  CALL(cairo_font_extents) CALL(cairo_font_face_destroy) CALL(cairo_font_options_create)           \
  CALL(cairo_font_options_destroy) CALL(cairo_font_options_set_hint_metrics)                       \
  CALL(cairo_font_options_set_hint_style) CALL(cairo_ft_font_face_create_for_pattern)              \
  CALL(cairo_get_scaled_font) CALL(cairo_glyph_free) CALL(cairo_image_surface_create)              \
  CALL(cairo_line_to) CALL(cairo_move_to) CALL(cairo_paint) CALL(cairo_pdf_surface_create_for_stream) \
  CALL(cairo_pdf_surface_set_metadata) CALL(cairo_scaled_font_text_to_glyphs)                      \
  CALL(cairo_select_font_face) CALL(cairo_set_font_face) CALL(cairo_set_font_options)              \
  CALL(cairo_set_font_size) CALL(cairo_set_line_cap) CALL(cairo_set_line_join)                     \
  CALL(cairo_set_line_width) CALL(cairo_set_source_rgb) CALL(cairo_set_source_rgba)                \
  CALL(cairo_show_page) CALL(cairo_show_text) CALL(cairo_show_text_glyphs) CALL(cairo_status)      \
  CALL(cairo_status_to_string) CALL(cairo_stroke) CALL(cairo_surface_destroy)                      \
  CALL(cairo_surface_finish) CALL(cairo_surface_status) CALL(cairo_surface_write_to_png_stream)    \
  CALL(cairo_svg_surface_create_for_stream) CALL(cairo_svg_surface_set_document_unit)              \
  CALL(cairo_text_cluster_free) CALL(cairo_text_extents)
#define STACKWISE_FONTCONFIG_CALLS(CALL)                                                           \
  CALL(FcCharSetHasChar) CALL(FcConfigSubstitute) CALL(FcDefaultSubstitute) CALL(FcFontMatch)      \
  CALL(FcInit) CALL(FcPatternAddInteger) CALL(FcPatternAddString) CALL(FcPatternCreate)            \
  CALL(FcPatternDestroy) CALL(FcPatternGetCharSet)

struct CairoCalls {
#define STACKWISE_CALL_SLOT(name) decltype(&::name) name = nullptr;
  STACKWISE_CAIRO_CALLS(STACKWISE_CALL_SLOT)
  STACKWISE_FONTCONFIG_CALLS(STACKWISE_CALL_SLOT)
#undef STACKWISE_CALL_SLOT
};

// The table, loaded now or earlier; null, with the reason in `failure`,
// when either library cannot be loaded or lacks one of the calls.
const CairoCalls* CairoLibrary(std::string& failure);

}  // namespace sw
