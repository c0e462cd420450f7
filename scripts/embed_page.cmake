# Builds the page template the program carries inside it: share/page/page.html
# with page.css and page.js put in place and the Content-Security-Policy that
# lets exactly these two run (their SHA-256 hashes), written as the bytes of
# a C++ source file. Run by the build: cmake -DPAGE_DIR=... -DOUTPUT=... -P
cmake_minimum_required(VERSION 3.16)

# The base64 of a hex text (a hash), as a CSP hash source wants it.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(i 0)
  while(i LESS length)
    math(EXPR left "${length} - ${i}")
    set(take 6)
    if(left LESS 6)
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${i} ${take} chunk)
    math(EXPR bytes "${take} / 2")
    while(take LESS 6)
      string(APPEND chunk "0")
      math(EXPR take "${take} + 1")
    endwhile()
    math(EXPR value "0x${chunk}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      list(APPEND letters "${letter}")
    endforeach()
    math(EXPR keep "${bytes} + 1")
    foreach(n RANGE 3)
      list(GET letters ${n} letter)
      if(n LESS keep)
        string(APPEND result "${letter}")
      else()
        string(APPEND result "=")
      endif()
    endforeach()
    set(letters "")
    math(EXPR i "${i} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(hash_source file out)
  file(SHA256 "${file}" hex)
  hex_to_base64("${hex}" base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

file(READ "${PAGE_DIR}/page.html" page)
file(READ "${PAGE_DIR}/page.css" style)
file(READ "${PAGE_DIR}/page.js" script)
hash_source("${PAGE_DIR}/page.css" style_hash)
hash_source("${PAGE_DIR}/page.js" script_hash)
# Nothing from outside: no fetch, frame, font, form or base; the chart is a
# data: image made by the page's own script.
set(csp "default-src 'none'; script-src ${script_hash}; style-src ${style_hash}; img-src data:; base-uri 'none'; form-action 'none'")
foreach(marker "@CSP@" "@STYLE@" "@SCRIPT@" "@DATA@")
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page.html lacks ${marker}")
  endif()
endforeach()
string(REPLACE "@CSP@" "${csp}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(WRITE "${folder}/page.html" "${page}")
file(READ "${folder}/page.html" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Made by scripts/embed_page.cmake from share/page/: do not edit.
#include \"interchange/page_template.h\"

namespace sw::interchange {

namespace {
const char kPage[] = {
${bytes}};
}  // namespace

std::string_view PageTemplate() { return std::string_view(kPage, sizeof kPage); }

}  // namespace sw::interchange
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
